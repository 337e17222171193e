// The play folder's refresh: the story's data files compared by their bytes and copied, the
// dropped ones removed by the record, everything of the player's left alone.
#include "play/refresh_play_folder.h"

#include <algorithm>
#include <set>

#include "play/folder_path.h"
#include "play/story_files.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace play {

namespace {

// The record is a few hundred names at most.
constexpr std::size_t kLargestRecord = 1u << 20;

// The names the record holds that are data files' names; none when there is no record.
std::set<std::string> ReadRecord(std::string_view play, bool& found) {
  std::string bytes;
  found = ui::ReadPlainFile(InFolder(play, kRecordFileName), kLargestRecord, bytes) == 0;
  std::set<std::string> names;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end;
    const std::string name = bytes.substr(start, end - start);
    if (StoryDataFileName(name) == name) {
      names.insert(name);
    }
    start = end + 1;
  }
  return names;
}

std::string RecordBytes(const std::set<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    bytes += name + "\n";
  }
  return bytes;
}

std::string WriteFailure(const std::string& path, const ui::ReplaceResult& result) {
  return "cannot write " + path + ": " + ui::FolderErrorText(result.hostError);
}

// Writes the story's file into the play folder unless the copy there has its bytes already.
// Returns false with `report.error` set when it cannot.
bool BringFile(const std::string& from, const std::string& to, const std::string& name,
               RefreshReport& report) {
  std::string bytes;
  if (const int error = ui::ReadPlainFile(from, kLargestDataFile, bytes); error != 0) {
    if (error == ui::kNotAPlainFile) {
      report.passedOver.push_back(name + " (no plain file)");
      return true;
    }
    report.error = "cannot read " + from + ": " + ui::FolderErrorText(error);
    return false;
  }
  std::string copy;
  if (ui::ReadPlainFile(to, kLargestDataFile, copy) == 0 && copy == bytes) {
    return true;
  }
  if (const ui::ReplaceResult result = ui::ReplaceFileExactly(to, bytes); result.code != 0) {
    report.error = WriteFailure(to, result);
    return false;
  }
  report.copied.push_back(name);
  return true;
}

}  // namespace

RefreshReport RefreshPlayFolder(std::string_view story, std::string_view play) {
  RefreshReport report;
  const StoryFolder folder = ReadStoryFolder(story);
  if (std::string problem = StoryProblem(folder, story); !problem.empty()) {
    report.error = std::move(problem);
    return report;
  }
  report.passedOver = folder.passedOver;
  if (const int error = ui::MakeFolders(play); error != 0) {
    report.error = "cannot make " + std::string(play) + ": " + ui::FolderErrorText(error);
    return report;
  }
  bool recordFound = false;
  const std::set<std::string> brought = ReadRecord(play, recordFound);
  std::set<std::string> bringing;
  for (const auto& [name, original] : folder.dataFiles) {
    if (!BringFile(InFolder(story, original), InFolder(play, name), name, report)) {
      return report;
    }
    bringing.insert(name);
  }
  for (const std::string& name : brought) {
    if (!bringing.contains(name) && ui::RemovePlainFile(InFolder(play, name)) == 0) {
      report.removed.push_back(name);
    }
  }
  if (!recordFound || brought != bringing) {
    const std::string record = InFolder(play, kRecordFileName);
    if (const ui::ReplaceResult result = ui::ReplaceFileExactly(record, RecordBytes(bringing));
        result.code != 0) {
      report.error = WriteFailure(record, result);
    }
  }
  return report;
}

std::vector<std::string> PlayerFiles(std::string_view play) {
  std::vector<ui::FolderEntry> entries;
  ui::ListFolder(play, entries);
  std::vector<std::string> names;
  for (const ui::FolderEntry& entry : entries) {
    if (entry.kind == ui::EntryKind::kPlainFile && IsPlayerFileName(entry.name)) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace play

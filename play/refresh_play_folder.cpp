// The play folder's refresh: the story's files compared by their bytes and copied, the dropped
// ones removed by the record, everything of the player's left alone; the story read from a
// folder or from memory.
#include "play/refresh_play_folder.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "play/folder_path.h"
#include "play/story_files.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace play {

namespace {

// The record is a few hundred names at most.
constexpr std::size_t kLargestRecord = 1u << 20;

// The names the record holds that are story files' names; none when there is no record.
std::set<std::string> ReadRecord(std::string_view play, bool& found) {
  std::string bytes;
  found = ui::ReadPlainFile(InFolder(play, kRecordFileName), kLargestRecord, bytes) == 0;
  std::set<std::string> names;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end;
    const std::string name = bytes.substr(start, end - start);
    if (StoryFileName(name) == name) {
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

// The story's side of a refresh: its files by their play-folder names, and how the bytes of
// each are read. A read returns false with `report.error` set when the refresh must stop, and
// true with no bytes for a file that is passed over (which keeps what an earlier refresh brought).
struct StorySource {
  std::set<std::string> names;
  std::function<bool(const std::string& name, std::optional<std::string>& bytes,
                     RefreshReport& report)>
      read;
};

// Writes the story's bytes into the play folder unless the copy there has them already.
// Returns false with `report.error` set when it cannot.
bool BringFile(const std::string& bytes, const std::string& to, const std::string& name,
               RefreshReport& report) {
  std::string copy;
  if (ui::ReadPlainFile(to, kLargestStoryFile, copy) == 0 && copy == bytes) {
    return true;
  }
  if (const ui::ReplaceResult result = ui::ReplaceFileExactly(to, bytes); result.code != 0) {
    report.error = WriteFailure(to, result);
    return false;
  }
  report.copied.push_back(name);
  return true;
}

// The one policy, whatever holds the story.
void Refresh(const StorySource& story, std::string_view play, RefreshReport& report) {
  if (const int error = ui::MakeFolders(play); error != 0) {
    report.error = "cannot make " + std::string(play) + ": " + ui::FolderErrorText(error);
    return;
  }
  bool recordFound = false;
  const std::set<std::string> brought = ReadRecord(play, recordFound);
  std::set<std::string> bringing;
  for (const std::string& name : story.names) {
    std::optional<std::string> bytes;
    if (!story.read(name, bytes, report)) {
      return;
    }
    if (bytes && !BringFile(*bytes, InFolder(play, name), name, report)) {
      return;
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
}

}  // namespace

RefreshReport RefreshPlayFolder(std::string_view story, std::string_view play) {
  return RefreshPlayFolder(story, ReadStoryFolder(story), play);
}

RefreshReport RefreshPlayFolder(std::string_view story, const StoryFolder& folder,
                                std::string_view play) {
  RefreshReport report;
  if (std::string problem = StoryProblem(folder, story); !problem.empty()) {
    report.error = std::move(problem);
    return report;
  }
  report.passedOver = folder.passedOver;
  StorySource source;
  source.names = PlayFolderNames(folder);
  source.read = [&](const std::string& name, std::optional<std::string>& bytes,
                    RefreshReport& failed) {
    const std::string from = InFolder(story, folder.files.at(name));
    std::string read;
    if (const int error = ui::ReadPlainFile(from, kLargestStoryFile, read); error != 0) {
      if (error == ui::kNotAPlainFile) {
        failed.passedOver.push_back(name + " (no plain file)");
        return true;
      }
      failed.error = "cannot read " + from + ": " + ui::FolderErrorText(error);
      return false;
    }
    bytes = std::move(read);
    return true;
  };
  Refresh(source, play, report);
  return report;
}

RefreshReport RefreshPlayFolder(const StoryInMemory& story, std::string_view play) {
  RefreshReport report;
  StorySource source;
  for (const auto& [name, bytes] : story.files) {
    if (StoryFileName(name) == name) {
      source.names.insert(name);
    }
  }
  if (std::string problem = MissingFilesProblem(source.names, story.name); !problem.empty()) {
    report.error = std::move(problem);
    return report;
  }
  source.read = [&](const std::string& name, std::optional<std::string>& bytes, RefreshReport&) {
    bytes = story.files.at(name);
    return true;
  };
  Refresh(source, play, report);
  return report;
}

std::vector<std::string> PlayerFiles(std::string_view play) {
  return ui::PlainFileNames(play, &IsPlayerFileName);
}

}  // namespace play

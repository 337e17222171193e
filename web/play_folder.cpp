// The page's play folders, made and kept through the play folder's module, a package's read
// through the package module.
#include "web/play_folder.h"

#include <set>
#include <vector>

#include "package/package_folder.h"
#include "package/package_rules.h"
#include "package/story_package.h"
#include "play/folder_path.h"
#include "play/play_folder_name.h"
#include "play/refresh_play_folder.h"
#include "play/settings_file.h"
#include "play/story_files.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace web {
namespace {

// Earlier pages kept a fingerprint of the bundled story beside its folder and the own story's
// list of files beside the own folder; the list, a name a line, is the record of what a refresh
// brought, as it stands.
void MoveEarlierRecords(std::string_view play) {
  // The fingerprint is dropped unread, since nothing here carries it over; only the list below is
  // kept.
  ui::RemovePlainFile(std::string(play) + ".story");
  // The list lies beside the folder, not in it: for a play folder "s/own" it is "s/own.files".
  const std::string list = std::string(play) + ".files";
  std::string bytes;
  if (ui::ReadPlainFile(list, play::kLargestStoryFile, bytes) == 0) {
    const std::string target = play::InFolder(play, play::kRecordFileName);
    std::string existing;
    // A record already in the folder wins over the old list. The folder may not exist yet, so it
    // is made before the record is written.
    if (ui::ReadPlainFile(target, play::kLargestStoryFile, existing) != 0 &&
        ui::MakeFolders(play) == 0) {
      ui::ReplaceFileExactly(target, bytes);
    }
    ui::RemovePlainFile(list);
  }
}

// Gives the folder settings when it has none: a copy of `from`'s, or the defaults.
void GiveSettings(std::string_view folder, std::string_view from, PreparedFolder& prepared) {
  bool missing = false;
  play::SettingsFileProblem(folder, missing);
  // Only a missing file is filled in. One that is there but has some other problem stays as it is,
  // so a player's file is never overwritten here.
  if (!missing) {
    return;
  }
  std::string bytes;
  // The parse only proves that the settings can be read; the copy below is of the raw bytes. An
  // empty `from`, or one whose settings are missing or unreadable, falls through to the defaults.
  if (!from.empty() && ReadFolderSettings(from, bytes)) {
    ui::ReplaceFileExactly(play::InFolder(folder, play::kSettingsFileName), bytes);
    return;
  }
  play::WriteSettingsFile(folder, play::DefaultSettings(kDefaultPlayerName));
  prepared.defaultsWritten = true;
}

std::string MissingText(const std::vector<std::string>& missing) {
  return "Prici nedostaju fajlovi koje igra mora da ima: " + play::NameList(missing) + ".";
}

// Reads the package the page unzipped; what keeps it from being played, in the page's words.
std::string ReadStagedPackage(std::string_view staged, package::StoryPackage& contents) {
  std::vector<std::string> ignored;
  std::string problem;
  if (!package::ReadStoryFolder(std::string(staged), contents, ignored, problem)) {
    return "Ovaj paket price se ne moze igrati: " + problem + ".";
  }
  return "";
}

}  // namespace

// `bytes` can be filled even when nothing is returned, as when the file is read but its settings
// cannot be parsed, so callers must test the result first.
std::optional<play::Settings> ReadFolderSettings(std::string_view folder, std::string& bytes) {
  if (ui::ReadPlainFile(play::InFolder(folder, play::kSettingsFileName), play::kLargestStoryFile,
                        bytes) != 0) {
    return std::nullopt;
  }
  return play::SettingsFromBytes(bytes);
}

PreparedFolder PreparePackageFolder(std::string_view staged, std::string_view storage) {
  PreparedFolder prepared;
  package::StoryPackage contents;
  prepared.problem = ReadStagedPackage(staged, contents);
  if (!prepared.problem.empty()) {
    return prepared;
  }
  const std::string bundled = play::InFolder(storage, kBundledPlayName);
  const bool isBundled = play::IsBundledStory(contents.metadata.ifid);
  prepared.play =
      isBundled ? bundled
                : play::InFolder(storage, play::PackagePlayFolderName(contents.metadata.ifid));
  // This comes before the refresh, so that the refresh finds the earlier record already inside the
  // folder.
  if (isBundled) {
    MoveEarlierRecords(prepared.play);
  }
  const play::RefreshReport report =
      play::RefreshPlayFolder(package::PlayFolderStory(contents, "paket"), prepared.play);
  // `play` is already set on this path, but no settings are written and the title, cover and
  // descriptions stay empty.
  if (!report.error.empty()) {
    prepared.problem = "Fascikla igre se ne moze napuniti: " + report.error;
    return prepared;
  }
  // The bundled story has no other folder to copy from, so the empty `from` leads it straight to
  // the defaults.
  GiveSettings(prepared.play, isBundled ? "" : bundled, prepared);
  prepared.title = contents.metadata.title;
  if (auto cover = contents.files.find(std::string(package::kCoverEntry));
      cover != contents.files.end()) {
    prepared.cover = cover->second;
  }
  for (std::string_view entry : package::kDescriptionEntries) {
    const auto found = contents.files.find(std::string(entry));
    // An absent description still takes its place as an empty text, so index i here always matches
    // entry i of kDescriptionEntries.
    prepared.descriptions.push_back(found == contents.files.end() ? "" : found->second);
  }
  return prepared;
}

// The contents are read only for the check and then dropped; no play folder is touched.
std::string StagedPackageProblem(std::string_view staged) {
  package::StoryPackage contents;
  return ReadStagedPackage(staged, contents);
}

PreparedFolder PrepareOwnFolder(std::string_view own, std::string_view bundled) {
  PreparedFolder prepared;
  prepared.play = own;
  MoveEarlierRecords(own);
  ui::MakeFolders(own);
  // The check is on what the play folder itself holds, not on staged files. A folder just made
  // fails here and is given no settings.
  const std::vector<std::string> missing =
      play::MissingEngineFiles(play::PlayFolderNames(play::ReadStoryFolder(own)));
  if (!missing.empty()) {
    prepared.problem = MissingText(missing);
    return prepared;
  }
  GiveSettings(own, bundled, prepared);
  return prepared;
}

std::string StagedStoryProblem(std::string_view staged) {
  const play::StoryFolder story = play::ReadStoryFolder(staged);
  // A clash is reported first, before the names are gathered into a set, where equal names would
  // become one.
  if (!story.clash.empty()) {
    return "Dva fajla jednog imena: " + story.clash[0] + " i " + story.clash[1] + ".";
  }
  const std::set<std::string> names = play::PlayFolderNames(story);
  // Tested before the engine's files, so that a folder with no story gets this message rather than
  // a list of missing names.
  if (names.empty()) {
    return "Tu nema fajlova price (*.avd).";
  }
  const std::vector<std::string> missing = play::MissingEngineFiles(names);
  return missing.empty() ? std::string() : MissingText(missing);
}

// Neither checks the staged files with StagedStoryProblem nor writes settings; those are left to
// separate calls, the settings to PrepareOwnFolder.
std::string TakeStagedStory(std::string_view staged, std::string_view own) {
  MoveEarlierRecords(own);
  return play::RefreshPlayFolder(staged, own).error;
}

}  // namespace web

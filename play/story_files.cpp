// The names of a story's data files and of the player's files, and the story folder's listing.
#include "play/story_files.h"

#include <algorithm>

#include "play/settings_file.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace play {

namespace {

// Only the 26 capitals change, whatever the locale; every other byte passes through as it is.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) {
    c = LowerAscii(c);
  }
  return lowered;
}

// The dot is left out, so a stem with a second dot, as in "a.b.avd", makes no data file name.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

std::string KindText(ui::EntryKind kind) {
  switch (kind) {
    case ui::EntryKind::kFolder:
      return "a folder";
    case ui::EntryKind::kLink:
      return "a link";
    default:
      return "no plain file";
  }
}

std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    list += (list.empty() ? "" : ", ") + name;
  }
  return list;
}

}  // namespace

bool IsSettingsFileName(std::string_view name) {
  return Lowered(name) == kSettingsFileName;
}

std::optional<std::string> StoryDataFileName(std::string_view name) {
  constexpr std::string_view kExtension = ".avd";
  // The length test comes first: it refuses a bare ".avd", keeps the subtraction below from
  // wrapping, and leaves the stem at least one character for front(). The settings need their own
  // test, since "config.avd" would otherwise pass as a data file.
  if (name.size() <= kExtension.size() || IsSettingsFileName(name) ||
      Lowered(name.substr(name.size() - kExtension.size())) != kExtension) {
    return std::nullopt;
  }
  const std::string_view stem = name.substr(0, name.size() - kExtension.size());
  if (stem.front() == '-') {
    return std::nullopt;
  }
  for (char c : stem) {
    if (!IsNameCharacter(c)) {
      return std::nullopt;
    }
  }
  return Lowered(name);
}

std::optional<std::string> StoryFileName(std::string_view name) {
  // Compared exactly, since this name keeps its capital letter. In other letter case it goes on to
  // StoryDataFileName, which refuses it for its ending.
  if (name == kStoryRecordName) {
    return std::string(name);
  }
  return StoryDataFileName(name);
}

std::vector<std::string> MissingEngineFiles(const std::set<std::string>& names) {
  std::vector<std::string> missing;
  for (std::string_view name : kEngineFiles) {
    if (!names.contains(std::string(name))) {
      missing.emplace_back(name);
    }
  }
  return missing;
}

bool IsPlayerFileName(std::string_view name) {
  // StoryFileName ignores the case of data files, so "KOMANDE.AVD" is not the player's either,
  // while "config.avd" is, because StoryFileName gives none for it.
  if (name.empty() || name.size() > 255 || name.front() == '.' || ui::IsTemporaryName(name) ||
      StoryFileName(name)) {
    return false;
  }
  for (char c : name) {
    // Without the cast, bytes above 127 would be negative where char is signed and be refused as
    // control characters.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) {
      return false;
    }
  }
  return true;
}

StoryFolder ReadStoryFolder(std::string_view folder) {
  StoryFolder story;
  std::vector<ui::FolderEntry> entries;
  story.listError = ui::ListFolder(folder, entries);
  if (story.listError != 0) {
    story.error =
        "cannot read " + std::string(folder) + ": " + ui::FolderErrorText(story.listError);
    return story;
  }
  // The order of the names, not of the listing, decides which of two clashing files is kept and
  // how the clash is reported.
  std::sort(entries.begin(), entries.end(),
            [](const ui::FolderEntry& a, const ui::FolderEntry& b) { return a.name < b.name; });
  for (const ui::FolderEntry& entry : entries) {
    std::optional<std::string> name = StoryFileName(entry.name);
    if (!name) {
      continue;
    }
    // Tested before the insertion, so a link or folder neither takes a name nor causes a clash; an
    // engine file present only as a link therefore counts as missing.
    if (entry.kind != ui::EntryKind::kPlainFile) {
      story.passedOver.push_back(entry.name + " (" + KindText(entry.kind) + ")");
      continue;
    }
    // insert never overwrites: with "KOMANDE.AVD" and "komande.avd", the capitals sort first and
    // stay in `files`, and found->second supplies the first name of the clash. Later clashes are
    // not recorded.
    auto [found, added] = story.files.insert({*name, entry.name});
    if (!added && story.clash.empty()) {
      story.clash = {found->second, entry.name};
    }
  }
  return story;
}

std::set<std::string> PlayFolderNames(const StoryFolder& story) {
  std::set<std::string> names;
  for (const auto& [name, original] : story.files) {
    names.insert(name);
  }
  return names;
}

std::string StoryProblem(const StoryFolder& story, std::string_view folder) {
  // The listing error goes first, because `files` is then empty and the last check would report
  // every engine file as missing.
  if (!story.error.empty()) {
    return story.error;
  }
  if (!story.clash.empty()) {
    // `clash` is either empty or holds exactly two names, so both indexes are valid here.
    return std::string(folder) + " holds two files of one name: " + story.clash[0] + " and " +
           story.clash[1];
  }
  return MissingFilesProblem(PlayFolderNames(story), folder);
}

std::string MissingFilesProblem(const std::set<std::string>& names, std::string_view story) {
  const std::vector<std::string> missing = MissingEngineFiles(names);
  if (missing.empty()) {
    return {};
  }
  // Two missing files read "... holds no whole story: poeni.avd, 1spec.avd are missing"; a single
  // one takes "is".
  return std::string(story) + " holds no whole story: " + NameList(missing) +
         (missing.size() == 1 ? " is" : " are") + " missing";
}

}  // namespace play

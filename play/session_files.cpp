// The sessions folder: the names of the sessions by their start, the oldest removed, a new one
// made.
#include "play/session_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "play/folder_path.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace play {

namespace {

constexpr int kLastNumber = 99;
constexpr std::string_view kExtension = ".keys";

// What stands at `name` in `folder`: whether there is anything, and what.
bool EntryOf(std::string_view folder, std::string_view name, ui::EntryKind& kind, int& error) {
  std::vector<ui::FolderEntry> entries;
  error = ui::ListFolder(folder, entries);
  for (const ui::FolderEntry& entry : entries) {
    if (entry.name == name) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

// The sessions of the folder by name, so the oldest first.
std::vector<std::string> SessionsIn(std::string_view sessions) {
  return ui::PlainFileNames(sessions, &IsSessionFileName);
}

bool Digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string SessionFileName(std::int64_t utcSeconds, int number) {
  using namespace std::chrono;
  const sys_seconds time{seconds(utcSeconds)};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char name[40];
  std::snprintf(name, sizeof name, "%04d%02u%02uT%02d%02d%02dZ-%02d.keys",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), number);
  return name;
}

// YYYYMMDD "T" HHMMSS "Z-" NN ".keys"
bool IsSessionFileName(std::string_view name) {
  if (name.size() != 24 || !name.ends_with(kExtension)) {
    return false;
  }
  return Digits(name.substr(0, 8)) && name[8] == 'T' && Digits(name.substr(9, 6)) &&
         name.substr(15, 2) == "Z-" && Digits(name.substr(17, 2));
}

SessionFile StartSessionFile(std::string_view play, std::int64_t utcSeconds) {
  SessionFile file;
  const std::string sessions = InFolder(play, kSessionsFolderName);
  ui::EntryKind kind = ui::EntryKind::kOther;
  int error = 0;
  if (!EntryOf(play, kSessionsFolderName, kind, error)) {
    if (error == 0) {
      error = ui::MakeFolders(sessions);
    }
    if (error != 0) {
      file.error = "cannot make " + sessions + ": " + ui::FolderErrorText(error);
      return file;
    }
  } else if (kind != ui::EntryKind::kFolder) {
    // A link could lead the recordings, and the removals, out of the play folder.
    file.error = sessions + " is not a folder";
    return file;
  }
  std::vector<std::string> kept = SessionsIn(sessions);
  while (kept.size() >= kKeptSessions) {
    if (ui::RemovePlainFile(InFolder(sessions, kept.front())) == 0) {
      file.removed.push_back(kept.front());
    }
    kept.erase(kept.begin());
  }
  // After the sessions of the same second, so that the names keep the order of the starts.
  const std::string second = SessionFileName(utcSeconds, 0).substr(0, 17);
  int number = 1;
  std::vector<ui::FolderEntry> entries;
  ui::ListFolder(sessions, entries);
  for (const ui::FolderEntry& entry : entries) {
    if (IsSessionFileName(entry.name) && entry.name.starts_with(second)) {
      number = std::max(number, std::stoi(entry.name.substr(17, 2)) + 1);
    }
  }
  if (number > kLastNumber) {
    file.error = "no name is left in " + sessions + " for a session started this second";
    return file;
  }
  const std::string path = InFolder(sessions, SessionFileName(utcSeconds, number));
  if (const ui::ReplaceResult result = ui::ReplaceFileExactly(path, ""); result.code != 0) {
    file.error = "cannot write " + path + ": " + ui::FolderErrorText(result.hostError);
    return file;
  }
  file.path = path;
  return file;
}

}  // namespace play

// The sessions folder of a play folder: the recordings of the last games the launcher started
// there, named by their start so that their names sort by time, the oldest going as new ones
// come. The player's own files there are never touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace play {

constexpr const char* kSessionsFolderName = "sessions";
// How many sessions a play folder keeps, the newest among them.
constexpr std::size_t kKeptSessions = 20;

// The name of the `number`th session (1 to 99) started in the second `utcSeconds` (since 1970,
// in UTC, which never steps back an hour as local time does): "20260501T103045Z-01.keys".
std::string SessionFileName(std::int64_t utcSeconds, int number);
// Whether the name is one SessionFileName gives: only those files are ever removed.
bool IsSessionFileName(std::string_view name);

struct SessionFile {
  std::string path;                  // the new session's file; empty when none could be made
  std::vector<std::string> removed;  // the oldest sessions' names, removed to make room
  std::string error;                 // why no file could be made
};

// Makes the play folder's sessions folder when missing, removes the oldest sessions so that
// with the new one at most kKeptSessions are kept, and makes the new session's file (empty),
// named by `utcSeconds` after any of the same second. For one program at a time: the caller
// holds the play folder.
SessionFile StartSessionFile(std::string_view play, std::int64_t utcSeconds);

}  // namespace play

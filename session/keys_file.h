// The keys file: lines typed by a player, with named keys, pauses, screenshots and states. `avd
// run` and `avd test` play it; the game's recordings are written in it, by the writer here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace session {

// One step of a scripted run. Keys are typed ahead as one run; a wait holds back the keys
// after it; a shot photographs the screen when the game next waits for a key; a state is put
// into the game when the next turn starts.
struct KeyStep {
  enum class Kind { kKeys, kWait, kShot, kState };
  Kind kind = Kind::kKeys;
  std::vector<std::uint8_t> codes;  // kKeys: key codes, an extended key as 0 then its scan code
  std::vector<int> codeLines;       // kKeys: the keys file line of each code, in step with them
  std::uint64_t waitMillis = 0;     // kWait
  std::string shotPath;             // kShot
  std::string state;                // kState: "room NAME; flags A B; carried C"
  int line = 0;                     // where the step starts in the keys file
};

struct KeysScript {
  std::vector<KeyStep> steps;  // no two kKeys steps in a row
};

struct KeysError {
  int line = 0;
  std::string message;
};

// The longest wait a keys file may ask for: an hour of game time. Longer ones are mistakes, and
// the game's polling would spend real time on every millisecond of them.
constexpr std::uint64_t kLongestWaitMillis = 3'600'000;

// Parses a keys file:
//   line    = comment | tokens | typed
//   comment = "#" anything              (no key; a recording's own lines are comments too)
//   tokens  = token { token }           (just those keys, no Enter)
//   typed   = { character | token }     (in order, then Enter; an empty line is Enter alone)
//   character = a UTF-8 character, typed as the window takes it: "č" as c, "љ" as lj
//   token   = "{" name "}" | "{Code " digits "}" | "{Wait " digits "}" | "{Shot " file "}"
//           | "{State " state "}"
// {Code N} is the one key code N (0 to 255), for keys that have no name and characters that a
// typed line cannot hold. Lines end in LF or CR LF. Returns false with the line and a message
// on the first error.
bool ParseKeysFile(std::string_view text, KeysScript& script, KeysError& error);

// The key of a name between braces, "F1" or "Undo": its codes, or nothing for another name.
std::optional<std::vector<std::uint8_t>> NamedKeyCodes(std::string_view name);

// A run of keys as a recording keeps them: the game time to let pass before them (0: none),
// and their codes, an extended key as 0 and its scan code.
struct KeyRun {
  std::uint64_t waitMillis = 0;
  std::vector<std::uint8_t> codes;
};

// The lines of a keys file, each ended by a line feed, that ParseKeysFile reads back as these
// runs' codes with their waits: the keys up to each Enter as a typed line wherever it holds a
// character to type, other keys as tokens, a run's wait first on its first line.
std::string KeysFileText(const std::vector<KeyRun>& runs);

}  // namespace session

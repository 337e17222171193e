// The keys file of `avd run`: lines typed by a scripted player, with named keys, pauses and
// screenshots, parsed into steps.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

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

// Parses a keys file:
//   line    = comment | tokens | typed
//   comment = "#" anything              (ignored)
//   tokens  = token { token }           (just those keys, no Enter)
//   typed   = { character | token }     (in order, then Enter; an empty line is Enter alone)
//   character = a UTF-8 character, typed as the window takes it: "č" as c, "љ" as lj
//   token   = "{" name "}" | "{Wait " digits "}" | "{Shot " file "}" | "{State " state "}"
// Lines end in LF or CR LF. Returns false with the line and a message on the first error.
bool ParseKeysFile(std::string_view text, KeysScript& script, KeysError& error);

}  // namespace avd

// The "# expect" comments of a keys file, and whether a play came to what they say.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/core/conversion.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/run/story_run.h"

namespace avd {

// One "# expect WHAT ARGUMENT" line.
struct Expectation {
  enum class Kind { kScore, kLine, kEnd, kRoom, kFlag, kNotFlag, kCarried };
  Kind kind = Kind::kScore;
  std::string argument;  // as written: a number, a name, a window line, "exit 0"
  int line = 0;
};

// The expectations of a keys file:
//   "# expect score N"        the final score
//   "# expect line TEXT"      a line of the window or of the finale, exactly (its colour mark
//                             may be left out)
//   "# expect end exit N"     how the game ended ("end out of keys" for a run left waiting)
//   "# expect room ROOM", "# expect flag FLAG", "# expect not flag FLAG",
//   "# expect carried OBJECT" the final state; a name of the story or a number
// An "# expect" line of another kind is a problem, at its line.
// A comment that looks like an expectation but is none ("#expect", "# Expect", "# expected")
// is a warning, at its line.
std::vector<Expectation> ReadExpectations(std::string_view keysText,
                                          std::vector<LineIssue>& problems,
                                          std::vector<LineIssue>& warnings);

// The expectations the outcome does not meet, one message each at its line. NAMES resolves
// the names of rooms, flags and objects (numbers need none).
// Whether a state of the play meets an expectation of the final room, flags or carried objects;
// nothing for the other kinds and for a name that names nothing.
std::optional<bool> HoldsIn(const Expectation& expected, const engine::GameState& state,
                            const StoryNames& names);

std::vector<LineIssue> UnmetExpectations(const std::vector<Expectation>& expectations,
                                         const PlayOutcome& outcome, const StoryNames& names);

}  // namespace avd

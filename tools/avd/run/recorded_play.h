// What a recording (game --record) says of how its session was played, put to use by a replay:
// its seed, settings and display unless the command line gives others, and a warning when the
// story played is not the one it was recorded on.
#pragma once

#include <optional>
#include <string>

#include "session/recording.h"
#include "tools/avd/run/story_run.h"

namespace avd {

// What of the play the command line gave itself, which the recording does not change.
struct GivenPlay {
  bool seed = false;
  bool adapter = false;
  bool phosphor = false;
  bool palette = false;
};

void UseRecordedPlay(const session::RecordedPlay& recorded, const GivenPlay& given,
                     PlayOptions& play);

// The warning for a recording made on another story than the one in DIR (its data files), or
// nothing when they are the same or the recording does not say.
std::optional<std::string> OtherStoryWarning(const session::RecordedPlay& recorded,
                                             const std::string& dir);

}  // namespace avd

// The lines of a recording that say how its session was played and where it ended. They are
// comments of a keys file, so that any player of keys files passes over them; `avd run` and
// `avd test` read the first kind back, `avd test` checks the second:
//   "# story FINGERPRINT"   the story's data files (StoryFingerprint)
//   "# seed N"              what the random generator was seeded with
//   "# settings lowercaseInput 0|1 echoCommands 0|1 soundOn 0|1 userName NAME"
//   "# adapter NAME", "# phosphor NAME", "# palette NAME"   the display chosen (game --adapter,
//                           --phosphor, --palette)
//   "# expect ..."          where the session ended, as avd test reads it
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace session {

// The settings of "config.avd" as a recording keeps them (the name in UTF-8).
struct RecordedSettings {
  bool lowercaseInput = false;
  bool echoCommands = false;
  bool soundOn = false;
  std::string userName;
};

// How a session was played; each part is none when the recording does not say it.
struct RecordedPlay {
  std::optional<std::string> story;
  std::optional<std::uint32_t> seed;
  std::optional<RecordedSettings> settings;
  std::optional<std::string> adapter;
  std::optional<std::string> phosphor;
  std::optional<std::string> palette;
};

// The lines saying how the session was played, each ended by a line feed.
std::string RecordedPlayLines(const RecordedPlay& play);
// What the lines of a keys file say of how it was played (none of them: nothing).
RecordedPlay ReadRecordedPlay(std::string_view keysText);

// Where a session ended: "exit N" or "out of keys", the room, the score (none without points),
// and the flags and objects (indexes from 1; a byte 1 when set or carried).
struct RecordedEnd {
  std::string end;
  int room = 0;
  std::optional<int> score;
  std::span<const std::uint8_t> flags;
  std::span<const std::uint8_t> carried;
};

// An expectation's line: this prefix, then one of the words below (each with its blank), then
// what is expected. Written here, read by avd test (tools/avd/test/expectations.cpp), which
// also reads the words of expectations only a person writes.
inline constexpr std::string_view kExpectPrefix = "# expect ";
inline constexpr std::string_view kExpectEnd = "end ";
inline constexpr std::string_view kExpectRoom = "room ";
inline constexpr std::string_view kExpectScore = "score ";
inline constexpr std::string_view kExpectFlag = "flag ";
inline constexpr std::string_view kExpectNotFlag = "not flag ";
inline constexpr std::string_view kExpectCarried = "carried ";

// The "# expect" lines of that end: how the game ended, the room, the score, each flag set or
// clear and each object carried, by number.
std::string ExpectLines(const RecordedEnd& end);

}  // namespace session

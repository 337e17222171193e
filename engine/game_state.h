// Everything a running story remembers: the room, the event flags and the carried objects.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The story's limits, read by the engine and by the story tool alike.
constexpr int kFlagCount = 61;
constexpr int kObjectCount = 58;
// Room numbers and the line numbers of the word lists are signed 16-bit, so no item number,
// room or command is above this.
constexpr int kLargestNumber = 32767;
// The points of a full score.
constexpr int kFullScore = 108;
// Where a story starts: the room, the one flag set and the one object carried.
constexpr int kStartRoom = 1;
constexpr int kStartFlag = 52;
constexpr int kStartObject = 1;

// Flags and objects are numbered from 1; index 0 of each table is unused so that the numbers
// of the scripts index them directly. A byte is 1 when set or carried, 0 when not.
struct GameState {
  std::int16_t room = 0;
  std::array<std::uint8_t, kFlagCount + 1> flags{};
  std::array<std::uint8_t, kObjectCount + 1> carried{};
};

// The start room, the start flag set and the start object carried; everything else clear.
inline void SetStartValues(GameState& state) {
  state = GameState{};
  state.room = kStartRoom;
  state.flags[kStartFlag] = 1;
  state.carried[kStartObject] = 1;
}

}  // namespace engine

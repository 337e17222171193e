// Everything a running story remembers: the room, the event flags and the carried objects.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

constexpr int kFlagCount = 61;
constexpr int kObjectCount = 58;

// Flags and objects are numbered from 1; index 0 of each table is unused so that the numbers
// of the scripts index them directly. A byte is 1 when set or carried, 0 when not.
struct GameState {
  std::int16_t room = 0;
  std::array<std::uint8_t, kFlagCount + 1> flags{};
  std::array<std::uint8_t, kObjectCount + 1> carried{};
};

// Room 1, flag 52 set, object 1 carried; everything else clear.
inline void SetStartValues(GameState& state) {
  state = GameState{};
  state.room = 1;
  state.flags[52] = 1;
  state.carried[1] = 1;
}

}  // namespace engine

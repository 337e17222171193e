// Positions saved to and loaded from checksummed files of 122 two-byte records.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct Game;

// The checksum constants, the same for every position file.
constexpr std::int16_t kOddPositionWeight = 7;
constexpr std::int16_t kEvenPositionWeight = 13;
constexpr std::int16_t kRoomFactor = 31;
constexpr std::int16_t kCheckModulus = 251;

constexpr int kPositionRecords = 122;

void SavePosition(Game& game, std::string_view fileName);
void LoadPosition(Game& game, std::string_view fileName);

}  // namespace engine

// Save and load: the game state as 122 two-byte records with random filler and a checksum.
#include "engine/save_load.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/data_file.h"
#include "engine/game.h"
#include "ui/files.h"
#include "ui/input.h"
#include "ui/program_exit.h"

namespace engine {

namespace {

// Where a failed save ends the program, shown in its runtime-error line.
constexpr std::uint32_t kPositionWriteLocation = 0x0003'0158;
constexpr std::uint32_t kPositionCloseLocation = 0x0003'01C2;

// The checksum: a signed 16-bit sum that wraps in both directions, each term wrapped too.
struct Checksum {
  std::uint16_t sum = 0;

  void Add(std::int16_t word, std::int16_t weight) {
    sum = static_cast<std::uint16_t>(sum + static_cast<std::uint16_t>(word * weight));
  }
  std::int16_t Value() const { return static_cast<std::int16_t>(sum); }
  // Truncating division: the remainder carries the sign of the sum.
  std::int16_t Remainder() const { return static_cast<std::int16_t>(Value() % kCheckModulus); }
};

// Flag i and object j are weighted by the parity of their own number (objects counted 1..58).
std::int16_t PositionWeight(int number) {
  return number % 2 == 1 ? kOddPositionWeight : kEvenPositionWeight;
}

// A flag or object word: the state in bit 0, random filler 0..99 above it.
std::int16_t FillerWord(std::uint8_t state) {
  return static_cast<std::int16_t>(2 * ui::Random(100) + (state != 0 ? 1 : 0));
}

using PositionBytes = std::array<std::uint8_t, 2 * kPositionRecords>;

void PutRecord(PositionBytes& bytes, int record, std::int16_t value) {
  auto word = static_cast<std::uint16_t>(value);
  bytes[2 * (record - 1)] = static_cast<std::uint8_t>(word & 0xFF);
  bytes[2 * (record - 1) + 1] = static_cast<std::uint8_t>(word >> 8);
}

// The file's records, in file order: flags 1..61, objects 1..58, room, checksum, remainder.
PositionBytes EncodePosition(const GameState& state) {
  PositionBytes bytes{};
  Checksum checksum;
  int record = 1;
  for (int i = 1; i <= kFlagCount; ++i, ++record) {
    std::int16_t word = FillerWord(state.flags[i]);
    PutRecord(bytes, record, word);
    checksum.Add(word, PositionWeight(i));
  }
  for (int j = 1; j <= kObjectCount; ++j, ++record) {
    std::int16_t word = FillerWord(state.carried[j]);
    PutRecord(bytes, record, word);
    checksum.Add(word, PositionWeight(j));
  }
  PutRecord(bytes, record++, state.room);
  checksum.Add(state.room, kRoomFactor);
  PutRecord(bytes, record++, checksum.Value());
  PutRecord(bytes, record, checksum.Remainder());
  return bytes;
}

[[noreturn]] void FailCheck(std::string_view fileName) {
  std::string message = "ERROR: ";
  message += fileName;
  message += " has been changed.";
  ui::FatalError(message);
}

}  // namespace

// The position replaces the file of that name only when complete and closed, so a failed save
// never destroys an earlier one of that name. A file that cannot be made is a bad name; a
// failure after that ends the program as on any unchecked I/O failure.
void SavePosition(Game& game, std::string_view fileName) {
  ui::Replacement file;
  ui::ReplaceResult result = ui::BeginReplacement(fileName, file);
  if (result.code != 0) {
    AddLine(game.window, "Neispravno ime.");
    return;
  }
  // The filler is drawn only for a position that is written.
  const PositionBytes bytes = EncodePosition(game.state);
  result = ui::WriteReplacement(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (result.code == 0) {
    result = ui::CommitReplacement(file);
  }
  if (result.code != 0) {
    ui::RuntimeError(result.code, result.step == ui::ReplaceStep::kWrite ? kPositionWriteLocation
                                                                         : kPositionCloseLocation);
  }
  AddLine(game.window, "Pozicija smiljena.");
}

// The state is overwritten while the file is read: every failure after the open ends the
// program, so a half-loaded position is never played.
void LoadPosition(Game& game, std::string_view fileName) {
  // A directory is no position file, as on DOS.
  ui::InputFile file;
  if (ui::OpenForReading(fileName, file) != 0) {
    AddLine(game.window, "Nepostojeca pozicija.");
    return;
  }
  GameState& state = game.state;
  Checksum checksum;
  for (int i = 1; i <= kFlagCount; ++i) {
    std::int16_t word = ReadRecord(file);
    state.flags[i] = static_cast<std::uint8_t>(word & 1);
    checksum.Add(word, PositionWeight(i));
  }
  for (int j = 1; j <= kObjectCount; ++j) {
    std::int16_t word = ReadRecord(file);
    state.carried[j] = static_cast<std::uint8_t>(word & 1);
    checksum.Add(word, PositionWeight(j));
  }
  state.room = ReadRecord(file);
  checksum.Add(state.room, kRoomFactor);
  if (ReadRecord(file) != checksum.Value()) {
    FailCheck(fileName);
  }
  if (ReadRecord(file) != checksum.Remainder()) {
    FailCheck(fileName);
  }
  file.Close();
  AddLine(game.window, "Pozicija ucitana.");
  game.roomChanged = true;
  if (game.session != nullptr) {
    game.session->PositionLoaded(game);
  }
}

}  // namespace engine

// Save and load: the game state as 122 two-byte records with random filler and a checksum.
#include "engine/save_load.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/data_file.h"
#include "engine/game.h"
#include "engine/program_exit.h"
#include "ui/dos_error.h"
#include "ui/input.h"

namespace engine {

namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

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

// The file a save of this name writes: the name itself, or the file it links to, so that the
// rename replaces what the name stands for and never the link.
std::string SaveTarget(std::string_view fileName) {
  std::string name(fileName);
  std::error_code error;
  if (std::filesystem::is_symlink(name, error)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(name, error);
    if (!error) {
      return resolved.string();
    }
  }
  return name;
}

// True when a file of this name can be made or replaced, as when the position is written to it
// directly: not a directory, not write-protected, in a directory that exists. Nothing already
// there is changed; a new empty file is left, to be replaced by the position.
bool CanCreate(const std::string& target, bool& existed) {
  existed = ::access(target.c_str(), F_OK) == 0;
  int descriptor = ::open(target.c_str(), O_WRONLY | O_CREAT, 0666);
  if (descriptor < 0) {
    return false;
  }
  ::close(descriptor);
  return true;
}

// A failure after the temporary file was made: it goes, the earlier save of the name stays
// (a file made only for this save goes too), and the program ends as on any unchecked I/O
// failure.
[[noreturn]] void FailSave(int error, const std::string& temporary, const std::string& target,
                           bool existed, IoSite site) {
  std::remove(temporary.c_str());
  if (!existed) {
    std::remove(target.c_str());
  }
  RuntimeError(ui::DosErrorFromErrno(error), site);
}

[[noreturn]] void FailCheck(std::string_view fileName) {
  std::string message = "ERROR: ";
  message += fileName;
  message += " has been changed.";
  FatalError(message);
}

}  // namespace

// The position is written to "<name>.tmp" in the same directory and renamed over the name only
// when complete and closed, so a failed save never destroys an earlier one of that name.
void SavePosition(Game& game, std::string_view fileName) {
  std::string target = SaveTarget(fileName);
  bool existed = false;
  if (!CanCreate(target, existed)) {
    ui::AddLine(game.window, "Neispravno ime.");
    return;
  }
  std::string temporary = target + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    if (!existed) {
      std::remove(target.c_str());
    }
    ui::AddLine(game.window, "Neispravno ime.");
    return;
  }
  PositionBytes bytes = EncodePosition(game.state);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
    int error = errno;
    std::fclose(file);
    FailSave(error, temporary, target, existed, IoSite::kPositionWrite);
  }
  if (std::fclose(file) != 0) {
    FailSave(errno, temporary, target, existed, IoSite::kPositionClose);
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    FailSave(errno, temporary, target, existed, IoSite::kPositionClose);
  }
  ui::AddLine(game.window, "Pozicija smiljena.");
}

// The state is overwritten while the file is read: every failure after the open ends the
// program, so a half-loaded position is never played.
void LoadPosition(Game& game, std::string_view fileName) {
  std::string name(fileName);
  // A directory is no position file; on this machine it would open and then fail to read.
  std::error_code error;
  bool directory = std::filesystem::is_directory(name, error);
  FileHandle file(directory ? nullptr : std::fopen(name.c_str(), "rb"));
  if (file == nullptr) {
    ui::AddLine(game.window, "Nepostojeca pozicija.");
    return;
  }
  GameState& state = game.state;
  Checksum checksum;
  for (int i = 1; i <= kFlagCount; ++i) {
    std::int16_t word = ReadRecord(file.get());
    state.flags[i] = static_cast<std::uint8_t>(word & 1);
    checksum.Add(word, PositionWeight(i));
  }
  for (int j = 1; j <= kObjectCount; ++j) {
    std::int16_t word = ReadRecord(file.get());
    state.carried[j] = static_cast<std::uint8_t>(word & 1);
    checksum.Add(word, PositionWeight(j));
  }
  state.room = ReadRecord(file.get());
  checksum.Add(state.room, kRoomFactor);
  if (ReadRecord(file.get()) != checksum.Value()) {
    FailCheck(fileName);
  }
  if (ReadRecord(file.get()) != checksum.Remainder()) {
    FailCheck(fileName);
  }
  file.reset();
  ui::AddLine(game.window, "Pozicija ucitana.");
  game.roomChanged = true;
}

}  // namespace engine

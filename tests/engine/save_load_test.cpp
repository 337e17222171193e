// Save and load: the position file's records, its checks, and a save that cannot half-happen.
#include "engine/save_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/game.h"
#include "tests/engine/story_dir.h"
#include "ui/input.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class SaveLoadTest : public testing::StoryTest {
 protected:
  // A position with flags, objects and a room that no start state has.
  void SetPosition(std::int16_t room) {
    for (int i = 1; i <= kFlagCount; ++i) {
      game.state.flags[i] = i % 3 == 0 ? 1 : 0;
    }
    for (int j = 1; j <= kObjectCount; ++j) {
      game.state.carried[j] = j % 5 == 1 ? 1 : 0;
    }
    game.state.room = room;
  }
  static std::int16_t Record(const std::string& bytes, int record) {
    auto low = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(2 * record - 2)]);
    auto high = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(2 * record - 1)]);
    return static_cast<std::int16_t>(low | high << 8);
  }
  static void SetRecord(std::string& bytes, int record, std::int16_t value) {
    bytes[static_cast<std::size_t>(2 * record - 2)] = static_cast<char>(value & 0xFF);
    bytes[static_cast<std::size_t>(2 * record - 1)] = static_cast<char>((value >> 8) & 0xFF);
  }
  // The checksum of records 1..120 computed on its own: the exact sum, then wrapped to 16 bits.
  static std::int16_t ExpectedChecksum(const std::string& bytes) {
    std::int64_t sum = 0;
    for (int record = 1; record <= 119; ++record) {
      int number = record <= kFlagCount ? record : record - kFlagCount;
      sum += static_cast<std::int64_t>(Record(bytes, record)) *
             (number % 2 == 1 ? kOddPositionWeight : kEvenPositionWeight);
    }
    sum += static_cast<std::int64_t>(Record(bytes, 120)) * kRoomFactor;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(sum & 0xFFFF));
  }
  // Loads a file that must end the program; returns the exit code.
  int FailingLoad(const std::string& name) {
    return ExitCodeOf([&] { LoadPosition(game, name); });
  }
};

TEST_F(SaveLoadTest, SavedPositionLoadsBackExactly) {
  SetPosition(-123);
  const GameState saved = game.state;
  ui::SetRandSeed(5);
  SavePosition(game, "POZ 1");
  EXPECT_EQ(shown, Lines{"Pozicija smiljena."});

  std::string bytes = ReadBytes("POZ 1");
  ASSERT_EQ(bytes.size(), 244u);
  for (int record = 1; record <= 119; ++record) {
    std::int16_t word = Record(bytes, record);
    EXPECT_GE(word, 0);
    EXPECT_LE(word, 199);
    bool state =
        record <= kFlagCount ? saved.flags[record] != 0 : saved.carried[record - kFlagCount] != 0;
    EXPECT_EQ(word & 1, state ? 1 : 0) << record;
  }
  EXPECT_EQ(Record(bytes, 120), -123);
  EXPECT_EQ(Record(bytes, 121), ExpectedChecksum(bytes));
  EXPECT_EQ(Record(bytes, 122), Record(bytes, 121) % kCheckModulus);

  SetStartValues(game.state);
  game.roomChanged = false;
  shown.clear();
  LoadPosition(game, "POZ 1");
  EXPECT_EQ(shown, Lines{"Pozicija ucitana."});
  EXPECT_EQ(game.state.room, saved.room);
  EXPECT_EQ(game.state.flags, saved.flags);
  EXPECT_EQ(game.state.carried, saved.carried);
  EXPECT_TRUE(game.roomChanged);
}

TEST_F(SaveLoadTest, SavingTwiceGivesFreshFillerAndBothLoad) {
  SetPosition(7);
  SavePosition(game, "A");
  SavePosition(game, "B");
  EXPECT_NE(ReadBytes("A"), ReadBytes("B"));
  for (const char* name : {"A", "B"}) {
    SetStartValues(game.state);
    LoadPosition(game, name);
    EXPECT_EQ(game.state.room, 7) << name;
    EXPECT_EQ(game.state.flags[3], 1) << name;
    EXPECT_EQ(game.state.flags[4], 0) << name;
  }
}

TEST_F(SaveLoadTest, LoadOfTheSameRoomStillRunsTheRoomScripts) {
  SavePosition(game, "POZ");
  game.roomChanged = false;
  LoadPosition(game, "POZ");
  EXPECT_EQ(game.state.room, 1);
  EXPECT_TRUE(game.roomChanged);
}

TEST_F(SaveLoadTest, ChangedFileIsRefused) {
  SetPosition(12);
  SavePosition(game, "POZ");
  const std::string original = ReadBytes("POZ");
  struct Case {
    int record;
    int change;
  };
  // Each flag or object word raised or lowered by 2 keeps its state bit; the room, the
  // checksum and the remainder changed by one.
  const Case cases[] = {{1, 2},   {2, 2},   {61, -2}, {62, 2},  {63, -2},
                        {119, 2}, {120, 1}, {121, 1}, {122, 1}, {122, -1}};
  for (const Case& c : cases) {
    std::string bytes = original;
    std::int16_t word = Record(bytes, c.record);
    if (c.change < 0 && c.record < 120 && word < 2) {
      SetRecord(bytes, c.record, static_cast<std::int16_t>(word + 2));
    } else {
      SetRecord(bytes, c.record, static_cast<std::int16_t>(word + c.change));
    }
    WriteBytes("POZ", bytes);
    console.clear();
    EXPECT_EQ(FailingLoad("POZ"), 0) << c.record;
    EXPECT_EQ(console, "ERROR: POZ has been changed.\n") << c.record;
  }
}

TEST_F(SaveLoadTest, ShortFileIsABadFileAndALongerOneLoads) {
  SetPosition(12);
  SavePosition(game, "POZ");
  const std::string original = ReadBytes("POZ");
  for (std::size_t size : {0u, 1u, 120u, 239u, 242u, 243u}) {
    WriteBytes("KRATKA", original.substr(0, size));
    console.clear();
    EXPECT_EQ(FailingLoad("KRATKA"), 0) << size;
    EXPECT_EQ(console, "ERROR: Bad file.\n") << size;
  }
  WriteBytes("DUGA", original + "some more bytes");
  SetStartValues(game.state);
  shown.clear();
  LoadPosition(game, "DUGA");
  EXPECT_EQ(shown, Lines{"Pozicija ucitana."});
  EXPECT_EQ(game.state.room, 12);
}

TEST_F(SaveLoadTest, ChecksumsThatWrapLoad) {
  // Every word at its largest, and rooms whose product alone wraps, in both directions.
  for (std::int16_t room :
       {std::int16_t{32767}, std::int16_t{-32768}, std::int16_t{-1}, std::int16_t{0}}) {
    std::string bytes(244, '\0');
    for (int record = 1; record <= 119; ++record) {
      SetRecord(bytes, record, static_cast<std::int16_t>(record % 2 == 0 ? 199 : 198));
    }
    SetRecord(bytes, 120, room);
    std::int16_t checksum = ExpectedChecksum(bytes);
    SetRecord(bytes, 121, checksum);
    SetRecord(bytes, 122, static_cast<std::int16_t>(checksum % kCheckModulus));
    WriteBytes("RUCNA", bytes);
    LoadPosition(game, "RUCNA");
    EXPECT_EQ(game.state.room, room);
    EXPECT_EQ(game.state.flags[2], 1);
    EXPECT_EQ(game.state.flags[1], 0);
    EXPECT_EQ(game.state.carried[1], 1);  // record 62: 199
    EXPECT_EQ(game.state.carried[2], 0);

    // Saving that position writes the same kind of wrapped checksum.
    SavePosition(game, "SNIMLJENA");
    std::string saved = ReadBytes("SNIMLJENA");
    EXPECT_EQ(Record(saved, 121), ExpectedChecksum(saved)) << room;
    EXPECT_EQ(Record(saved, 122), Record(saved, 121) % kCheckModulus) << room;
  }
}

TEST_F(SaveLoadTest, NegativeChecksumHasANegativeRemainder) {
  std::string bytes(244, '\0');
  SetRecord(bytes, 120, -5);
  std::int16_t checksum = static_cast<std::int16_t>(-5 * kRoomFactor);
  ASSERT_EQ(ExpectedChecksum(bytes), checksum);
  SetRecord(bytes, 121, checksum);
  SetRecord(bytes, 122, static_cast<std::int16_t>(checksum % kCheckModulus));
  ASSERT_LT(Record(bytes, 122), 0);
  WriteBytes("NEG", bytes);
  LoadPosition(game, "NEG");
  EXPECT_EQ(game.state.room, -5);
  // The same file with the remainder's magnitude but a positive sign is refused.
  SetRecord(bytes, 122, static_cast<std::int16_t>(-(checksum % kCheckModulus)));
  WriteBytes("NEG", bytes);
  EXPECT_EQ(FailingLoad("NEG"), 0);
  EXPECT_EQ(console, "ERROR: NEG has been changed.\n");
}

TEST_F(SaveLoadTest, MissingPositionOrBadNameChangesNothing) {
  const GameState before = game.state;
  std::filesystem::create_directory("MAPA");
  for (const char* name : {"NEMA", "MAPA"}) {
    shown.clear();
    LoadPosition(game, name);
    EXPECT_EQ(shown, Lines{"Nepostojeca pozicija."}) << name;
  }
  EXPECT_EQ(game.state.flags, before.flags);
  EXPECT_FALSE(game.roomChanged);

  shown.clear();
  SavePosition(game, "NEMA/POZ");
  EXPECT_EQ(shown, Lines{"Neispravno ime."});
  EXPECT_FALSE(std::filesystem::exists("NEMA"));
}

TEST_F(SaveLoadTest, SaveIntoADirectoryLeavesNoTemporaryFile) {
  std::filesystem::create_directory("MAPA");
  SavePosition(game, "MAPA/POZ");
  EXPECT_EQ(shown, Lines{"Pozicija smiljena."});
  EXPECT_EQ(ReadBytes("MAPA/POZ").size(), 244u);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    files.push_back(entry.path().generic_string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"./MAPA", "./MAPA/POZ"}));
}

TEST_F(SaveLoadTest, FailedSaveNeverDestroysTheEarlierOne) {
  SetPosition(9);
  SavePosition(game, "POZ");
  const std::string earlier = ReadBytes("POZ");

  // The temporary file cannot be made: an invalid name, and the earlier save is untouched.
  std::filesystem::create_directory("POZ.tmp");
  shown.clear();
  SavePosition(game, "POZ");
  EXPECT_EQ(shown, Lines{"Neispravno ime."});
  EXPECT_EQ(ReadBytes("POZ"), earlier);
  std::filesystem::remove("POZ.tmp");

  // The writes fail (the temporary file is the full device): the program ends with a runtime
  // error, the temporary file goes and the earlier save stays.
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full != nullptr) {
    std::fclose(full);
    std::filesystem::create_symlink("/dev/full", "POZ.tmp");
    console.clear();
    EXPECT_EQ(ExitCodeOf([&] { SavePosition(game, "POZ"); }), 101);
    EXPECT_EQ(console, "Runtime error 101 at 0003:0158.\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("POZ.tmp")));
    EXPECT_EQ(ReadBytes("POZ"), earlier);
  }
}

TEST_F(SaveLoadTest, NamesNoFileCanBeMadeByAreInvalidAndTheGameGoesOn) {
  std::filesystem::create_directory("POZ");
  WriteBytes("POZ/unutra", "x");
  for (const char* name : {"POZ", ".", "..", "POZ/", "POZ/.", "NEMA/POZ"}) {
    shown.clear();
    SavePosition(game, name);
    EXPECT_EQ(shown, Lines{"Neispravno ime."}) << name;
  }
  EXPECT_EQ(ReadBytes("POZ/unutra"), "x");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    files.push_back(entry.path().generic_string());
  }
  EXPECT_EQ(files, (std::vector<std::string>{"./POZ", "./POZ/unutra"}));
}

TEST_F(SaveLoadTest, SavingThroughALinkReplacesTheFileItNames) {
  std::filesystem::create_directory("MAPA");
  WriteBytes("MAPA/STARA", "old");
  std::filesystem::create_symlink("MAPA/STARA", "LINK");
  SavePosition(game, "LINK");
  EXPECT_EQ(shown, Lines{"Pozicija smiljena."});
  EXPECT_TRUE(std::filesystem::is_symlink("LINK"));
  EXPECT_EQ(ReadBytes("MAPA/STARA").size(), 244u);
  EXPECT_FALSE(std::filesystem::exists("MAPA/STARA.tmp"));
}

}  // namespace
}  // namespace engine

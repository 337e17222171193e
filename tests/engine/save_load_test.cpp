// Save and load: the position file's records, its checks, and a save that cannot half-happen.
#include "engine/save_load.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

// A known position saved with random seed 5, byte for byte: flag and object words are
// 2 * Random(100) plus the state bit; the room (23) follows; then the checksum -24336, worked out
// apart from the code with the weights 7 (odd numbers), 13 (even numbers) and 31 (the room)
// and wrapped to 16 bits, and its remainder by 251, -240, which keeps the sum's sign.
constexpr std::uint8_t kGoldenPosition[244] = {
    0x3F, 0x00, 0x9F, 0x00, 0x7A, 0x00, 0xC6, 0x00, 0x32, 0x00, 0x64, 0x00, 0x38, 0x00, 0xC2, 0x00,
    0x7A, 0x00, 0x6A, 0x00, 0xB4, 0x00, 0x46, 0x00, 0x54, 0x00, 0x56, 0x00, 0x22, 0x00, 0x26, 0x00,
    0xB4, 0x00, 0x88, 0x00, 0x26, 0x00, 0x2E, 0x00, 0xBC, 0x00, 0x28, 0x00, 0x6E, 0x00, 0x48, 0x00,
    0x72, 0x00, 0x96, 0x00, 0x1A, 0x00, 0x06, 0x00, 0x48, 0x00, 0x78, 0x00, 0xA8, 0x00, 0x04, 0x00,
    0x32, 0x00, 0x0C, 0x00, 0x90, 0x00, 0x3E, 0x00, 0x44, 0x00, 0x80, 0x00, 0x38, 0x00, 0x0A, 0x00,
    0x96, 0x00, 0xC2, 0x00, 0x10, 0x00, 0x90, 0x00, 0x42, 0x00, 0xAE, 0x00, 0x8C, 0x00, 0x0A, 0x00,
    0x0E, 0x00, 0xB4, 0x00, 0xA4, 0x00, 0x3D, 0x00, 0x48, 0x00, 0x7A, 0x00, 0xB8, 0x00, 0xC6, 0x00,
    0x5E, 0x00, 0x1E, 0x00, 0xB4, 0x00, 0x12, 0x00, 0xB9, 0x00, 0xB9, 0x00, 0x7C, 0x00, 0x3C, 0x00,
    0x76, 0x00, 0x76, 0x00, 0x10, 0x00, 0x09, 0x00, 0xA2, 0x00, 0x54, 0x00, 0xB0, 0x00, 0x18, 0x00,
    0x80, 0x00, 0x0C, 0x00, 0xC6, 0x00, 0x32, 0x00, 0x24, 0x00, 0xB2, 0x00, 0x26, 0x00, 0xC2, 0x00,
    0x82, 0x00, 0x92, 0x00, 0x7C, 0x00, 0x64, 0x00, 0x64, 0x00, 0x8C, 0x00, 0x14, 0x00, 0x8C, 0x00,
    0xA0, 0x00, 0x18, 0x00, 0x6C, 0x00, 0x14, 0x00, 0x8A, 0x00, 0x10, 0x00, 0x44, 0x00, 0x90, 0x00,
    0x96, 0x00, 0x02, 0x00, 0x74, 0x00, 0x0E, 0x00, 0x38, 0x00, 0x22, 0x00, 0x78, 0x00, 0x7C, 0x00,
    0x1E, 0x00, 0x24, 0x00, 0x12, 0x00, 0x7A, 0x00, 0x7A, 0x00, 0xAC, 0x00, 0xA6, 0x00, 0x00, 0x00,
    0x12, 0x00, 0xBA, 0x00, 0x9A, 0x00, 0xB2, 0x00, 0x18, 0x00, 0x66, 0x00, 0x0D, 0x00, 0x17, 0x00,
    0xE4, 0xC2, 0xAE, 0xFF,
};

// Room 23, flags 1, 2, 52 and 61 set, objects 1, 7 and 58 carried.
GameState GoldenState() {
  GameState state;
  state.room = 23;
  for (int i : {1, 2, 52, 61}) {
    state.flags[i] = 1;
  }
  for (int j : {1, 7, 58}) {
    state.carried[j] = 1;
  }
  return state;
}

TEST_F(SaveLoadTest, KnownPositionSavesAsKnownBytesAndLoadsBack) {
  const std::string golden(reinterpret_cast<const char*>(kGoldenPosition), sizeof kGoldenPosition);
  game.state = GoldenState();
  ui::SetRandSeed(5);
  SavePosition(game, "ZLATNA");
  EXPECT_EQ(ReadBytes("ZLATNA"), golden);

  WriteBytes("ZLATNA", golden);
  SetStartValues(game.state);
  shown.clear();
  LoadPosition(game, "ZLATNA");
  EXPECT_EQ(shown, Lines{"Pozicija ucitana."});
  const GameState expected = GoldenState();
  EXPECT_EQ(game.state.room, expected.room);
  EXPECT_EQ(game.state.flags, expected.flags);
  EXPECT_EQ(game.state.carried, expected.carried);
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
  // Nothing but a regular file is a position: a FIFO would block, a device never end.
  ASSERT_EQ(::mkfifo("CEV", 0666), 0);
  std::filesystem::create_symlink("/dev/zero", "NULE");
  for (const char* name : {"NEMA", "MAPA", "CEV", "NULE"}) {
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

// The largest file this process may write, for the length of a test; a write past it fails
// (instead of ending the process) with the disk-full error.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SaveLoadTest, FailedSaveNeverDestroysTheEarlierOne) {
  SetPosition(9);
  SavePosition(game, "POZ");
  const std::string earlier = ReadBytes("POZ");

  // The writes fail: the program ends with a runtime error, the temporary file goes and the
  // earlier save stays.
  console.clear();
  {
    FileSizeLimit limit(100);
    EXPECT_EQ(ExitCodeOf([&] { SavePosition(game, "POZ"); }), 101);
  }
  EXPECT_EQ(console, "Runtime error 101 at 0003:0158.\n");
  EXPECT_EQ(ReadBytes("POZ"), earlier);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(files, Lines{"POZ"});
}

TEST_F(SaveLoadTest, SaveKilledBeforeItsRenameLeavesNoFileOfTheName) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The write past the limit ends the process, as a kill in the middle of the save would.
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    try {
      SavePosition(game, "POZ");
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_FALSE(std::filesystem::exists("POZ"));
  LoadPosition(game, "POZ");
  EXPECT_EQ(shown, Lines{"Nepostojeca pozicija."});
}

TEST_F(SaveLoadTest, InPlaceSaveThatFailsOrIsKilledKeepsTheOldPosition) {
  SetPosition(9);
  SavePosition(game, "POZ");
  const std::string earlier = ReadBytes("POZ");
  // The folder refuses new files, the old position may be written: the save writes it over.
  std::filesystem::permissions("POZ", std::filesystem::perms::all);
  std::filesystem::permissions(
      ".", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
               std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  struct Case {
    rlim_t limit;  // the largest file the save may write
    bool killed;   // a write past it ends the process, as a kill in the middle of the save would
  };
  const Case cases[] = {{0, false}, {100, false}, {243, false}, {0, true}, {100, true}};
  for (const Case& c : cases) {
    const pid_t child = ::fork();
    if (child == 0) {
      // Root could make new files in the folder; the nobody user cannot.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(2);
      }
      std::signal(SIGXFSZ, c.killed ? SIG_DFL : SIG_IGN);
      const rlimit limit{c.limit, c.limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      SetPosition(3);
      ::_exit(ExitCodeOf([&] { SavePosition(game, "POZ"); }) == 101 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.limit << " " << c.killed;
    EXPECT_EQ(ReadBytes("POZ"), earlier) << c.limit << " " << c.killed;
  }
  std::filesystem::permissions(".", std::filesystem::perms::owner_all);
  shown.clear();
  LoadPosition(game, "POZ");
  EXPECT_EQ(shown, Lines{"Pozicija ucitana."});
  EXPECT_EQ(game.state.room, 9);
}

TEST_F(SaveLoadTest, LeftoversAndOtherSavesOfTheNameAreNeverWrittenThrough) {
  // What an earlier save may have left under the old fixed temporary name: a link and a folder.
  WriteBytes("TUDJA", "tudja");
  std::filesystem::create_symlink("TUDJA", "POZ.tmp");
  const std::string longest(254, 'P');  // the longest name a file may have
  std::filesystem::create_directory("IME.tmp");
  for (const std::string& name : {std::string("POZ"), longest, std::string("IME")}) {
    shown.clear();
    SavePosition(game, name);
    EXPECT_EQ(shown, Lines{"Pozicija smiljena."}) << name.size();
    EXPECT_EQ(ReadBytes(name).size(), 244u) << name.size();
  }
  EXPECT_FALSE(std::filesystem::is_symlink("POZ"));
  EXPECT_EQ(ReadBytes("TUDJA"), "tudja");
  EXPECT_TRUE(std::filesystem::is_directory("IME.tmp"));
}

TEST_F(SaveLoadTest, MissingNameLoadsTheOneFileOfThatNameInAnyCase) {
  SetPosition(9);
  SavePosition(game, "POZ");
  std::filesystem::rename("POZ", "poz");
  SetPosition(1);
  shown.clear();
  LoadPosition(game, "POZ");
  EXPECT_EQ(shown, Lines{"Pozicija ucitana."});
  EXPECT_EQ(game.state.room, 9);
  // A save of that name replaces it, as DOS would.
  SavePosition(game, "POZ");
  EXPECT_EQ(ReadBytes("poz").size(), 244u);
  EXPECT_FALSE(std::filesystem::exists("POZ") && ReadBytes("POZ") != ReadBytes("poz"));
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

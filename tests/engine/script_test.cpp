// The script interpreter: items and their numbers, conditions and actions of both dialects,
// script files, the random flag, the bus map and the end of the game.
#include "engine/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/game.h"
#include "screens/bus_map.h"
#include "tests/engine/story_dir.h"
#include "ui/backend.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/input.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class ScriptTest : public testing::StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    game.state.room = 3;
    game.state.flags[7] = 1;
  }

  // One alternative in the command dialect on the command record; returns the success flag.
  bool RunAlternative(const std::string& conditions, const std::string& actions) {
    game.command.conditionAlternative.Assign(conditions);
    game.command.actionAlternative.Assign(actions);
    return RunCommandAlternative(game);
  }
  // A script file of these lines in the room dialect; returns the lines it added to the window.
  Lines RunScript(const Lines& lines) {
    WriteDataFile("skripta.avd", lines);
    shown.clear();
    RunScriptFile(game, "skripta.avd");
    return shown;
  }
  Lines ResponseLines() const {
    Lines lines;
    for (int k = 1; k <= kResponseLineCount; ++k) {
      lines.push_back(game.command.responseLines[k].Str());
    }
    return lines;
  }
  // The state as a short text: "room 3 flags 7 52 objects 1", " changed" when roomChanged.
  std::string Describe() const {
    std::string text = "room " + std::to_string(game.state.room) + " flags";
    for (int i = 1; i <= kFlagCount; ++i) {
      text += game.state.flags[i] != 0 ? " " + std::to_string(i) : "";
    }
    text += " objects";
    for (int j = 1; j <= kObjectCount; ++j) {
      text += game.state.carried[j] != 0 ? " " + std::to_string(j) : "";
    }
    return text + (game.roomChanged ? " changed" : "");
  }
};

TEST_F(ScriptTest, ConditionsHoldOnlyWhenEveryItemHolds) {
  game.state.flags[61] = 1;
  game.state.carried[58] = 1;
  struct Case {
    std::int16_t room;
    const char* conditions;
    bool inCommand;
    bool inRoom;
  };
  const Case cases[] = {
      {3, "S3", true, true},
      {3, "T3", false, false},
      {3, "S3T3", false, false},
      {3, "F7G7", false, false},
      {3, "S4F7", false, false},  // a failed first item spoils items that hold
      {3, "F7S4", false, false},
      {3, "S3F7N1G8M2T4", true, true},
      {3, "F61N58", true, true},
      // Numbers outside the tables: the flag is clear and the object not carried.
      {3, "F0", false, false},
      {3, "F", false, false},
      {3, "G0", true, true},
      {3, "G", true, true},
      {3, "N0", false, false},
      {3, "M0", true, true},
      {3, "F62", false, false},
      {3, "G62", true, true},
      {3, "N59", false, false},
      {3, "M59", true, true},
      // Letters that are no condition letter are skipped, digits and all.
      {3, "f8", true, true},
      {3, "1F8", false, false},
      {3, "1F7", true, true},
      {3, "; F7 ;G8;", true, true},
      {3, "XF7E8P9", true, true},
      // Digit runs: more than six digits read as 0 in the room dialect only, values above
      // 32767 read as 0 in both, and no run is too long to read.
      {3, "S0000003", true, false},
      {0, "S0000005", false, true},
      {5, "S0000005", true, false},
      {3, "S000003", true, true},
      {0, "S32768", true, true},
      {32767, "S32767", true, true},
      {0, "S99999999999999999999999999999", true, true},
  };
  for (const Case& c : cases) {
    game.state.room = c.room;
    game.state.flags[40] = 0;
    EXPECT_EQ(RunAlternative(c.conditions, "F40"), c.inCommand) << c.conditions;
    EXPECT_EQ(game.state.flags[40], c.inCommand ? 1 : 0) << c.conditions;
    EXPECT_TRUE(game.command.conditionAlternative.Empty());
    EXPECT_EQ(game.command.actionAlternative, c.inCommand ? "" : "F40") << c.conditions;

    game.state.flags[40] = 0;
    RunScript({c.conditions, "F40"});
    EXPECT_EQ(game.state.flags[40], c.inRoom ? 1 : 0) << "room dialect " << c.conditions;
  }
}

TEST_F(ScriptTest, ActionsRunLeftToRightOnTheState) {
  struct Case {
    const char* actions;
    std::optional<std::string> inCommand;  // not run when absent (P waits for a key)
    std::string inRoom;
  };
  const std::string start = "room 3 flags 7 52 objects 1";
  const Case cases[] = {
      {"F12N3", "room 3 flags 7 12 52 objects 1 3", "room 3 flags 7 12 52 objects 1 3"},
      {"G52M1G8M2", "room 3 flags 7 objects", "room 3 flags 7 objects"},
      {"F12G12", start, start},
      {"G7F7", start, start},
      {"S5S6", "room 6 flags 7 52 objects 1", "room 6 flags 7 52 objects 1"},
      {"S0000005", "room 5 flags 7 52 objects 1", "room 0 flags 7 52 objects 1"},
      {"S40000", "room 0 flags 7 52 objects 1", "room 0 flags 7 52 objects 1"},
      {"S32767", "room 32767 flags 7 52 objects 1", "room 32767 flags 7 52 objects 1"},
      {"S", "room 0 flags 7 52 objects 1", "room 0 flags 7 52 objects 1"},
      {"F0N0G0M0F62N59G62M59", start, start},
      {"f12n3s5", start, start},
      {"/S5F12N3", "room 5 flags 7 12 52 objects 1 3", "room 5 flags 7 12 52 objects 1 3"},
      {"C", start + " changed", start},
      {"R0520", start, ""},        // the room dialect's R is tested below
      {"P", std::nullopt, start},  // no key is queued: a P that waited would end the test
  };
  for (const Case& c : cases) {
    if (c.inCommand) {
      SetStartValues(game.state);
      game.state.room = 3;
      game.state.flags[7] = 1;
      game.roomChanged = false;
      EXPECT_TRUE(RunAlternative("", c.actions));
      EXPECT_EQ(Describe(), *c.inCommand) << c.actions;
    }
    if (!c.inRoom.empty()) {
      SetStartValues(game.state);
      game.state.room = 3;
      game.state.flags[7] = 1;
      game.roomChanged = false;
      RunScript({"", c.actions});
      EXPECT_EQ(Describe(), c.inRoom) << "room dialect " << c.actions;
    }
  }
}

TEST_F(ScriptTest, EmptyConditionsLeaveTheDefaultAnswerUnlessAPassageWritesLineOne) {
  WriteDataFile("01txt.avd", {"A1", "A2", "A3"});
  EXPECT_TRUE(RunAlternative("", "F1"));
  EXPECT_EQ(game.command.responseLines[1], "Tu nesto ne stima, zar ne?");
  game.command.responseLines[1].Clear();
  EXPECT_TRUE(RunAlternative("S3", "F1"));
  EXPECT_TRUE(game.command.responseLines[1].Empty());
  EXPECT_TRUE(RunAlternative("", "X010101"));
  EXPECT_EQ(game.command.responseLines[1], "A1");

  EXPECT_EQ(RunScript({"", "F1"}), Lines{"Zar bas tako?"});
  EXPECT_EQ(RunScript({"", "X010102"}), (Lines{"A1", "A2"}));
  // An entry without conditions after one that showed a passage replaces its first line.
  EXPECT_EQ(RunScript({"S3", "X010102", "", ""}), (Lines{"Zar bas tako?", "A2"}));
}

TEST_F(ScriptTest, ASecondShorterPassageKeepsTheFirstOnesLaterLines) {
  WriteDataFile("01txt.avd", {"A1", "A2", "A3"});
  WriteDataFile("02txt.avd", {"B1"});
  EXPECT_TRUE(RunAlternative("S3", "X010103X020101"));
  EXPECT_EQ(ResponseLines(), (Lines{"B1", "A2", "A3", "", "", ""}));
  EXPECT_EQ(RunScript({"S3", "X010103", "F7", "X020101"}), (Lines{"B1", "A2", "A3"}));
}

TEST_F(ScriptTest, ScriptFileEntries) {
  struct Case {
    Lines file;
    Lines answer;
    std::string state;
  };
  const Case cases[] = {
      // Every entry whose conditions hold runs, in file order, and sees the changes before it.
      {{"", "S7", "S7", "F20", "S3", "F21", "F20", "F22"},
       {"Zar bas tako?"},
       "room 7 flags 7 20 22 52 objects 1"},
      // A last line without a partner is an entry with no actions.
      {{"S3", "F20", ""}, {"Zar bas tako?"}, "room 3 flags 7 20 52 objects 1"},
      {{"S3", "F20", "F20"}, {}, "room 3 flags 7 20 52 objects 1"},
      {{}, {}, "room 3 flags 7 52 objects 1"},
      // P and C are no room-dialect actions; R is no command-dialect one.
      {{"", "P1C1F9"}, {"Zar bas tako?"}, "room 3 flags 7 9 52 objects 1"},
  };
  for (const Case& c : cases) {
    SetStartValues(game.state);
    game.state.room = 3;
    game.state.flags[7] = 1;
    game.roomChanged = false;
    for (int k = 1; k <= kResponseLineCount; ++k) {
      game.command.responseLines[k] = "STARO";  // emptied when the file starts
    }
    EXPECT_EQ(RunScript(c.file), c.answer) << c.file.size();
    EXPECT_EQ(Describe(), c.state) << c.file.size();
  }
}

TEST_F(ScriptTest, MissingScriptFileEndsTheProgram) {
  EXPECT_EQ(ExitCodeOf([&] { RunScriptFile(game, "1room.avd"); }), 0);
  EXPECT_EQ(console, "ERROR: File is missing.\n");
}

TEST_F(ScriptTest, RandomFlagIsOneOfTheTwoDigitGroups) {
  for (const char* item : {"R0520", "R05209"}) {
    ui::SetRandSeed(2024);
    int fives = 0;
    int twenties = 0;
    for (int run = 0; run < 400; ++run) {
      SetStartValues(game.state);
      RunScript({"", item});
      fives += game.state.flags[5];
      twenties += game.state.flags[20];
      game.state.flags[5] = 0;
      game.state.flags[20] = 0;
      GameState start;
      SetStartValues(start);
      ASSERT_EQ(game.state.flags, start.flags) << item;
    }
    EXPECT_EQ(fives + twenties, 400) << item;
    EXPECT_GT(fives, 150) << item;
    EXPECT_GT(twenties, 150) << item;
  }
}

TEST_F(ScriptTest, RandomFlagWithoutCandidatesDoesNothingAndDrawsNothing) {
  for (const char* item : {"R", "R5"}) {
    ui::SetRandSeed(99);
    RunScript({"", item});
    EXPECT_EQ(Describe(), "room 3 flags 7 52 objects 1") << item;
    int next = ui::Random(1000);
    ui::SetRandSeed(99);
    EXPECT_EQ(next, ui::Random(1000)) << item;
  }
  RunScript({"", "R0099"});  // flags 0 and 99 do not exist
  EXPECT_EQ(Describe(), "room 3 flags 7 52 objects 1");
  RunScript({"", "R61"});
  EXPECT_EQ(game.state.flags[61], 1);
}

TEST_F(ScriptTest, EndOfGameEndsTheProgramAndNothingAfterItRuns) {
  WriteDataFile("poeni.avd", {std::string(122, '0')});
  backend->QueueText("xxxx");  // for the finale's key waits
  EXPECT_EQ(ExitCodeOf([&] { RunAlternative("", "F1EF2"); }), 0);
  EXPECT_EQ(game.state.flags[1], 1);
  EXPECT_EQ(game.state.flags[2], 0);
}

TEST_F(ScriptTest, EndOfGameInAScriptFileSkipsTheRestOfTheFile) {
  WriteDataFile("poeni.avd", {std::string(122, '0')});
  WriteDataFile("skripta.avd", {"", "F1EF2", "", "F3"});
  backend->QueueText("xxxx");
  EXPECT_EQ(ExitCodeOf([&] { RunScriptFile(game, "skripta.avd"); }), 0);
  EXPECT_EQ(game.state.flags[1], 1);
  EXPECT_EQ(game.state.flags[2], 0);
  EXPECT_EQ(game.state.flags[3], 0);
  EXPECT_TRUE(shown.empty());
}

// Keeps the picture shown at the moment the program starts waiting for a key without deadline.
class KeyWaitProbe : public ui::HeadlessBackend {
 public:
  ui::WaitResult WaitForKeys(std::uint64_t deadline, std::deque<std::uint8_t>& keys) override {
    if (deadline == ui::kForever && shownAtKeyWait.empty()) {
      shownAtKeyWait = ShownPixels();
    }
    return HeadlessBackend::WaitForKeys(deadline, keys);
  }
  std::vector<std::uint8_t> shownAtKeyWait;
};

class BusMapActionTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ui::CloseGraph();
    ui::AttachBackend(nullptr);
    auto owned = std::make_unique<KeyWaitProbe>();
    probe = owned.get();
    backend = std::move(owned);
    ui::AttachBackend(backend.get());
    int driver = ui::kVga;
    int mode = ui::kVgaMed;
    ui::InitGraph(driver, mode, "");
    ASSERT_EQ(ui::GraphResult(), ui::kGrOk);
  }
  // A different picture on each page, with marks on the saved rectangle's corners and just
  // outside them.
  static void DrawPages() {
    for (int page = 0; page <= 1; ++page) {
      ui::SetActivePage(page);
      ui::SetFillStyle(ui::kSolidFill, page == 0 ? 2 : 5);
      ui::Bar(0, 0, 639, 349);
      ui::SetFillStyle(ui::kSolidFill, page == 0 ? 4 : 14);
      ui::Bar(50 + 100 * page, 50, 250 + 100 * page, 200);
      ui::PutPixel(100, 75, 9);
      ui::PutPixel(460, 300, 10);
      ui::PutPixel(99, 74, 11);
      ui::PutPixel(461, 301, 12);
    }
  }
  static bool InsideMap(int x, int y) { return x >= 100 && x <= 460 && y >= 75 && y <= 300; }

  KeyWaitProbe* probe = nullptr;
};

TEST_F(BusMapActionTest, MapShowsOverTheHiddenPageUntilAKeyThenTheScreenIsAsBefore) {
  for (int visible = 0; visible <= 1; ++visible) {
    int hidden = 1 - visible;
    DrawPages();
    ui::SetVisualPage(visible);
    game.window.visiblePage = static_cast<std::uint8_t>(visible);
    ui::SetActivePage(visible);
    const auto pagesBefore = ui::Device().pages;
    probe->shownAtKeyWait.clear();
    backend->QueueKey('x', backend->NowMicros() + 1'000'000);  // arrives while P waits

    EXPECT_TRUE(RunAlternative("", "PF33"));

    EXPECT_EQ(game.state.flags[33], 1);
    EXPECT_EQ(backend->PendingKeys(), 0u);
    EXPECT_FALSE(ui::KeyPressed());  // one key read, none left behind
    EXPECT_TRUE(ui::Device().pages == pagesBefore) << "visible " << visible;
    EXPECT_EQ(ui::Device().visualPage, visible);
    EXPECT_EQ(ui::Device().activePage, hidden);
    EXPECT_EQ(game.window.visiblePage, visible);

    // While the key was awaited the hidden page was shown, with the map inside the rectangle.
    const std::vector<std::uint8_t>& waiting = probe->shownAtKeyWait;
    ASSERT_EQ(waiting.size(), pagesBefore[hidden].size());
    int outsideDiffers = 0;
    int insideChanged = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        std::size_t at = static_cast<std::size_t>(y) * 640 + x;
        bool changed = waiting[at] != pagesBefore[hidden][at];
        (InsideMap(x, y) ? insideChanged : outsideDiffers) += changed ? 1 : 0;
      }
    }
    EXPECT_EQ(outsideDiffers, 0);
    EXPECT_NE(waiting, pagesBefore[visible]);
    ui::SetActivePage(hidden);
    ui::ClearDevice();
    screens::DrawBusMap(100, 75, false);
    if (CountLit(hidden) > 0) {
      EXPECT_GT(insideChanged, 0) << "the map was not drawn";
    }
    if (visible == 0) {
      ui::Device().pages[hidden] = waiting;
      SavePage("bus_map_action_waiting", hidden);
    }
  }
}

}  // namespace
}  // namespace engine

// The score read from "poeni.avd", the VRAN/MRAK gauge drawn from it, and the jingles of its
// changes.
#include "engine/score_gauge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/data_file.h"
#include "engine/game.h"
#include "tests/engine/scratch_dir.h"
#include "tests/ui/screen_fixture.h"
#include "ui/console.h"
#include "ui/graph.h"
#include "ui/program_end.h"

namespace engine {
namespace {

struct PairCase {
  const char* pair;
  int points;
};

// The standard number reading of one pair: the whole pair must be the number.
TEST(PairPointsTest, ReadsAPairAsOneWholeNumber) {
  const PairCase cases[] = {
      {"05", 5},  {" 5", 5},  {"+5", 5},  {"-5", -5}, {"5 ", 0},  {"  ", 0},  {"- ", 0},
      {"$F", 15}, {"$f", 15}, {"$A", 10}, {"$ ", 0},  {"99", 99}, {"10", 10}, {"-9", -9},
      {"+ ", 0},  {"x1", 0},  {"1x", 0},  {"$G", 0},  {"--", 0},  {"+-", 0},  {"AF", 0},
      {" -", 0},  {" $", 0},  {"00", 0},  {"0 ", 0},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(PairPoints(c.pair[0], c.pair[1]), c.points) << '"' << c.pair << '"';
  }
}

// Each test runs in a fresh temporary directory holding its own "poeni.avd".
class ScoreTest : public ui::testing::ScreenTest {
 protected:
  // Writes the plain lines scrambled, each ended by CR LF.
  static void WritePoints(std::initializer_list<std::string> lines) {
    testing::ScratchDir::WriteDataFile("poeni.avd", lines);
  }

  // A full first line of 122 blanks with the given pairs: (flag, two characters).
  static std::string PointsLine(std::initializer_list<std::pair<int, const char*>> pairs) {
    std::string line(2 * kFlagCount, ' ');
    for (auto [flag, text] : pairs) {
      line.replace(static_cast<std::size_t>(2 * flag - 2), 2, text);
    }
    return line;
  }

  static GameState WithFlags(std::initializer_list<int> flags) {
    GameState state;
    for (int flag : flags) {
      state.flags[static_cast<std::size_t>(flag)] = 1;
    }
    return state;
  }

  testing::ScratchDir scratch;
  std::string& console_ = scratch.console;
};

TEST_F(ScoreTest, SumsThePointsOfTheSetFlagsOfTheFirstLine) {
  WritePoints({PointsLine({{1, "10"}, {2, "-5"}, {3, "$F"}, {30, "20"}, {61, " 7"}}),
               PointsLine({{1, "50"}, {4, "50"}})});
  GameState state = WithFlags({1, 2, 4, 61});
  state.room = 9;  // the room and the carried objects do not count
  state.carried[1] = 1;
  EXPECT_EQ(ComputeScore(state), 10 - 5 + 7);
  EXPECT_EQ(ComputeScore(WithFlags({3, 30})), 35);
  EXPECT_EQ(ComputeScore(GameState{}), 0);
}

TEST_F(ScoreTest, NegativePointsMakeANegativeScore) {
  WritePoints({PointsLine({{5, "-9"}, {6, "-9"}, {7, "-9"}, {8, " 4"}})});
  EXPECT_EQ(ComputeScore(WithFlags({5, 6, 7, 8})), -23);
}

// A first line too short for a flag's pair: a pair with one character left reads that
// character, a pair with none counts 0.
TEST_F(ScoreTest, ShortFirstLineReadsWhatItHas) {
  struct Case {
    std::string line;
    int expected;
  };
  const Case cases[] = {{"1020 3", 33}, {"10205", 35}, {"1020-", 30}, {"", 0}, {"12", 12}};
  for (const Case& c : cases) {
    WritePoints({c.line, PointsLine({{3, "50"}, {4, "50"}})});
    EXPECT_EQ(ComputeScore(WithFlags({1, 2, 3, 4, 61})), c.expected) << '"' << c.line << '"';
  }
}

TEST_F(ScoreTest, MissingPointsFileIsFatal) {
  try {
    ComputeScore(WithFlags({1}));
    FAIL() << "no end";
  } catch (const ui::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_EQ(console_, "ERROR: File is missing.\n");
}

TEST_F(ScoreTest, JinglesPlayTheirTonesForASteady150Milliseconds) {
  struct Case {
    void (*play)(bool);
    std::vector<int> hertz;
  };
  const Case cases[] = {
      {PlayRisingJingle, {300, 500, 300, 500, 300, 500, 700}},
      {PlayFallingJingle, {500, 300, 500, 300, 500, 300, 100}},
  };
  for (const Case& c : cases) {
    Open(ui::Adapter::kVga);
    std::uint64_t start = backend->NowMicros();
    c.play(true);
    const std::vector<ui::ToneRecord>& tones = backend->Tones();
    ASSERT_EQ(tones.size(), c.hertz.size());
    for (std::size_t i = 0; i < tones.size(); ++i) {
      EXPECT_EQ(tones[i].hertz, c.hertz[i]) << i;
      EXPECT_EQ(tones[i].startMicros, start + 150'000 * i) << i;
      EXPECT_EQ(tones[i].durationMicros, 150'000u) << i;  // the last one too: speaker off
    }
    EXPECT_EQ(backend->NowMicros(), start + 1'050'000);
  }
}

TEST_F(ScoreTest, JinglesAreSilentAndImmediateWithoutSound) {
  PlayRisingJingle(false);
  PlayFallingJingle(false);
  EXPECT_TRUE(backend->Tones().empty());
  EXPECT_EQ(backend->NowMicros(), 0u);
}

// A gain rises, a loss falls, an equal score is silent; the second drawing of a turn finds
// lastScore up to date.
TEST_F(ScoreTest, GaugeJingleFollowsTheChangeOfTheScore) {
  WritePoints({PointsLine({{1, "20"}, {2, " 5"}})});
  Game game;
  game.settings.soundOn = true;
  game.state = WithFlags({1, 2});
  DrawScoreGauge(game);
  EXPECT_EQ(game.lastScore, 25);
  ASSERT_EQ(backend->Tones().size(), 7u);
  EXPECT_EQ(backend->Tones().back().hertz, 700);
  DrawScoreGauge(game);
  EXPECT_EQ(backend->Tones().size(), 7u);
  game.state.flags[1] = 0;
  DrawScoreGauge(game);
  EXPECT_EQ(game.lastScore, 5);
  ASSERT_EQ(backend->Tones().size(), 14u);
  EXPECT_EQ(backend->Tones()[7].hertz, 500);
  EXPECT_EQ(backend->Tones().back().hertz, 100);
  DrawScoreGauge(game);
  EXPECT_EQ(backend->Tones().size(), 14u);
}

TEST_F(ScoreTest, GaugeWithoutSoundStillBringsLastScoreUpToDate) {
  WritePoints({PointsLine({{1, "20"}})});
  Game game;
  game.state = WithFlags({1});
  DrawScoreGauge(game);
  EXPECT_EQ(game.lastScore, 20);
  game.state.flags[1] = 0;
  DrawScoreGauge(game);
  EXPECT_EQ(game.lastScore, 0);
  EXPECT_TRUE(backend->Tones().empty());
  EXPECT_EQ(backend->NowMicros(), 0u);
}

// The panel's pixels in screen coordinates: its corner is (10, 10).
constexpr int kPanel = 10;

struct GaugeCase {
  const char* points;  // flag 1 and flag 2
  int score;
  int mrakHeight;
  int vranHeight;
  const char* mrakLabel;
  const char* vranLabel;
};

class GaugeTest : public ScoreTest, public ::testing::WithParamInterface<GaugeCase> {
 protected:
  // Draws the gauge of the case's score on page 0.
  Game DrawCase(bool mono) {
    const GaugeCase& c = GetParam();
    std::string line = c.points;
    WritePoints({line});
    Game game;
    game.monoDisplay = mono;
    game.state = WithFlags({1, 2});
    EXPECT_EQ(ComputeScore(game.state), c.score);
    DrawScoreGauge(game);
    return game;
  }

  // The label drawn where the gauge draws it, on page 1 over the face and the headings.
  static void DrawExpectedLabels(const GaugeCase& c) {
    ui::SetActivePage(1);
    ui::SetFillStyle(ui::kSolidFill, 15);
    ui::Bar(kPanel, kPanel, kPanel + 160, kPanel + 90);
    ui::SetViewPort(kPanel, kPanel, kPanel + 160, kPanel + 90, true);
    ui::SetTextStyle(ui::kSmallFont, ui::kHorizDir, 4);
    ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
    ui::SetColor(1);
    ui::OutTextXY(80, 10, "Prodaja VRAN-ja i MRAK-a");
    ui::OutTextXY(80, 20, "u milionima primeraka");
    ui::OutTextXY(40, 62 - c.mrakHeight, c.mrakLabel);
    ui::OutTextXY(120, 62 - c.vranHeight, c.vranLabel);
    ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
    ui::SetActivePage(0);
  }
};

// Bars stand on panel row 72, their top at 72 - value div 3; the panel's other rows above them
// and the two rows down to the base line show the face.
TEST_P(GaugeTest, BarsRiseToTheirValueDivThree) {
  DrawCase(false);
  const GaugeCase& c = GetParam();
  struct Bar {
    int left;
    int height;
    int colour;
  };
  for (Bar bar : {Bar{30, c.mrakHeight, 1}, Bar{110, c.vranHeight, 2}}) {
    int top = kPanel + 72 - bar.height;
    for (int x = kPanel + bar.left; x <= kPanel + bar.left + 20; ++x) {
      for (int y = top; y <= kPanel + 72; ++y) {
        ASSERT_EQ(Pixel(0, x, y), bar.colour) << x << "," << y;
      }
      EXPECT_EQ(Pixel(0, x, top - 1), 15) << x;
      EXPECT_EQ(Pixel(0, x, kPanel + 73), 15) << x;
      EXPECT_EQ(Pixel(0, x, kPanel + 74), 15) << x;
      EXPECT_EQ(Pixel(0, x, kPanel + 75), 1) << x;  // the base line
    }
    EXPECT_EQ(Pixel(0, kPanel + bar.left - 1, kPanel + 72), 15);
    EXPECT_EQ(Pixel(0, kPanel + bar.left + 21, kPanel + 72), 15);
  }
}

// Each label is the value in tenths, centred 10 pixels above its bar's top.
TEST_P(GaugeTest, LabelsShowTheValuesInTenths) {
  DrawCase(false);
  const GaugeCase& c = GetParam();
  DrawExpectedLabels(c);
  for (auto [centre, height] : {std::pair{40, c.mrakHeight}, {120, c.vranHeight}}) {
    int x0 = kPanel + centre;
    int y0 = kPanel + 62 - height;
    int inked = 0;
    for (int y = y0 - 7; y <= y0 + 7; ++y) {
      for (int x = x0 - 24; x <= x0 + 24; ++x) {
        ASSERT_EQ(Pixel(0, x, y), Pixel(1, x, y)) << x << "," << y;
        inked += Pixel(0, x, y) == 1 ? 1 : 0;
      }
    }
    EXPECT_GT(inked, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Scores, GaugeTest,
                         ::testing::Values(GaugeCase{"", 0, 20, 15, "6.0", "4.6"},
                                           GaugeCase{"57", 57, 10, 24, "3.2", "7.4"},
                                           GaugeCase{"99 9", 108, 2, 33, "0.6", "10.0"},
                                           // -3 div 2 is -1: MRAK 61, VRAN 45
                                           GaugeCase{"-3", -3, 20, 15, "6.1", "4.5"}));

class GaugeFaceTest : public ScoreTest {};

TEST_F(GaugeFaceTest, ColourFaceIsWhiteOverABlueShadow) {
  WritePoints({""});
  Game game;
  DrawScoreGauge(game);
  EXPECT_EQ(Pixel(0, 172, 103), 1);  // shadow
  EXPECT_EQ(Pixel(0, 175, 105), 1);
  EXPECT_EQ(Pixel(0, 176, 50), 0);
  EXPECT_EQ(Pixel(0, 12, 95), 15);  // face, no frame
  EXPECT_EQ(Pixel(0, 10, 50), 15);
  EXPECT_EQ(Pixel(0, 170, 100), 15);
  EXPECT_EQ(Pixel(0, 9, 9), 0);
}

TEST_F(GaugeFaceTest, MonoFaceIsBlackInAWhiteFrameOverAWhiteShadow) {
  WritePoints({""});
  Game game;
  game.monoDisplay = true;
  DrawScoreGauge(game);
  EXPECT_EQ(Pixel(0, 172, 103), 15);  // shadow
  EXPECT_EQ(Pixel(0, 175, 105), 15);
  EXPECT_EQ(Pixel(0, 12, 95), 0);  // face
  EXPECT_EQ(Pixel(0, 11, 50), 0);
  for (auto [x, y] : {std::pair{10, 50}, {170, 50}, {90, 10}, {90, 100}, {10, 10}, {170, 100}}) {
    EXPECT_EQ(Pixel(0, x, y), 15) << x << "," << y;  // frame
  }
  EXPECT_EQ(Pixel(0, 50, 70), 1);  // the MRAK bar and the texts stay colour 1
  EXPECT_EQ(Pixel(0, 130, 70), 2);
}

// Above 121 points MRAK's value is negative: its bar reaches below row 72; nothing breaks.
TEST_F(GaugeFaceTest, NegativeBarValueDrawsWithinThePanel) {
  WritePoints({PointsLine({{1, "99"}, {2, "99"}})});
  Game game;
  game.state = WithFlags({1, 2});
  DrawScoreGauge(game);  // MRAK 60 - 99 = -39: bar rows 72 to 85 of the panel
  EXPECT_EQ(Pixel(0, 50, kPanel + 85), 1);
  EXPECT_EQ(Pixel(0, 50, kPanel + 71), 15);
  const ui::GraphicsState& g = ui::Device();
  EXPECT_EQ(g.viewPort.x2, ui::GetMaxX());
  EXPECT_EQ(g.viewPort.y2, ui::GetMaxY());
}

TEST_F(GaugeFaceTest, Screenshots) {
  WritePoints({PointsLine({{1, "99"}, {2, " 9"}})});
  for (bool mono : {false, true}) {
    Open(mono ? ui::Adapter::kHercules : ui::Adapter::kVga);
    ui::SetBkColor(7);
    for (int score : {0, 108}) {
      Game game;
      game.monoDisplay = mono;
      if (score != 0) {
        game.state = WithFlags({1, 2});
      }
      ui::ClearDevice();
      DrawScoreGauge(game);
      SavePage("score_gauge_" + std::to_string(score) + (mono ? "_mono" : "_colour"), 0);
    }
  }
}

}  // namespace
}  // namespace engine

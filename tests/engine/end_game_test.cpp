// The finale: the verdict chosen by the score's band, the score and percentage panel, the
// cleared band between them, the key that ends the program and the exit code.
#include "engine/end_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/game.h"
#include "tests/engine/story_dir.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/input.h"

namespace engine {
namespace {

// Checks the finale at two levels. Table-driven tests cover the functions that turn a score into a
// percentage, a band and verdict lines. The fixture then runs the whole of EndGame against a test
// backend: a points file and flags set the score, a callback inspects both pages while the program
// blocks for its last key, and then the key is queued so that the run can end. The inspection has
// to happen inside that callback, because the screen is closed by the time EndGame has finished.
struct BandCase {
  int score;
  const char* percentage;
  int band;
  std::size_t verdictLines;
  const char* firstLine;  // nullptr: no verdict
};

TEST(EndGameVerdictTest, BandsAndPercentageTexts) {
  // The percentage is score * 100 / 108, padded to five characters: 10 gives 9.259, shown as "
  // 9.26". The text is cut at six characters, so -185.19 becomes "-185.1". The band drops the
  // fraction towards zero: 109 points give 100.93 and still band 100, -1 gives band 0, but -2
  // gives band -1, which has no verdict.
  const BandCase cases[] = {
      {0, " 0.00", 0, 1, "Gadjaju te paradajzima"},
      {10, " 9.26", 9, 1, "Gadjaju te paradajzima"},
      {22, "20.37", 20, 1, "Gadjaju te paradajzima"},
      {23, "21.30", 21, 1, "Svi cute i mrko te gledaju."},
      {55, "50.93", 50, 1, "Svi cute i mrko te gledaju."},
      {56, "51.85", 51, 1, "Prolomio se aplauz."},
      {57, "52.78", 52, 1, "Prolomio se aplauz."},
      {87, "80.56", 80, 1, "Prolomio se aplauz."},
      {88, "81.48", 81, 3, "Odusevljena masa skandira"},
      {107, "99.07", 99, 3, "Odusevljena masa skandira"},
      {108, "100.00", 100, 4, "Od buke aplauza i vike"},
      {109, "100.93", 100, 4, "Od buke aplauza i vike"},
      {110, "101.85", 101, 0, nullptr},
      {-1, "-0.93", 0, 1, "Gadjaju te paradajzima"},
      {-2, "-1.85", -1, 0, nullptr},
      {-200, "-185.1", -185, 0, nullptr},
  };
  for (const BandCase& c : cases) {
    double percentage = ScorePercentage(static_cast<std::int16_t>(c.score));
    EXPECT_EQ(PercentageText(percentage), c.percentage) << c.score;
    EXPECT_EQ(VerdictBand(percentage), c.band) << c.score;
    auto lines = VerdictLines(c.band);
    // Stops the test on a wrong count, since lines[0] below would otherwise read from an empty
    // list.
    ASSERT_EQ(lines.size(), c.verdictLines) << c.score;
    if (c.firstLine != nullptr) {
      EXPECT_TRUE(lines[0].text.starts_with(c.firstLine)) << c.score << ": " << lines[0].text;
    }
  }
}

TEST(EndGameVerdictTest, PanelLines) {
  EXPECT_EQ(ScoreLine(57), "Tvoj skor je: 57 od mogucih 108 poena.");
  EXPECT_EQ(ScoreLine(-2), "Tvoj skor je: -2 od mogucih 108 poena.");
  EXPECT_EQ(PercentageLine(ScorePercentage(10)), "Procenat izvrsenja zadatka:  9.26%");
  EXPECT_EQ(PercentageLine(ScorePercentage(108)), "Procenat izvrsenja zadatka: 100.00%");
}

TEST(EndGameVerdictTest, LinesStandTenRowsApartFromRow30) {
  // One value from each verdict range: 0 to 20, 21 to 50, 51 to 80, 81 to 99, and 100.
  for (int band : {0, 30, 60, 90, 100}) {
    int y = 30;
    for (const VerdictLine& line : VerdictLines(band)) {
      EXPECT_EQ(line.y, y) << band;
      EXPECT_LE(line.text.size(), 80u) << "fits the 8x8 font across 640 columns";
      y += 10;
    }
  }
  EXPECT_EQ(VerdictLines(90)[1].text,
            "parole sa natpisima \"Bravo, majstore!\", \"Dole MRAK!\" i sl.");
}

class EndGameTest : public testing::StoryTest {
 protected:
  // A points file whose first line gives flag 1 these points, and flag 1 set.
  void ScoreOf(const std::string& points) {
    // Two characters per flag, flag 1 first; the blanks leave the remaining flags without points.
    std::string line(2 * kFlagCount, ' ');
    line.replace(0, points.size(), points);
    WriteDataFile("poeni.avd", {line});
    game.state.flags[1] = 1;
  }

  // Runs the finale; when it blocks for its last key, `atWait` sees the screen and then the key
  // (its codes) is typed.
  int RunFinale(std::vector<std::uint8_t> key, std::function<void()> atWait = {}) {
    backend->SetOnWaitForKey([this, key, atWait] {
      // Only a blocking wait counts. A key queued during the animation would cut it short, and
      // sawWait keeps the key from being typed twice.
      if (backend->WaitIsBlocking() && !sawWait) {
        sawWait = true;
        if (atWait) {
          atWait();
        }
        for (std::uint8_t code : key) {
          backend->QueueKey(code, backend->NowMicros());
        }
      }
    });
    return ExitCodeOf([this] { EndGame(game); });
  }

  // Lit pixels of a page in rows [top, bottom] and their colours.
  static std::vector<int> ColoursIn(int page, int top, int bottom) {
    // Indexed by colour number, so entry 1 counts the pixels of colour 1 and entry 0 the unlit
    // ones.
    std::vector<int> seen(16, 0);
    const ui::GraphicsState& g = ui::Device();
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x < g.width; ++x) {
        ++seen[static_cast<std::size_t>(Pixel(page, x, y))];
      }
    }
    return seen;
  }

  // The smallest box around the pixels of this colour in rows [top, bottom] of a page.
  struct Box {
    // Starts inside out, so the first pixel found sets all four sides. If none is found, the
    // middle comes out near 524287 and the centring check fails, which catches a missing line.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  };
  static Box InkBox(int page, int top, int bottom, int colour) {
    Box box;
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x <= ui::GetMaxX(); ++x) {
        if (Pixel(page, x, y) == colour) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
      }
    }
    return box;
  }
  // A line of 8x8 text centred on (319, y): its ink within the eight rows from y - 4.
  static void ExpectCentredLine(int page, int y, int colour) {
    // Searches one row beyond the text on either side, so that ink spilling out of its eight rows
    // is noticed.
    Box box = InkBox(page, y - 5, y + 4, colour);
    EXPECT_GE(box.top, y - 4) << y;
    EXPECT_LE(box.bottom, y + 3) << y;
    // Letters need not fill their 8-pixel cells, so the ink may be up to half a cell off centre.
    EXPECT_NEAR((box.left + box.right) / 2.0, 319, 4) << y;
  }

  bool sawWait = false;
};

TEST_F(EndGameTest, ShowsVerdictPanelAndEndsWithExitCodeZeroAfterOneKey) {
  ScoreOf("57");
  // What the game showed before is cleared away.
  for (int page = 0; page <= 1; ++page) {
    ui::SetActivePage(page);
    // Colour 5 serves as a marker: a single pixel of it left at the end means that a page was not
    // fully cleared.
    ui::SetFillStyle(ui::kSolidFill, 5);
    ui::Bar(0, 0, ui::GetMaxX(), ui::GetMaxY());
  }
  int maxY = 349;
  int code = RunFinale({'x'}, [&] {
    SavePage("end-game-57-page0", 0);
    SavePage("end-game-57-page1", 1);
    EXPECT_EQ(ui::Device().visualPage, 1);
    for (int page = 0; page <= 1; ++page) {
      SCOPED_TRACE(page);
      EXPECT_GT(ColoursIn(page, 16, 24)[1], 0) << "opening line in blue";
      EXPECT_GT(ColoursIn(page, 26, 34)[1], 0) << "one verdict line";
      EXPECT_EQ(ColoursIn(page, 36, 64)[1], 0) << "and no more";
      // The panel's top row is maxY - 60, here 289; the row above it must still be black.
      EXPECT_EQ(Pixel(page, 0, maxY - 60), 15) << "panel";
      EXPECT_EQ(Pixel(page, 5, maxY - 55), 2) << "green frame";
      EXPECT_EQ(Pixel(page, 0, maxY - 61), 0);
      EXPECT_GT(ColoursIn(page, maxY - 39, maxY - 31)[4], 0) << "score line in red";
      EXPECT_GT(ColoursIn(page, maxY - 29, maxY - 21)[4], 0) << "percentage line in red";
      EXPECT_GT(ColoursIn(page, 70, maxY - 65)[1], 0) << "the word's last frame";
      EXPECT_EQ(ColoursIn(page, 0, maxY)[5], 0) << "nothing of the old screen is left";
      ExpectCentredLine(page, 20, 1);
      ExpectCentredLine(page, 30, 1);
      ExpectCentredLine(page, maxY - 35, 4);
      ExpectCentredLine(page, maxY - 25, 4);
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(sawWait);
  EXPECT_FALSE(backend->ScreenOpen());
  EXPECT_EQ(ui::WaitingKeyCodes(), 0u);
}

TEST_F(EndGameTest, ExtendedKeyEndsTheWaitAndLeavesItsScanCode) {
  ScoreOf("10");
  // An extended key arrives as two codes, 0 and then the scan code. The finale reads just one, so
  // the scan code stays waiting.
  EXPECT_EQ(RunFinale({0, ui::kScanF1}), 0);
  EXPECT_TRUE(sawWait);
  EXPECT_EQ(ui::WaitingKeyCodes(), 1u);
}

TEST_F(EndGameTest, KeyDuringFirstPartCutsBothPartsShortAndEndsAtOnce) {
  ScoreOf("99");
  // Queued ahead for 0.1 seconds into the run, without RunFinale, which types only at a blocking
  // wait. The animation leaves the key unread, so it stops both parts and then satisfies the final
  // read.
  backend->QueueKey(' ', 100'000);
  int code = ExitCodeOf([&] { EndGame(game); });
  for (int page = 0; page <= 1; ++page) {
    // Rows 70 to 284 are 215 rows of 640 pixels, and each must be unlit: no frame of the word may
    // remain.
    EXPECT_EQ(ColoursIn(page, 70, 349 - 65)[0], 640 * (349 - 65 - 70 + 1))
        << "middle band left cleared on page " << page;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ui::WaitingKeyCodes(), 0u) << "the final read took the key";
  EXPECT_LT(backend->NowMicros(), 1'000'000u);
}

TEST_F(EndGameTest, MonoTextsAndFrameAreWhiteAndBlack) {
  // Reopens the screen on the other adapter first; it has 348 rows, hence the different maxY
  // below.
  Open(ui::Adapter::kHercules);
  game.monoDisplay = true;
  ScoreOf("9909");  // flags 1 and 2: 99 + 9 = 108 points
  game.state.flags[2] = 1;
  int maxY = 347;
  int code = RunFinale({13}, [&] {
    SavePage("end-game-108-herc-page1", 1);
    EXPECT_GT(ColoursIn(1, 56, 64)[1], 0) << "fourth verdict line";
    EXPECT_EQ(Pixel(1, 5, maxY - 55), 0) << "frame drawn in colour 0";
    // On this display the panel is the lit area, so its text shows as pixels of colour 0.
    EXPECT_GT(ColoursIn(1, maxY - 39, maxY - 31)[0], 0) << "score text unlit on the lit panel";
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(sawWait);
}

TEST_F(EndGameTest, MissingPointsFileIsFatal) {
  // No points file was written, so the finale stops with the message and the usual exit code 0.
  EXPECT_EQ(ExitCodeOf([&] { EndGame(game); }), 0);
  EXPECT_EQ(console, "ERROR: File is missing.\n");
}

}  // namespace
}  // namespace engine

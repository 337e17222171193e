// The session's own aids on a small story: undo (Ctrl+Z) takes back the commands that changed
// the game, looking back (PgUp, PgDn) shows earlier lines and then the present as it was; and
// without a session those keys do nothing, as in the original.
#include "engine/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/turn_loop.h"
#include "tests/engine/session_story.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace engine {
namespace {

constexpr char kUndo = static_cast<char>(ui::kUndoKey);
const std::string kPgUp("\0I", 2);
const std::string kPgDn("\0Q", 2);

class SessionTest : public testing::SessionStoryTest {
 protected:
  // Plays the keys after the intro's, in a fresh game with a session (none with `alone`),
  // until the game waits for more keys.
  void Play(const std::string& keys, bool alone = false) {
    ui::DiscardWaitingKeys();
    shown.clear();
    played = std::make_unique<Game>();
    session = std::make_unique<Session>();
    if (!alone) {
      session->Attach(*played);
    }
    backend->QueueKey(' ');
    backend->QueueText(keys);
    try {
      GameMain(*played);
    } catch (const ui::OutOfKeys&) {
    }
  }

  // The pixels shown in a rectangle of the screen.
  std::vector<std::uint8_t> Shown(int x1, int y1, int x2, int y2) const {
    std::vector<std::uint8_t> pixels;
    const std::vector<std::uint8_t>& all = backend->ShownPixels();
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        pixels.push_back(all[static_cast<std::size_t>(y * backend->ShownWidth() + x)]);
      }
    }
    return pixels;
  }
  std::vector<std::uint8_t> Gauge() const { return Shown(10, 10, 175, 105); }
  // The message area, inside the window at (10, 110).
  std::vector<std::uint8_t> MessageArea() const { return Shown(36, 150, 603, 281); }
  // The message area of a page, whatever is shown.
  static std::vector<std::uint8_t> PageArea(int page) {
    std::vector<std::uint8_t> pixels;
    for (int y = 150; y <= 281; ++y) {
      for (int x = 36; x <= 603; ++x) {
        pixels.push_back(static_cast<std::uint8_t>(Pixel(page, x, y)));
      }
    }
    return pixels;
  }

  int Count(std::string_view line) const {
    return static_cast<int>(std::count(shown.begin(), shown.end(), line));
  }

  std::unique_ptr<Game> played;
  std::unique_ptr<Session> session;
};

TEST_F(SessionTest, UndoTakesBackTheCommandsThatChangedTheGame) {
  struct Case {
    const char* what;
    std::string keys;
    int room;
    std::vector<int> flags;    // set besides 52
    std::vector<int> carried;  // besides 1
    int score;
    int undone;   // lines "Vraceno ..."
    int nothing;  // lines "Nema sta da se vrati."
  };
  const Case cases[] = {
      {"a move", std::string("sever\r") + kUndo, 1, {}, {}, 0, 1, 0},
      {"a take with points", std::string("uzmi kljuc\r") + kUndo, 1, {}, {}, 0, 1, 0},
      {"the take kept", "uzmi kljuc\r", 1, {3}, {4}, 5, 0, 0},
      {"a timed event", std::string("cekaj\r") + kUndo, 1, {}, {}, 0, 1, 0},
      {"the timed event kept", "cekaj\r", 1, {11}, {}, 2, 0, 0},
      {"several, one too many",
       std::string("sever\ruzmi kljuc\r") + kUndo + kUndo + kUndo,
       1,
       {},
       {},
       0,
       2,
       1},
      {"one of two", std::string("uzmi kljuc\rsever\r") + kUndo, 1, {3}, {4}, 5, 1, 0},
      {"a command that changed nothing is passed over",
       std::string("uzmi kljuc\rxyz\r") + kUndo,
       1,
       {},
       {},
       0,
       1,
       0},
      {"nothing before a load",
       std::string("snimi poz\ruzmi kljuc\rucitaj poz\r") + kUndo,
       1,
       {},
       {},
       0,
       0,
       1},
      {"what came after a load", std::string("ucitaj poz\rsever\r") + kUndo, 1, {}, {}, 0, 1, 0},
      {"nothing at the start", std::string(1, kUndo), 1, {}, {}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(c.keys);
    const GameState& state = played->state;
    EXPECT_EQ(state.room, c.room);
    std::vector<int> flags;
    for (int i = 1; i <= kFlagCount; ++i) {
      if (state.flags[static_cast<std::size_t>(i)] != 0 && i != kStartFlag) {
        flags.push_back(i);
      }
    }
    EXPECT_EQ(flags, c.flags);
    std::vector<int> carried;
    for (int i = 1; i <= kObjectCount; ++i) {
      if (state.carried[static_cast<std::size_t>(i)] != 0 && i != kStartObject) {
        carried.push_back(i);
      }
    }
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(played->lastScore, c.score);
    EXPECT_EQ(Count(kUndoneLine), c.undone);
    EXPECT_EQ(Count(kNothingToUndoLine), c.nothing);
  }
}

// The gauge shows the score as it was, drawn on both pages, with no jingle; the room scripts do
// not run again.
TEST_F(SessionTest, UndoPutsBackTheGaugeAndTheRoomAsTheyWere) {
  WriteSettings(true);
  Play("");
  const std::vector<std::uint8_t> startGauge = Gauge();
  Play("uzmi kljuc\r");
  EXPECT_NE(Gauge(), startGauge) << "the points moved the gauge";
  Play(std::string("sever\ruzmi kljuc\r") + kUndo);
  EXPECT_EQ(Gauge(), startGauge);
  EXPECT_EQ(played->state.room, 2);
  EXPECT_EQ(played->lastRoom, 2);
  EXPECT_EQ(PageArea(0), PageArea(1)) << "both pages show the window's lines";
  EXPECT_EQ(Count("Soba dva"), 1) << "the room was not entered again";
  const std::vector<ui::ToneRecord>& tones = backend->Tones();
  EXPECT_EQ(std::count_if(tones.begin(), tones.end(),
                          [](const ui::ToneRecord& tone) { return tone.hertz == 700; }),
            2)
      << "the rising jingle of each take";
  EXPECT_TRUE(std::none_of(tones.begin(), tones.end(), [](const ui::ToneRecord& tone) {
    return tone.hertz == 100;
  })) << "no falling jingle for the undo";
}

TEST_F(SessionTest, LookingBackShowsEarlierLinesAndThenThePresentAsItWas) {
  std::string commands;
  for (int i = 0; i < 25; ++i) {
    commands += "xyz\r";
  }
  Play(commands);
  const std::vector<std::uint8_t> present = MessageArea();
  const std::uint64_t lines = played->window.history.added;
  EXPECT_EQ(lines, 51u);
  SavePage("session-present", played->window.visiblePage);

  Play(commands + kPgUp);
  const std::vector<std::uint8_t> back = MessageArea();
  EXPECT_NE(back, present);
  SavePage("session-looking-back", played->window.visiblePage);
  EXPECT_EQ(PageArea(0), PageArea(1));

  Play(commands + kPgUp + kPgUp + kPgUp + kPgUp);
  SavePage("session-looking-back-first", played->window.visiblePage);
  const std::vector<std::uint8_t> first = MessageArea();
  EXPECT_NE(first, back);
  Play(commands + kPgUp + kPgUp + kPgUp + kPgUp + kPgUp);
  EXPECT_EQ(MessageArea(), first) << "nothing before the first line";

  Play(commands + kPgUp + kPgDn);
  EXPECT_EQ(MessageArea(), present);
  Play(commands + kPgUp + kPgUp + kPgDn);
  EXPECT_EQ(MessageArea(), back);
  Play(commands + kPgDn);
  EXPECT_EQ(MessageArea(), present) << "nothing after the present";

  // Any other key brings back the present, then does what it does.
  Play(commands + kPgUp + kPgUp + "sever\r");
  EXPECT_EQ(played->state.room, 2);
  Play(commands + kPgUp + "s");
  EXPECT_EQ(MessageArea(), present);
  SavePage("session-after-looking-back", played->window.visiblePage);
  EXPECT_EQ(played->window.input, "s");
  EXPECT_EQ(played->window.history.added, lines) << "looking back adds no line";
}

TEST_F(SessionTest, FewerLinesThanTheWindowHoldsLeaveNothingToLookBackAt) {
  Play("xyz\r");
  const std::vector<std::uint8_t> present = MessageArea();
  Play("xyz\r" + kPgUp);
  EXPECT_EQ(MessageArea(), present);
}

TEST(LookingBackMarkTest, SaysWhichLinesOfTheSessionAreInViewWithinTheArea) {
  EXPECT_EQ(LookingBackMark(12, 22, 684), "#-- ranije: redovi 12-22 od 684, PgDn napred --");
  // The longest a session can make fits the 70 characters of the area, its mark left out.
  EXPECT_LE(LookingBackMark(9'999'990, 10'000'000, 10'000'000).size() - 1, 70u);
}

// Without a session, as in the original, PgUp, PgDn and Ctrl+Z change nothing.
TEST_F(SessionTest, WithoutASessionTheKeysDoNothing) {
  Play("uzmi kljuc\r", true);
  const std::vector<std::uint8_t> area = MessageArea();
  const std::vector<std::uint8_t> gauge = Gauge();
  const std::vector<std::string> lines = shown;
  Play(std::string("uzmi kljuc\r") + kPgUp + kUndo + kPgDn, true);
  EXPECT_EQ(played->state.carried[4], 1);
  EXPECT_EQ(shown, lines);
  EXPECT_EQ(MessageArea(), area);
  EXPECT_EQ(Gauge(), gauge);
}

}  // namespace
}  // namespace engine

// What a front door hears from the game besides the window's lines: the pauses for a key, the
// gauge's figures, the finale's texts, the command read and the input line as it is edited.
#include "engine/play_watcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/turn_loop.h"
#include "tests/engine/story_dir.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace engine {
namespace {

// Writes what it hears as one line each.
struct RecordingWatcher : PlayWatcher {
  std::vector<std::string> heard;

  static const char* Name(KeyPause pause) {
    switch (pause) {
      case KeyPause::kIntro:
        return "intro";
      case KeyPause::kBusMap:
        return "bus map";
      case KeyPause::kFinale:
        return "finale";
    }
    return "?";
  }
  void GaugeShown(std::string_view mrak, std::string_view vran) override {
    heard.push_back("gauge " + std::string(mrak) + " " + std::string(vran));
  }
  void PauseStarts(KeyPause pause) override { heard.push_back(std::string("wait ") + Name(pause)); }
  void PauseEnds(KeyPause pause) override { heard.push_back(std::string("key ") + Name(pause)); }
  void FinaleLines(std::span<const std::string> lines) override {
    for (const std::string& line : lines) {
      heard.push_back("finale " + line);
    }
  }
  void CommandTaken(std::string_view line) override {
    heard.push_back("command " + std::string(line));
  }
  void InputEdited(std::string_view line) override {
    heard.push_back("input " + std::string(line));
  }
};

// A story of two commands: "gledaj mapa" shows the bus map, "idi mapa" scores 54 points and ends
// it.
class PlayWatcherTest : public testing::StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteDataFile("komande.avd", {"GLEDAJ;", "IDI;"});
    std::vector<std::string> objects(kObjectCount, "");
    objects[0] = "MAPA;";
    WriteDataFile("objekti.avd", objects);
    std::vector<std::string> look(118, "");
    look[0] = ";";
    look[1] = "P;";
    WriteDataFile("1obj.avd", look);
    std::vector<std::string> go(118, "");
    go[0] = ";";
    go[1] = "F1E;";
    WriteDataFile("2obj.avd", go);
    WriteDataFile("01txt.avd", {""});
    for (const char* script : {"1spec.avd", "1room.avd", "2room.avd", "3room.avd"}) {
      WriteDataFile(script, {});
    }
    WriteDataFile("poeni.avd", {"54" + std::string(120, ' ')});
    // Capitals, echo on, the name "igrac", no sound.
    std::string settings = {0, 1, 5, 'i', 'g', 'r', 'a', 'c'};
    settings.resize(14, '\0');
    settings.push_back(0);
    WriteBytes("config.avd", settings);
    testing::ScratchDir::WriteBlankIntroFiles();
    SetPlayWatcher(&watcher);
  }
  void TearDown() override {
    SetPlayWatcher(nullptr);
    StoryTest::TearDown();
  }

  RecordingWatcher watcher;
};

TEST_F(PlayWatcherTest, HearsPausesGaugeCommandsInputAndFinaleInTheirOrder) {
  ui::DiscardWaitingKeys();
  backend->QueueKey(' ');
  backend->QueueText("gledaj mapa");
  backend->QueueKey(8);
  backend->QueueText("a\r");
  backend->QueueKey(' ');
  backend->QueueText("idi mapa\r");
  backend->QueueKey(' ');
  EXPECT_EQ(GameMain(game), 0);

  const std::vector<std::string> expected = {
      "wait intro", "key intro",
      // Start-up draws the gauge on both pages, and each turn again.
      "gauge 6.0 4.6", "gauge 6.0 4.6", "gauge 6.0 4.6", "gauge 6.0 4.6", "input G", "input GL",
      "input GLE", "input GLED", "input GLEDA", "input GLEDAJ", "input GLEDAJ ", "input GLEDAJ M",
      "input GLEDAJ MA", "input GLEDAJ MAP",
      // Backspace, the letter again, then Enter, which leaves the line as it is.
      "input GLEDAJ MAPA", "input GLEDAJ MAP", "input GLEDAJ MAPA", "input GLEDAJ MAPA", "input ",
      "command GLEDAJ MAPA", "wait bus map", "key bus map", "gauge 6.0 4.6", "gauge 6.0 4.6",
      "input I", "input ID", "input IDI", "input IDI ", "input IDI M", "input IDI MA",
      "input IDI MAP", "input IDI MAPA", "input IDI MAPA", "input ", "command IDI MAPA",
      "finale Izlazis iz aerodroma ispred koga te ceka gomila ljudi.",
      "finale Svi cute i mrko te gledaju. Vise su ocekivali od svog heroja.",
      "finale Tvoj skor je: 54 od mogucih 108 poena.", "finale Procenat izvrsenja zadatka: 50.00%",
      "wait finale", "key finale"};
  EXPECT_EQ(watcher.heard, expected);
  // The echo follows the command it stands for.
  EXPECT_EQ(shown.back(), "$ <IDI MAPA>");
}

TEST_F(PlayWatcherTest, TheGameWithoutAWatcherPlaysTheSameLines) {
  ui::DiscardWaitingKeys();
  backend->QueueKey(' ');
  backend->QueueText("gledaj mapa\r");
  backend->QueueKey(' ');
  backend->QueueText("idi mapa\r");
  backend->QueueKey(' ');
  EXPECT_EQ(GameMain(game), 0);
  const std::vector<std::string> watched = shown;

  SetPlayWatcher(nullptr);
  shown.clear();
  game = Game{};
  ui::DiscardWaitingKeys();
  backend->QueueKey(' ');
  backend->QueueText("gledaj mapa\r");
  backend->QueueKey(' ');
  backend->QueueText("idi mapa\r");
  backend->QueueKey(' ');
  EXPECT_EQ(GameMain(game), 0);
  EXPECT_EQ(shown, watched);
}

}  // namespace
}  // namespace engine

// Start-up and the turn loop: the order of scripts in a turn, the built-in commands, the echo,
// the inventory layout, quitting and the ways start-up can fail.
#include "engine/turn_loop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/story_dir.h"
#include "ui/display_choice.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace engine {
namespace {

class GameTest : public testing::StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteDataFile("komande.avd", {"UZMI;", "GLEDAJ;", "KRAJ;", "SEVER;"});
    std::vector<std::string> objects(kObjectCount, "");
    objects[0] = "ABCDE;";
    objects[1] = "FGHIJKLM;";
    objects[2] = "KAPA SA SIROKIM OBODOM I PERCEM;";
    objects[3] = "KLJUC;MALI KLJUC;";
    objects[4] = ";NEVIDLJIVO;";
    objects[5] = "MAPA;";
    WriteDataFile("objekti.avd", objects);
    std::vector<std::string> take(118, "");
    take[2 * 4 - 2] = ";";
    take[2 * 4 - 1] = "N4X010404;";
    WriteDataFile("1obj.avd", take);
    std::vector<std::string> quit(118, "");
    quit[116] = ";";
    quit[117] = "F20;";
    WriteDataFile("3obj.avd", quit);
    WriteDataFile("01txt.avd", {"Novi potez", "Soba dva", "Soba jedan", "Uzeo si kljuc."});
    WriteDataFile("1spec.avd", {"S1", "X010101", "F5G6", "S2F6"});
    WriteDataFile("1room.avd", {"S2", "X010202", "S1", "X010303"});
    WriteDataFile("2room.avd", {});
    WriteDataFile("3room.avd", {});
    WriteDataFile("poeni.avd", {std::string(122, ' ')});
    WriteConfig(false, false);
    testing::ScratchDir::WriteBlankIntroFiles();
  }

  static void WriteConfig(bool echo, bool sound) {
    std::string bytes = {0, static_cast<char>(echo), 5, 'i', 'g', 'r', 'a', 'c'};
    bytes.resize(14, '\0');
    bytes.push_back(static_cast<char>(sound));
    WriteBytes("config.avd", bytes);
  }

  // Plays the typed text as keys after a key that ends the intro; returns the exit code, or -1
  // when the game waited for more. Given `on`, plays on that backend and puts the fixture's own
  // back on return.
  int Play(std::string_view keys, ui::HeadlessBackend* on = nullptr) {
    ui::HeadlessBackend& target = on != nullptr ? *on : *backend;
    ui::AttachBackend(&target);
    ui::DiscardWaitingKeys();
    target.QueueKey(' ');
    target.QueueText(keys);
    int code = -1;
    try {
      code = GameMain(game);
    } catch (const ui::OutOfKeys&) {
    }
    ui::AttachBackend(backend.get());
    return code;
  }

  int Count(std::string_view line) const {
    return static_cast<int>(std::count(shown.begin(), shown.end(), line));
  }
  // Index of the first shown line equal to `line` at or after `from` (-1 when none).
  int Find(std::string_view line, int from = 0) const {
    for (int i = from; i < static_cast<int>(shown.size()); ++i) {
      if (shown[i] == line) {
        return i;
      }
    }
    return -1;
  }
};

TEST_F(GameTest, EmptyLineIsAFullTurnWithItsEcho) {
  EXPECT_EQ(Play("\r\r"), -1);
  // Turn 1 runs the room scripts too; every turn runs the every-turn script.
  std::vector<std::string> expected = {"Novi potez", "Soba jedan", "$ ---",
                                       "Novi potez", "$ ---",      "Novi potez"};
  EXPECT_EQ(shown, expected);
}

TEST_F(GameTest, QuitWordInAnyCaseWithANounQuitsAfterTheParserSawIt) {
  EXPECT_EQ(Play("kRaJ sada\r"), 0);
  EXPECT_EQ(game.state.flags[20], 1) << "the no-object pair of the quit command ran";
  EXPECT_EQ(console,
            "\xCE\xB1 ~\xC3\xA5\xE2\x96\x8C\nNO CARRIER\n\n+++ ATH0\nOK\n\n Play VRAN 4!\n\n");
}

TEST_F(GameTest, BuiltInsAreWholeWordsAndTheRestGoesToTheParser) {
  EXPECT_EQ(Play("inv\rinventarx\rhelp\rpomoc\rsnimi\rucitaj\rarrrghhhh\r"), -1);
  // The empty noun is the empty synonym of object 5.
  EXPECT_EQ(Count("Nisam te bas potpuno shvatio."), 2);
  EXPECT_EQ(Count("Cemu ti sluzi help kada imas statusnu liniju? :)"), 2);
  EXPECT_EQ(Count("$Fali ime fajla."), 2);
  // The hint is the answer to the last command.
  ASSERT_GE(shown.size(), 2u);
  const std::string& hint = shown[shown.size() - 2];
  const std::vector<std::string> hints = {
      "Probaj da ides na jug.",      "Probaj da ides na istok.",
      "Probaj da ides na sever.",    "Probaj da ides na zapad.",
      "Probaj da ides gore.",        "Probaj da ides kod obucara.",
      "Probaj da ides na fakultet.", "Probaj da ides do druga u zatvoru."};
  EXPECT_NE(std::find(hints.begin(), hints.end(), hint), hints.end()) << hint;
}

TEST_F(GameTest, EchoShowsTheUpperCasedLineWhenOn) {
  WriteConfig(true, false);
  EXPECT_EQ(Play("uzmi mali kljuc\r\r"), -1);
  int echo = Find("$ <UZMI MALI KLJUC>");
  ASSERT_GE(echo, 0);
  EXPECT_EQ(shown[echo + 1], "Uzeo si kljuc.");
  EXPECT_EQ(game.state.carried[4], 1);
  EXPECT_GE(Find("$ <>"), 0);
}

TEST_F(GameTest, SaveNameKeepsItsBlanksInCapitals) {
  EXPECT_EQ(Play("snimi moja poz\r"), -1);
  EXPECT_GE(Find("Pozicija smiljena."), 0);
  EXPECT_EQ(ReadBytes("MOJA POZ").size(), 244u);
}

TEST_F(GameTest, RoomChangeByTheEveryTurnScriptRunsTheRoomScriptsInTheSameTurn) {
  // Turn 2 runs the every-turn script, which moves to room 2; the room scripts follow at once.
  EXPECT_EQ(Play("/F5\r"), -1);
  EXPECT_EQ(game.state.room, 2);
  int echo = Find("$ ---");
  EXPECT_EQ(shown[echo + 1], "Novi potez");
  EXPECT_EQ(shown[echo + 2], "Soba dva");
}

TEST_F(GameTest, RoomChangeByACommandRunsTheRoomScriptsAtTheStartOfTheNextTurn) {
  EXPECT_EQ(Play("/S2\r"), -1);
  int echo = Find("$ ---");
  EXPECT_EQ(shown[echo + 1], "Soba dva");
}

TEST_F(GameTest, LoadingAPositionOfTheSameRoomRunsTheRoomScriptsAgain) {
  EXPECT_EQ(Play("snimi a\rucitaj a\r"), -1);
  int loaded = Find("Pozicija ucitana.");
  ASSERT_GT(loaded, 0);
  EXPECT_EQ(Find("Soba jedan", loaded), loaded + 2);
}

TEST_F(GameTest, RawActionActsAtOnceAndPrintsNothing) {
  EXPECT_EQ(Play("/F12N3X010104\r"), -1);
  EXPECT_EQ(game.state.flags[12], 1);
  EXPECT_EQ(game.state.carried[3], 1);
  EXPECT_EQ(Count("Uzeo si kljuc."), 0);
}

TEST_F(GameTest, InventoryListsTwoNamesToALine) {
  EXPECT_EQ(Play("/N2N3N4N5N6\rinventar\r"), -1);
  int heading = Find("#Sa sobom nosis: ");
  ASSERT_GE(heading, 0);
  // Objects 1 and 2 (names of 5 and 8 characters) share a line: the second starts in column 32.
  EXPECT_EQ(shown[heading + 1], "ABCDE" + std::string(26, ' ') + "FGHIJKLM");
  // A first name of 31 characters is followed directly by the second.
  EXPECT_EQ(shown[heading + 2], "KAPA SA SIROKIM OBODOM I PERCEMKLJUC");
  // Object 5's display name is empty: it leaves the pending name empty, and object 6 ends alone.
  EXPECT_EQ(shown[heading + 3], "MAPA" + std::string(27, ' '));
  EXPECT_EQ(shown[heading + 4], "Novi potez");
}

TEST_F(GameTest, InventoryWithAnOddCountPadsTheLastName) {
  EXPECT_EQ(Play("inventar\r"), -1);
  int heading = Find("#Sa sobom nosis: ");
  EXPECT_EQ(shown[heading + 1], "ABCDE" + std::string(26, ' '));
}

TEST_F(GameTest, MissingConfigurationEndsTheProgramAfterTheIntro) {
  std::filesystem::remove("config.avd");
  backend->QueueKey(' ', 5'000'000);  // the intro waits for it
  EXPECT_EQ(GameMain(game), 0);
  EXPECT_EQ(console, "ERROR: config.avd is missing. Start install.exe.\n");
  EXPECT_EQ(ui::WaitingKeyCodes(), 0u) << "the intro took its key";
  EXPECT_GE(backend->NowMicros(), 5'000'000u);
}

TEST_F(GameTest, MissingIntroFileEndsTheProgramBeforeTheSettingsAreRead) {
  std::filesystem::remove("config.avd");
  std::filesystem::remove("pic1.avd");
  EXPECT_EQ(Play(""), 2);
  EXPECT_EQ(console, "Runtime error 2 at 0007:0043.\n");
}

// Runs `body` in a child process, killed when it has not ended after a generous time; true when
// it ended by itself with status 0.
template <typename Body>
bool EndsInAChild(Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(body() ? 0 : 1);
  }
  for (int waited = 0; waited < 2000; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    ::usleep(10'000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

TEST_F(GameTest, FifoInPlaceOfAFileIsAnUnreadableFileAndNeverBlocks) {
  struct Case {
    const char* name;
    int code;
    const char* console;
  };
  const Case cases[] = {
      {"pic1.avd", 5, "Runtime error 5 at 0007:0043.\n"},
      {"config.avd", 0, "ERROR: config.avd is missing. Start install.exe.\n"},
      {"1spec.avd", 0, "ERROR: Bad *.avd file.\n"},
  };
  for (const Case& c : cases) {
    const std::string kept = ReadBytes(c.name);
    std::filesystem::remove(c.name);
    ASSERT_EQ(::mkfifo(c.name, 0666), 0);
    console.clear();
    EXPECT_TRUE(EndsInAChild([&] { return Play("") == c.code && console == c.console; })) << c.name;
    std::filesystem::remove(c.name);
    WriteBytes(c.name, kept);
  }
}

TEST_F(GameTest, FailedBuiltInPieceIsReportedWithItsLabel) {
  for (auto [piece, label] : {std::pair{ui::BuiltIn::kEgaVgaDriver, "EGA/VGA: "},
                              std::pair{ui::BuiltIn::kHerculesDriver, "Herc: "},
                              std::pair{ui::BuiltIn::kSmallFont, "Small: "},
                              std::pair{ui::BuiltIn::kTriplexFont, "Triplex: "}}) {
    console.clear();
    ui::WithholdBuiltIn(piece, true);
    int code = Play("");
    ui::WithholdBuiltIn(piece, false);
    EXPECT_EQ(code, 1) << label;
    EXPECT_EQ(console.rfind(label, 0), 0u) << console;
    EXPECT_GT(console.size(), std::string_view(label).size() + 1) << "the layer's error text";
  }
}

TEST_F(GameTest, NoAcceptedAdapterSaysSorry) {
  for (ui::Adapter adapter :
       {ui::Adapter::kNone, ui::Adapter::kCga, ui::Adapter::kMcga, ui::Adapter::kEga64,
        ui::Adapter::kIbm8514, ui::Adapter::kAtt400, ui::Adapter::kPc3270}) {
    console.clear();
    ui::HeadlessBackend other(adapter);
    int code = Play("", &other);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(console, "Sorry, you need a Hercules, EGA or VGA to run VRAN 4.\n");
  }
}

// A backend that keeps the error texts it is asked to show a desktop player.
class ErrorRecordingBackend : public ui::HeadlessBackend {
 public:
  void ShowError(std::string_view text) override { errors.emplace_back(text); }
  std::vector<std::string> errors;
};

TEST_F(GameTest, ErrorEndsAreShownToTheDesktopAndTheFarewellIsNot) {
  struct Case {
    const char* removed;  // a file taken away first, or null
    std::string_view keys;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {"config.avd", "", {"ERROR: config.avd is missing. Start install.exe."}},
      {"pic1.avd", "", {"Runtime error 2 at 0007:0043."}},
      {"objekti.avd", "inventar\r", {"ERROR: File is missing."}},
      {nullptr, "kraj\r", {}},
  };
  for (const Case& c : cases) {
    const std::string kept = c.removed != nullptr ? ReadBytes(c.removed) : "";
    if (c.removed != nullptr) {
      std::filesystem::remove(c.removed);
    }
    ErrorRecordingBackend recording;
    console.clear();
    EXPECT_GE(Play(c.keys, &recording), 0) << c.keys;
    EXPECT_EQ(recording.errors, c.errors) << console;
    if (c.removed != nullptr) {
      WriteBytes(c.removed, kept);
    }
  }
}

// A machine whose adapter is found but whose screen then fails to open (the display refuses the
// window).
class RefusingBackend : public ui::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void OpenScreen(int, int) override { throw std::runtime_error("no window"); }
};

TEST_F(GameTest, ScreenThatCannotOpenIsAGraphicsError) {
  for (auto [adapter, line] : {std::pair{ui::Adapter::kVga, "EGA/VGA: Graphics error\n"},
                               std::pair{ui::Adapter::kHercules, "Herc: Graphics error\n"}}) {
    console.clear();
    RefusingBackend other(adapter);
    int code = Play("", &other);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(console, line);
  }
}

TEST_F(GameTest, LineEndedByEscIsDiscarded) {
  WriteConfig(true, false);
  EXPECT_EQ(Play("uzmi\x1b"
                 "help\r"),
            -1);
  EXPECT_EQ(Count("$ <UZMI>"), 0);
  EXPECT_EQ(Count("$ <>"), 0);
  EXPECT_EQ(Count("$ <HELP>"), 1);
}

TEST_F(GameTest, InventoryWithoutTheObjectListIsAFatalError) {
  std::filesystem::remove("objekti.avd");
  EXPECT_EQ(Play("inventar\r"), 0);
  EXPECT_EQ(console, "ERROR: File is missing.\n");
}

TEST_F(GameTest, FirstDrawingOfTheGaugePlaysTheRisingJingleForPointsOfTheStartFlags) {
  WriteConfig(false, true);
  std::string points(122, ' ');
  points.replace(2 * 52 - 2, 2, " 4");
  WriteDataFile("poeni.avd", {points});
  EXPECT_EQ(Play(""), -1);
  std::vector<int> heard;
  for (const ui::ToneRecord& tone : backend->Tones()) {
    heard.push_back(tone.hertz);
  }
  EXPECT_EQ(heard, (std::vector<int>{300, 500, 300, 500, 300, 500, 700}));
}

TEST_F(GameTest, LoadingALowerScoreSoundsTheFallingJingle) {
  WriteConfig(false, true);
  std::string points(122, ' ');
  points.replace(0, 2, "10");
  WriteDataFile("poeni.avd", {points});
  EXPECT_EQ(Play("snimi a\r/F1\rucitaj a\r"), -1);
  std::vector<int> heard;
  for (const ui::ToneRecord& tone : backend->Tones()) {
    heard.push_back(tone.hertz);
  }
  EXPECT_EQ(heard, (std::vector<int>{300, 500, 300, 500, 300, 500, 700,  //
                                     500, 300, 500, 300, 500, 300, 100}));
}

// Records every picture shown.
class RecordingBackend : public ui::HeadlessBackend {
 public:
  void Present(const ui::Frame& frame) override {
    HeadlessBackend::Present(frame);
    frames.push_back(ShownPixels());
  }
  std::vector<std::vector<std::uint8_t>> frames;
};

// Start-up shows no unfinished screen: the first picture after the intro's blank ones already
// holds the window, the gauge, the title and the status line.
TEST_F(GameTest, StartUpShowsItsFirstPictureOnlyWhenComplete) {
  RecordingBackend recording;
  EXPECT_EQ(Play("", &recording), -1);
  const int width = recording.ShownWidth();
  const int height = recording.ShownHeight();
  auto at = [width](const std::vector<std::uint8_t>& frame, int x, int y) {
    return frame[static_cast<std::size_t>(y) * width + x];
  };
  // The first picture that is not blank (the intro's blank files show blank ones).
  const auto first = std::find_if(
      recording.frames.begin(), recording.frames.end(), [](const std::vector<std::uint8_t>& f) {
        return !std::all_of(f.begin(), f.end(), [](std::uint8_t value) { return value == 0; });
      });
  ASSERT_NE(first, recording.frames.end()) << "no picture after the intro";
  const std::vector<std::uint8_t>& frame = *first;
  EXPECT_EQ(at(frame, 12, 12), 15) << "the gauge's face";
  EXPECT_EQ(at(frame, 2, height - 2), 15) << "the status line's bar";
  EXPECT_EQ(at(frame, 10 + 25 + 10, 110 + 174 + 15), 1) << "the input field";
  const int titleInk = static_cast<int>(
      std::count(frame.begin(), frame.begin() + width * 70, static_cast<std::uint8_t>(15)));
  EXPECT_GT(titleInk, 500) << "the title";
}

// Both monochrome displays draw the mono screens: on the EGA with a monochrome display the
// colour screens would be lit blocks.
TEST_F(GameTest, MonochromeDisplaysDrawTheMonoScreens) {
  for (auto [adapter, mono] :
       {std::pair{ui::Adapter::kHercules, true}, std::pair{ui::Adapter::kEgaMono, true},
        std::pair{ui::Adapter::kEga, false}, std::pair{ui::Adapter::kVga, false}}) {
    ui::HeadlessBackend other(adapter);
    EXPECT_EQ(Play("", &other), -1);
    EXPECT_EQ(game.monoDisplay, mono);
    EXPECT_EQ(game.window.mono, mono);
  }
}

// The adapter the player chooses takes the place of the one detected: Hercules on a machine
// that reports VGA opens the 720 x 348 screen and draws for the mono display.
TEST_F(GameTest, ChosenAdapterTakesThePlaceOfTheDetectedOne) {
  ui::ChooseDisplay({ui::Adapter::kHercules, ui::Phosphor::kAmber});
  EXPECT_EQ(Play(""), -1);
  ui::ChooseDisplay({});
  EXPECT_TRUE(game.monoDisplay);
  EXPECT_EQ(backend->ShownWidth(), 720);
  EXPECT_EQ(backend->ShownHeight(), 348);
  EXPECT_EQ(backend->ShownPalette()[1], ui::PhosphorColour(ui::Phosphor::kAmber));
}

}  // namespace
}  // namespace engine

// `avd run` end to end: the avd program plays a copy of the built mini story.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "tests/tools/avd/avd_process.h"
#include "tools/avd/intro/picture_png.h"

namespace {

namespace fs = std::filesystem;

using avd::ReadPng;
using avd::RgbaImage;
using avd_test::Quoted;
using avd_test::ReadFile;
using avd_test::RunResult;

// Each test plays in its own copy of the story, so it may remove or add files.
class RunToolTest : public avd_test::WorkFolderTest {
 protected:
  RunToolTest() : WorkFolderTest("avd-run") {}

  void SetUp() override {
    // The base class goes first, so that the copy is made in a work folder that is ready.
    WorkFolderTest::SetUp();
    story = work / "mini";
    fs::copy(fs::path(VRAN_BUILT_FIXTURES_DIR) / "mini", story, fs::copy_options::recursive);
  }

  // Plays the story with a key that ends the intro, then these keys; `options` go before the
  // keys file.
  RunResult Play(const std::string& keys, const std::string& options = "") {
    std::ofstream(work / "test.keys", std::ios::binary) << "{Space}\n" << keys;
    return Avd("run --dir mini " + options + " test.keys");
  }

  // The lines of the output that start with this marker.
  static std::string Lines(const std::string& out, const std::string& marker) {
    std::string picked;
    std::size_t at = 0;
    while (at < out.size()) {
      std::size_t end = out.find('\n', at);
      // On a last line without a line break, end is npos and the count is far too large; substr
      // then stops at the end of the text. The line is picked all the same and gets a line break
      // added.
      std::string line = out.substr(at, end - at);
      if (line.starts_with(marker)) {
        picked += line + "\n";
      }
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return picked;
  }

  // The copy that Play names as mini. Tests remove or change files in it before they play.
  fs::path story;
};

TEST_F(RunToolTest, TheWalkthroughPlaysTheStoryToItsEnd) {
  RunResult result = Avd("run --dir mini mini/walkthrough.keys");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // The whole output is compared, so the order counts too: the turns first, then the end state.
  // The finale's percentage follows from its points: 85 of 108 is 78.70%.
  EXPECT_EQ(result.out,
            "| #Tvoja soba\n"
            "| Mala soba puna starih racunara. Na stolu zuji modem.\n"
            "| Vrata vode na sever.\n"
            "| Na podu lezi mali kljuc.\n"
            "| $ <GLEDAJ>\n"
            "| #Tvoja soba\n"
            "| Mala soba puna starih racunara. Na stolu zuji modem.\n"
            "| Vrata vode na sever.\n"
            "| $ <UZMI KLJUC>\n"
            "| Uzimas mali kljuc.\n"
            "| $ <SEVER>\n"
            "| Vrata su zakljucana.\n"
            "| $ <OTVORI VRATA>\n"
            "| Otkljucavas vrata.\n"
            "| $ <SEVER>\n"
            "| #Hodnik\n"
            "| Mracan hodnik. Na zidu visi raspored autobusa.\n"
            "| Na jugu je tvoja soba, na severu ulica.\n"
            "| Na klupi lezi autobuska karta.\n"
            "| $ <UZMI KARTU>\n"
            "| Uzimas kartu.\n"
            "| $ <ISPITAJ KARTU>\n"
            "| Karta za autobus 23, jedna voznja.\n"
            "| $ <INVENTAR>\n"
            "| #Sa sobom nosis: \n"
            "| MAPA                           KLJUC\n"
            "| AUTOBUSKA KARTA                \n"
            "| $ <SEVER>\n"
            "| #Ulica\n"
            "| Stanica autobusa 23. Vetar nosi stare novine.\n"
            "| Hodnik je na jugu.\n"
            "| $ <CEKAJ AUTOBUS>\n"
            "| $Autobus dolazi. Ulazis sa kartom u dzepu.\n"
            "= end: exit 0\n"
            "= room 3\n"
            "= flags 1 2 3 4 5 52\n"
            "= carried 1 2 4\n"
            "= score 85\n"
            "= finale Izlazis iz aerodroma ispred koga te ceka gomila ljudi.\n"
            "= finale Prolomio se aplauz. Primio si poneku cestitku za solidno obavljen "
            "zadatak.\n"
            "= finale Tvoj skor je: 85 od mogucih 108 poena.\n"
            "= finale Procenat izvrsenja zadatka: 78.70%\n");
}

TEST_F(RunToolTest, QuittingShowsTheFarewellOnTheConsole) {
  RunResult result = Play("kraj\n");
  EXPECT_EQ(result.status, 0);
  // Empty console lines come out as the marker and a space, and they are compared along with the
  // rest.
  EXPECT_EQ(Lines(result.out, ">"),
            "> \xCE\xB1 ~\xC3\xA5\xE2\x96\x8C\n"  // E0 20 7E 86 DD in code page 437
            "> NO CARRIER\n"
            "> \n"
            "> +++ ATH0\n"
            "> OK\n"
            "> \n"
            ">  Play VRAN 4!\n"
            "> \n");
  // This is the state before any turn has changed it: room 1, one thing carried and no points.
  // Other tests can be read against it.
  EXPECT_EQ(Lines(result.out, "="),
            "= end: exit 0\n= room 1\n= flags 52\n= carried 1\n= score 0\n");
}

TEST_F(RunToolTest, WaitingAfterTheLastKeyEndsTheRunOutOfKeys) {
  // Without kraj the game is still running when the keys are used up. That is a normal end with
  // status 0, told apart by "out of keys". Taking the key has added flag 1, thing 2 and 10 points.
  RunResult result = Play("uzmi kljuc\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Lines(result.out, "="),
            "= end: out of keys\n= room 1\n= flags 1 52\n= carried 1 2\n= score 10\n");
  EXPECT_NE(result.out.find("| Uzimas mali kljuc.\n"), std::string::npos);
}

TEST_F(RunToolTest, ALongSessionTypedAheadPlaysToItsLastLine) {
  // Far more turns than fit in the idle limit of game time: keys still waiting keep the run on.
  std::string keys;
  for (int line = 0; line < 2500; ++line) {
    keys += "gledaj\n";
  }
  // The key is taken on the line before the last, so flag 1 in the end state shows that the run
  // got past all 2500 turns.
  RunResult result = Play(keys + "uzmi kljuc\nkraj\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("= end: exit 0\n= room 1\n= flags 1 52\n"), std::string::npos)
      << Lines(result.out, "= ");
}

TEST_F(RunToolTest, TheSeedMakesARunRepeatable) {
  std::string hints = "arrrghhhh\narrrghhhh\narrrghhhh\narrrghhhh\narrrghhhh\narrrghhhh\n";
  RunResult first = Play(hints, "--seed 7");
  RunResult again = Play(hints, "--seed 7");
  RunResult other = Play(hints, "--seed 8");
  std::string firstHints = Lines(first.out, "| Probaj da ides ");
  // The count makes sure that all six requests brought a hint; otherwise the comparison between
  // seeds might compare nothing.
  EXPECT_EQ(std::count(firstHints.begin(), firstHints.end(), '\n'), 6);
  EXPECT_EQ(first.out, again.out);
  // Just the hint lines are compared, so that the difference must lie in the hints themselves.
  EXPECT_NE(Lines(first.out, "| Probaj"), Lines(other.out, "| Probaj"));
  // A run without --seed is the same as one with seed 1, and so is repeatable too.
  EXPECT_EQ(Play(hints).out, Play(hints, "--seed 1").out);
}

// Width and height of a PNG file, from its header.
std::pair<int, int> PngSize(const fs::path& path) {
  std::string bytes = ReadFile(path);
  // The first 24 bytes are the signature (8), the first chunk's length and type (4 each), the
  // width and the height (4 each). A file that is absent, short or no PNG gives 0 by 0, which no
  // test expects.
  if (bytes.size() < 24 || bytes.substr(0, 8) != "\x89PNG\r\n\x1a\n") {
    return {0, 0};
  }
  auto number = [&bytes](std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      // The highest byte comes first: 0, 0, 2, 128 makes 2 * 256 + 128 = 640. Without the cast,
      // 128 would count as -128 where char is signed, and the sum would be 384.
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    }
    return value;
  };
  return {number(16), number(20)};
}

TEST_F(RunToolTest, ScreenshotsShowTheScreenOfTheAdapter) {
  // The two pictures are taken in different ways: {Shot} in the middle of the keys, and
  // --screenshot at the end of the run. Both must have the size of the default adapter's screen.
  RunResult vga = Play("gledaj\n{Shot during.png}\nkraj\n", "--screenshot end.png");
  EXPECT_EQ(vga.status, 0) << vga.err;
  EXPECT_EQ(PngSize(work / "during.png"), std::make_pair(640, 350));
  EXPECT_EQ(PngSize(work / "end.png"), std::make_pair(640, 350));
  struct Case {
    const char* options;  // those that choose the adapter
    const char* file;
    std::pair<int, int> size;
  };
  const Case cases[] = {
      {"--adapter herc", "herc.png", {720, 348}},
      {"--adapter ega", "ega.png", {640, 350}},
      {"--adapter egamono --phosphor amber", "amber.png", {640, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    RunResult result = Play("kraj\n", std::string(c.options) + " --screenshot " + c.file);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(PngSize(work / c.file), c.size);
  }
}

// --palette chooses the message window's colours: the message area brown in the original
// palette, blue in the contrast palette; on Hercules it is lit in both.
TEST_F(RunToolTest, ThePaletteChoosesTheMessageWindowsColours) {
  struct Case {
    const char* options;
    std::uint32_t area;  // 0xRRGGBB of the empty twelfth slot's row
  };
  // The first case has no option and expects the same colour as the second, which fixes the
  // original palette as the default.
  const Case cases[] = {
      {"", 0xAA5500},
      {"--palette original", 0xAA5500},
      {"--palette contrast", 0x0000AA},
      {"--adapter herc --palette contrast", 0xE6F2D8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // No kraj here: the picture is taken while the game's screen is up, and the run then ends out
    // of keys with status 0.
    RunResult result = Play("gledaj\n{Shot shot.png}\n", c.options);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string error;
    std::optional<RgbaImage> shot = ReadPng((work / "shot.png").string(), error);
    ASSERT_TRUE(shot) << error;
    // The pixel is in column 300, 72 rows up from the bottom edge, at four bytes a pixel. On a 640
    // by 350 screen that is (278 * 640 + 300) * 4 = 712880. Counting from the bottom lets one sum
    // serve the Hercules screen of 348 rows as well.
    const std::size_t at = (static_cast<std::size_t>(shot->height - 72) * shot->width + 300) * 4;
    // Red, green and blue are put together as 0xRRGGBB to match the table; the fourth byte, alpha,
    // is not compared.
    const std::uint32_t shown =
        (shot->pixels[at] << 16) | (shot->pixels[at + 1] << 8) | shot->pixels[at + 2];
    EXPECT_EQ(shown, c.area);
  }
}

TEST_F(RunToolTest, AScreenshotThatCannotBeWrittenIsReported) {
  // No directory for it: refused before the run.
  RunResult missing = Play("kraj\n", "--screenshot no/such/dir/end.png");
  // Status 2 and an empty output together show that the game was not started.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no directory for the screenshot"), std::string::npos);
  EXPECT_EQ(missing.out, "");
  // A directory in the way: found when it is written, after the run.
  fs::create_directory(work / "taken.png");
  RunResult result = Play("kraj\n", "--screenshot taken.png");
  // The run itself went well and its output is complete, so the failure shows in the status, 1 and
  // not 2, and in the message.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot write the screenshot"), std::string::npos);
  EXPECT_NE(result.out.find("= end: exit 0\n"), std::string::npos);
}

TEST_F(RunToolTest, KeysTheGameNeverTookAreReported) {
  RunResult result = Play("kraj\ngledaj\n{Shot late.png}\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("typed key codes not taken"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("before line 4 of the keys file"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(work / "late.png"));
}

TEST_F(RunToolTest, KeysFilesThatCannotBePlayedAsTheyStandAreRefused) {
  fs::create_directory(work / "folder.keys");
  EXPECT_EQ(Avd("run --dir mini folder.keys").status, 2);
  // A tab, a zero byte, a wait that is too long and a key name in the wrong case: each has to be
  // refused before anything is played.
  for (const char* keys : {"gle\tdaj\n", "x\0y\n", "{Wait 3600001}\n", "{wait 5}\n"}) {
    // A view of the second case stops at its zero byte and has length 1. The 4 added take in that
    // byte, the y, the line break and the literal's own closing zero. In the other cases the
    // second character is not zero, and nothing is added.
    std::string text(keys, keys + std::string_view(keys).size() + (keys[1] == '\0' ? 4 : 0));
    RunResult result = Play(text);
    EXPECT_EQ(result.status, 2) << keys;
    EXPECT_NE(result.err.find("test.keys:2: "), std::string::npos) << result.err;
  }
  // A byte-order mark first is no key.
  std::ofstream(work / "marked.keys", std::ios::binary)
      << "\xEF\xBB\xBF# a comment\n{Space}\nkraj\n";
  RunResult marked = Avd("run --dir mini marked.keys");
  EXPECT_EQ(marked.status, 0);
  // One echoed command shows that neither the mark nor the comment line was typed into the game.
  EXPECT_EQ(Lines(marked.out, "| $"), "| $ <KRAJ>\n");
  EXPECT_NE(marked.out.find("= end: exit 0\n"), std::string::npos);
}

TEST_F(RunToolTest, WithoutAGraphicsAdapterTheGameApologises) {
  RunResult result = Play("kraj\n", "--adapter none");
  EXPECT_EQ(result.status, 0);
  // The game ends by itself before it enters a room: the room is 0, and the lines for flags and
  // carried things stand with nothing after them.
  EXPECT_EQ(result.out,
            "> Sorry, you need a Hercules, EGA or VGA to run VRAN 4.\n"
            "= end: exit 0\n= room 0\n= flags\n= carried\n= score 0\n");
}

TEST_F(RunToolTest, WithoutSettingsTheGameAsksForInstall) {
  fs::remove(story / "config.avd");
  RunResult result = Play("kraj\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(Lines(result.out, ">"), "> ERROR: config.avd is missing. Start install.exe.\n");
  EXPECT_NE(result.out.find("= end: exit 0\n"), std::string::npos);
  // The advice has to come last; ends_with leaves room for other messages before it, such as one
  // on keys not taken.
  EXPECT_TRUE(result.err.ends_with(
      "avd: mini has no config.avd: avd config SETTINGS mini/config.avd makes one "
      "(SETTINGS: the lines lowercaseInput 1, echoCommands 1, userName NAME, soundOn 0)\n"))
      << result.err;
}

// A story's source folder is no folder the game can play.
TEST_F(RunToolTest, ASourceFolderIsToBeBuiltFirst) {
  fs::create_directory(work / "source");
  // A story.txt is enough to have the folder taken for a source folder.
  std::ofstream(work / "source" / "story.txt") << "room 1 soba\n";
  std::ofstream(work / "test.keys") << "{Space}\nkraj\n";
  RunResult result = Avd("run --dir source test.keys");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "avd: source is a story's source folder: build it first (avd build source OUT, then "
            "avd run --dir OUT KEYS), or let avd test source KEYS play it\n");
}

TEST_F(RunToolTest, WithoutPointsThereIsNoScoreAndNoSecondMessage) {
  fs::remove(story / "config.avd");
  fs::remove(story / "poeni.avd");
  RunResult result = Play("kraj\n");
  EXPECT_EQ(result.status, 0);
  // Two files are gone, but the text has to be this one line: the game stops at the settings and
  // says nothing about the points.
  EXPECT_EQ(Lines(result.out, ">"), "> ERROR: config.avd is missing. Start install.exe.\n");
  // Without poeni.avd the score reads "none", where a story with points that has earned none reads
  // 0.
  EXPECT_TRUE(result.out.ends_with("= score none\n")) << result.out;
}

TEST_F(RunToolTest, TonesAreListedOnlyWhenAskedFor) {
  RunResult quiet = Play("uzmi kljuc\nkraj\n");
  RunResult tones = Play("uzmi kljuc\nkraj\n", "--tones");
  EXPECT_EQ(Lines(quiet.out, "~"), "");
  std::string listed = Lines(tones.out, "~");
  // The listing must hold at least one tone, and each is a marker with two whole numbers, the
  // first of them not starting with 0.
  EXPECT_TRUE(std::regex_match(listed, std::regex("(~ [1-9][0-9]* [0-9]+\n)+"))) << tones.out;
  std::string rest = tones.out;
  // The tone lines are cut out as one block, from the start of the first and as long as all of
  // them together. This works only while they stand next to each other; with a line in between,
  // the cut would take the wrong text and the comparison would fail.
  rest.erase(rest.find(listed.substr(0, listed.find('\n') + 1)), listed.size());
  EXPECT_EQ(rest, quiet.out);  // the tones sound between the lines; everything else is alike
}

TEST_F(RunToolTest, FunctionKeysAndWaitsReachTheGame) {
  // A function or arrow key stands for a whole command: {F4} shows as INVENTAR, {Up} as SEVER and
  // {F10} as KRAJ. The wait in between must not lose any of them.
  RunResult result = Play("{F4}\n{Wait 1500}\n{Up}\n{F10}\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("| $ <INVENTAR>\n| #Sa sobom nosis: \n| MAPA"), std::string::npos);
  EXPECT_NE(result.out.find("| $ <SEVER>\n| Vrata su zakljucana.\n| $ <KRAJ>\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("= end: exit 0\n"), std::string::npos);
}

TEST_F(RunToolTest, BadCommandLinesAndKeysFilesExitWithStatusTwo) {
  std::ofstream(work / "good.keys") << "kraj\n";
  std::ofstream(work / "bad.keys") << "gledaj\n# fine\nsnimi{Tabb}\n";
  struct Case {
    const char* arguments;
    const char* message;
  };
  const Case cases[] = {
      {"", "no command given"},
      {"plya good.keys", "unknown command \"plya\""},
      {"run", "the keys file is missing"},
      {"run --dir mini", "the keys file is missing"},
      {"run --turbo good.keys", "unknown option --turbo"},
      {"run --adapter cga good.keys", "unknown adapter \"cga\""},
      {"run --phosphor blue good.keys", "unknown phosphor \"blue\""},
      {"run --palette bright good.keys", "unknown palette \"bright\" (original or contrast)"},
      {"run --seed many good.keys", "--seed needs a whole number"},
      {"run good.keys --seed", "--seed needs a value"},
      {"run good.keys other.keys", "only one keys file"},
      {"run --dir mini missing.keys", "cannot read the keys file missing.keys"},
      {"run --dir mini bad.keys", "bad.keys:3: unknown key {Tabb}"},
      {"run --dir nowhere good.keys", "cannot enter the directory nowhere"},
      {"scramble only-one.txt", "scramble takes IN and OUT"},
  };
  for (const Case& c : cases) {
    RunResult result = Avd(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << ": " << result.err;
    // Nothing on standard output means that no play was started and that the message went to
    // standard error.
    EXPECT_EQ(result.out, "") << c.arguments;
  }
}

// "--help" (or "-h") alone after a command shows that command's help, and is never taken for
// a file or folder.
TEST_F(RunToolTest, EveryCommandShowsItsHelp) {
  for (std::string name : {"scramble", "descramble", "config", "new", "build", "unpack", "check",
                           "map", "test", "signature", "pictures", "show-pictures", "run"}) {
    for (const char* asked : {" --help", " -h"}) {
      RunResult result = Avd(name + asked);
      EXPECT_EQ(result.status, 0) << name << asked;
      // The name and the space after it tell the command's own help from that of another whose
      // name begins alike.
      EXPECT_TRUE(result.out.starts_with("usage:\n  avd " + name + " ")) << name << result.out;
      EXPECT_EQ(result.err, "") << name;
    }
  }
  // Commands that make a folder or file from a name, such as new, must not have made one called
  // --help.
  EXPECT_FALSE(fs::exists(work / "--help"));
}

TEST_F(RunToolTest, TheBuiltStoryDescramblesToItsSource) {
  RunResult result = Avd("descramble mini/objekti.avd objekti.txt");
  EXPECT_EQ(result.status, 0) << result.err;
  // The result is compared with the text the fixture was built from, so scrambling has to lose
  // nothing, line breaks included.
  EXPECT_EQ(ReadFile(work / "objekti.txt"),
            ReadFile(fs::path(VRAN_FIXTURES_DIR) / "mini" / "objekti.txt"));
}

}  // namespace

namespace {

TEST_F(RunToolTest, APositionSavedInOneRunLoadsInTheNext) {
  // The name is typed as poz1, but the file in the story folder is called POZ1.
  RunResult saved = Play("uzmi kljuc\nsnimi poz1\nkraj\n");
  ASSERT_NE(saved.out.find("| Pozicija smiljena.\n"), std::string::npos);
  EXPECT_EQ(fs::file_size(story / "POZ1"), 244u);
  RunResult loaded = Play("ucitaj poz1\n");
  EXPECT_NE(loaded.out.find("| Pozicija ucitana.\n"), std::string::npos);
  // The second run takes nothing itself, so flag 1, thing 2 and the 10 points can only come from
  // the saved position.
  EXPECT_EQ(Lines(loaded.out, "="),
            "= end: out of keys\n= room 1\n= flags 1 52\n= carried 1 2\n= score 10\n");
  // The score went up with the load: the gauge's rising jingle sounds after the room scripts.
  RunResult withTones = Play("ucitaj poz1\n", "--tones");
  std::size_t loadedAt = withTones.out.find("| Pozicija ucitana.\n");
  std::size_t jingleAt = withTones.out.find("~ 300 150\n~ 500 150\n");
  ASSERT_NE(jingleAt, std::string::npos) << withTones.out;
  // Were the message absent, loadedAt would be npos, the largest value there is, and this check
  // would fail as well.
  EXPECT_GT(jingleAt, loadedAt);
}

TEST_F(RunToolTest, AChangedOrShortPositionEndsTheGame) {
  Play("snimi poz1\nkraj\n");
  std::string bytes = ReadFile(story / "POZ1");
  ASSERT_EQ(bytes.size(), 244u);
  // Words are two bytes long, so word 5 begins at byte 10. Adding 2 leaves the byte's lowest bit
  // alone: the flag still reads the same, and the game has to notice the change by other means.
  bytes[2 * 5] = static_cast<char>(bytes[2 * 5] + 2);  // flag 5's word, its state bit kept
  std::ofstream(story / "POZ1", std::ios::binary) << bytes;
  RunResult changed = Play("ucitaj poz1\n");
  EXPECT_EQ(Lines(changed.out, ">"), "> ERROR: POZ1 has been changed.\n");
  EXPECT_NE(changed.out.find("= end: exit 0\n"), std::string::npos);

  // These are the first 200 of 244 bytes, still with the change made above. The answer is
  // nevertheless "Bad file", so the short length is what gets reported.
  std::ofstream(story / "POZ1", std::ios::binary) << bytes.substr(0, 200);
  RunResult shortFile = Play("ucitaj poz1\n");
  EXPECT_EQ(Lines(shortFile.out, ">"), "> ERROR: Bad file.\n");

  // A name that was not saved and a command without a name are answered in the story's own window
  // and the game goes on, unlike the damaged files above, which end it.
  RunResult missing = Play("ucitaj nema\nsnimi\n");
  EXPECT_NE(missing.out.find("| Nepostojeca pozicija.\n| $ <SNIMI>\n| $Fali ime fajla.\n"),
            std::string::npos)
      << missing.out;
}

}  // namespace

// `avd test`: keys files played on the starter story (a source folder, with names) and on the
// built mini story (a folder of data files), against the "# expect" lines they hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::RunResult;

class TestToolTest : public avd_test::StarterStoryTest {
 protected:
  TestToolTest() : StarterStoryTest("avd-test") {}

  // Writes a keys file into the work folder.
  void Keys(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Avd runs. Binary mode keeps the line ends as given.
    std::ofstream(work / name, std::ios::binary) << text;
  }
};

// OUT without what a failure shows after its lines to say where the play went wrong: the
// notes, and the window's last lines.
std::string WithoutWhereItWentWrong(const std::string& out) {
  std::string kept;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    std::string line = out.substr(at, end - at + 1);
    at = end == std::string::npos ? out.size() : end + 1;
    bool shown = line.starts_with("| ") || line.find(": the window's last ") != std::string::npos ||
                 line.find(": note: ") != std::string::npos;
    if (!shown) {
      kept += line;
    }
  }
  return kept;
}

// The starter story's way up to the lit lamp, three turns before the end.
constexpr const char* kToTheLamp = "{Space}\nuzmi sibice\nsever\nuzmi kantu\ngore\nupali fenjer\n";

TEST_F(TestToolTest, EveryKindOfExpectationThatHoldsPasses) {
  Keys("lamp.keys",
       "# expect score 60\n"
       "# expect end out of keys\n"
       "# expect room vrh\n"
       "# expect room 3\n"
       "# expect flag fenjer_upaljen\n"
       "# expect flag 4\n"
       "# expect not flag dnevnik_procitan\n"
       "# expect carried sat\n"
       "# expect line Sece mrak iznad mora!\n"
       "# expect line sece mrak iznad mora!\n"
       "# expect line Soba sa fenjerom\n"
       "# expect line #Soba sa fenjerom\n" +
           std::string(kToTheLamp));
  RunResult result = Avd("test story lamp.keys");
  EXPECT_EQ(WithoutWhereItWentWrong(result.out),
            "lamp.keys:9: expect line Sece mrak iznad mora!: never shown\n"
            "avd test: 1 of 1 keys file failed\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(TestToolTest, EachUnmetExpectationIsOneLineAtItsLine) {
  Keys("lamp.keys",
       "# the comments that are no expectations are passed over\n"
       "# expect score 108\n"
       "# expect end exit 0\n"
       "# expect room obala\n"
       "# expect flag kraj\n"
       "# expect not flag fenjer_upaljen\n"
       "# expect carried sibice\n"
       "# expect line Nobody says this.\n"
       "# expect room nigde\n"
       "# expect flag 62\n"
       "# expect carried 0\n"
       "# expect score lots\n"
       "# expect scroe 5\n"
       "# expect flag\n" +
           std::string(kToTheLamp));
  RunResult result = Avd("test story lamp.keys");
  EXPECT_EQ(result.status, 1);
  std::string says =
      "\" says nothing to check: expect score N, line TEXT, end exit N, room ROOM, flag FLAG, "
      "not flag FLAG or carried OBJECT\n";
  // An expectation of the state that held as a turn began says which line undid it.
  EXPECT_EQ(WithoutWhereItWentWrong(result.out),
            "lamp.keys:2: expect score 108: the score is 60\n"
            "lamp.keys:3: expect end exit 0: the run ended out of keys\n"
            "lamp.keys:4: expect room obala: the player is in room 3 (vrh) (it stopped holding "
            "at line 17: sever)\n"
            "lamp.keys:5: expect flag kraj: flag 7 (kraj) is clear\n"
            "lamp.keys:6: expect not flag fenjer_upaljen: flag 4 (fenjer_upaljen) is set (it "
            "stopped holding at line 20: upali fenjer)\n"
            "lamp.keys:7: expect carried sibice: object 2 (sibice) is not carried (it stopped "
            "holding at line 20: upali fenjer)\n"
            "lamp.keys:8: expect line Nobody says this.: never shown\n"
            "lamp.keys:9: expect room nigde: the story names no room nigde\n"
            "lamp.keys:10: expect flag 62: no flag 62: flags are 1 to 61\n"
            "lamp.keys:11: expect carried 0: no object 0: objects are 1 to 58\n"
            "lamp.keys:12: expect score lots: the score is a whole number\n"
            "lamp.keys:13: \"# expect scroe 5" +
                says + "lamp.keys:14: \"# expect flag" + says +
                "avd test: 1 of 1 keys file failed\n");
}

TEST_F(TestToolTest, AWalkthroughThatLosesItsWayFails) {
  Keys("typed.keys", "# expect score 0\n{Space}\nkraj\ngledaj\n");
  Keys("quit.keys", "# expect score 0\n{Space}\nkraj\n{Wait 10}\ngledaj\n");
  Keys("silent.keys", "{Space}\nkraj\n");
  Keys("bad.keys", "# expect score 0\n{Space}\n{Tabb}\n");
  RunResult result = Avd("test story typed.keys quit.keys silent.keys bad.keys missing.keys");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(WithoutWhereItWentWrong(result.out),
            "typed.keys: the game ended with 7 typed key codes not taken\n"
            "quit.keys:4: the game ended before this line\n"
            "silent.keys: no \"# expect\" line: the play would check nothing\n"
            "bad.keys:3: unknown key {Tabb} (the keys are {F1} {F2} {F3} {F4} {F5} {F6} {F7} "
            "{F8} {F9} {F10} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del} "
            "{Esc} {Tab} {Bksp} {Enter} {Space} {Undo}, {Code N}, {Wait MS}, {Shot FILE.png} and "
            "{State ...})\n"
            "cannot read the keys file missing.keys\n"
            "avd test: 5 of 5 keys files failed\n");
}

// Without keys files every walkthrough of the folder plays, each in a fresh copy of the story:
// a position saved by one is gone for the next.
TEST_F(TestToolTest, EveryWalkthroughPlaysInAFreshCopy) {
  // The second walkthrough expects the load to fail, so it passes only if the position saved by
  // the first is gone.
  std::ofstream(work / "story/walkthroughs/1-save.keys")
      << "# expect line Pozicija smiljena.\n{Space}\nsnimi p\n";
  std::ofstream(work / "story/walkthroughs/2-load.keys")
      << "# expect line Nepostojeca pozicija.\n{Space}\nucitaj p\n";
  RunResult result = Avd("test story");
  EXPECT_EQ(result.status, 0) << result.out;
  // The third file is the walkthrough that the starter story brings along.
  EXPECT_EQ(result.out, "avd test: 3 keys files passed\n");
  // The save went into the copy, so the story's own folder stays as it was.
  EXPECT_FALSE(fs::exists(work / "story/P"));
}

TEST_F(TestToolTest, AFolderOfDataFilesIsPlayedAsItIsWithNumbers) {
  fs::copy(fs::path(VRAN_BUILT_FIXTURES_DIR) / "mini", work / "mini", fs::copy_options::recursive);
  Keys("mini.keys",
       "# expect score 10\n# expect carried 2\n# expect room 1\n# expect flag 52\n"
       "# expect carried kljuc\n{Space}\nuzmi kljuc\n");
  RunResult result = Avd("test mini mini.keys");
  EXPECT_EQ(result.status, 1);
  // The check of the data files comes first (the fixture's points add up to 85).
  EXPECT_EQ(WithoutWhereItWentWrong(result.out),
            "mini/02txt.avd:4: warning: this line is never shown: no X item covers it\n"
            "mini/02txt.avd:10: warning: this line is never shown: no X item covers it\n"
            "mini/02txt.avd:15: warning: this line is never shown: no X item covers it\n"
            "mini/poeni.avd:1: error: the positive points of the flags add up to 85; a full "
            "score is 108 (negative points are penalties a full playthrough avoids)\n"
            "mini.keys:5: expect carried kljuc: a folder of data files names no object: give "
            "its number\n"
            "avd test: the check found 1 error; 1 of 1 keys file failed\n");
  EXPECT_EQ(Avd("test mini").status, 1);  // no walkthroughs/ in a data folder
}

TEST_F(TestToolTest, AStoryThatDoesNotBuildIsReported) {
  std::ofstream(work / "story/story.txt", std::ios::app) << "command 40 = SKOCI;\n";
  RunResult result = Avd("test story");
  EXPECT_EQ(result.status, 1);
  // The mistake is said once, by the check, in the place avd check gives it.
  EXPECT_EQ(result.out,
            "story/story.txt:80: error: the name is followed by \"= SYNONYMS\"\n"
            "avd test: the story cannot be built (the check found 1 error)\n");
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), Avd("check story").out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Avd("test").status, 2);
  EXPECT_EQ(Avd("test --fast story").status, 2);
}

// The check runs first: its errors fail the test although every walkthrough passes, its
// warnings are shown and fail nothing; the places are those avd check prints.
TEST_F(TestToolTest, TheChecksErrorsFailTheTestAndItsWarningsAreShown) {
  std::ofstream(work / "story/text/05-novo.txt") << "= nikad\nOva recenica se nikad ne vidi.\n";
  RunResult warned = Avd("test story");
  EXPECT_EQ(warned.status, 0) << warned.out;
  EXPECT_EQ(warned.out,
            "story/text/05-novo.txt:2: warning: no X item shows any passage of this file: "
            "nikad\n"
            "avd test: 1 keys file passed\n");
  std::ofstream(work / "story/text/05-novo.txt", std::ios::app) << "= predugo\n"
                                                                << std::string(86, 'a') << "\n";
  RunResult failed = Avd("test story");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out,
            "story/text/05-novo.txt:2: warning: no X item shows any passage of this file: "
            "nikad, predugo\n"
            "story/text/05-novo.txt:4: error: line of 86 characters: the message window shows "
            "70\n"
            "avd test: the check found 1 error; 1 keys file passed\n");
}

// One typo in a typed line: the failures are followed by the line the story did not answer
// and by the window's last 10 lines as avd run prints them.
TEST_F(TestToolTest, AFailedExpectationShowsWhereThePlayWentWrong) {
  Keys("typo.keys",
       "# expect flag fenjer_upaljen\n"
       "{Space}\nuzmi sibice\nsever\nuzmi kantuu\ngore\nupali fenjer\n");
  RunResult result = Avd("test story typo.keys");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "typo.keys:1: expect flag fenjer_upaljen: flag 4 (fenjer_upaljen) is clear\n"
            "typo.keys:5: note: the first command the story did not answer itself: \"uzmi "
            "kantuu\" (the game said \"Ne ide bas...\")\n"
            "typo.keys: the window's last 10 lines:\n"
            "| se penju gvozdene stepenice, a vrata na jugu vode na obalu.\n"
            "| Pored stola stoji kanta ulja.\n"
            "| $ <UZMI KANTUU>\n"
            "| Ne ide bas...\n"
            "| $ <GORE>\n"
            "| #Soba sa fenjerom\n"
            "| Na vrhu tornja stoji veliki fenjer okruzen staklom. Kroz prozore\n"
            "| vidis samo mrak i more. Stepenice vode dole.\n"
            "| $ <UPALI FENJER>\n"
            "| Imas sibice, ali fenjer je prazan: treba mu ulje.\n"
            "avd test: 1 of 1 keys file failed\n");
}

// --transcript prints each play whole, as avd run writes it, the passing ones too.
TEST_F(TestToolTest, TranscriptPrintsEachPlayWhole) {
  RunResult result = Avd("test --transcript story");
  EXPECT_EQ(result.status, 0) << result.out;
  std::string keys = "story/walkthroughs/pobeda.keys";
  EXPECT_EQ(result.out.rfind("== " + keys + "\n| $Noc je, a more je nemirno.\n", 0), 0u)
      << result.out;
  for (const char* line : {"| $ <ISPITAJ SAT>\n", "= end: exit 0\n", "= score 108\n",
                           "= finale Svi ti cestitaju na besprekorno obavljenom poslu!\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(result.out.ends_with("avd test: 1 keys file passed\n")) << result.out;
}

// A comment meant as an expectation but written otherwise checks nothing: each is a warning at
// its line, and the keys file's own expectations still decide.
TEST_F(TestToolTest, CommentsThatLookLikeExpectationsAreWarnedAbout) {
  Keys("looks.keys",
       "#expect score 5\n"
       "# Expect score 5\n"
       "# expected: the lamp\n"
       "#   EXPECT flag kraj\n"
       "# what we expect: nothing\n"
       "# expect score 0\n"
       "{Space}\n");
  RunResult result = Avd("test story looks.keys");
  EXPECT_EQ(result.status, 0) << result.out;
  std::string warning =
      "\" is a comment, not an expectation: an expectation starts with \"# expect \" (small "
      "letters, one blank)\n";
  EXPECT_EQ(result.out, "looks.keys:1: warning: \"#expect score 5" + warning +
                            "looks.keys:2: warning: \"# Expect score 5" + warning +
                            "looks.keys:3: warning: \"# expected: the lamp" + warning +
                            "looks.keys:4: warning: \"#   EXPECT flag kraj" + warning +
                            "avd test: 1 keys file passed\n");
}

}  // namespace

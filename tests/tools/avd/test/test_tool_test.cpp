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

class TestToolTest : public avd_test::WorkFolderTest {
 protected:
  TestToolTest() : WorkFolderTest("avd-test") {}

  void SetUp() override {
    WorkFolderTest::SetUp();
    RunResult made = Avd("new story");
    ASSERT_EQ(made.status, 0) << made.err;
  }

  // Writes a keys file into the work folder.
  void Keys(const std::string& name, const std::string& text) {
    std::ofstream(work / name, std::ios::binary) << text;
  }
};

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
  EXPECT_EQ(result.out,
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
  EXPECT_EQ(result.out,
            "lamp.keys:2: expect score 108: the score is 60\n"
            "lamp.keys:3: expect end exit 0: the run ended out of keys\n"
            "lamp.keys:4: expect room obala: the player is in room 3 (vrh)\n"
            "lamp.keys:5: expect flag kraj: flag 7 (kraj) is clear\n"
            "lamp.keys:6: expect not flag fenjer_upaljen: flag 4 (fenjer_upaljen) is set\n"
            "lamp.keys:7: expect carried sibice: object 2 (sibice) is not carried\n"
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
  EXPECT_EQ(result.out,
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
  std::ofstream(work / "story/walkthroughs/1-save.keys")
      << "# expect line Pozicija smiljena.\n{Space}\nsnimi p\n";
  std::ofstream(work / "story/walkthroughs/2-load.keys")
      << "# expect line Nepostojeca pozicija.\n{Space}\nucitaj p\n";
  RunResult result = Avd("test story");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out, "avd test: 3 keys files passed\n");
  EXPECT_FALSE(fs::exists(work / "story/P"));
}

TEST_F(TestToolTest, AFolderOfDataFilesIsPlayedAsItIsWithNumbers) {
  fs::copy(fs::path(VRAN_BUILT_FIXTURES_DIR) / "mini", work / "mini", fs::copy_options::recursive);
  Keys("mini.keys",
       "# expect score 10\n# expect carried 2\n# expect room 1\n# expect flag 52\n"
       "# expect carried kljuc\n{Space}\nuzmi kljuc\n");
  RunResult result = Avd("test mini mini.keys");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "mini.keys:5: expect carried kljuc: a folder of data files names no object: give "
            "its number\n"
            "avd test: 1 of 1 keys file failed\n");
  EXPECT_EQ(Avd("test mini").status, 1);  // no walkthroughs/ in a data folder
}

TEST_F(TestToolTest, AStoryThatDoesNotBuildIsReported) {
  std::ofstream(work / "story/story.txt", std::ios::app) << "command 40 = SKOCI;\n";
  RunResult result = Avd("test story");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("story.txt:"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Avd("test").status, 2);
  EXPECT_EQ(Avd("test --fast story").status, 2);
}

}  // namespace

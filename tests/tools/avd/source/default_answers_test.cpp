// The answer of a command for every object no block of it names (`on upali *` in the starter
// story): built into the pairs the engine reads, played, unpacked back into one block, said once
// by the check when it holds a mistake, and the pairs still left unanswered noted on request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::ReadFile;
using avd_test::RunResult;

class DefaultAnswersTest : public avd_test::StarterStoryTest {
 protected:
  DefaultAnswersTest() : StarterStoryTest("avd-default") {}
};

TEST_F(DefaultAnswersTest, TheAnswerForEveryObjectIsBuiltAndPlayed) {
  ASSERT_EQ(Avd("build story out").status, 0);
  std::ofstream(work / "settings") << "lowercaseInput 1\nechoCommands 1\nuserName A\nsoundOn 0\n";
  ASSERT_EQ(Avd("config settings out/config.avd").status, 0);
  std::ofstream(work / "k.keys") << "{Space}\nupali sat\nupali sibice\nupali fenjer\ngledaj sat\n";
  RunResult played = Avd("run --dir out k.keys");
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("| $ <UPALI SAT>\n| To ne treba paliti.\n"
                            "| $ <UPALI SIBICE>\n| To ne treba paliti.\n"
                            // upali fenjer has its own block; gledaj has no answer for objects
                            "| $ <UPALI FENJER>\n| Fenjer je gore, na vrhu tornja.\n"
                            "| $ <GLEDAJ SAT>\n| Tu nesto ne stima, zar ne?\n"),
            std::string::npos)
      << played.out;
}

// Unpacked, the pairs that share one answer become one `on COMMAND *` block again, and the
// story builds back byte for byte.
TEST_F(DefaultAnswersTest, UnpackGivesTheAnswerForEveryObjectBack) {
  ASSERT_EQ(Avd("build story out").status, 0);
  ASSERT_EQ(Avd("unpack out unpacked").status, 0);
  std::string actions = ReadFile(work / "unpacked/actions.txt");
  EXPECT_NE(actions.find("\non upali *\n  -> X "), std::string::npos) << actions;
  EXPECT_EQ(actions.find("\non upali sat\n"), std::string::npos) << actions;
  ASSERT_EQ(Avd("build unpacked rebuilt").status, 0);
  for (const fs::directory_entry& entry : fs::directory_iterator(work / "out")) {
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(work / "rebuilt" / entry.path().filename()))
        << entry.path().filename();
  }
}

// A mistake in the one block is one message, not one for each pair it answers.
TEST_F(DefaultAnswersTest, AMistakeInTheAnswerForEveryObjectIsSaidOnce) {
  std::ofstream(work / "story/actions-3.txt") << "on dole *\n  -> G kraj\n";
  RunResult checked = Avd("check story");
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out,
            "story/actions-3.txt:2: warning: alternative without conditions that shows nothing: "
            "the game answers \"Tu nesto ne stima, zar ne?\" after it; give it a condition (S of "
            "the room) or a passage\n");
}

TEST_F(DefaultAnswersTest, TheCheckNotesThePairsStillUnansweredOnRequest) {
  EXPECT_EQ(Avd("check story").out, "");
  RunResult noted = Avd("check --unanswered story");
  EXPECT_EQ(noted.status, 0);
  EXPECT_NE(noted.out.find("story/story.txt:70: note: no line answers uzmi with sat: the game "
                           "says \"Tu nesto ne stima, zar ne?\" (`on uzmi *` answers every object "
                           "no block names)\n"),
            std::string::npos)
      << noted.out;
  EXPECT_EQ(noted.out.find("upali"), std::string::npos) << noted.out;
  EXPECT_EQ(Avd("check --unanswerd story").status, 2);
}

}  // namespace

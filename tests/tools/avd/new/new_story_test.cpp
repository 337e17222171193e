// `avd new`: the starter story it writes checks clean and passes its own walkthrough, and it
// never writes over a folder in the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::RunResult;

// The tests run the avd program in a work folder, let it write a starter story there and then hand
// that story to its check and test commands. They tell outcomes apart by exit status: 0 for
// success, 1 when something is in the way of the new folder, 2 for a wrong number of arguments.
class NewStoryTest : public avd_test::WorkFolderTest {
 protected:
  NewStoryTest() : WorkFolderTest("avd-new") {}
};

TEST_F(NewStoryTest, TheStarterStoryChecksCleanAndPassesItsWalkthrough) {
  RunResult made = Avd("new story");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("avd test story"), std::string::npos) << made.out;
  for (const char* file : {"story.txt", "scripts.txt", "intro.txt", "walkthroughs/pobeda.keys"}) {
    EXPECT_TRUE(fs::is_regular_file(work / "story" / file)) << file;
  }
  RunResult checked = Avd("check story");
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, "");
  RunResult tested = Avd("test story");
  EXPECT_EQ(tested.status, 0) << tested.out << tested.err;
  // The one file counted is walkthroughs/pobeda.keys, so the count also shows that avd test found
  // it without being given its name.
  EXPECT_EQ(tested.out, "avd test: 1 keys file passed\n");
  EXPECT_EQ(tested.err, "");
}

TEST_F(NewStoryTest, AnEmptyFolderIsFilledAndAFolderInTheWayIsLeftAlone) {
  fs::create_directory(work / "empty");
  EXPECT_EQ(Avd("new empty").status, 0);
  EXPECT_TRUE(fs::is_regular_file(work / "empty" / "story.txt"));

  fs::create_directory(work / "taken");
  std::ofstream(work / "taken" / "notes.txt") << "mine\n";
  RunResult refused = Avd("new taken");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("taken is in the way"), std::string::npos) << refused.err;
  // One entry left means that notes.txt is still alone and no part of a story was written before
  // the refusal.
  EXPECT_EQ(std::distance(fs::directory_iterator(work / "taken"), fs::directory_iterator()), 1);

  // A plain file under the wanted name is refused like a filled folder.
  std::ofstream(work / "file") << "x";
  EXPECT_EQ(Avd("new file").status, 1);
  EXPECT_EQ(Avd("new").status, 2);
  EXPECT_EQ(Avd("new a b").status, 2);
}

}  // namespace

// What `avd test` may write: a story's walkthroughs save their positions in the test's own copy
// of the story and their screenshots in the folder of the shots, and a path out of them fails
// the keys file at its line; `avd run` writes where the keys it is given say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::ReadFile;
using avd_test::RunResult;

constexpr const char* kVictim = "moje";  // what the user's file holds

class TestToolWritesTest : public avd_test::StarterStoryTest {
 protected:
  TestToolWritesTest() : StarterStoryTest("avd-test-writes") {}

  void SetUp() override {
    StarterStoryTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    fs::create_directory(work / "shots");
    std::ofstream(work / "victim.png") << kVictim;
  }

  // The story's own walkthrough: LINE after the intro's key, with an expectation that holds.
  void Walkthrough(const std::string& line) {
    std::ofstream(work / "story/walkthroughs/zla.keys") << "# expect room obala\n{Space}\n"
                                                        << line << "\n";
  }
};

TEST_F(TestToolWritesTest, ShotsOutOfTheFolderOfTheShotsFailAtTheirLine) {
  fs::create_symlink(work / "victim.png", work / "shots" / "link.png");
  fs::create_symlink(work, work / "shots" / "up");
  const std::string victim = (work / "victim.png").string();
  const std::string shots = "--shots " + avd_test::Quoted(work / "shots") + " ";
  struct Case {
    std::string options;
    std::string shot;
  };
  const Case cases[] = {
      {"", victim},        {"", "../../victim.png"}, {shots, victim}, {shots, "../victim.png"},
      {shots, "link.png"}, {shots, "up/victim.png"},
  };
  for (const Case& c : cases) {
    Walkthrough("{Shot " + c.shot + "}");
    RunResult result = Avd("test " + c.options + "story");
    EXPECT_EQ(result.status, 1) << c.shot;
    EXPECT_EQ(result.out,
              "story/walkthroughs/zla.keys:3: {Shot " + c.shot +
                  "} leads out of the folder of the shots; a screenshot here is a path inside "
                  "it\navd test: 1 of 2 keys files failed\n")
        << c.options << c.shot;
    EXPECT_EQ(ReadFile(work / "victim.png"), kVictim) << c.shot;
  }
}

TEST_F(TestToolWritesTest, ShotsInsideTheFolderOfTheShotsAreWrittenThere) {
  fs::create_directory(work / "shots" / "intro");
  Walkthrough("{Shot intro/a.png}\n{Shot b.png}");
  RunResult result = Avd("test --shots shots story");
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(fs::is_regular_file(work / "shots" / "intro" / "a.png"));
  EXPECT_TRUE(fs::is_regular_file(work / "shots" / "b.png"));
  // Without --shots they go into the test's temporary folder, and with it.
  fs::remove_all(work / "shots");
  Walkthrough("{Shot b.png}");
  EXPECT_EQ(Avd("test story").status, 0);
  EXPECT_FALSE(fs::exists(work / "b.png"));
  EXPECT_FALSE(fs::exists(work / "story" / "b.png"));
}

// The game takes a position's name as typed, in capitals: a user's folder that a walkthrough
// could reach is one with a name in capitals under the root.
TEST_F(TestToolWritesTest, PositionsSavedOutsideThePlayFailAtTheirLine) {
  const fs::path folder = "/VRANZRTVA" + std::to_string(::getpid());
  std::error_code error;
  if (!fs::create_directory(folder, error)) {
    GTEST_SKIP() << "no folder can be made under the root";
  }
  std::ofstream(folder / "POZ") << kVictim;
  Walkthrough("snimi dobra\nsnimi " + (folder / "POZ").string() + "\n{F8}" + folder.string() +
              "/NOVA");
  RunResult result = Avd("test story");
  EXPECT_EQ(result.status, 1);
  // The failures, without the window's last lines shown after them.
  std::string failures;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| ") && line.find(": the window's last ") == std::string::npos) {
      failures += line + "\n";
    }
  }
  EXPECT_EQ(failures,
            "story/walkthroughs/zla.keys:4: writes " + (folder / "POZ").string() +
                " outside the test's folders; a play under avd test saves its positions in its "
                "own copy of the story\n"
                "story/walkthroughs/zla.keys:5: writes " +
                (folder / "NOVA").string() +
                " outside the test's folders; a play under avd test saves its positions in its "
                "own copy of the story\n"
                "avd test: 1 of 2 keys files failed\n");
  const std::string victim = ReadFile(folder / "POZ");
  const bool made = fs::exists(folder / "NOVA");
  fs::remove_all(folder);
  EXPECT_EQ(victim, kVictim);
  EXPECT_FALSE(made);
}

// A keys file the user names for `avd run` is the user's own: it writes where it says.
TEST_F(TestToolWritesTest, AvdRunWritesWhereItsKeysSay) {
  ASSERT_EQ(Avd("build story data").status, 0);
  std::ofstream(work / "settings.txt")
      << "lowercaseInput 1\nechoCommands 1\nuserName A\nsoundOn 0\n";
  ASSERT_EQ(Avd("config settings.txt data/config.avd").status, 0);
  std::ofstream(work / "mine.keys") << "{Space}\n{Shot " << (work / "victim.png").string() << "}\n";
  RunResult result = Avd("run --dir data mine.keys");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(ReadFile(work / "victim.png"), kVictim);
}

}  // namespace

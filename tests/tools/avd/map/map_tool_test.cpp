// `avd map` end to end: the picture written by Graphviz in each format, and the mistakes of
// its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::Quoted;
using avd_test::ReadFile;
using avd_test::RunResult;

// Runs the real program against story folders and judges it by exit status, messages and the files
// it leaves. Output names in the commands are relative and are then looked up under `work`, so
// `Avd` has to run with `work` as its current folder.
class MapToolTest : public avd_test::WorkFolderTest {
 protected:
  MapToolTest() : WorkFolderTest("avd-map") {}
};

TEST_F(MapToolTest, TheFormatFollowsTheExtension) {
  std::string starter = Quoted(VRAN_STARTER_DIR);
  RunResult svg = Avd("map " + starter + " map.svg");
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_EQ(svg.out, "avd map: 3 rooms, 5 moves\n");
  std::string drawn = ReadFile(work / "map.svg");
  EXPECT_NE(drawn.find("<svg"), std::string::npos);
  // The closing bracket before the name and the tag after it pin the whole content of one text
  // element, so a name split over two lines would fail.
  EXPECT_NE(drawn.find(">Obala pod svetionikom</text>"), std::string::npos);
  // The upper-case name shows that the extension is matched without regard to case.
  ASSERT_EQ(Avd("map " + starter + " MAP.PNG").status, 0);
  EXPECT_TRUE(ReadFile(work / "MAP.PNG").starts_with("\x89PNG\r\n\x1a\n"));
  ASSERT_EQ(Avd("map " + starter + " map.dot").status, 0);
  EXPECT_TRUE(ReadFile(work / "map.dot").starts_with("digraph \"starter\" {\n"));
  EXPECT_FALSE(fs::exists(work / "map.dot.tmp"));
}

// A folder of data files has no names: its rooms are numbers.
TEST_F(MapToolTest, AFolderOfDataFilesIsMappedToo) {
  RunResult result = Avd("map " + Quoted(fs::path(VRAN_BUILT_FIXTURES_DIR) / "mini") + " mini.dot");
  ASSERT_EQ(result.status, 0) << result.err;
  std::string dot = ReadFile(work / "mini.dot");
  // The doubled backslash expects the two characters \n, DOT's own line break inside a label, not
  // a real newline.
  EXPECT_NE(dot.find("room1 [label=\"room 1\\n(the start)\""), std::string::npos) << dot;
  EXPECT_NE(dot.find("room1 -> room2"), std::string::npos) << dot;
}

TEST_F(MapToolTest, WithoutGraphvizOnlyTheDotTextCanBeWritten) {
  std::string starter = Quoted(VRAN_STARTER_DIR);
  std::string avd = Quoted(VRAN_AVD_PROGRAM);
  // `env` changes PATH for this one run only. It also looks up its command in the new PATH, so
  // VRAN_AVD_PROGRAM must be a path with a slash in it.
  RunResult svg = avd_test::RunProgram("/usr/bin/env", work,
                                       "PATH=/nonexistent " + avd + " map " + starter + " map.svg");
  EXPECT_EQ(svg.status, 1);
  EXPECT_NE(svg.err.find("needs Graphviz's dot, which is not installed"), std::string::npos)
      << svg.err;
  EXPECT_FALSE(fs::exists(work / "map.svg"));
  RunResult dot = avd_test::RunProgram("/usr/bin/env", work,
                                       "PATH=/nonexistent " + avd + " map " + starter + " map.dot");
  EXPECT_EQ(dot.status, 0) << dot.err;
}

TEST_F(MapToolTest, MistakesOfTheCommandLine) {
  std::string starter = Quoted(VRAN_STARTER_DIR);
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  };
  // Status 2 marks a command line that is wrong in itself, 1 a well-formed one that fails on a
  // folder or file.
  const Case cases[] = {
      {"map", 2, "map takes a story folder and the picture to write"},
      {"map " + starter, 2, "map takes a story folder"},
      {"map " + starter + " map.jpg", 2, "map.jpg: the map is written as .svg, .png or .dot"},
      {"map nowhere map.svg", 1, "no story folder nowhere"},
      {"map " + starter + " no/such/folder/map.dot", 1, "cannot write no/such/folder/map.dot"},
  };
  for (const Case& c : cases) {
    RunResult result = Avd(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << ": " << result.err;
  }
}

}  // namespace

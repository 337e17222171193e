// `avd map` end to end: the picture written by Graphviz in each format, and the mistakes of
// its command line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// A story source of SIDE x SIDE rooms joined by sever, jug, istok and zapad, and cekaj moves
// across, written into FOLDER.
void WriteGridStory(const fs::path& folder, int side) {
  fs::create_directories(folder);
  std::ofstream story(folder / "story.txt");
  story << "command 1 cekaj = CEKAJ;\ncommand 3 sever = SEVER;\ncommand 4 jug = JUG;\n"
           "command 5 istok = ISTOK;\ncommand 6 zapad = ZAPAD;\n";
  auto room = [&](int x, int y) { return "r" + std::to_string(y * side + x + 1); };
  for (int k = 1; k <= side * side; ++k) {
    story << "room " << k << " r" << k << " Soba broj " << k << "\n";
  }
  std::ofstream actions(folder / "actions.txt");
  const std::pair<const char*, std::pair<int, int>> ways[] = {
      {"sever", {0, 1}}, {"jug", {0, -1}}, {"istok", {1, 0}}, {"zapad", {-1, 0}}};
  for (const auto& [word, step] : ways) {
    actions << "on " << word << "\n";
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        int toX = x + step.first;
        int toY = y + step.second;
        if (toX >= 0 && toX < side && toY >= 0 && toY < side) {
          actions << "  S " << room(x, y) << " -> S " << room(toX, toY) << "\n";
        }
      }
    }
  }
  actions << "on cekaj\n";
  for (int k = 0; k < side * side / 10; ++k) {
    actions << "  S r" << (k * 37) % (side * side) + 1 << " -> S r" << (k * 91) % (side * side) + 1
            << "\n";
  }
}

// The layout's work grows with the rooms and moves: 2,025 rooms with 8,119 moves are drawn in
// about a second (a bound of minutes catches a layout that grows with their square), and the
// rooms stand on the compass grid.
TEST_F(MapToolTest, AMapOfTwoThousandRoomsIsDrawnInSeconds) {
  WriteGridStory(work / "grid", 45);
  auto started = std::chrono::steady_clock::now();
  // Half a gigabyte of address space for avd and Graphviz each (they use about 50 MB); the
  // sanitizers' own reservations need more than any bound that would tell.
#ifdef __SANITIZE_ADDRESS__
  RunResult svg = Avd("map grid grid.svg");
#else
  RunResult svg =
      avd_test::RunProgram("/bin/sh", work,
                           "-c " + Quoted("ulimit -v 500000 && exec " +
                                          std::string(VRAN_AVD_PROGRAM) + " map grid grid.svg"));
#endif
  auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_TRUE(svg.out.starts_with("avd map: 2025 rooms, 8119 moves\n")) << svg.out;
  EXPECT_LT(seconds, 120.0);
  ASSERT_EQ(Avd("map grid grid.dot").status, 0);
  std::string dot = ReadFile(work / "grid.dot");
  // r1 at the start, r2 east of it, r46 north of it.
  EXPECT_NE(dot.find("room1 [label=\"r1\\nSoba broj 1\\n(the start)\""), std::string::npos);
  EXPECT_NE(dot.find(" pos=\"0.00,0.00!\"];\n  room2 "), std::string::npos) << dot.substr(0, 2000);
  EXPECT_NE(
      dot.find("room2 [label=\"r2\\nSoba broj 2\" style=\"rounded,filled\" fillcolor=\"#f2f2f2\" "
               "color=\"#444444\" pos=\"2.70,0.00!\"]"),
      std::string::npos);
  EXPECT_NE(dot.find("color=\"#444444\" pos=\"0.00,1.50!\"];\n  room47 "), std::string::npos);
}

// Past 5,000 rooms a map is refused as a picture, and written as DOT text all the same.
TEST_F(MapToolTest, AMapOfMoreThanFiveThousandRoomsIsOnlyWrittenAsText) {
  fs::create_directories(work / "huge");
  std::ofstream story(work / "huge/story.txt");
  for (int k = 1; k <= 5001; ++k) {
    story << "room " << k << " r" << k << "\n";
  }
  story.close();
  RunResult svg = Avd("map huge huge.svg");
  EXPECT_EQ(svg.status, 1);
  EXPECT_EQ(svg.err,
            "avd: 5001 rooms are more than a map is drawn of (5000); OUT.dot writes the map as "
            "Graphviz's text\n");
  EXPECT_FALSE(fs::exists(work / "huge.svg"));
  EXPECT_EQ(Avd("map huge huge.dot").status, 0);
}

}  // namespace

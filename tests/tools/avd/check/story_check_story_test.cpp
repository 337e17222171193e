// `avd check DIR` on folders: a folder of data files and a story's source folder, their output
// lines and the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/avd/check/story_check.h"
#include "tools/avd/core/story_data.h"

namespace avd {
namespace {

namespace fs = std::filesystem;

class StoryCheckFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("avd-check-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void WriteFile(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Each data file scrambled as the game reads it, and the intro's files (only their names
  // matter to the check).
  void WriteDataFolder(const std::map<std::string, std::vector<std::string>>& files) {
    for (const auto& [name, texts] : files) {
      std::vector<DataLine> lines;
      for (const std::string& text : texts) {
        lines.push_back({text, {}, {}});
      }
      WriteFile(name, StoredDataFile(lines));
    }
    for (const std::string& name : kIntroFileNames) {
      WriteFile(name, "");
    }
  }

  // The output with the folder's path, which begins every place, left out.
  int Check(std::string& output) {
    std::ostringstream out;
    int status = CheckStory(dir_.string(), out);
    output = out.str();
    const std::string prefix = dir_.string() + "/";
    for (std::size_t at = 0; (at = output.find(prefix, at)) != std::string::npos;) {
      output.erase(at, prefix.size());
    }
    return status;
  }

  fs::path dir_;
};

// The data files of a story without mistakes: taking the wallet in room 1 shows both lines of
// 01txt.avd and sets flags 1 and 2, worth 99 and 9 points.
std::map<std::string, std::vector<std::string>> CleanDataFiles() {
  return {
      {"komande.avd", {"UZMI;"}},
      {"objekti.avd", {"NOVCANIK;"}},
      {"1obj.avd", {"S1;", "X010102F1F2;"}},
      {"poeni.avd", {"99 9" + std::string(118, ' ')}},
      {"1spec.avd", {}},
      {"1room.avd", {}},
      {"2room.avd", {}},
      {"3room.avd", {}},
      {"01txt.avd", {"#Soba", "Uzimas novcanik."}},
  };
}

TEST_F(StoryCheckFolderTest, CleanDataFolderPrintsNothingAndSucceeds) {
  WriteDataFolder(CleanDataFiles());
  std::string output;
  EXPECT_EQ(Check(output), 0);
  EXPECT_EQ(output, "");
}

TEST_F(StoryCheckFolderTest, DataFolderFindingsArePrintedWithFileAndLine) {
  auto files = CleanDataFiles();
  files["komande.avd"] = {"uzmi;UZMI;"};
  files["objekti.avd"] = {"NOVCANIK-A;"};
  files.erase("2room.avd");
  WriteDataFolder(files);
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_EQ(output,
            "2room.avd: error: no 2room.avd (room script 2): the game stops with \"ERROR: File "
            "is missing.\"\n"
            "komande.avd:1: error: synonym \"uzmi\" has small letters: it never matches, the "
            "player's line is read in capitals\n"
            "objekti.avd:1: warning: synonym \"NOVCANIK-A\" holds '-', which the player cannot "
            "type\n");
}

TEST_F(StoryCheckFolderTest, WarningsAloneSucceed) {
  auto files = CleanDataFiles();
  files["1spec.avd"] = {"F1"};
  WriteDataFolder(files);
  std::string output;
  EXPECT_EQ(Check(output), 0);
  EXPECT_EQ(output,
            "1spec.avd:1: warning: odd number of lines: this last condition line has no "
            "action line\n");
}

// Points line and control character both said at the data file's line; a control character
// quoted in a message is printed as '?', so it cannot break the output line.
TEST_F(StoryCheckFolderTest, DataFolderPointsAndControlCharactersAreSaidAtTheirLines) {
  auto files = CleanDataFiles();
  files["poeni.avd"] = {"99 8-5" + std::string(116, ' ')};
  // At position 140 a plain byte 2 is stored as it is and reads back as itself.
  files["objekti.avd"] = {"NOVCANIK;" + std::string(130, 'A') + "\x02;"};
  WriteDataFolder(files);
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_EQ(output,
            "objekti.avd:1: error: the line holds a control character (byte 2): the game "
            "does not show it as text, and no story source can hold it (avd unpack writes "
            "'?' for it)\n"
            "objekti.avd:1: warning: synonym \"" +
                std::string(130, 'A') +
                "?\" holds '?', which the player cannot type\n"
                "poeni.avd:1: error: the positive points of the flags add up to 107; a full "
                "score is 108 (negative points are penalties a full playthrough avoids)\n"
                "poeni.avd:1: error: flag 3 has -5 points, but no action sets it\n");
}

TEST_F(StoryCheckFolderTest, FolderThatCannotBeReadFails) {
  fs::remove_all(dir_);
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_NE(output, "");
}

// The story's record, which a story that checks clean declares.
constexpr const char* kRecord =
    "ifid 5B0F1E58-2C4D-4E7A-9F13-6A8B2D4C0E91\n"
    "title Soba\n"
    "author Autor\n"
    "language sr-Latn\n"
    "headline Proba\n"
    "first-published 2026\n"
    "description Jedna soba i jedan novcanik.\n";

class StoryCheckSourceTest : public StoryCheckFolderTest {
 protected:
  // A story folder of a few lines with its package's record; the intro's files are copied
  // as they are.
  void WriteStory(const std::string& actions, const std::string& passages,
                  const std::string& declarations = "") {
    WriteFile("story.txt",
              "# a story of one room\n"
              "room 1 soba Soba\n"
              "flag 1 novcanik_uzet points 99\n"
              "flag 2 soba_videna points 9\n"
              "object 1 novcanik = NOVCANIK;\n"
              "command 1 uzmi = UZMI;\n" +
                  declarations + kRecord);
    WriteFile("actions.txt", actions);
    WriteFile("scripts.txt", "every turn\nroom script 1\nroom script 2\nroom script 3\n");
    WriteFile("text/01-soba.txt", passages);
    WriteFile("intro.txt", "copy potpis.avd\ncopy pic1.avd\ncopy pic1herc.avd\n");
    for (const std::string& name : kIntroFileNames) {
      WriteFile(name, "");
    }
  }
};

constexpr const char* kCleanActions =
    "on uzmi novcanik\n"
    "  S soba -> X soba.opis F novcanik_uzet F soba_videna\n";
constexpr const char* kCleanPassages = "= soba.opis\n#Soba\nUzimas novcanik.\n";

TEST_F(StoryCheckSourceTest, CleanSourceFolderPrintsNothingAndSucceeds) {
  WriteStory(kCleanActions, kCleanPassages);
  std::string output;
  EXPECT_EQ(Check(output), 0);
  EXPECT_EQ(output, "");
}

TEST_F(StoryCheckSourceTest, FindingsPointAtTheSourceLinesAndUseTheNames) {
  WriteStory(
      "on uzmi novcanik\n"
      "  S soba -> X soba.opis F novcanik_uzet\n"
      "  S soba T soba -> X soba.opis\n",
      std::string(kCleanPassages) + "= visak\nNikad.\n");
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_EQ(output,
            "actions.txt:3: warning: conditions never hold together: 'S soba' and 'T soba' test "
            "room soba both ways\n"
            "story.txt:4: error: flag soba_videna has 9 points, but no action sets it\n"
            "text/01-soba.txt:5: warning: this line (passage visak) is never shown: no X item "
            "covers it\n");
}

// Objects 2 and 3 are left undeclared: the first empty line of objekti.avd is said at the
// declaration nearest to it, object 1's, not at object 4's that made the file so long.
TEST_F(StoryCheckSourceTest, AnUndeclaredObjectBelowTheHighestIsAnError) {
  WriteStory(kCleanActions, kCleanPassages, "object 4 kljuc = KLJUC;\n");
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_EQ(output,
            "story.txt:5: error: object 2 is not declared, so its line of objekti.avd is empty "
            "(declare every object up to the highest): commands typed without an object will "
            "run object 2's pair instead of their own\n");
}

// Blank lines between passages belong to none: a passage of six lines followed by one is no
// passage of seven, and the blank line is not a line that is never shown.
TEST_F(StoryCheckSourceTest, BlankLinesAfterAPassageAreNoPartOfIt) {
  WriteStory(kCleanActions, "= soba.opis\n#Soba\n2\n3\n4\n5\nUzimas novcanik.\n\n\n");
  std::string output;
  EXPECT_EQ(Check(output), 0);
  EXPECT_EQ(output, "");
}

TEST_F(StoryCheckSourceTest, PointsOfAPointsLineAreSaidAtItsLine) {
  WriteStory(kCleanActions, kCleanPassages, "points-line 99 9" + std::string(114, ' ') + " 5-5\n");
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_EQ(output.substr(0, output.find('\n')),
            "story.txt:7: warning: points-line gives the points line as it stands: the points "
            "given to flags (first at story.txt:3) are ignored");
  EXPECT_NE(output.find("story.txt:7: error: the positive points of the flags add up to 113"),
            std::string::npos)
      << output;
}

TEST_F(StoryCheckSourceTest, ReadersErrorsArePrintedAndFail) {
  WriteStory(std::string(kCleanActions) + "on nosuch novcanik\n", kCleanPassages);
  std::string output;
  EXPECT_EQ(Check(output), 1);
  EXPECT_NE(output.find("actions.txt:3: error: "), std::string::npos) << output;
}

}  // namespace
}  // namespace avd

// Text passages: which lines of which file reach which response lines.
#include "engine/passage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_record.h"
#include "tests/engine/story_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class PassageTest : public testing::StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteDataFile("01txt.avd", {"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"});
  }
  // The passage shown over response lines that all read "STARO"; returns lines 1..6.
  Lines Show(const std::string& argument) {
    for (int k = 1; k <= kResponseLineCount; ++k) {
      record.responseLines[k] = "STARO";
    }
    record.actionAlternative = "F1";  // the field behind the response lines
    ShowPassage(argument, record);
    EXPECT_EQ(record.actionAlternative, "F1") << argument;
    Lines lines;
    for (int k = 1; k <= kResponseLineCount; ++k) {
      lines.push_back(record.responseLines[k].Str());
    }
    return lines;
  }

  CommandParser record;
};

TEST_F(PassageTest, RangesFillTheResponseLinesFromLineOne) {
  const std::string old = "STARO";
  struct Case {
    const char* argument;
    Lines lines;
  };
  const Case cases[] = {
      {"010101", {"L1", old, old, old, old, old}},
      {"010305", {"L3", "L4", "L5", old, old, old}},
      {"010002", {"L1", "L2", "L3", old, old, old}},  // line 00 reads like 01, one line more
      {"010000", {"L1", old, old, old, old, old}},
      {"010909", {"L9", old, old, old, old, old}},
      {"010503", {old, old, old, old, old, old}},
      {"010811", {"L8", "L9", "", "", old, old}},        // past the end: empty lines
      {"010109", {"L1", "L2", "L3", "L4", "L5", "L6"}},  // only six lines fit
      {"010499", {"L4", "L5", "L6", "L7", "L8", "L9"}},
      {"01010299", {"L1", "L2", old, old, old, old}},  // characters after the sixth: ignored
      {"01010", {old, old, old, old, old, old}},       // too short: nothing happens
      {"", {old, old, old, old, old, old}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.argument), c.lines) << c.argument;
  }
}

TEST_F(PassageTest, MissingFileEndsTheProgramAlsoForAnEmptyRange) {
  EXPECT_EQ(ExitCodeOf([&] { Show("020503"); }), 0);
  EXPECT_EQ(console, "ERROR: File is missing.\n");
}

TEST_F(PassageTest, ShortArgumentOpensNoFile) {
  EXPECT_EQ(Show("0201"), Lines(6, "STARO"));
  EXPECT_EQ(console, "");
}

TEST_F(PassageTest, AnEmptyLineInTheRangeEndsTheAnswerThere) {
  WriteDataFile("02txt.avd", {"#Naslov", "", "$Posle"});
  Show("020103");
  EXPECT_EQ(record.responseLines[3], "$Posle");
  shown.clear();
  PrintResponses(record, game.window);
  EXPECT_EQ(shown, Lines{"#Naslov"});
}

}  // namespace
}  // namespace engine

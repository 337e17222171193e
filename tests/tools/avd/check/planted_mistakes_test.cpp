// One mistake, one message: each mistake planted in the starter story gives the one line of
// avd check that names it, in the place avd check and avd test both print, and no line about
// what the wrong item would have set, given or shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::ReadFile;
using avd_test::RunResult;

// Plants one mistake at a time in the starter story and compares what avd check prints, character
// for character, with the text expected for it. A row of the table at the end becomes one Mistake;
// the single test body makes the story with avd new, swaps one piece of text in one file, runs the
// check on the folder and compares output and exit status. The expected texts carry line numbers
// of the starter story, so a change there that moves lines must be followed in the rows. The story
// is made again for each row, so no row sees the mistake of another.
struct Mistake {
  const char* what;
  std::string file;  // of the starter story
  // Must be found in the file exactly as it stands, blanks and line ends included; its first
  // occurrence is the one replaced, so a short text that also stands earlier in the file would
  // plant the mistake in the wrong place.
  std::string written;
  std::string mistaken;  // what stands in its place
  // Compared whole, so a second finding that follows from the same mistake fails the row. The
  // places start with "story/" because the check is given that relative folder.
  std::string said;      // the whole output of avd check
};

// GoogleTest finds this overload through the namespace of Mistake and prints the row's description
// when a test fails, instead of the bytes of the struct.
void PrintTo(const Mistake& mistake, std::ostream* out) {
  *out << mistake.what;
}

// WorkFolderTest is already a fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class PlantedMistakeTest : public avd_test::WorkFolderTest,
                           public ::testing::WithParamInterface<Mistake> {
 protected:
  PlantedMistakeTest() : WorkFolderTest("avd-mistake") {}
};

TEST_P(PlantedMistakeTest, IsTheOneMessageOfTheCheck) {
  const Mistake& mistake = GetParam();
  ASSERT_EQ(Avd("new story").status, 0);
  fs::path file = work / "story" / mistake.file;
  std::string text = ReadFile(file);
  std::size_t at = text.find(mistake.written);
  // Stops the row when the starter story no longer holds the text; going on would call replace
  // with npos, which throws std::out_of_range and hides the reason.
  ASSERT_NE(at, std::string::npos) << mistake.written;
  text.replace(at, mistake.written.size(), mistake.mistaken);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the check reads it. Binary mode keeps the line ends as they were read.
  std::ofstream(file, std::ios::binary) << text;
  RunResult checked = Avd("check story");
  EXPECT_EQ(checked.out, mistake.said);
  // The expected status follows from the expected text: one error line makes it 1, while a row
  // with warnings alone, such as the passage nikad, wants 0.
  EXPECT_EQ(checked.status, mistake.said.find(": error: ") != std::string::npos ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Starter, PlantedMistakeTest,
    ::testing::Values(
        Mistake{"a misspelt passage name", "actions-2-stvari.txt", "F sibice_uzete X sibice.uzete",
                "F sibice_uzete X sibice.uzet",
                "story/actions-2-stvari.txt:11: error: no passage is named sibice.uzet (did you "
                "mean sibice.uzete?)\n"},
        Mistake{"a misspelt flag that carries points", "actions-2-stvari.txt",
                "F sibice_uzete X sibice.uzete", "F sibice_uzte X sibice.uzete",
                "story/actions-2-stvari.txt:11: error: no flag is named sibice_uzte (did you "
                "mean sibice_uzete?)\n"},
        Mistake{"a misspelt object of an on line", "actions-2-stvari.txt", "on uzmi sibice\n",
                "on uzmi sibicee\n",
                "story/actions-2-stvari.txt:9: error: no object is named sibicee (did you mean "
                "sibice?)\n"},
        Mistake{"a misspelt room", "actions-1-kretanje.txt", "  S kula -> S vrh\n",
                "  S kula -> S vrhh\n",
                "story/actions-1-kretanje.txt:19: error: no room is named vrhh (did you mean "
                "vrh?)\n"},
        Mistake{"a name that names nothing, used on many lines", "story.txt", "object 5 fenjer",
                "object 5 lampa",
                "story/actions-2-stvari.txt:23: error: no object is named fenjer (2 more lines "
                "use it)\n"},
        Mistake{"a flag number out of range", "story.txt", "flag 7 kraj ", "flag 77 kraj ",
                "story/story.txt:51: error: flag number 77 is out of range 1..61\n"},
        Mistake{"points out of range", "story.txt", "sibice_uzete      points 10",
                "sibice_uzete      points 100",
                "story/story.txt:43: error: points 100 is out of range -9..99\n"},
        Mistake{"points that add up to another sum, said at a line", "story.txt",
                "flag 7 kraj              points 10", "flag 7 kraj              points 9",
                "story/story.txt:43: error: the positive points of the flags add up to 107; a "
                "full score is 108 (negative points are penalties a full playthrough avoids)\n"},
        Mistake{"an alternative without its arrow", "actions-2-stvari.txt",
                "  N sibice -> X vec.imas\n", "  N sibice X vec.imas\n",
                "story/actions-2-stvari.txt:10: error: missing -> between the conditions and the "
                "actions\n"},
        Mistake{"a block written twice", "actions-2-stvari.txt", "on ispitaj sat\n",
                "on uzmi sibice\n  -> X vec.imas\non ispitaj sat\n",
                "story/actions-2-stvari.txt:30: error: this action is written twice (first at "
                "actions-2-stvari.txt:9)\n"},
        Mistake{"a passage of seven lines", "text/02-odgovori.txt", "= sat.opis\n",
                "= sat.opis\n1\n2\n3\n4\n5\n6\n",
                "story/actions-2-stvari.txt:31: error: X sat.opis: 7 lines; an answer holds at "
                "most 6\n"},
        Mistake{"a passage line wider than the window", "text/02-odgovori.txt",
                "Obicna kutija sibica.", "Obicna kutija sibica. " + std::string(50, 'x'),
                "story/text/02-odgovori.txt:24: error: line of 72 characters: the message "
                "window shows 70\n"},
        Mistake{"a command synonym with a blank", "story.txt", "UPALI;ZAPALI;", "UPALI;ZA PALI;",
                "story/story.txt:77: error: command synonym \"ZA PALI\" holds a blank: a verb "
                "never does\n"},
        Mistake{"a synonym another object has", "story.txt", "KUTIJU SIBICA;SIBICU;",
                "KUTIJU SIBICA;SAT;",
                "story/story.txt:61: error: synonym \"SAT\" is already object sat: this one "
                "never matches\n"},
        Mistake{"a passage no X item shows, a warning", "text/02-odgovori.txt", "= vec.imas\n",
                "= nikad\nNikad.\n= vec.imas\n",
                "story/text/02-odgovori.txt:4: warning: this line (passage nikad) is never shown: "
                "no X item covers it\n"},
        Mistake{"a passage the finale hides", "scripts.txt", "  F kraj -> E\n",
                "  F kraj -> X obala.kraj E\n",
                "story/scripts.txt:13: warning: the passage is never seen: E starts the finale at "
                "once; show it and set a flag, and let the every-turn script run E on that flag a "
                "turn later\n"},
        Mistake{"conditions that never hold together, named as written", "actions-1-kretanje.txt",
                "  S obala -> S kula\n", "  S obala T obala -> S kula\n",
                "story/actions-1-kretanje.txt:9: warning: conditions never hold together: 'S "
                "obala' and 'T obala' test room obala both ways\n"}),
    [](const ::testing::TestParamInfo<Mistake>& info) {
      // Test names may hold only letters, digits and underscores, which the descriptions do not
      // keep to, so the row's index is used. A row put in the middle renumbers those after it.
      return "Mistake" + std::to_string(info.index);
    });

}  // namespace

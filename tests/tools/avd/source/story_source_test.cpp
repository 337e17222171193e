// A story's source folder read into the lines of its data files, and the mistakes that stop it.
#include "tools/avd/source/story_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "ui/palette.h"
#include "ui/png_writer.h"

namespace avd {
namespace {

using Files = std::map<std::string, std::string>;

// Writes the story of one case, creating subfolders such as text/ on the way. Binary mode matters
// here: the cases with CR LF line ends and with control characters depend on those bytes reaching
// the reader unchanged. An empty map writes nothing at all, which is how the case of the missing
// story.txt is made.
void WriteFiles(const std::filesystem::path& folder, const Files& files) {
  for (const auto& [relative, text] : files) {
    std::filesystem::path path = folder / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
}

// A story to write items against: rooms 1 and 2, flags 12 and 61, object 7, command 9 and the
// passages opis (lines 1..2 of 03txt.avd) and kraj (line 3).
const char* kStory =
    "# a comment\n"
    "room 1 stan   Stan na spratu\n"
    "room 2 hodnik\n"
    "\n"
    "flag 12 vrata\n"
    "flag 61 zadnji points 7\n"
    "object 7 kljuc = MALI KLJUC;KLJUC;\n"
    "command 9 uzmi = UZMI;PODIGNI;\n";
const char* kPassages =
    "= opis\n"
    "#Ulica\n"
    "Prazna ulica.\n"
    "= kraj\n"
    "Kraj.\n";

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}

// A flag without points takes the two characters blank and 0 in the points line. With flags 1, 2
// and 61 given points other than zero, flags 3..60 fill 58 such pairs between them, and the line
// is 61 pairs or 122 characters long.
std::string ZeroPairs(int count) {
  return Repeated(" 0", count);
}

// Adds the shared story and passages to the files of a case. Inserting into a map leaves a key
// that is already there alone, so a case that brings its own story.txt keeps it and gets only the
// passages added.
Files StoryWith(Files files) {
  files.insert({"story.txt", kStory});
  files.insert({"text/03-ulica.txt", kPassages});
  return files;
}

// One story and what a single one of its data files must hold. The story has to be read without
// errors or warnings, as the test also demands that nothing is reported.
struct SourceCase {
  const char* what;
  Files files;
  // The name as the game's data folder has it, such as 9obj.avd for the actions of command 9.
  std::string dataFile;
  // Numbers count from 1. Lines that are not listed are not compared, so a case names just those
  // it is about.
  std::vector<std::pair<int, std::string>> lines;  // line number and text
  int lineCount = -1;                              // -1: not checked
};

// Carries no state of its own; it ties the cases below to the test body.
class StorySourceCaseTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(StorySourceCaseTest, GivesTheDataLines) {
  const SourceCase& example = GetParam();
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path, example.files);
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(scratch.path.string(), story, err)) << err.str();
  // A warning does not make the reading fail, so only the empty stream proves there was none.
  EXPECT_EQ(err.str(), "");
  auto file = story.data.files.find(example.dataFile);
  // This has to stop the test, since the next statement goes through the iterator.
  ASSERT_NE(file, story.data.files.end()) << example.dataFile;
  const std::vector<DataLine>& lines = file->second.lines;
  // The value is checked for being set before the conversion, as -1 turned into a size would
  // become a huge number.
  if (example.lineCount >= 0) {
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(example.lineCount));
  }
  for (const auto& [number, text] : example.lines) {
    // Stops the test before an index past the end is used; line n is element n - 1.
    ASSERT_LE(static_cast<std::size_t>(number), lines.size()) << "line " << number;
    EXPECT_EQ(lines[static_cast<std::size_t>(number) - 1].text, text) << "line " << number;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorySourceCaseTest,
    ::testing::Values(
        SourceCase{"alternatives by name, pair 7 is lines 13 and 14",
                   StoryWith({{"actions.txt",
                               "on uzmi kljuc\n"
                               "  S hodnik M kljuc -> N kljuc F vrata X opis\n"
                               "  N kljuc          -> X kraj\n"}}),
                   "9obj.avd",
                   {{12, ""}, {13, "S2M7;N7;"}, {14, "N7F12X030102;X030303;"}, {15, ""}},
                   118},
        SourceCase{
            "on COMMAND * is the pair of each declared object without a block of its own",
            StoryWith({{"story.txt", std::string(kStory) + "object 1 a = A;\nobject 2 b = B;\n"},
                       {"actions.txt",
                        "on uzmi *\n  S hodnik -> X opis\non uzmi a\n  -> X kraj\n"}}),
            "9obj.avd",
            {{1, ";"},
             {2, "X030303;"},
             {3, "S2;"},
             {4, "X030102;"},
             {5, ""},
             {6, ""},
             {13, "S2;"},
             {14, "X030102;"},
             {117, ""},
             {118, ""}},
            118},
        SourceCase{"the no-object pair is lines 117 and 118",
                   StoryWith({{"actions.txt", "on uzmi\n  -> X kraj\n"}}),
                   "9obj.avd",
                   {{117, ";"}, {118, "X030303;"}},
                   118},
        SourceCase{"numbers stand for names, also of undeclared commands",
                   StoryWith({{"actions.txt", "on 40 58\n  S 05 N 58 -> F 61 X 030405\n"}}),
                   "40obj.avd",
                   {{115, "S5N58;"}, {116, "F61X030405;"}},
                   118},
        SourceCase{"P, C and E stand alone; an empty side is an empty alternative",
                   StoryWith({{"actions.txt", "on uzmi\n  -> P C E\n  ->\n"}}),
                   "9obj.avd",
                   {{117, ";;"}, {118, "PCE;;"}},
                   118},
        SourceCase{"raw lines stand as written after the one blank",
                   StoryWith({{"actions.txt",
                               "on uzmi kljuc\n  raw-conditions S4N7;S4\n  raw-actions  X1;\n"}}),
                   "9obj.avd",
                   {{13, "S4N7;S4"}, {14, " X1;"}},
                   118},
        SourceCase{"an entry is two lines; R takes flags by two digits",
                   StoryWith({{"scripts.txt",
                               "every turn\n  F vrata -> R vrata 5 99 G 12\n  -> X kraj\n"}}),
                   "1spec.avd",
                   {{1, "F12"}, {2, "R120599G12"}, {3, ""}, {4, "X030303"}},
                   4},
        SourceCase{"a raw entry, and ; and blanks in a script's backquotes",
                   StoryWith({{"scripts.txt",
                               "room script 2\n  raw-conditions S1;\n  raw-actions X`\n"
                               "  `S1; ` -> `;`\n"}}),
                   "2room.avd",
                   {{1, "S1;"}, {2, "X`"}, {3, "S1; "}, {4, ";"}},
                   4},
        SourceCase{"a script without a heading is an empty file",
                   StoryWith({{"scripts.txt", "every turn\n  -> E\n"}}),
                   "3room.avd",
                   {},
                   0},
        SourceCase{
            "text lines as they stand; \\ before = and \\; = alone ends a passage",
            StoryWith({{"text/04.txt",
                        "prvi\n= a\n\\=drugi\n\\\\treci\n=\n#cetvrti\n\n= b\n  peti \n"}}),
            "04txt.avd",
            {{1, "prvi"}, {2, "=drugi"}, {3, "\\treci"}, {4, "#cetvrti"}, {5, ""}, {6, "  peti "}},
            6},
        SourceCase{"word lists are as long as the highest number, exactly after \"= \"",
                   {{"story.txt",
                     "command 3 sever = SEVER;S; \ncommand 1 uzmi = UZMI;\n"
                     "command 5 jug =\n"}},
                   "komande.avd",
                   {{1, "UZMI;"}, {2, ""}, {3, "SEVER;S; "}, {4, ""}, {5, ""}},
                   5},
        SourceCase{"a story without objects has an empty object list",
                   {{"story.txt", "room 1 stan\n"}},
                   "objekti.avd",
                   {},
                   0},
        SourceCase{"points of flags 1..61 in two characters each",
                   {{"story.txt",
                     "flag 1 a points -9\nflag 2 b points 99\nflag 3 c points 0\n"
                     "flag 61 d points 7\n"}},
                   "poeni.avd",
                   {{1, "-999" + ZeroPairs(58) + " 7"}},
                   1},
        SourceCase{"points-line stands as written",
                   {{"story.txt", "flag 1 a\npoints-line  5 5x\n"}},
                   "poeni.avd",
                   {{1, " 5 5x"}},
                   1},
        SourceCase{"a passage ends at its last line of text; one of blank lines only is empty",
                   StoryWith({{"actions.txt", "on uzmi\n  -> X a X b X c\n"},
                              {"text/04.txt", "= a\nx\n\n= b\n\ny\n\n\n= c\n\n"}}),
                   "9obj.avd",
                   {{118, "X040101X040304X040706;"}},
                   118},
        SourceCase{"lines pads a file and cuts its empty last lines",
                   StoryWith({{"actions.txt", "on uzmi kljuc\n  -> X kraj\n"},
                              {"story.txt", std::string(kStory) + "lines 9obj.avd 14\n"}}),
                   "9obj.avd",
                   {{14, "X030303;"}},
                   14},
        SourceCase{"lines makes a file that nothing else makes",
                   {{"story.txt", "lines 77txt.avd 2\n"}},
                   "77txt.avd",
                   {{1, ""}, {2, ""}},
                   2},
        SourceCase{"CR LF line ends",
                   {{"story.txt", "object 1 a = A;\r\n# x\r\nobject 2 b = B;\r\n"}},
                   "objekti.avd",
                   {{1, "A;"}, {2, "B;"}},
                   2}),
    [](const ::testing::TestParamInfo<SourceCase>& info) {
      // Test names may not hold the blanks and signs of the descriptions, so the index is used. A
      // case inserted in the middle renumbers those after it.
      return "Case" + std::to_string(info.index);
    });

// An answer for every object when every object has its own block is given to none.
TEST(StorySourceTest, AnAnswerForEveryObjectThatReachesNoneIsAWarning) {
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path,
             StoryWith({{"actions.txt", "on uzmi kljuc\n  -> X kraj\non uzmi *\n  -> X opis\n"}}));
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(".", story, err)) << err.str();
  EXPECT_EQ(err.str(),
            "actions.txt:3: warning: every object has a block of its own: this answer is never "
            "given\n");
}

// Items already in the form of the data file are taken over digit by digit, and the contents of
// backquotes with their blanks. Blanks between items are dropped, so F012 and the quoted x y join
// to F012x y. The second alternative also shows that a backquote may follow a name directly and
// that -> needs no blanks around it.
TEST(StorySourceTest, StoredFormsAndBackquotesStandAsWritten) {
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path, StoryWith({{"actions.txt",
                                       "on uzmi kljuc\n  F012 `x y` -> X010002 R05209 `f12`\n"
                                       "  N kljuc`:`->X kraj\n"}}));
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(scratch.path.string(), story, err)) << err.str();
  const std::vector<DataLine>& lines = story.data.files["9obj.avd"].lines;
  EXPECT_EQ(lines[12].text, "F012x y;N7:;");
  EXPECT_EQ(lines[13].text, "X010002R05209f12;X030303;");
}

// Later messages can point at the source only if every stored line remembers its place there. What
// was written keeps its own line; what was filled in takes the declaration that caused it.
TEST(StorySourceTest, LinesKnowWhereTheyWereWritten) {
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path,
             StoryWith({{"actions.txt", "# x\non uzmi kljuc\n  -> X kraj\n\n  N kljuc -> F 12\n"},
                        {"scripts.txt", "every turn\n  -> E\n"}}));
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(scratch.path.string(), story, err)) << err.str();
  const DataFile& actions = story.data.files["9obj.avd"];
  EXPECT_EQ(actions.origin.file, "story.txt");
  EXPECT_EQ(actions.origin.line, 8);           // the command's declaration
  EXPECT_EQ(actions.lines[0].origin.line, 8);  // an unwritten pair
  const DataLine& conditions = actions.lines[12];
  EXPECT_EQ(conditions.origin.file, "actions.txt");
  EXPECT_EQ(conditions.origin.line, 2);
  ASSERT_EQ(conditions.alternatives.size(), 2u);
  EXPECT_EQ(conditions.alternatives[0].line, 3);
  EXPECT_EQ(conditions.alternatives[1].line, 5);
  // The actions line carries as many alternatives as the conditions line, because both halves come
  // from the same written lines.
  EXPECT_EQ(actions.lines[13].alternatives.size(), 2u);
  const DataFile& passages = story.data.files["03txt.avd"];
  EXPECT_EQ(passages.origin.file, "text/03-ulica.txt");
  EXPECT_EQ(passages.lines[2].origin.line, 5);  // "Kraj." after two marker lines
  EXPECT_EQ(story.data.files["1spec.avd"].lines[1].origin.line, 2);
  EXPECT_EQ(story.data.files["objekti.avd"].lines[6].origin.line, 7);
  EXPECT_EQ(story.data.names.objects[7].name, "kljuc");
  // Passages are keyed by the same six digits that follow X in an item, not by their name.
  EXPECT_EQ(story.data.names.passages["030303"].name, "kraj");
  EXPECT_EQ(story.data.names.passages["030303"].origin.line, 4);
  EXPECT_EQ(story.data.names.rooms[1].name, "stan");
}

// Reading only plans the intro: the arguments, pictures and copies are gathered here, and each
// file to be made is noted with the line that asks for it. The empty story.txt is enough of a
// story for this.
TEST(StorySourceTest, IntroPlanTakesTheSignatureArgumentsAndPictures) {
  engine::testing::ScratchDir scratch;
  // The SVG declares a width and a height because a picture without a size is a mistake. The
  // signature text begins with two dashes and holds quotes escaped by a backslash, the two things
  // most easily confused with options and with the end of the text.
  WriteFiles(scratch.path, {{"story.txt", ""},
                            {"intro.txt",
                             "signature \"--VRAN \\\"tim\\\"\" --height 30 --x 5\n"
                             "pictures a.png b.svg c.png d.png\ncopy x/extra.avd\n"},
                            {"b.svg", "<svg width=\"4\" height=\"4\"/>"},
                            {"x/extra.avd", ""}});
  const std::vector<std::uint8_t> pixel = {1};
  // The named pictures have to exist as real PNG files, or the line would be an error and no plan
  // would be made.
  for (const char* name : {"a.png", "c.png", "d.png"}) {
    ASSERT_TRUE(ui::WriteIndexedPng((scratch.path / name).string(), pixel, 1, 1, ui::kEgaColours));
  }
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(scratch.path.string(), story, err)) << err.str();
  // The options come first although the text was written before them. The lone -- closes the
  // options, so a text that itself starts with dashes is taken as text, and its inner quotes have
  // lost their backslashes.
  EXPECT_EQ(story.intro.signatureArguments,
            (std::vector<std::string>{"--height", "30", "--x", "5", "--", "--VRAN \"tim\""}));
  EXPECT_EQ(story.intro.pictures, (std::vector<std::string>{"a.png", "b.svg", "c.png", "d.png"}));
  EXPECT_EQ(story.intro.copies, (std::vector<std::string>{"x/extra.avd"}));
  // The keys are the names of the files the build will make, not of their sources: one pictures
  // line answers for pic1herc.avd, and x/extra.avd is noted as extra.avd.
  EXPECT_EQ(story.data.introFiles["potpis.avd"].line, 1);
  EXPECT_EQ(story.data.introFiles["pic1herc.avd"].line, 2);
  EXPECT_EQ(story.data.introFiles["extra.avd"].line, 3);
}

// With a points-line the points of the flags make nothing: the line stands as written, and a
// warning says so (the build goes on).
TEST(StorySourceTest, PointsOfFlagsBesideAPointsLineAreIgnoredWithAWarning) {
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path, {{"story.txt", "flag 2 b\nflag 1 a points 5\npoints-line 99\n"}});
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(".", story, err)) << err.str();
  EXPECT_EQ(err.str(),
            "story.txt:3: warning: points-line gives the points line as it stands: the points "
            "given to flags (first at story.txt:2) are ignored\n");
  // Computed points would have started with a blank and a 5 for flag 1; the text 99 shows that
  // nothing was mixed into the written line.
  EXPECT_EQ(story.data.files["poeni.avd"].lines[0].text, "99");
}

// An object number left undeclared below the highest still gets its empty line (unpack gives
// such lists back), said at the declaration nearest to it.
TEST(StorySourceTest, AnUndeclaredObjectGetsAnEmptyLineAtTheNearestDeclaration) {
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path, {{"story.txt", "object 1 a = A;\nobject 5 b = B;\nobject 2 c = C;\n"}});
  StorySource story;
  std::ostringstream err;
  ASSERT_TRUE(ReadStorySource(scratch.path.string(), story, err)) << err.str();
  const std::vector<DataLine>& lines = story.data.files["objekti.avd"].lines;
  // The highest declared number sets the length, so five lines come from three declarations. It
  // stops the test here because the elements are read by index below.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2].text, "");
  EXPECT_EQ(lines[2].origin.line, 3);  // object 3: object 2's declaration
  EXPECT_EQ(lines[3].origin.line, 2);  // object 4: object 5's
}

// A story with a mistake and the message it must give, compared in full: file, line, the word
// error and the text.
struct MistakeCase {
  Files files;
  // Further messages may follow, as the reader need not stop at the first mistake; they are not
  // compared.
  std::string message;  // the first line written
};

class StorySourceMistakeTest : public ::testing::TestWithParam<MistakeCase> {};

// Runs one mistake through the reader, which must both refuse the story and explain why. Checking
// the result alone would also accept a story refused for some other reason than the one the case
// is about.
TEST_P(StorySourceMistakeTest, IsReportedAtItsLine) {
  engine::testing::ScratchDir scratch;
  WriteFiles(scratch.path, GetParam().files);
  StorySource story;
  std::ostringstream err;
  // Messages name their files as the story folder is given, here the current one.
  EXPECT_FALSE(ReadStorySource(".", story, err));
  // Without a line end the search finds nothing and the whole text is taken, so an unfinished
  // message still shows in the comparison.
  std::string first = err.str().substr(0, err.str().find('\n'));
  EXPECT_EQ(first, GetParam().message);
}

// Puts the given actions beside the shared story and passages. Names such as uzmi, kljuc, vrata
// and kraj are thus declared, and the only mistake left is the one in the actions.
Files WithActions(const std::string& actions) {
  return StoryWith({{"actions.txt", actions}});
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, StorySourceMistakeTest,
    ::testing::Values(
        MistakeCase{{}, "story.txt: error: cannot read the file"},
        MistakeCase{{{"story.txt", "flag 62 a\n"}},
                    "story.txt:1: error: flag number 62 is out of range 1..61"},
        MistakeCase{{{"story.txt", "\nobject 59 a = A;\n"}},
                    "story.txt:2: error: object number 59 is out of range 1..58"},
        MistakeCase{{{"story.txt", "command 0 a = A;\n"}},
                    "story.txt:1: error: command number 0 is out of range 1..32767"},
        MistakeCase{{{"story.txt", "flag 1 a points 100\n"}},
                    "story.txt:1: error: points 100 is out of range -9..99"},
        MistakeCase{{{"story.txt", "flag 1 a points -10\n"}},
                    "story.txt:1: error: points -10 is out of range -9..99"},
        MistakeCase{{{"story.txt", "flag 1 a\nflag 1 b\n"}},
                    "story.txt:2: error: flag 1 is declared twice (first at story.txt:1)"},
        MistakeCase{{{"story.txt", "room 1 a\nroom 2 a\n"}},
                    "story.txt:2: error: room name a is used twice (first at story.txt:1)"},
        MistakeCase{{{"story.txt", "room 1 Stan\n"}},
                    "story.txt:1: error: \"Stan\" is not a name (a small letter, then small "
                    "letters, digits, _ . -)"},
        MistakeCase{{{"story.txt", "object 1 a A;\n"}},
                    "story.txt:1: error: the name is followed by \"= SYNONYMS\""},
        MistakeCase{{{"story.txt", "rooom 1 a\n"}},
                    "story.txt:1: error: unknown declaration \"rooom\" (room, flag, object, "
                    "command, points-line, lines, ifid, title, author, language, headline, "
                    "first-published, description, cover or describe)"},
        MistakeCase{{{"story.txt", "lines potpis.avd 3\n"}},
                    "story.txt:1: error: \"potpis.avd\" is not the name of a text data file"},
        MistakeCase{WithActions("on uzmi *\n  -> X kraj\non uzmi *\n"),
                    "actions.txt:3: error: this action is written twice (first at "
                    "actions.txt:1)"},
        MistakeCase{WithActions("on uzmi kljucc\n"),
                    "actions.txt:1: error: no object is named kljucc (did you mean kljuc?)"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> F kljuc\n"),
                    "actions.txt:2: error: kljuc is an object, not a flag"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> S opis\n"),
                    "actions.txt:2: error: opis is a passage, not a room"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> F\n"), "actions.txt:2: error: F needs a flag"},
        MistakeCase{WithActions("on uzmi kljuc\n  M X kraj ->\n"),
                    "actions.txt:2: error: M needs an object"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> F 62\n"),
                    "actions.txt:2: error: flag 62 is out of range 1..61"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> R 100\n"),
                    "actions.txt:2: error: R's flag 100 is out of range 1..99"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> X 0301\n"),
                    "actions.txt:2: error: a passage number has six digits (file, first and "
                    "last line), not \"0301\""},
        MistakeCase{WithActions("on uzmi kljuc\n  -> Fvrata\n"),
                    "actions.txt:2: error: \"Fvrata\" is not an item: write the letter, a blank "
                    "and the name (F vrata)"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> Q5\n"),
                    "actions.txt:2: error: no item starts with Q (Q5); write `Q5` for text the "
                    "game skips"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> vrata\n"),
                    "actions.txt:2: error: \"vrata\" is not an item (an item starts with a "
                    "capital letter)"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> `F1\n"),
                    "actions.txt:2: error: a backquote is not closed"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> `F1;`\n"),
                    "actions.txt:2: error: a ; has no place in an alternative (use "
                    "raw-conditions and raw-actions for the lines as they stand)"},
        MistakeCase{WithActions("on uzmi kljuc\n  S stan X kraj\n"),
                    "actions.txt:2: error: missing -> between the conditions and the actions"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> S stan -> X kraj\n"),
                    "actions.txt:2: error: a line holds one ->"},
        MistakeCase{WithActions("  -> X kraj\n"),
                    "actions.txt:1: error: an alternative belongs under an `on COMMAND OBJECT` "
                    "line"},
        MistakeCase{WithActions("on uzmi kljuc\non 9 7\n"),
                    "actions.txt:2: error: this action is written twice (first at "
                    "actions.txt:1)"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> E\n  raw-actions E;\n"),
                    "actions.txt:3: error: a block holds alternative lines or raw lines, not "
                    "both"},
        MistakeCase{StoryWith({{"story.txt", std::string(kStory) + "lines 9obj.avd 13\n"},
                               {"actions.txt", "on uzmi kljuc\n  -> E\n"}}),
                    "story.txt:9: error: line 14 of 9obj.avd is not empty; lines cuts only "
                    "empty lines"},
        MistakeCase{StoryWith({{"scripts.txt", "  -> E\n"}}),
                    "scripts.txt:1: error: an entry belongs under `every turn` or `room script "
                    "N`"},
        MistakeCase{StoryWith({{"scripts.txt", "room script 1\n  raw-conditions F1\n  -> E\n"}}),
                    "scripts.txt:2: error: raw-conditions is followed by its raw-actions line"},
        MistakeCase{StoryWith({{"scripts.txt", "every turn\nroom script 4\n  -> E\n"}}),
                    "scripts.txt:2: error: \"room script 4\" names no script: the scripts are "
                    "`every turn`, `room script 1`, `room script 2` and `room script 3`"},
        MistakeCase{StoryWith({{"scripts.txt", "every turns\n"}}),
                    "scripts.txt:1: error: \"every turns\" names no script: the scripts are "
                    "`every turn`, `room script 1`, `room script 2` and `room script 3`"},
        MistakeCase{StoryWith({{"scripts.txt", "every turn\nevery turn\n"}}),
                    "scripts.txt:2: error: this script is written twice (first at "
                    "scripts.txt:1)"},
        MistakeCase{StoryWith({{"text/05.txt", Repeated("red\n", 99) + "= kasno\nred\n"}}),
                    "text/05.txt:100: error: passage kasno reaches line 100 of 05txt.avd; an X "
                    "item shows only lines 1..99"},
        MistakeCase{StoryWith({{"text/04.txt", "= opis\nx\n"}}),
                    "text/04.txt:1: error: passage name opis is used twice"},
        MistakeCase{StoryWith({{"text/04.txt", "=x y\n"}}),
                    "text/04.txt:1: error: a line starting with = names a passage (a line of "
                    "text that starts with = is written \\=)"},
        MistakeCase{StoryWith({{"text/ulica.txt", ""}}),
                    "text/ulica.txt: error: the name of a text file starts with the two digits "
                    "of its data file (03-ulica.txt is 03txt.avd)"},
        MistakeCase{StoryWith({{"intro.txt", "pictures a.png b.png c.png d.png\n"}}),
                    "intro.txt:1: error: there is no file a.png in the story folder"},
        MistakeCase{StoryWith({{"intro.txt", "signature \"x\" --size 4\n"}}),
                    "intro.txt:1: error: unknown signature option --size (--x, --y, --height, "
                    "--font)"},
        MistakeCase{StoryWith({{"intro.txt", "signature x y\n"}}),
                    "intro.txt:1: error: signature takes one text (in double quotes when it "
                    "holds blanks)"},
        MistakeCase{StoryWith({{"intro.txt", "copy 9obj.avd\n"}, {"9obj.avd", ""}}),
                    "intro.txt:1: error: 9obj.avd is a data file the story makes already"},
        // The files a story names lie inside its folder; the player's settings are not its own.
        MistakeCase{StoryWith({{"intro.txt", "copy ../x.avd\n"}}),
                    "intro.txt:1: error: ../x.avd leads out of the story folder; a story's "
                    "files lie inside it"},
        MistakeCase{StoryWith({{"intro.txt", "copy intro/../../x.avd\n"}}),
                    "intro.txt:1: error: intro/../../x.avd leads out of the story folder; a "
                    "story's files lie inside it"},
        MistakeCase{StoryWith({{"intro.txt", "copy /etc/passwd\n"}}),
                    "intro.txt:1: error: /etc/passwd leads out of the story folder; a story's "
                    "files lie inside it"},
        MistakeCase{StoryWith({{"intro.txt", "pictures /tmp/a.svg b.png c.png d.png\n"}}),
                    "intro.txt:1: error: /tmp/a.svg leads out of the story folder; a story's "
                    "files lie inside it"},
        MistakeCase{StoryWith({{"intro.txt", "signature \"x\" --font /tmp/f.jhf\n"}}),
                    "intro.txt:1: error: /tmp/f.jhf leads out of the story folder; a story's "
                    "files lie inside it"},
        MistakeCase{StoryWith({{"intro.txt", "copy CONFIG.AVD\n"}, {"CONFIG.AVD", ""}}),
                    "intro.txt:1: error: config.avd holds the player's settings; a story does "
                    "not provide it"},
        MistakeCase{StoryWith({{"intro.txt", "copy x/Config.avd\n"}, {"x/Config.avd", ""}}),
                    "intro.txt:1: error: config.avd holds the player's settings; a story does "
                    "not provide it"},
        // An SVG picture is held to the picture limit by the size it declares.
        MistakeCase{StoryWith({{"intro.txt", "pictures a.svg a.svg a.svg a.svg\n"},
                               {"a.svg", "<svg width=\"30000\" height=\"30000\"/>"}}),
                    "intro.txt:1: error: a.svg: the picture declares 30000 x 30000 pixels, more "
                    "than the 8192 a side and 16777216 in all that avd reads"},
        MistakeCase{StoryWith({{"intro.txt", "pictures a.svg a.svg a.svg a.svg\n"},
                               {"a.svg", "<svg><rect width=\"30000\" height=\"30000\"/></svg>"}}),
                    "intro.txt:1: error: a.svg: the picture declares no size: give its <svg> a "
                    "width and a height, or a viewBox"},
        // Text that goes into a data file as it stands holds no byte below 32.
        MistakeCase{StoryWith({{"text/04.txt", "= a\nMali\tstan.\n"}}),
                    "text/04.txt:2: error: a tab (byte 9) cannot be stored in a data file"},
        MistakeCase{StoryWith({{"text/04.txt", "\\Mali\rstan.\n"}}),
                    "text/04.txt:1: error: a control character (byte 13) cannot be stored in a "
                    "data file"},
        MistakeCase{{{"story.txt", "object 1 a = A;\x01;\n"}},
                    "story.txt:1: error: a control character (byte 1) cannot be stored in a data "
                    "file"},
        MistakeCase{{{"story.txt", "points-line \t5\n"}},
                    "story.txt:1: error: a tab (byte 9) cannot be stored in a data file"},
        MistakeCase{WithActions("on uzmi kljuc\n  raw-conditions S1\t;\n"),
                    "actions.txt:2: error: a tab (byte 9) cannot be stored in a data file"},
        MistakeCase{StoryWith({{"scripts.txt",
                                "every turn\n  raw-conditions F1\n  raw-actions "
                                "X030303\x1a\n"}}),
                    "scripts.txt:3: error: a control character (byte 26) cannot be stored in a "
                    "data file"},
        MistakeCase{WithActions("on uzmi kljuc\n  -> X kraj `a\tb`\n"),
                    "actions.txt:2: error: a tab (byte 9) cannot be stored in a data file"}),
    [](const ::testing::TestParamInfo<MistakeCase>& info) {
      // Numbered in the order of the list above, so a failing Mistake0 is the story without a
      // story.txt. The messages could not serve as names, since they hold blanks and punctuation.
      return "Mistake" + std::to_string(info.index);
    });

}  // namespace
}  // namespace avd

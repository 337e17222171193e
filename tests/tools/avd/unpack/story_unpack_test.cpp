// avd unpack: data files back to a story source with generated names, written by name where
// that gives the same lines back and as stored where not.
#include "tools/avd/unpack/story_unpack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "tools/avd/source/story_build.h"

namespace avd {
namespace {

using engine::testing::ScratchDir;
using DataLines = std::map<std::string, std::vector<std::string>>;

// Feeds small data folders to UnpackStory and compares the source text and the warnings that come
// out. Unpack scrambles plain lines into data/, unpacks them into src/ and returns an Unpacked,
// whose Source reads a written file when it is called. The paths are relative to the current
// folder, so a test makes its ScratchDir first and keeps it until the last read. Tests that expect
// no warnings add WithStandardFiles, because absent files are themselves warned about.
struct Unpacked {
  int status = 0;
  std::string warnings;
  std::string Source(const std::string& relative) const {
    return ScratchDir::ReadBytes("src/" + relative);
  }
};

// Writes the files as scrambled data files into data/ and unpacks them into src/.
Unpacked Unpack(const DataLines& files) {
  // A folder that already exists is no error here, so a test can put raw bytes into data/ before
  // it calls Unpack.
  std::filesystem::create_directory("data");
  for (const auto& [name, lines] : files) {
    ScratchDir::WriteDataFile("data/" + name, lines);
  }
  Unpacked result;
  std::ostringstream err;
  result.status = UnpackStory("data", "src", err);
  result.warnings = err.str();
  return result;
}

// Makes COUNT lines, empty but for those in SET, whose keys are line numbers from 1 to COUNT.
// Lines(118, {{1, "N2;"}}) fills the first line and leaves 117 empty.
std::vector<std::string> Lines(int count, std::map<int, std::string> set) {
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  for (const auto& [number, text] : set) {
    lines[static_cast<std::size_t>(number) - 1] = text;
  }
  return lines;
}

// FILES with the data files every story has, where they are missing: empty script files, a
// points line of no points and empty word lists.
DataLines WithStandardFiles(DataLines files) {
  // One " 0" for each of the 61 flags, 122 characters in all.
  std::string noPoints;
  for (int flag = 1; flag <= 61; ++flag) {
    noPoints += " 0";
  }
  // insert leaves an entry that is already there alone, so the lines a test gives win over these
  // defaults.
  files.insert({"poeni.avd", {noPoints}});
  for (const char* name :
       {"1spec.avd", "1room.avd", "2room.avd", "3room.avd", "komande.avd", "objekti.avd"}) {
    files.insert({name, {}});
  }
  return files;
}

// Callers put a line feed at both ends of PART where it has to match a whole line and not a piece
// of a longer one.
bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StoryUnpackTest, NamesComeFromTheFirstSynonymOrTheNumber) {
  ScratchDir scratch;
  // Object 3 gets a prefix because its synonym starts with a digit, object 4 a 2 because its name
  // is taken by object 1, and objects 2 and 5 their numbers because nothing in their synonyms can
  // make a name. An action file has 118 lines: a pair for each of the 58 objects and one for the
  // command alone.
  Unpacked unpacked = Unpack(WithStandardFiles(
      {{"objekti.avd", {"MALI KLJUC;KLJUC;", "", "3D NAOCARE;", "Mali Kljuc;", "?;"}},
       {"komande.avd", {"UZMI;"}},
       {"1obj.avd", Lines(118, {{1, "N2;"}, {2, "S4;"}})}}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_EQ(unpacked.warnings, "");
  std::string story = unpacked.Source("story.txt");
  // Room 4 is mentioned only by the action S4, and that is enough to give it a line in story.txt.
  for (const char* line :
       {"\nobject 1 mali_kljuc = MALI KLJUC;KLJUC;\n", "\nobject 2 object2 = \n",
        "\nobject 3 object_3d_naocare = 3D NAOCARE;\n", "\nobject 4 mali_kljuc2 = Mali Kljuc;\n",
        "\nobject 5 object5 = ?;\n", "\ncommand 1 uzmi = UZMI;\n", "\nroom 4 room4\n"}) {
    EXPECT_TRUE(Holds(story, line)) << line << "\n" << story;
  }
  EXPECT_TRUE(
      Holds(unpacked.Source("actions.txt"), "on uzmi mali_kljuc\n  N object2 -> S room4\n"));
}

// One pair of stored lines from an action file and the source text expected for it.
struct PairCase {
  std::string conditions;
  std::string actions;
  std::string block;  // what actions.txt writes under "on uzmi kljuc"
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PairCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PairCase& pair, std::ostream* out) {
  *out << "\"" << pair.conditions << "\" / \"" << pair.actions << "\"";
}

// Adds nothing of its own; TEST_P needs a fixture class that carries the parameter type.
class StoryUnpackPairTest : public ::testing::TestWithParam<PairCase> {};

// Command 1 "uzmi", object 7 "kljuc", passage file 03 of 6 lines shown as X030102 elsewhere.
TEST_P(StoryUnpackPairTest, IsWrittenByNameOnlyWhereThatGivesItBack) {
  ScratchDir scratch;
  const PairCase& pair = GetParam();
  Unpacked unpacked = Unpack(WithStandardFiles(
      {{"komande.avd", {"UZMI;"}},
       {"objekti.avd", Lines(7, {{7, "KLJUC;"}})},
       {"1obj.avd",
        Lines(118, {{13, pair.conditions}, {14, pair.actions}, {117, ";"}, {118, "X030102;"}})},
       {"03txt.avd", {"a", "b", "c", "d", "e", "f"}}}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_EQ(unpacked.warnings, "");
  std::string actions = unpacked.Source("actions.txt");
  // The "on uzmi" header right after the block proves that nothing more was written under "on uzmi
  // kljuc".
  EXPECT_TRUE(Holds(actions, "on uzmi kljuc\n" + pair.block + "on uzmi\n")) << actions;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, StoryUnpackPairTest,
    ::testing::Values(
        PairCase{"S1N7;", "X030102F12;", "  S room1 N kljuc -> X p03.01 F flag12\n"},
        PairCase{"F012;S01;", "X010002;X0301;", "  F012 -> X010002\n  S01 -> X0301\n"},
        PairCase{"f12 G5;", "R05209;", "  `f12 ` G flag5 -> R05209\n"},
        PairCase{";", "R0570;", "  -> R flag5 70\n"},
        PairCase{"T0;", "PCE;", "  T room0 -> P C E\n"}, PairCase{"F;", "X;", "  `F` -> `X`\n"},
        PairCase{"N59F62;", "M0P1R00;", "  N59 F62 -> M0 P1 R00\n"},
        PairCase{"N7;", "X030203;", "  N kljuc -> X030203\n"},
        PairCase{"S1;S2;", "X030303;", "  raw-conditions S1;S2;\n  raw-actions X030303;\n"},
        PairCase{"S1", "X030303", "  raw-conditions S1\n  raw-actions X030303\n"},
        PairCase{"`;", "E;", "  raw-conditions `;\n  raw-actions E;\n"},
        PairCase{"", "E;", "  raw-conditions\n  raw-actions E;\n"}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
      // Test names may hold only letters, digits and underscores, so the index is used and not the
      // stored lines.
      return "Pair" + std::to_string(info.index);
    });

struct SharedAnswerCase {
  const char* what;
  std::map<int, std::string> pairs;  // by object: "S1;" as conditions, "S2;" as actions
  bool shared;                       // written as one `on uzmi *` block
};

// Pairs that most objects share become one `on uzmi *` block when that saves blocks, an object
// left empty then getting an empty block of its own; either way the story builds back the same.
TEST(StoryUnpackTest, PairsThatObjectsShareAreOneAnswerForEveryObject) {
  const SharedAnswerCase cases[] = {
      {"three of four shared, one empty", {{1, "S1;"}, {2, "S1;"}, {3, "S1;"}}, true},
      {"two shared, one other, one empty", {{1, "S1;"}, {2, "S1;"}, {3, "S3;"}}, false},
      {"each its own", {{1, "S1;"}, {2, "S3;"}, {3, "S4;"}, {4, "S5;"}}, false},
  };
  for (const SharedAnswerCase& c : cases) {
    ScratchDir scratch;
    std::map<int, std::string> lines;
    for (const auto& [object, conditions] : c.pairs) {
      lines[2 * object - 1] = conditions;
      lines[2 * object] = "S2;";
    }
    DataLines files = WithStandardFiles({{"objekti.avd", {"A;", "B;", "C;", "D;"}},
                                         {"komande.avd", {"UZMI;"}},
                                         {"1obj.avd", Lines(118, lines)}});
    Unpacked unpacked = Unpack(files);
    ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
    std::string actions = unpacked.Source("actions.txt");
    EXPECT_EQ(Holds(actions, "\non uzmi *\n  S room1 -> S room2\n"), c.shared) << c.what << actions;
    // The object left empty: a block of nothing, here right before the answer for the others.
    EXPECT_EQ(Holds(actions, "\non uzmi d\non uzmi *\n"), c.shared) << c.what << actions;
    std::ostringstream err;
    ASSERT_EQ(BuildStory("src", "out", err), 0) << err.str();
    EXPECT_EQ(ScratchDir::ReadBytes("out/1obj.avd"), ScratchDir::ReadBytes("data/1obj.avd"))
        << c.what;
  }
}

TEST(StoryUnpackTest, PassagesGetMarkersWhereTheirRangesDoNotOverlap) {
  ScratchDir scratch;
  // Ranges 1..1, 1..3 (overlaps 1..1), 2..4, 0..2 (no line 0) and 6..7 (past the end).
  Unpacked unpacked = Unpack({{"1spec.avd", {"", "X030101X030103X030204X030002X030607"}},
                              {"03txt.avd", {"#Naslov", "=jedan", "\\dva", "tri", "", "sest"}}});
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  // A leading "=" would read as a marker, so it is written as "\=", and a leading "\" is doubled
  // for the same reason. The bare "=" after "tri" closes the passage, which keeps the last two
  // lines out of it.
  EXPECT_EQ(unpacked.Source("text/03.txt"),
            "= p03.01\n#Naslov\n= p03.02\n\\=jedan\n\\\\dva\ntri\n=\n\nsest\n");
  EXPECT_TRUE(Holds(unpacked.Source("scripts.txt"),
                    "every turn\n  -> X p03.01 X030103 X p03.02 X030002 X030607\n"));
}

// A passage of the source ends at its last line of text, so a range that ends with an empty
// line stays a number: named, it would build to a shorter range.
TEST(StoryUnpackTest, ARangeThatEndsWithAnEmptyLineIsNoPassage) {
  ScratchDir scratch;
  Unpacked unpacked = Unpack(WithStandardFiles(
      {{"1spec.avd", {"", "X030102X030303X030404"}}, {"03txt.avd", {"a", "", "b", "c", ""}}}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_EQ(unpacked.warnings, "");
  EXPECT_EQ(unpacked.Source("text/03.txt"), "a\n\n= p03.03\nb\n= p03.04\nc\n=\n\n");
  EXPECT_TRUE(
      Holds(unpacked.Source("scripts.txt"), "every turn\n  -> X030102 X p03.03 X p03.04\n"));
}

// The game has 58 objects: the lines after them are left out, and the source builds.
TEST(StoryUnpackTest, ObjectsAfter58AreDroppedWithAWarning) {
  ScratchDir scratch;
  Unpacked unpacked =
      Unpack(WithStandardFiles({{"objekti.avd", Lines(60, {{1, "NOVCANIK;"}, {59, "VISAK;"}})}}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_EQ(unpacked.warnings,
            "avd: warning: objekti.avd: objects after 58 are dropped (the game has 58): line 59 "
            "and the lines after it are left empty, so the rebuilt file will differ\n");
  std::string story = unpacked.Source("story.txt");
  EXPECT_TRUE(Holds(story, "\nobject 1 novcanik = NOVCANIK;\n")) << story;
  EXPECT_FALSE(Holds(story, "object 59")) << story;
  EXPECT_TRUE(Holds(story, "\nlines objekti.avd 60\n")) << story;
}

// A stored byte whose plain value would be below 32 reads back as itself: at position 140 a
// line feed stays a line feed, which would split the source line it was written into.
TEST(StoryUnpackTest, AControlCharacterInALineIsWrittenAsAQuestionMark) {
  ScratchDir scratch;
  // The 139 letters put the line feed at position 140.
  std::string line = std::string(139, 'a') + "\nb";
  // The same line stands twice, once in the passage 2..2 and once after it, to show that both
  // places are cleaned and that one warning counts the second as "1 more".
  Unpacked unpacked =
      Unpack(WithStandardFiles({{"1spec.avd", {"", "X030202"}}, {"03txt.avd", {"", line, line}}}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_EQ(unpacked.warnings,
            "avd: warning: 03txt.avd: line 2 (and 1 more) cannot be unpacked as it is: it holds "
            "a control character (byte 10), which a source line cannot hold; unpack writes '?' "
            "for each, so the rebuilt file will not be the same byte for byte\n");
  // One '?' replaces one byte, so the text behind it keeps its position.
  std::string written = std::string(139, 'a') + "?b\n";
  EXPECT_EQ(unpacked.Source("text/03.txt"), "\n= p03.02\n" + written + "=\n" + written);
}

// A file whose name intro.txt cannot say is one the game never opens.
TEST(StoryUnpackTest, AFileNamedWithALineFeedIsLeftOut) {
  ScratchDir scratch;
  std::filesystem::create_directory("data");
  // Written as raw bytes before Unpack runs, which then adds the standard files to the same
  // folder.
  ScratchDir::WriteBytes("data/a\nb.avd", "x");
  Unpacked unpacked = Unpack(WithStandardFiles({}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  // The name is shown with '?' as well, so the warning stays on one line.
  EXPECT_EQ(unpacked.warnings,
            "avd: warning: a?b.avd: its name holds a control character, which intro.txt cannot "
            "say; it is left out\n");
  EXPECT_FALSE(Holds(unpacked.Source("intro.txt"), "copy"));
}

TEST(StoryUnpackTest, FilesOfOtherLengthsGetALinesDirective) {
  ScratchDir scratch;
  // Command 3 is known only from the name 3obj.avd, yet it gets a line of its own. That would
  // lengthen komande.avd, so a directive holds it at 1 line. An empty poeni.avd needs both an
  // empty points-line and a length of 0.
  Unpacked unpacked = Unpack({{"komande.avd", {"UZMI;"}},
                              {"3obj.avd", {"N1;", "E;", ""}},
                              {"1room.avd", {"F1"}},
                              {"poeni.avd", {}}});
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  std::string story = unpacked.Source("story.txt");
  for (const char* line :
       {"\ncommand 3 command3 = \n", "\nlines 3obj.avd 3\n", "\nlines 1room.avd 1\n",
        "\nlines komande.avd 1\n", "\npoints-line \n", "\nlines poeni.avd 0\n"}) {
    EXPECT_TRUE(Holds(story, line)) << line << "\n" << story;
  }
}

TEST(StoryUnpackTest, WarnsAboutWhatWillNotBuildBackAsItIs) {
  ScratchDir scratch;
  std::filesystem::create_directory("data");
  ScratchDir::WriteBytes("data/01txt.avd", "\x26\n");  // an LF alone does not end a line
  // Command 2 has no action file, 119 is one line more than 59 pairs fill, and poeni.avd has a
  // second line after a first of full length. 1spec.avd is simply not there.
  Unpacked unpacked = Unpack({{"komande.avd", {"UZMI;", "BACI;"}},
                              {"1obj.avd", Lines(119, {{119, "N1;"}})},
                              {"poeni.avd", {std::string(122, '0'), "x"}}});
  // Warnings alone do not make unpack fail.
  ASSERT_EQ(unpacked.status, 0);
  // Entries that end in a line feed are checked to the end of the warning, the others only by how
  // they start.
  for (const char* warning :
       {"avd: warning: 01txt.avd: its bytes are not what writing its lines gives",
        "avd: warning: 2obj.avd: there is none for command 2 of komande.avd; build will make "
        "one of empty lines\n",
        "avd: warning: 1obj.avd: line 119 lies beyond the 59 pairs the game reads",
        "avd: warning: poeni.avd: the rebuilt file will differ from line 2 on\n",
        "avd: warning: 1spec.avd: there is none; build will make one\n"}) {
    EXPECT_TRUE(Holds(unpacked.warnings, warning)) << warning << "\n" << unpacked.warnings;
  }
}

TEST(StoryUnpackTest, CopiesTheIntroFilesAndFilesOfNoRole) {
  ScratchDir scratch;
  std::filesystem::create_directory("data");
  // The length is given because the text holds zero bytes, and a plain literal would end at the
  // first of them.
  ScratchDir::WriteBytes("data/potpis.avd", std::string("\x0A\x00\x1a\x00", 4));
  // Commands count from 1, so 0obj.avd belongs to none and is copied like a file of no role.
  Unpacked unpacked = Unpack({{"0obj.avd", {"N1;"}}});
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_EQ(unpacked.Source("intro.txt"),
            "# Unpacked by avd unpack: the files are copied as they are.\n"
            "copy intro/potpis.avd\ncopy intro/0obj.avd\n");
  EXPECT_EQ(unpacked.Source("intro/potpis.avd"), std::string("\x0A\x00\x1a\x00", 4));
  // A copied file stays scrambled, so it is compared with the stored bytes and not with "N1;".
  EXPECT_EQ(unpacked.Source("intro/0obj.avd"), ScratchDir::ReadBytes("data/0obj.avd"));
}

TEST(StoryUnpackTest, WritesNothingOverAFile) {
  ScratchDir scratch;
  ScratchDir::WriteBytes("src", "abc");
  std::ostringstream err;
  std::filesystem::create_directory("data");
  // The target is refused for being a file, and the check of its bytes below shows that it was not
  // replaced.
  EXPECT_EQ(UnpackStory("data", "src", err), 1);
  EXPECT_EQ(err.str(), "avd: src is not a folder; unpack writes a new story folder\n");
  EXPECT_EQ(ScratchDir::ReadBytes("src"), "abc");
}

TEST(StoryUnpackTest, WritesIntoAnEmptyFolder) {
  ScratchDir scratch;
  // A folder that exists is accepted as long as it is empty.
  std::filesystem::create_directories("src");
  Unpacked unpacked = Unpack(WithStandardFiles({}));
  ASSERT_EQ(unpacked.status, 0) << unpacked.warnings;
  EXPECT_TRUE(Holds(unpacked.Source("story.txt"), "# Unpacked by avd unpack"));
}

TEST(StoryUnpackTest, LeavesAFolderThatHoldsSomethingAlone) {
  ScratchDir scratch;
  // An empty subfolder already counts as something, even with no file in it.
  std::filesystem::create_directories("src/text");
  std::ostringstream err;
  std::filesystem::create_directory("data");
  EXPECT_EQ(UnpackStory("data", "src", err), 1);
  EXPECT_EQ(err.str(), "avd: src is not empty; unpack writes a new story folder\n");
  // The refusal comes before anything is written, so no half-made story is left behind.
  EXPECT_FALSE(std::filesystem::exists("src/story.txt"));
}

}  // namespace
}  // namespace avd

// `avd check` on small stories held in memory: a clean one gives no finding, and each mistake
// gives its finding at the line it was written.
#include "tools/avd/check/story_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/avd/numbered_data_file.h"
#include "tools/avd/core/story_data.h"

namespace avd {
namespace {

using avd_test::NumberedDataFile;

// Flags 1 and 2 hold 99 and 9 points; the other 59 pairs are blank.
std::string CleanPointsLine() {
  // The string is 4 + 118 = 122 characters, two for each of the 61 flags: "99" is the pair of flag
  // 1 and " 9", with its leading blank, that of flag 2.
  return "99 9" + std::string(118, ' ');
}

// The points line with flag FLAG's pair replaced by PAIR.
std::string PointsLineWith(std::string line, int flag, const std::string& pair) {
  // Flag 3 starts at offset 2 * 3 - 2 = 4. PAIR has to be two characters long, or the pairs after
  // it shift and the line no longer has 122 characters.
  line.replace(static_cast<std::size_t>(2 * flag - 2), 2, pair);
  return line;
}

// One command (UZMI, which needs an object) and one object (NOVCANIK); taking the wallet in
// room 1 shows both lines of 01txt.avd and sets flags 1 and 2, worth all 108 points.
StoryData CleanStory() {
  StoryData story;
  story.files["komande.avd"] = NumberedDataFile("komande.avd", {"UZMI;"});
  story.files["objekti.avd"] = NumberedDataFile("objekti.avd", {"NOVCANIK;"});
  story.files["1obj.avd"] = NumberedDataFile("1obj.avd", {"S1;", "X010102F1F2;"});
  story.files["poeni.avd"] = NumberedDataFile("poeni.avd", {CleanPointsLine()});
  // The scripts are empty but present, since a missing script is itself an error.
  story.files["1spec.avd"] = NumberedDataFile("1spec.avd", {});
  story.files["1room.avd"] = NumberedDataFile("1room.avd", {});
  story.files["2room.avd"] = NumberedDataFile("2room.avd", {});
  story.files["3room.avd"] = NumberedDataFile("3room.avd", {});
  story.files["01txt.avd"] = NumberedDataFile("01txt.avd", {"#Soba", "Uzimas novcanik."});
  for (const std::string& name : kIntroFileNames) {
    story.introFiles[name] = {name, 0};
  }
  return story;
}

// Sets line NUMBER (from 1) of FILE, adding empty lines (and the file) as needed.
void SetLine(StoryData& story, const std::string& name, int number, const std::string& text) {
  // The subscript creates an empty file when the story has none of this name, which is how a case
  // can add 3obj.avd with a single call.
  DataFile& file = story.files[name];
  // A file just created has no origin yet and gets its own name; one that already has an origin
  // keeps it, such as a place in a source story.
  if (file.origin.file.empty()) {
    file.origin = {name, 0};
  }
  while (static_cast<int>(file.lines.size()) < number) {
    file.lines.push_back({"", {name, static_cast<int>(file.lines.size()) + 1}, {}});
  }
  // Replaces the text alone; the line's origin and the places of its alternatives stay as they
  // were. NUMBER must be at least 1, as 0 would turn into a huge index.
  file.lines[static_cast<std::size_t>(number - 1)].text = text;
}

struct Expected {
  std::string file;
  // Counts from 1; 0 is expected where the finding is about the whole file, such as one that is
  // missing.
  int line;
  bool error;
  std::string text;  // a part of the message
};

// Lists the findings for the message of a failed test, so that the whole result can be read and
// not just the entry that differs.
std::string Describe(const std::vector<Finding>& findings) {
  std::ostringstream out;
  for (const Finding& finding : findings) {
    out << "  " << finding.origin.file << ":" << finding.origin.line << ": "
        << (finding.error ? "error" : "warning") << ": " << finding.message << "\n";
  }
  return out.str();
}

// Compares by position, so the expected findings must be listed in the order the check gives them,
// by file and then line. An empty list demands that there be no finding at all.
void ExpectFindings(const std::vector<Finding>& findings, const std::vector<Expected>& expected) {
  // The sizes must agree before the loop, which indexes both lists with the same k. A failure here
  // leaves this function, not the test that called it.
  ASSERT_EQ(findings.size(), expected.size()) << Describe(findings);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const Finding& finding = findings[k];
    // The comparisons from here on do not stop at a mismatch, so one run shows wrong place,
    // severity and text together.
    EXPECT_EQ(finding.origin.file, expected[k].file) << Describe(findings);
    EXPECT_EQ(finding.origin.line, expected[k].line) << Describe(findings);
    EXPECT_EQ(finding.error, expected[k].error) << Describe(findings);
    // Part of the message is enough, so a case can quote the words that matter to it and survive a
    // change in the rest of the sentence.
    EXPECT_NE(finding.message.find(expected[k].text), std::string::npos)
        << "wanted \"" << expected[k].text << "\" in:\n"
        << Describe(findings);
  }
}

constexpr bool kError = true;
constexpr bool kWarning = false;

// One row of the tables below: a change made to the clean story and the findings that must come of
// it. A row with no findings guards against a false alarm, for something that looks like a mistake
// but is allowed.
struct Case {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // differ from the names in the other groups too.
  std::string name;
  std::function<void(StoryData&)> spoil;
  std::vector<Expected> findings;
};

// Gives GoogleTest something readable to print for a parameter; the std::function inside has no
// useful text form.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Replaces line NUMBER of the action file of UZMI.
std::function<void(StoryData&)> ActionLine(int number, const std::string& text) {
  // Captures copies, because the change runs long after the table was built, when the string
  // passed here may be gone. The other line of the pair keeps its clean text.
  return [=](StoryData& story) { SetLine(story, "1obj.avd", number, text); };
}

// Makes a change that puts a whole file in place of the old one, or adds it when the story has
// none. Lines after the ones given are gone, unlike with ActionLine, which touches one line.
std::function<void(StoryData&)> Lines(const std::string& name,
                                      const std::vector<std::string>& texts) {
  return [=](StoryData& story) { story.files[name] = NumberedDataFile(name, texts); };
}

// Makes a change that starts from the clean points and replaces the listed pairs, so a flag left
// out keeps what it had: 99 for flag 1 and 9 for flag 2. A case about something other than the sum
// picks pairs that still reach 108.
std::function<void(StoryData&)> Points(const std::vector<std::pair<int, std::string>>& pairs) {
  return [=](StoryData& story) {
    std::string line = CleanPointsLine();
    for (const auto& [flag, pair] : pairs) {
      line = PointsLineWith(line, flag, pair);
    }
    SetLine(story, "poeni.avd", 1, line);
  };
}

// Joins two changes into one, applied in the order given to the same story; where both touch the
// same line, the second wins. Calls can be nested for three changes.
std::function<void(StoryData&)> Both(std::function<void(StoryData&)> first,
                                     std::function<void(StoryData&)> second) {
  return [=](StoryData& story) {
    first(story);
    second(story);
  };
}

std::vector<Case> FileCases() {
  std::vector<Case> cases;
  // The loop variable is a std::string made from each literal, so that substr and + work on it in
  // the body.
  for (std::string name : {"komande.avd", "objekti.avd", "poeni.avd", "1spec.avd", "1room.avd",
                           "2room.avd", "3room.avd"}) {
    // The name is cut at the dot, which a test name may not hold: "1spec.avd" gives Missing_1spec.
    cases.push_back({"Missing_" + name.substr(0, name.find('.')),
                     [=](StoryData& story) { story.files.erase(name); },
                     {{name, 0, kError, "no " + name}}});
  }
  for (std::string name : {"potpis.avd", "pic1.avd", "pic1herc.avd"}) {
    cases.push_back({"Missing_" + name.substr(0, name.find('.')),
                     [=](StoryData& story) { story.introFiles.erase(name); },
                     {{name, 0, kError, "the game stops with \"Runtime error 2 at 0007:0043.\""}}});
  }
  cases.push_back({"MissingFileOfSourceStoryAtItsSourceFile",
                   [](StoryData& story) {
                     // Giving one file an origin in story.txt is enough here for the check to take
                     // the story as built from sources. The missing 1spec.avd is then said at
                     // scripts.txt, where a writer would add it, and not at a data file.
                     story.files["komande.avd"].origin = {"story.txt", 4};
                     story.files.erase("1spec.avd");
                   },
                   {{"scripts.txt", 0, kError, "no 1spec.avd (the every-turn script)"}}});
  cases.push_back({"ScriptTheGameNeverOpens",
                   Lines("4room.avd", {"S1", "X010101"}),
                   {{"4room.avd", 0, kWarning, "the game never opens 4room.avd"}}});
  // The name is what matters: command 1 uses 1obj.avd, so 01obj.avd is a different file, though
  // the number reads the same.
  cases.push_back({"ActionFileWithLeadingZero",
                   Lines("01obj.avd", {}),
                   {{"01obj.avd", 0, kWarning, "never opens 01obj.avd"}}});
  // The line has 9 characters of "NOVCANIK;", 250 of K and a closing semicolon, 260 together.
  cases.push_back({"LineLongerThanTheGameReads",
                   Lines("objekti.avd", {"NOVCANIK;" + std::string(250, 'K') + ";"}),
                   {{"objekti.avd", 1, kError, "line of 260 characters"}}});
  return cases;
}

// Cases about single items, a letter with its digits, and whether they mean anything where they
// stand. The same item can be right in an action file and useless in a script, or right among
// conditions and useless among actions, so several cases come in such pairs.
std::vector<Case> ItemCases() {
  // Numbers are the least obvious part. 65537 would wrap to flag 1 in 16 bits, but is expected to
  // read as 0, like anything above 32767. Seven digits read as 0 in a script, yet G0000003 in an
  // action file is plain flag 3 and gives no finding. R takes its digits in twos: R0175 is groups
  // 01 and 75, the second above 61, and R01021 leaves a lone 1 at the end.
  return {
      {"FlagAboveTable",
       ActionLine(2, "X010102F1F2F62;"),
       {{"1obj.avd", 2, kError, "'F62' names no flag"}}},
      {"FlagZero", ActionLine(1, "S1G0;"), {{"1obj.avd", 1, kError, "'G0' names no flag"}}},
      {"ObjectAboveTable",
       ActionLine(1, "S1N59;"),
       {{"1obj.avd", 1, kError, "'N59' names no object"}}},
      {"ObjectWithoutNumber",
       ActionLine(2, "X010102F1F2M;"),
       {{"1obj.avd", 2, kError, "'M' has no number"}}},
      {"RoomAbove16Bits",
       ActionLine(1, "S40000;"),
       {{"1obj.avd", 1, kError, "'S40000' reads as room 0"}}},
      {"FlagAbove16BitsReadsAsZero",
       ActionLine(1, "S1F65537;"),
       {{"1obj.avd", 1, kError, "above 32767 reads as 0"}}},
      {"SevenDigitsAreZeroInAScript",
       Lines("1spec.avd", {"G0000001", "X010101"}),
       {{"1spec.avd", 1, kError, "'G0000001' names no flag: flags are 1 to 61 (a script"}}},
      {"SevenDigitRoomInAScript",
       Lines("1spec.avd", {"S0000005", "X010101"}),
       {{"1spec.avd", 1, kError, "'S0000005' reads as room 0"}}},
      {"SevenDigitsAreTheirValueInAnActionFile", ActionLine(1, "S1G0000003;"), {}},
      {"RandomGroupNoFlag",
       Lines("1spec.avd", {"F1", "R0175"}),
       {{"1spec.avd", 2, kError, "group 75 names no flag"}}},
      {"RandomWithOneDigit",
       Lines("1spec.avd", {"F1", "R5"}),
       {{"1spec.avd", 2, kError, "'R5' has no two-digit flag"}}},
      {"RandomWithOddDigits",
       Lines("1spec.avd", {"F1", "R01021"}),
       {{"1spec.avd", 2, kWarning, "last digit"}}},
      {"RandomInActionFile",
       ActionLine(2, "X010102F1F2R0102;"),
       {{"1obj.avd", 2, kWarning, "'R0102' does nothing in an action file"}}},
      {"BusMapInScript",
       Lines("1spec.avd", {"F1", "P"}),
       {{"1spec.avd", 2, kWarning, "'P' does nothing in a script"}}},
      {"RoomScriptsAgainInScript",
       Lines("1spec.avd", {"F1", "C"}),
       {{"1spec.avd", 2, kWarning, "'C' does nothing in a script"}}},
      {"SmallLetter",
       ActionLine(1, "S1f1;"),
       {{"1obj.avd", 1, kWarning, "'f1' does nothing: item letters are capitals"}}},
      {"UnknownCapital",
       ActionLine(1, "S1Q5;"),
       {{"1obj.avd", 1, kWarning, "Q is no item letter"}}},
      {"DigitInLetterPosition",
       ActionLine(1, "1S1;"),
       {{"1obj.avd", 1, kWarning, "'1' does nothing: a digit"}}},
      {"DigitsAfterBlank",
       ActionLine(1, "S1 2;"),
       {{"1obj.avd", 1, kWarning, "the digits '2' after a blank"}}},
      {"PassageAmongConditions",
       ActionLine(1, "S1X010101;"),
       {{"1obj.avd", 1, kWarning, "'X010101' does nothing among conditions"}}},
      {"RoomTestAmongActions",
       ActionLine(2, "X010102F1F2T3;"),
       {{"1obj.avd", 2, kWarning, "'T3' does nothing among actions"}}},
      {"BlanksAndSemicolonsSeparateScriptItems", Lines("1spec.avd", {"F1; S1", "X010101 ;"}), {}},
      {"TwoPassagesInOneAlternative",
       ActionLine(2, "X010101X010102F1F2;"),
       {{"1obj.avd", 2, kWarning, "two passages shown at once"}}},
      {"TwoPassagesInOneScriptEntry",
       Lines("1spec.avd", {"S1", "X010101X010102"}),
       {{"1spec.avd", 2, kWarning, "two passages shown at once"}}},
      {"ConditionsExcludeRoom",
       ActionLine(1, "S1T1;"),
       {{"1obj.avd", 1, kWarning, "never hold together: 'S1' and 'T1'"}}},
      {"ConditionsExcludeTwoRooms",
       ActionLine(1, "S1S2;"),
       {{"1obj.avd", 1, kWarning, "'S1' and 'S2'"}}},
      {"ConditionsExcludeFlag",
       ActionLine(1, "S1F1G1;"),
       {{"1obj.avd", 1, kWarning, "'F1' and 'G1'"}}},
      {"ConditionsExcludeInScript",
       Lines("1spec.avd", {"N1M1", "X010101"}),
       {{"1spec.avd", 1, kWarning, "'N1' and 'M1'"}}},
  };
}

std::vector<Case> PassageCases() {
  // A change of range can also leave lines unshown, so several cases replace the passage file and
  // the item together. Width counts what the window shows: "#" and 70 letters are 71 characters
  // but pass, as the colour mark is not shown, while 71 letters fail.
  return {
      {"PassageWithFewerThanSixDigits",
       ActionLine(2, "X010102F1F2X0101;"),
       {{"1obj.avd", 2, kError, "X0101: fewer than 6 digits"}}},
      {"MissingPassageFile",
       ActionLine(2, "X010102F1F2X020101;"),
       {{"1obj.avd", 2, kError, "no passage file 02txt.avd"}}},
      {"PassagePastFileEnd",
       ActionLine(2, "X010103F1F2;"),
       {{"1obj.avd", 2, kError, "X010103: runs past the end of 01txt.avd (2 lines)"}}},
      {"PassageLastLineBeforeFirst",
       ActionLine(2, "X010102F1F2X010201;"),
       {{"1obj.avd", 2, kError, "the last line is before the first"}}},
      {"PassageOfSevenLines",
       Both(Lines("01txt.avd", {"#Soba", "a", "b", "c", "d", "e", "f"}),
            ActionLine(2, "X010107F1F2;")),
       // The seventh line, never shown, is said with the range.
       {{"1obj.avd", 2, kError, "7 lines; an answer holds at most 6"}}},
      // 00 reads like 01 but takes one line more: X010001 shows both lines, X010002 three.
      {"PassageFromLineZero",
       ActionLine(2, "X010001F1F2;"),
       {{"1obj.avd", 2, kWarning, "first line 00 reads as 01"}}},
      {"PassageFromLineZeroPastFileEnd",
       ActionLine(2, "X010002F1F2;"),
       {{"1obj.avd", 2, kWarning, "first line 00 reads as 01"},
        {"1obj.avd", 2, kError, "runs past the end of 01txt.avd (2 lines)"}}},
      {"PassageWithSevenDigits",
       ActionLine(2, "X010102F1F2X0101011;"),
       {{"1obj.avd", 2, kWarning, "two passages shown at once"},
        {"1obj.avd", 2, kWarning, "digits after the sixth"}}},
      {"EmptyLineEndsPassage",
       Both(Lines("01txt.avd", {"#Soba", "", "Kraj."}), ActionLine(2, "X010103F1F2;")),
       {{"01txt.avd", 3, kWarning, "this line is never shown"},
        {"1obj.avd", 2, kWarning, "the empty line 01txt.avd:2 ends the answer"}}},
      {"UnshownLine",
       Lines("01txt.avd", {"#Soba", "Uzimas novcanik.", "Kraj."}),
       {{"01txt.avd", 3, kWarning, "this line is never shown"}}},
      {"UnshownRunReportedOnceAtItsFirstText",
       Lines("01txt.avd", {"#Soba", "Uzimas novcanik.", "", "Kraj.", "Zaista kraj."}),
       {{"01txt.avd", 4, kWarning, "these 2 lines are never shown"}}},
      {"UnshownPassagesAreReportedEachByItsName",
       [](StoryData& story) {
         Lines("01txt.avd",
               {"#Soba", "Uzimas novcanik.", "Prvi.", "", "Drugi.", "Treci.", "Van."})(story);
         story.names.passages["010303"] = {"prvi", {"text/01.txt", 3}};
         story.names.passages["010506"] = {"drugi", {"text/01.txt", 6}};
       },
       {{"01txt.avd", 3, kWarning, "this line (passage prvi) is never shown"},
        {"01txt.avd", 5, kWarning, "these 2 lines (passage drugi) are never shown"},
        {"01txt.avd", 7, kWarning, "this line is never shown"}}},
      {"ControlCharacterInAPassageLine",
       Lines("01txt.avd", {"#Soba", "Uzimas\nnovcanik."}),
       {{"01txt.avd", 2, kError,
         "the line holds a control character (byte 10): the game does not show it as text"}}},
      {"PassageFileNoItemNames",
       Lines("02txt.avd", {"Tekst."}),
       {{"02txt.avd", 1, kWarning, "no X item shows any line of 02txt.avd"}}},
      {"LineTooWideForWindow",
       Lines("01txt.avd", {"#Soba", std::string(71, 'a')}),
       {{"01txt.avd", 2, kError, "line of 71 characters"}}},
      {"ColourMarkIsNotShown", Lines("01txt.avd", {"#" + std::string(70, 'a'), "$Kraj."}), {}},
  };
}

// Cases about the synonym lists of commands and objects. The rules differ between the two: a blank
// is an error in a verb but allowed inside an object's synonym, as in MALI NOVCANIK.
std::vector<Case> WordCases() {
  std::vector<std::string> manyObjects;
  // Makes 59 objects, one more than the table holds. The synonyms O1 to O59 all differ, so no
  // finding about a repeated word joins the one about the length.
  for (int k = 1; k <= 59; ++k) {
    manyObjects.push_back("O" + std::to_string(k) + ";");
  }
  return {
      {"VerbInSmallLetters",
       Lines("komande.avd", {"uzmi;"}),
       {{"komande.avd", 1, kError, "\"uzmi\" has small letters"}}},
      {"ObjectInSmallLetters",
       Lines("objekti.avd", {"NOVCANIK;novcanik;"}),
       {{"objekti.avd", 1, kError, "\"novcanik\" has small letters"}}},
      {"BlankInVerb",
       Lines("komande.avd", {"UZ MI;"}),
       {{"komande.avd", 1, kError, "holds a blank"}}},
      {"BlankInObject", Lines("objekti.avd", {"MALI NOVCANIK;NOVCANIK;"}), {}},
      {"VerbOnTwoLines",
       Both(Lines("komande.avd", {"UZMI;", "UZMI;"}), Lines("2obj.avd", {})),
       {{"komande.avd", 2, kError, "\"UZMI\" is already command 1: this one never matches"}}},
      {"ObjectOnTwoLines",
       Lines("objekti.avd", {"NOVCANIK;", "NOVCANIK;"}),
       {{"objekti.avd", 2, kError, "\"NOVCANIK\" is already object 1"}}},
      {"SynonymTwiceOnALine",
       Lines("komande.avd", {"UZMI;UZMI;"}),
       {{"komande.avd", 1, kError, "\"UZMI\" stands twice on this line"}}},
      {"VerbAfterLastSemicolon",
       Lines("komande.avd", {"UZMI;UZ"}),
       {{"komande.avd", 1, kError, "\"UZ\" after the last ';'"}}},
      {"ObjectAfterLastSemicolon",
       Lines("objekti.avd", {"NOVCANIK"}),
       {{"objekti.avd", 1, kError, "\"NOVCANIK\" after the last ';'"}}},
      {"SynonymThePlayerCannotType",
       Lines("objekti.avd", {"NOVCANIK-A;"}),
       {{"objekti.avd", 1, kWarning, "holds '-', which the player cannot type"}}},
      {"VerbOfTheGame",
       Lines("komande.avd", {"UZMI;INVENTAR;"}),
       {{"komande.avd", 1, kWarning, "\"INVENTAR\" is the game's own command"}}},
      {"VerbWithSlash",
       Lines("komande.avd", {"UZMI;/F1;"}),
       {{"komande.avd", 1, kWarning, "starts with '/'"}}},
      {"ObjectEndingInBlank",
       Lines("objekti.avd", {"NOVCANIK ;"}),
       {{"objekti.avd", 1, kWarning, "starts or ends with a blank"}}},
      {"EmptyObjectLine",
       Lines("objekti.avd", {"NOVCANIK;", "", "KLJUC;", ""}),
       {{"objekti.avd", 2, kError,
         "object 2 has no synonyms: commands typed without an object will run object 2's "
         "pair instead of their own"}}},
      {"EmptyObjectSynonym",
       Lines("objekti.avd", {"NOVCANIK;;"}),
       {{"objekti.avd", 1, kError,
         "object 1 has an empty synonym: commands typed without an object will run object 1's "
         "pair"}}},
      {"ControlCharacterInAListLine",
       Lines("komande.avd", {"UZMI;\x01"}),
       {{"komande.avd", 1, kError, "the line holds a control character (byte 1)"},
        {"komande.avd", 1, kError, "\"\x01\" after the last ';'"},
        {"komande.avd", 1, kWarning, "holds '\x01', which the player cannot type"}}},
      {"ObjectListLongerThanTable",
       Lines("objekti.avd", manyObjects),
       {{"objekti.avd", 59, kWarning, "room for 58 objects"}}},
      {"CommandListLongerThanParserSearches",
       [](StoryData& story) { SetLine(story, "komande.avd", 32768, ""); },
       {{"komande.avd", 32768, kWarning, "never searches lines after 32767"}}},
      {"CommandWithoutActionFile",
       Lines("komande.avd", {"UZMI;", "BACI;"}),
       {{"komande.avd", 2, kError, "command 2 has no action file 2obj.avd"}}},
      {"ActionFileOfCommandWithoutSynonyms",
       Lines("5obj.avd", {"S1;", "X010101;"}),
       {{"5obj.avd", 0, kWarning, "command 5 has no synonyms"}}},
  };
}

// Cases about how conditions and actions are matched: line by line in a file, and alternative by
// alternative within a pair, where a semicolon ends an alternative.
std::vector<Case> PairCases() {
  // "S1;S2;" has two alternatives against the one of the clean action line, so the counts differ.
  // Text after the last semicolon counts as no alternative and is reported as never tested or
  // never run. An alternative with no conditions holds at once, so whatever follows it in the line
  // is out of reach.
  return {
      {"AlternativeCountsDiffer",
       ActionLine(1, "S1;S2;"),
       {{"1obj.avd", 1, kError, "condition line has 2 alternatives and the action line 1"}}},
      {"EmptyConditionLineRunsItsOneAction", ActionLine(1, ""), {}},
      {"ConditionsAfterLastSemicolon",
       ActionLine(1, "S1;S2"),
       {{"1obj.avd", 1, kError, "conditions \"S2\" after the last ';' are never tested"}}},
      {"ActionsAfterLastSemicolon",
       ActionLine(2, "X010102F1F2;F1"),
       {{"1obj.avd", 2, kError, "actions \"F1\" after the last ';' never run"}}},
      {"ActionFilePastLine118",
       ActionLine(119, "S1;"),
       {{"1obj.avd", 119, kWarning, "past line 118"}}},
      {"NoObjectPairOfCommandThatNeedsObject",
       Both(ActionLine(117, "S1;"), ActionLine(118, "X010101;")),
       {{"1obj.avd", 117, kWarning, "command 1 needs an object"}}},
      {"NoObjectPairOfNoObjectCommand",
       [](StoryData& story) {
         SetLine(story, "komande.avd", 3, "SEVER;");
         SetLine(story, "3obj.avd", 117, "S1;");
         SetLine(story, "3obj.avd", 118, "X010101;");
       },
       {}},
      {"AlternativeAfterOneWithoutConditions",
       Both(ActionLine(1, ";S1;"), ActionLine(2, "X010102F1F2;X010101;")),
       {{"1obj.avd", 1, kWarning, "alternative 2 never runs: alternative 1"}}},
      {"ScriptWithOddLines",
       Lines("1spec.avd", {"F1"}),
       {{"1spec.avd", 1, kWarning, "odd number of lines"}}},
      {"ScriptEntryWithoutConditions",
       Lines("1spec.avd", {"", "F1"}),
       {{"1spec.avd", 1, kWarning, "\"Zar bas tako?\""}}},
      {"ScriptEntryWithoutConditionsShowingPassage", Lines("1spec.avd", {"", "X010101"}), {}},
  };
}

// Cases about the points line. The full score of 108 counts positive points only, and a flag with
// points must be set by something: an action, a random choice or the start of the game.
std::vector<Case> PointCases() {
  // The pairs are chosen so that one rule fails at a time. 99 + 8 = 107 breaks the sum; 99 + 7 + 2
  // = 108 keeps it, leaving the flag that nothing sets as the one finding. A pair of -5 does not
  // lower the sum, so 99 + 9 still passes. "9 " reads as 0 and so also brings the sum down to 99,
  // while "$9" reads as 9 and leaves it right. 90 + 9 + 9 shows that "+9" and "09" are accepted.
  return {
      {"PointsDoNotAddUpToFullScore",
       Points({{2, " 8"}}),
       {{"poeni.avd", 1, kError,
         "the positive points of the flags add up to 107; a full score "
         "is 108 (negative points are penalties"}}},
      {"NegativePointsAreLeftOutOfTheFullScore",
       Both(Points({{3, "-5"}}), ActionLine(2, "X010102F1F2F3;")),
       {}},
      {"PositivePointsAboveFullScore",
       Both(Points({{2, "10"}, {3, "-1"}}), ActionLine(2, "X010102F1F2F3;")),
       {{"poeni.avd", 1, kError, "add up to 109; a full score is 108"}}},
      {"PointsOnFlagNothingSets",
       Points({{2, " 7"}, {3, " 2"}}),
       {{"poeni.avd", 1, kError, "flag 3 has 2 points, but no action sets it"}}},
      {"StartFlagCountsAsSet", Points({{2, " 8"}, {52, " 1"}}), {}},
      {"RandomFlagCountsAsSet",
       Both(Points({{2, " 7"}, {3, " 2"}}), Lines("1spec.avd", {"F1", "R0303"})),
       {}},
      {"FlagTestedIsNotSet",
       Both(Points({{2, " 7"}, {3, " 2"}}), ActionLine(1, "S1G3;")),
       {{"poeni.avd", 1, kError, "flag 3 has 2 points"}}},
      {"PointsLineTooShort",
       Lines("poeni.avd", {CleanPointsLine().substr(0, 121)}),
       {{"poeni.avd", 1, kError, "has 121 characters; it needs 122"}}},
      {"PointsPairWithTrailingBlank",
       Points({{2, "9 "}}),
       {{"poeni.avd", 1, kError, "flag 2: its points \"9 \" read as 0"},
        {"poeni.avd", 1, kError, "add up to 99"}}},
      {"PointsPairInHexadecimal",
       Points({{2, "$9"}}),
       {{"poeni.avd", 1, kError, "\"$9\" read as 9"}}},
      {"PointsWithSignAndLeadingZero",
       Both(Points({{1, "90"}, {2, "+9"}, {3, "09"}}), ActionLine(2, "X010102F1F2F3;")),
       {}},
  };
}

// What the player reads: passages the finale hides, default answers, passages of one script
// written over each other.
std::vector<Case> AnswerCases() {
  std::string clears = "F1";  // the every-turn script's last entries clear flags 1 and 5
  // A script's entries are taken in order, and a later one sees the flags as earlier ones left
  // them. After F1 with G1 among its actions, a second entry asking for F1 cannot hold in that
  // turn; after G1 with F1 among its actions, it can, and its passage is written over the first.
  // The warning is placed at the action line of the later entry.
  return {
      {"PassageBeforeTheEnd",
       ActionLine(2, "X010102F1F2E;"),
       {{"1obj.avd", 2, kWarning, "the passage is never seen: E starts the finale at once"}}},
      {"PassageBeforeTheEndInAScript",
       Lines("1spec.avd", {"F1", "X010101E"}),
       {{"1spec.avd", 2, kWarning, "the passage is never seen"}}},
      {"AlternativeWithoutConditionsShowingNothing",
       Both(ActionLine(1, "S1;;"), ActionLine(2, "X010102F1F2;F1;")),
       {{"1obj.avd", 1, kWarning,
         "alternative without conditions that shows nothing: the game answers \"Tu nesto ne "
         "stima, zar ne?\" after it"}}},
      {"AlternativeWithoutConditionsEndingTheGame",
       Both(ActionLine(1, "S1;;"), ActionLine(2, "X010102F1F2;E;")),
       {}},
      {"TwoEntriesOfAScriptShowPassagesInOneTurn",
       Lines("1room.avd", {"S1", "X010101", "S1G5", "X010102"}),
       {{"1room.avd", 4, kWarning,
         "this entry and the one at 1room.avd:2 can hold in one turn and both show a passage: "
         "this one is written over the other from its first line"}}},
      {"EntriesOfExclusiveConditions",
       Lines("1room.avd", {"S1F1", "X010101", "S1G1", "X010102"}),
       {}},
      {"AnEarlierEntryClearsWhatTheLaterNeeds",
       Lines("1spec.avd", {"F1", "X010101G1", "F1", "X010102"}),
       {}},
      {"AnEarlierEntrySetsWhatTheLaterNeeds",
       Lines("1spec.avd", {"G1", "X010101F1", "F1", "X010102"}),
       {{"1spec.avd", 4, kWarning, "the one at 1spec.avd:2 can hold in one turn"}}},
      // R sets one of its flags, which the script clears again at its end.
      {"FlagsOfOneRandomChoice",
       Lines("1spec.avd",
             {"G3G4", "R0304", "F3", "X010101", "F4", "X010102", "F3", "G3", "F4", "G4"}),
       {}},
      // Flags 1 and 5, which only commands set and the every-turn script clears in every run,
      // are set together only when one alternative sets both.
      {"FlagsOfTwoCommands",
       Both(Both(ActionLine(1, "S1;S2;"), ActionLine(2, "X010102F1F2;F5;")),
            Lines("1spec.avd", {clears, "X010101", "F5", "X010102", "F1", "G1", "F5", "G5"})),
       {}},
      {"FlagsOfOneCommand",
       Both(Both(ActionLine(1, "S1;S2;"), ActionLine(2, "X010102F1F2F5;F5;")),
            Lines("1spec.avd", {clears, "X010101", "F5", "X010102", "F1", "G1", "F5", "G5"})),
       {{"1spec.avd", 4, kWarning, "the one at 1spec.avd:2 can hold in one turn"}}},
      // Flag 52, which the game starts with and the script clears, holds in the first run
      // only, when flag 1 is still clear.
      {"TheFirstTurnOnly", Lines("1spec.avd", {"F52", "X010101G52", "F1", "X010102"}), {}},
  };
}

// What the story can reach.
std::vector<Case> ReachCases() {
  // Gives rooms 1 and 2 names and places of declaration. The checks on undeclared and never
  // entered rooms depend on this: without room names, as in the last case, S3 among the actions
  // gives no finding.
  auto rooms = [](StoryData& story) {
    story.names.rooms[1] = {"soba", {"story.txt", 1}};
    // No action of the clean story leads to either room, yet just this one is expected to be
    // reported as never entered; room 1 is not.
    story.names.rooms[2] = {"hodnik", {"story.txt", 2}};
  };
  // Things the game starts with need no action to give them, so F52 and N1 hold without a finding,
  // while F7 and N3 do not. R0707 counts as setting flag 7. In RoomNotDeclared the added S2 has a
  // purpose: it enters hodnik, so that the undeclared room 3 is left as the one finding.
  return {
      {"FlagNothingSets",
       ActionLine(1, "S1F7;"),
       {{"1obj.avd", 1, kWarning,
         "'F7' tests flag 7, which no action sets and the game does not start with: it never "
         "holds"}}},
      {"ObjectNothingGives",
       ActionLine(1, "S1N3;"),
       {{"1obj.avd", 1, kWarning, "'N3' tests object 3, which no action gives"}}},
      {"WhatTheGameStartsWith", ActionLine(1, "S1F52N1;"), {}},
      {"FlagOfARandomChoice",
       Both(Lines("1spec.avd", {"F1", "R0707"}), ActionLine(1, "S1F7;")),
       {}},
      {"RoomNotDeclared",
       Both(rooms, ActionLine(2, "X010102F1F2S2S3;")),
       {{"1obj.avd", 2, kWarning, "'S3' names room 3, which story.txt does not declare"}}},
      {"RoomNeverEntered",
       rooms,
       {{"story.txt", 2, kWarning, "room hodnik is never entered: no S action leads there"}}},
      {"RoomsOfAFolderOfDataFilesAreNotDeclared", ActionLine(2, "X010102F1F2S3;"), {}},
  };
}

// Joins the groups into the list the parameterised test runs on. A new group has to be named here,
// or its cases are never run and nothing says so.
std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (auto group : {FileCases, ItemCases, PassageCases, WordCases, PairCases, PointCases,
                     AnswerCases, ReachCases}) {
    // Kept in a variable because both iterators below must come from the same vector; calling the
    // group twice would give two different ones.
    std::vector<Case> more = group();
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

// Needs no members of its own, as the story is built in the test body; it exists to carry the Case
// parameter.
class StoryCheckCaseTest : public testing::TestWithParam<Case> {};

// Builds a new clean story for each case, so a change cannot leak into the next, then applies the
// change and checks the complete list of findings.
TEST_P(StoryCheckCaseTest, GivesItsFindings) {
  StoryData story = CleanStory();
  GetParam().spoil(story);
  ExpectFindings(CheckStoryData(story), GetParam().findings);
}

// Test names come from the cases, so a failure can be found by its name in the tables. GoogleTest
// refuses names that repeat within the suite.
INSTANTIATE_TEST_SUITE_P(Mistakes, StoryCheckCaseTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The base of the tables above: should the clean story itself give a finding, nearly every case
// would fail with one finding too many, so look at this test first.
TEST(StoryCheckTest, CleanStoryHasNoFindings) {
  ExpectFindings(CheckStoryData(CleanStory()), {});
}

TEST(StoryCheckTest, FindingsAreInOrderOfFileAndLine) {
  StoryData story = CleanStory();
  SetLine(story, "objekti.avd", 2, "novcanik;");
  SetLine(story, "komande.avd", 1, "uzmi;");
  SetLine(story, "1obj.avd", 1, "S1G0;");
  SetLine(story, "objekti.avd", 1, "NOVCANIK;NOVCANIK;");
  ExpectFindings(CheckStoryData(story), {{"1obj.avd", 1, kError, "'G0'"},
                                         {"komande.avd", 1, kError, "small letters"},
                                         {"objekti.avd", 1, kError, "twice"},
                                         {"objekti.avd", 2, kError, "small letters"}});
}

// Where a flag, command or passage has a name, messages must use it in place of the number or
// digits. Flag 3 shows the place changing too: its finding moves to its declaration at story.txt:7
// instead of the points line.
TEST(StoryCheckTest, MessagesUseTheStorysNames) {
  StoryData story = CleanStory();
  story.names.flags[3] = {"zvono", {"story.txt", 7}};
  // The finding about this command stays at komande.avd:2, the origin of its line, so the place
  // given here must not appear in it.
  story.names.commands[2] = {"baci", {"story.txt", 9}};
  // The digits must equal those of the X item written into 1obj.avd below; that is how the message
  // comes to say "X soba.opis" instead of X010103.
  story.names.passages["010103"] = {"soba.opis", {"text/01-soba.txt", 1}};
  // 99 + 7 + 2 keeps the sum at 108, so the one points finding is that nothing sets flag 3.
  Points({{2, " 7"}, {3, " 2"}})(story);
  // Adds command 2 without a 2obj.avd, which is the error expected for baci.
  SetLine(story, "komande.avd", 2, "BACI;");
  SetLine(story, "1obj.avd", 2, "X010103F1F2;");
  ExpectFindings(CheckStoryData(story),
                 {{"1obj.avd", 2, kError, "X soba.opis: runs past the end"},
                  {"komande.avd", 2, kError, "command baci has no action file"},
                  {"story.txt", 7, kError, "flag zvono has 2 points"}});
}

// A pair written as alternative lines reports each alternative at its own line.
TEST(StoryCheckTest, AlternativesAreReportedWhereTheyWereWritten) {
  StoryData story = CleanStory();
  // The first alternative is empty and holds at once, so the second, S1, can never be reached.
  SetLine(story, "1obj.avd", 1, ";S1;");
  SetLine(story, "1obj.avd", 2, "X010102F1F2;X010101F62;");
  std::vector<Origin> written = {{"actions.txt", 3}, {"actions.txt", 4}};
  // Conditions and actions of a pair share these places, because a source line holds both sides of
  // an alternative. So the unknown flag, found in the action line, and the alternative out of
  // reach, found in the condition line, are both expected at actions.txt:4 and not at 1obj.avd.
  story.files["1obj.avd"].lines[0].alternatives = written;
  story.files["1obj.avd"].lines[1].alternatives = written;
  ExpectFindings(CheckStoryData(story), {{"actions.txt", 4, kError, "'F62' names no flag"},
                                         {"actions.txt", 4, kWarning, "alternative 2 never runs"}});
}

}  // namespace
}  // namespace avd

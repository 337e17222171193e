// The command parser: word lookup, the choice of the pair, the alternatives and the fallbacks.
#include "engine/command_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/data_file.h"
#include "engine/game.h"
#include "tests/engine/story_dir.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

class CommandParserTest : public testing::StoryTest {
 protected:
  // Commands 1 UZMI, 2 (none), 3 GLEDAJ (no object needed), 8 BACI; objects 1 the key and
  // 2 the lamp, no empty synonym.
  void WriteWordLists() {
    WriteDataFile("komande.avd", {"UZMI;PODIGNI;", "", "GLEDAJ;G;", "", "", "", "", "BACI;"});
    WriteDataFile("objekti.avd", {"MALI KLJUC;KLJUC;", "LAMPA;"});
  }
  // An action file of 118 lines holding the given pairs (pair 59 is the no-object pair).
  static void WriteActionFile(const std::string& name,
                              const std::map<int, std::pair<std::string, std::string>>& pairs) {
    Lines lines(118);
    for (const auto& [pair, texts] : pairs) {
      lines[static_cast<std::size_t>(2 * pair - 2)] = texts.first;
      lines[static_cast<std::size_t>(2 * pair - 1)] = texts.second;
    }
    WriteDataFile(name, lines);
  }
  // One typed command through Init; returns the lines it added to the window.
  Lines Command(const std::string& verb, const std::string& noun) {
    shown.clear();
    Init(game, noun, verb);
    return shown;
  }
};

TEST_F(CommandParserTest, SynonymsAreWholeTextsBeforeEachSemicolonAndTheFirstLineWins) {
  WriteDataFile("list.avd",
                {"UZMI;PODIGNI;", "", "GLEDAJ;UZMI;", "idi;", "MALI KLJUC;;X;", "SEVER"});
  WriteDataFile("full.avd", {"A;", "B;C;"});
  struct Case {
    const char* list;
    const char* word;
    int number;
  };
  const Case cases[] = {
      {"list.avd", "UZMI", 1},
      {"list.avd", "PODIGNI", 1},
      {"list.avd", "GLEDAJ", 3},
      {"list.avd", "UZ", 0},
      {"list.avd", "IDI", 0},
      {"list.avd", "idi", 4},
      {"list.avd", "", 2},
      {"list.avd", "MALI KLJUC", 5},
      {"list.avd", " MALI KLJUC", 0},
      {"list.avd", "MALI KLJUC ", 0},
      {"list.avd", "X", 5},
      {"list.avd", "SEVER", 6},
      {"full.avd", "", 0},
      {"full.avd", "C", 2},
  };
  // Lists just written are read at every lookup; lists unchanged for a while are read once and
  // answered from what was read.
  for (bool kept : {false, true}) {
    if (kept) {
      testing::ScratchDir::WaitUntilSettled();
    }
    for (const Case& c : cases) {
      EXPECT_EQ(FindWord(c.list, c.word), c.number)
          << c.list << " '" << c.word << "'" << (kept ? ", kept" : "");
    }
  }
}

TEST_F(CommandParserTest, LinesAfterThe32767thAreNeverSearchedAlsoInAKeptList) {
  Lines lines(32767, "PRAZNO;");
  lines[32766] = "POSLEDNJI;";
  lines.push_back("DALJE;");
  lines.push_back("POSLEDNJI;");
  WriteDataFile("komande.avd", lines);
  for (bool kept : {false, true}) {
    if (kept) {
      testing::ScratchDir::WaitUntilSettled();
    }
    EXPECT_EQ(FindWord("komande.avd", "POSLEDNJI"), 32767);
    EXPECT_EQ(FindWord("komande.avd", "DALJE"), 0);
  }
}

TEST_F(CommandParserTest, AKeptListThatChangesIsReadAgain) {
  WriteDataFile("komande.avd", {"UZMI;", "BACI;"});
  testing::ScratchDir::WaitUntilSettled();
  EXPECT_EQ(FindWord("komande.avd", "BACI"), 2);
  WriteDataFile("komande.avd", {"BACI;", "UZMI;"});
  EXPECT_EQ(FindWord("komande.avd", "BACI"), 1);
  testing::ScratchDir::WaitUntilSettled();
  EXPECT_EQ(FindWord("komande.avd", "BACI"), 1);
  EXPECT_EQ(FindWord("komande.avd", "UZMI"), 2);
}

TEST_F(CommandParserTest, EmptySynonymMatchesOnlyTheEmptyNoun) {
  WriteDataFile("list.avd", {"A;", "B;;C;"});
  EXPECT_EQ(FindWord("list.avd", ""), 2);
  EXPECT_EQ(FindWord("list.avd", " "), 0);
}

TEST_F(CommandParserTest, MissingWordListEndsTheProgram) {
  EXPECT_EQ(ExitCodeOf([&] { FindWord("komande.avd", "UZMI"); }), 0);
  EXPECT_EQ(console, "ERROR: File is missing.\n");
}

TEST_F(CommandParserTest, TakeAlternativeRemovesTheTextAndItsSemicolon) {
  struct Case {
    const char* line;
    const char* alternative;
    const char* rest;
  };
  const Case cases[] = {{"S4N7;S4;", "S4N7", "S4;"},
                        {"S4;", "S4", ""},
                        {";S4;", "", "S4;"},
                        {"S4", "", "S4"},
                        {"", "", ""},
                        {";", "", ""}};
  for (const Case& c : cases) {
    Text line(c.line);
    EXPECT_EQ(TakeAlternative(line), c.alternative) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST_F(CommandParserTest, FallbackMessages) {
  WriteWordLists();
  // Neither 1obj.avd nor 8obj.avd exists: a command that needs an object does not open its
  // action file without one.
  struct Case {
    const char* verb;
    const char* noun;
    const char* answer;
  };
  const Case cases[] = {
      {"SKOCI", "", "Nisam te uopste shvatio."},
      {"SKOCI", "VODA", "Nisam te uopste shvatio."},
      {"SKOCI", "LAMPA", "Nisam te bas potpuno shvatio."},
      {"UZMI", "", "Ne ide bas..."},
      {"UZMI", "VODA", "Ne ide bas..."},
      {"BACI", "KLJUC ", "Ne ide bas..."},
      {"uzmi", "LAMPA", "Nisam te bas potpuno shvatio."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Command(c.verb, c.noun), Lines{c.answer}) << c.verb << " '" << c.noun << "'";
  }
  EXPECT_EQ(console, "");
}

TEST_F(CommandParserTest, EmptyNounNamesTheFirstObjectWithAnEmptySynonym) {
  WriteWordLists();
  WriteDataFile("objekti.avd", {"MALI KLJUC;KLJUC;", "LAMPA;", "NISTA;;", ""});
  EXPECT_EQ(Command("SKOCI", ""), Lines{"Nisam te bas potpuno shvatio."});
  EXPECT_EQ(game.command.objectNumber, 3);
}

TEST_F(CommandParserTest, InitStoresTheWordsAndEmptiesTheAnswerFirst) {
  WriteWordLists();
  game.command.responseLines[2] = "STARO";
  game.command.actionAlternative = "F1";
  EXPECT_EQ(Command("SKOCI", "LAMPA"), Lines{"Nisam te bas potpuno shvatio."});
  EXPECT_EQ(game.command.verb, "SKOCI");
  EXPECT_EQ(game.command.noun, "LAMPA");
  EXPECT_EQ(game.command.commandNumber, 0);
  EXPECT_EQ(game.command.objectNumber, 2);
  EXPECT_TRUE(game.command.responseLines[2].Empty());
  EXPECT_TRUE(game.command.actionAlternative.Empty());
  EXPECT_EQ(game.state.flags[1], 0);
}

TEST_F(CommandParserTest, NoObjectCommandsRunTheNoObjectPair) {
  WriteWordLists();
  WriteActionFile("3obj.avd", {{1, {";", "F1;"}}, {2, {";", "F2;"}}, {59, {";", "F59;"}}});
  EXPECT_EQ(kNoObjectCommands.size(), 15u);
  struct Case {
    const char* noun;
    int flag;
  };
  // Pair 59 (lines 117 and 118) without a noun and with one that is not recognised.
  const Case cases[] = {{"", 59}, {"VODA", 59}, {"LAMPA", 2}, {"MALI KLJUC", 1}};
  for (const Case& c : cases) {
    SetStartValues(game.state);
    EXPECT_EQ(Command("GLEDAJ", c.noun), Lines{"Tu nesto ne stima, zar ne?"}) << c.noun;
    for (int flag : {1, 2, 59}) {
      EXPECT_EQ(game.state.flags[flag], flag == c.flag ? 1 : 0) << c.noun << " flag " << flag;
    }
  }
}

TEST_F(CommandParserTest, OnlyTheFifteenNoObjectCommandsRunWithoutAnObject) {
  Lines commands;
  for (int n = 1; n <= 32; ++n) {
    commands.push_back("C" + std::to_string(n) + ";");
    WriteActionFile(DataFileName(n, "obj.avd"), {{59, {";", "F1;"}}});
  }
  WriteDataFile("komande.avd", commands);
  WriteDataFile("objekti.avd", {"KLJUC;"});
  const std::vector<int> noObject = {3, 4, 5, 6, 7, 10, 11, 12, 15, 18, 23, 26, 27, 31, 32};
  for (int n = 1; n <= 32; ++n) {
    bool runs = std::find(noObject.begin(), noObject.end(), n) != noObject.end();
    game.state.flags[1] = 0;
    Lines answer = Command("C" + std::to_string(n), "");
    EXPECT_EQ(answer, Lines{runs ? "Tu nesto ne stima, zar ne?" : "Ne ide bas..."}) << n;
    EXPECT_EQ(game.state.flags[1], runs ? 1 : 0) << n;
  }
}

TEST_F(CommandParserTest, MissingActionFileEndsTheProgram) {
  WriteWordLists();
  EXPECT_EQ(ExitCodeOf([&] { Command("UZMI", "LAMPA"); }), 0);
  EXPECT_EQ(console, "ERROR: File is missing.\n");
}

TEST_F(CommandParserTest, EmptyOrMissingPairAnswersTheDefault) {
  WriteWordLists();
  WriteDataFile("1obj.avd", {"S1;", "F9;"});  // pair 1 only: pair 2 lies past the end
  EXPECT_EQ(Command("UZMI", "KLJUC"), Lines{});
  EXPECT_EQ(game.state.flags[9], 1);
  EXPECT_EQ(Command("UZMI", "LAMPA"), Lines{"Tu nesto ne stima, zar ne?"});
}

TEST_F(CommandParserTest, AlternativesRunLeftToRightUntilOneSucceeds) {
  WriteWordLists();
  WriteDataFile("03txt.avd", {"Prva.", "Druga.", "Treca.", "Cetvrta.", "Peta."});
  struct Case {
    const char* conditions;
    const char* actions;
    std::int16_t room;
    bool carries7;
    Lines answer;
    std::vector<int> flagsSet;  // of flags 1..5 and 12
  };
  const Case cases[] = {
      // The example pair: in room 4 with object 7 the passage and flag 12, in room 4 line 5.
      {"S4N7;S4;", "X030104F12;X030505;", 4, true, {"Prva.", "Druga.", "Treca.", "Cetvrta."}, {12}},
      {"S4N7;S4;", "X030104F12;X030505;", 4, false, {"Peta."}, {}},
      {"S4N7;S4;", "X030104F12;X030505;", 5, true, {"Ne ide bas..."}, {}},
      // The first alternative that holds is the only one that acts.
      {"S1;S1;", "F1;F2;", 1, false, {}, {1}},
      {"S9;S1;", "F1;F2;", 1, false, {}, {2}},
      // A last condition alternative without ';' is never evaluated: the next one is empty.
      {"S9;S8", "F1;F2;F3;", 1, false, {"Tu nesto ne stima, zar ne?"}, {2}},
      {"S9", "F1;F2;", 1, false, {"Tu nesto ne stima, zar ne?"}, {1}},
      // An action line without ';' never runs an action.
      {"S1;", "F1", 1, false, {}, {}},
      // More condition alternatives than action ones: the extra ones act on nothing, and when
      // one succeeds there is no answer at all.
      {"S9;S1;", "F1;", 1, false, {}, {}},
      {"S9;;", "F1;", 1, false, {"Tu nesto ne stima, zar ne?"}, {}},
      {"S9;S8;", "F1;F2;", 1, false, {"Ne ide bas..."}, {}},
  };
  for (const Case& c : cases) {
    WriteActionFile("1obj.avd", {{1, {c.conditions, c.actions}}});
    SetStartValues(game.state);
    game.state.room = c.room;
    game.state.carried[7] = c.carries7 ? 1 : 0;
    EXPECT_EQ(Command("UZMI", "KLJUC"), c.answer) << c.conditions << " / " << c.actions;
    for (int flag : {1, 2, 3, 4, 5, 12}) {
      bool expected = std::find(c.flagsSet.begin(), c.flagsSet.end(), flag) != c.flagsSet.end();
      EXPECT_EQ(game.state.flags[flag], expected ? 1 : 0)
          << c.conditions << " / " << c.actions << " flag " << flag;
    }
  }
}

TEST_F(CommandParserTest, LinesAfterTheNoObjectPairAreNeverRead) {
  WriteWordLists();
  Lines lines(118);
  lines[116] = ";";
  lines[117] = "F5;";
  lines.push_back("F6;");
  WriteDataFile("3obj.avd", lines);
  Command("G", "");
  EXPECT_EQ(game.state.flags[5], 1);
  EXPECT_EQ(game.state.flags[6], 0);
}

}  // namespace
}  // namespace engine

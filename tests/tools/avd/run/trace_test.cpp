// avd run --trace, --state and {State}: the starter story, built from its source, played with
// its names and the places of its lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::ReadFile;
using avd_test::RunResult;

// Plays short key scripts against the starter story through the avd program and compares what it
// prints with the story's own source lines. SetUp adds one action file, builds the story into data
// and writes the player's settings there, so each test starts from a playable folder. Play then
// writes the keys and runs the game, while LineOf looks up places in the source at run time, which
// keeps the expected text right when story lines move. The tests cover tracing with and without
// the source, starting states given as an option or inside the keys, and the refusal of bad
// states.
class TraceTest : public avd_test::StarterStoryTest {
 protected:
  TraceTest() : StarterStoryTest("avd-trace") {}

  void SetUp() override {
    StarterStoryTest::SetUp();
    // A failed ASSERT in the base SetUp only leaves that function, so without this check the build
    // would run on a half-made folder.
    if (HasFatalFailure()) {
      return;
    }
    // An alternative with no conditions and no passage: the default answer alone.
    std::ofstream(work / "story" / "actions-9-test.txt") << "on gore sat\n  -> F 3\n";
    // The build has to come after the extra action file is written, or the data would lack its
    // answer to GORE SAT.
    RunResult built = Avd("build story data");
    ASSERT_EQ(built.status, 0) << built.err;
    std::ofstream(work / "settings.txt")
        << "lowercaseInput 1\nechoCommands 1\nuserName Proba\nsoundOn 0\n";
    // config.avd goes into the folder the build has just made, so this step needs the build before
    // it.
    ASSERT_EQ(Avd("config settings.txt data/config.avd").status, 0);
  }

  // Options go into the command line as written: a value holding spaces or semicolons must bring
  // its own quotes, as the --state values do. An empty string gives a plain run.
  RunResult Play(const std::string& keys, const std::string& options) {
    std::ofstream(work / "test.keys", std::ios::binary) << keys;
    return Avd("run --dir data " + options + " test.keys");
  }

  // "FILE:N" for the line of the starter story's FILE that starts with TEXT.
  std::string LineOf(const std::string& file, const std::string& text) {
    std::istringstream lines(ReadFile(work / "story" / file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      // The first line with this prefix wins, so the text must include its leading spaces and be
      // long enough to be unique. Counting starts at 1. A miss fails the test but returns an empty
      // string, so the test goes on to its other checks.
      if (line.starts_with(text)) {
        return file + ":" + std::to_string(number);
      }
    }
    ADD_FAILURE() << "no line " << text << " in " << file;
    return "";
  }
};

TEST_F(TraceTest, EachLineSaysWhoWroteItAndEachTurnWhatChanged) {
  RunResult result =
      Play("{Space}\nuzmi sibice\nskoci\nuzmi kutiju\ngore sat\nsever\n", "--source story --trace");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string& out = result.out;
  // The key after {Space} begins turn 1, so GORE SAT is turn 4 and SEVER turn 5. GORE SAT is
  // answered by the file from SetUp: its second line sets flag 3, hence place 2 and "+flag 3".
  std::string expected[] = {
      "| Uzimas sibice. Srecom, suve su.\n@ " +
          LineOf("actions-2-stvari.txt", "  S obala G sibice_uzete") +
          ": on uzmi sibice, alternative 2; X sibice.uzete, " +
          LineOf("text/02-odgovori.txt", "Uzimas sibice.") + "\n",
      "@ turn 1: +flag 1 (sibice_uzete); -flag 52 (pocetak); +carried 2 (sibice)\n",
      "| $ <SKOCI>\n@ the game\n| Nisam te uopste shvatio.\n"
      "@ the parser's answer: \"SKOCI\" is no command of komande.avd\n@ turn 2: no change\n",
      "| Ne ide bas...\n@ the parser's answer: uzmi needs an object, and \"KUTIJU\" is none of "
      "objekti.avd\n",
      "| Tu nesto ne stima, zar ne?\n@ actions-9-test.txt:2: on gore sat, alternative 1; its "
      "default answer (no conditions)\n@ turn 4: +flag 3 (dnevnik_procitan)\n",
      "@ turn 5: room 1 (obala) -> 2 (kula)\n| #Prizemlje svetionika\n@ " +
          LineOf("scripts.txt", "  S kula ->") + ": room script 1, entry 3; X kula.opis, " +
          LineOf("text/01-mesta.txt", "#Prizemlje") + "\n",
  };
  // Each part is searched for on its own, so their order in the output is not checked.
  for (const std::string& part : expected) {
    EXPECT_NE(out.find(part), std::string::npos) << "wanted:\n" << part << "in:\n" << out;
  }
  // The last turn's changes come before the end.
  EXPECT_NE(out.find("@ turn 6: no change\n= end: out of keys\n"), std::string::npos) << out;
}

TEST_F(TraceTest, WithoutTheSourceTheDataFilesArePlaces) {
  RunResult result = Play("{Space}\nuzmi sibice\n", "--trace");
  ASSERT_EQ(result.status, 0) << result.err;
  // A pattern, because the passage number and its line in 02txt.avd depend on the build; the pair
  // and the alternative are fixed.
  EXPECT_TRUE(std::regex_search(
      result.out, std::regex("\\| Uzimas sibice\\. Srecom, suve su\\.\n@ 1obj\\.avd pair 2, "
                             "alternative 2; X02[0-9]{4}, 02txt\\.avd:[0-9]+\n")))
      << result.out;
  // Same changes as in the traced run with --source, but with bare numbers, since the data files
  // hold no names.
  EXPECT_NE(result.out.find("@ turn 1: +flag 1; -flag 52; +carried 2\n"), std::string::npos)
      << result.out;
  // Without --trace nothing of it.
  EXPECT_EQ(Play("{Space}\nuzmi sibice\n", "").out.find("\n@ "), std::string::npos);
}

// The state mixes a name and a number for the carried objects; with --source both forms are
// accepted.
TEST_F(TraceTest, TheFirstTurnStartsFromTheStateGiven) {
  RunResult result =
      Play("{Space}\nupali fenjer\n", "--source story --state 'room vrh; carried sibice 3'");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("| #Soba sa fenjerom\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("| Nalivas ulje u fenjer i palis fitilj."), std::string::npos);
  // The flags were not given: the game's own flag 52 stayed, and the opening text cleared it.
  EXPECT_NE(result.out.find("| $Noc je, a more je nemirno.\n"), std::string::npos);
  // Room vrh is room 3. Flag 52 is missing from the list because the opening text cleared it, and
  // lighting the lamp used up both carried objects.
  EXPECT_NE(result.out.find("= room 3\n= flags 4 5\n= carried\n= score 40\n"), std::string::npos)
      << result.out;
  // "flags" with nothing after it clears them all, unlike leaving the part out. The echo puts the
  // room first whatever order was given.
  RunResult traced = Play("{Space}\nkraj\n", "--trace --state 'flags; room 2'");
  EXPECT_TRUE(traced.out.starts_with("@ state: room 2; flags none\n")) << traced.out;
}

TEST_F(TraceTest, AStateInTheKeysFileStartsTheNextTurn) {
  RunResult result = Play(
      "{Space}\nsever\n{State room vrh; flags dnevnik_procitan; carried 2 ulje}\nupali fenjer\n",
      "--source story");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  std::size_t arrived = result.out.find("| #Soba sa fenjerom\n");
  std::size_t lit = result.out.find("| $ <UPALI FENJER>\n| Nalivas ulje");
  ASSERT_NE(arrived, std::string::npos) << result.out;
  ASSERT_NE(lit, std::string::npos) << result.out;
  // The turn after SEVER starts in the state's room: the room scripts describe it, not the
  // tower's ground floor.
  EXPECT_EQ(result.out.find("| $ <SEVER>\n| #Soba sa fenjerom\n") + 12, arrived);
  EXPECT_EQ(result.out.find("#Prizemlje"), std::string::npos);
  EXPECT_LT(arrived, lit);
  // It takes names only from --source; avd test has them from the story folder.
  std::ofstream(work / "lamp.keys")
      << "# expect score 40\n{Space}\n{State room vrh; carried sibice ulje}\nupali fenjer\n";
  RunResult tested = Avd("test story lamp.keys");
  EXPECT_EQ(tested.status, 0) << tested.out;
}

TEST_F(TraceTest, StatesThatNameNothingAreRefused) {
  struct Case {
    std::string keys;
    std::string options;
    std::string message;
  };
  const Case cases[] = {
      {"{Space}\n", "--source story --state 'room nigde'",
       "avd: --state room nigde: the story names no room nigde\n"},
      {"{Space}\n", "--state 'room vrh'",
       "avd: --state room vrh: a folder of data files names no room: give its number\n"},
      {"{Space}\n", "--state 'rooms 3'",
       "avd: --state rooms 3: \"rooms\" is no part of a state (room, flags, carried)\n"},
      {"{Space}\n", "--state 'room 3; room 2'", "\"room\" is given twice\n"},
      {"{Space}\n", "--state ' ; '", "a state says room ROOM; flags FLAG ...; carried OBJECT"},
      {"{Space}\n{State flags 62}\n", "",
       "avd: test.keys:2: {State flags 62}: no flag 62: flags are 1 to 61\n"},
  };
  // Status 2 with empty output means the refusal comes before any play, even for the {State} on
  // the second line of the keys, after a valid {Space}.
  for (const Case& c : cases) {
    RunResult result = Play(c.keys, c.options);
    EXPECT_EQ(result.status, 2) << c.options;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.options << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.options;
  }
}

// The {State} stands before the key that ends the intro, so no turn has started to take it, and
// the error names its line.
TEST_F(TraceTest, AStateBeforeTheIntroEndsIsNeverReached) {
  RunResult result = Play("{State room 3}\n{Space}\n", "");
  EXPECT_NE(result.err.find("the game ended before line 1 of the keys file (a {State} is put in "
                            "as a turn starts: after the key that ends the intro)"),
            std::string::npos)
      << result.err;
}

TEST_F(TraceTest, ASourceThatIsNotWhatTheFolderHoldsIsSaidSo) {
  // The source named here is another story than the one data was built from. That is only a
  // warning: the game still plays and ends with status 0.
  RunResult result = Play("{Space}\n", "--source " + avd_test::Quoted(VRAN_STORY_SOURCE_DIR));
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("avd: warning: data is not what "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("builds as it stands"), std::string::npos) << result.err;
}

}  // namespace

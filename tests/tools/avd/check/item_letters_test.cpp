// The game's interpreter and `avd check` agree on every item letter of both dialects: for each
// character, as a condition and as an action, the interpreter does something with the item
// exactly when the letters' table says so, and exactly then the check does not warn that the
// item does nothing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/game.h"
#include "engine/script.h"
#include "engine/script_items.h"
#include "tests/engine/story_dir.h"
#include "tools/avd/check/story_check_rules.h"
#include "ui/headless_backend.h"
#include "ui/program_end.h"

namespace avd {
namespace {

using engine::Dialect;

// Every character a story's line can hold.
std::vector<char> Characters() {
  std::vector<char> characters;
  for (int c = 32; c <= 126; ++c) {
    characters.push_back(static_cast<char>(c));
  }
  return characters;
}

std::string DialectName(Dialect dialect) {
  return dialect == Dialect::kCommand ? "command" : "room";
}

// The two states a test of flag 1, object 1 or room 1 tells apart: all of them hold in the
// first, none in the second. Every condition letter fails in one of the two.
void SetState(engine::GameState& state, bool first) {
  state = engine::GameState{};
  state.room = static_cast<std::int16_t>(first ? 1 : 2);
  state.flags[1] = first ? 1 : 0;
  state.carried[1] = first ? 1 : 0;
}

class ItemLetterTest : public engine::testing::StoryTest,
                       public ::testing::WithParamInterface<std::tuple<char, Dialect>> {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteDataFile("01txt.avd", {"A1"});
    WriteDataFile("poeni.avd", {std::string(122, '0')});
  }

  // Runs one alternative (command dialect) or a script file of one entry (room dialect).
  void Run(Dialect dialect, const std::string& conditions, const std::string& actions) {
    if (dialect == Dialect::kCommand) {
      game.command.conditionAlternative.Assign(conditions);
      game.command.actionAlternative.Assign(actions);
      engine::RunCommandAlternative(game);
    } else {
      WriteDataFile("skripta.avd", {conditions, actions});
      engine::RunScriptFile(game, "skripta.avd");
    }
  }

  // Whether the interpreter tests ITEM among conditions: it fails in one of the two states.
  // Flag 40 tells whether the entry's action ran.
  bool InterpreterTests(Dialect dialect, const std::string& item) {
    for (bool first : {true, false}) {
      SetState(game.state, first);
      Run(dialect, item, "F40");
      if (game.state.flags[40] == 0) {
        return true;
      }
    }
    return false;
  }

  // What an action leaves behind: the state, the room scripts' request and the answer.
  std::string Outcome() const {
    std::string text = "room " + std::to_string(game.state.room);
    for (int i = 1; i <= engine::kFlagCount; ++i) {
      text += game.state.flags[i] != 0 ? " F" + std::to_string(i) : "";
    }
    for (int j = 1; j <= engine::kObjectCount; ++j) {
      text += game.state.carried[j] != 0 ? " N" + std::to_string(j) : "";
    }
    text += game.roomChanged ? " changed" : "";
    for (int k = 1; k <= engine::kResponseLineCount; ++k) {
      text += " |" + game.command.responseLines[k].Str();
    }
    return text;
  }

  // Whether the interpreter performs ITEM's letter among actions: with some digits, in one of
  // the two states, it changes what an empty action text leaves, waits for a key (none is
  // queued) or ends the game. Six digits name line 1 of 01txt.avd for X; two name flag,
  // object or room 1 for the others.
  bool InterpreterPerforms(Dialect dialect, char letter) {
    for (const char* digits : {"01", "010101"}) {
      for (bool first : {true, false}) {
        SetState(game.state, first);
        game.roomChanged = false;
        Run(dialect, "", "");
        std::string unchanged = Outcome();
        SetState(game.state, first);
        game.roomChanged = false;
        try {
          Run(dialect, "", std::string(1, letter) + digits);
        } catch (const ui::ProgramEnd&) {
          return true;
        } catch (const ui::OutOfKeys&) {
          return true;
        }
        if (Outcome() != unchanged) {
          return true;
        }
      }
    }
    return false;
  }
};

// Whether `avd check` lets ITEM stand on that side of a clause without a warning.
bool CheckAccepts(Dialect dialect, bool action, const std::string& item) {
  Clause clause;
  clause.file = dialect == Dialect::kCommand ? "1obj.avd" : "1spec.avd";
  clause.dialect = dialect;
  (action ? clause.actions : clause.conditions) = item;
  clause.conditionOrigin = {clause.file, 1};
  clause.actionOrigin = {clause.file, 2};
  std::vector<Finding> findings;
  CheckItems(StoryData{}, {clause}, findings);
  for (const Finding& finding : findings) {
    if (!finding.error) {
      return false;
    }
  }
  return true;
}

TEST_P(ItemLetterTest, InterpreterAndCheckFollowTheLettersTable) {
  auto [letter, dialect] = GetParam();
  std::string item = std::string(1, letter) + "01";
  bool condition = engine::IsCondition(letter, dialect);
  bool action = engine::IsAction(letter, dialect);

  EXPECT_EQ(InterpreterTests(dialect, item), condition) << "interpreter, condition " << item;
  EXPECT_EQ(CheckAccepts(dialect, false, item), condition) << "check, condition " << item;
  EXPECT_EQ(CheckAccepts(dialect, true, item), action) << "check, action " << item;
  // Last, as an action that ends the game leaves the screen closed.
  EXPECT_EQ(InterpreterPerforms(dialect, letter), action) << "interpreter, action " << item;
}

// The table holds each letter once (a second entry would never be found), and each letter
// works somewhere.
TEST(ItemLettersTest, TableHoldsEachLetterOnce) {
  for (const engine::ItemLetter& entry : engine::kItemLetters) {
    EXPECT_EQ(engine::FindItemLetter(entry.letter), &entry) << entry.letter;
    EXPECT_TRUE(entry.asCondition != engine::kNoDialect || entry.asAction != engine::kNoDialect)
        << entry.letter;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, ItemLetterTest,
                         ::testing::Combine(::testing::ValuesIn(Characters()),
                                            ::testing::Values(Dialect::kCommand, Dialect::kRoom)),
                         [](const ::testing::TestParamInfo<std::tuple<char, Dialect>>& info) {
                           char letter = std::get<0>(info.param);
                           bool plain = (letter >= 'A' && letter <= 'Z') ||
                                        (letter >= 'a' && letter <= 'z') ||
                                        (letter >= '0' && letter <= '9');
                           std::string name =
                               plain ? std::string(1, letter) : "char" + std::to_string(letter);
                           return name + "_" + DialectName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace avd

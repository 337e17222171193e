// The script interpreter: items of a letter and a digit run, tested as conditions and performed
// as actions, in the command dialect (one alternative) and the room dialect (script files).
#include "engine/script.h"

#include <cstdint>
#include <vector>

#include "engine/command_record.h"
#include "engine/data_file.h"
#include "engine/end_game.h"
#include "engine/game.h"
#include "engine/passage.h"
#include "engine/play_watcher.h"
#include "engine/script_items.h"
#include "screens/bus_map.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace engine {

namespace {

// An item taken from the front of a text: its letter, its digit run (in the text it was taken
// from, which stays in place while the item is used) and the number the dialect reads from it.
struct TakenItem {
  char letter = 0;
  std::string_view digits;
  int number = 0;
};

TakenItem TakeItem(std::string_view& text, Dialect dialect) {
  Item front = FrontItem(text);
  TakenItem item{front.letter, front.digits, ItemNumber(front.digits, dialect)};
  text.remove_prefix(1 + front.digits.size());
  return item;
}

// Flag and object numbers outside their tables (0, or above 61 / 58) name nothing: as a
// condition the flag counts as clear and the object as not carried; as an action the item
// does nothing.
bool IsFlag(int number) {
  return number >= 1 && number <= kFlagCount;
}
bool IsObject(int number) {
  return number >= 1 && number <= kObjectCount;
}
bool FlagSet(const GameState& state, int number) {
  return IsFlag(number) && state.flags[number] != 0;
}
bool ObjectCarried(const GameState& state, int number) {
  return IsObject(number) && state.carried[number] != 0;
}

// The test of each condition letter, in step with the letters' table (script_items.h).
struct ConditionEntry {
  char letter;
  bool (*holds)(const GameState& state, int number);
};

constexpr ConditionEntry kConditions[] = {
    // F: event flag n is set.
    {'F', [](const GameState& s, int n) { return FlagSet(s, n); }},
    // G: event flag n is clear.
    {'G', [](const GameState& s, int n) { return !FlagSet(s, n); }},
    // N: object n is carried.
    {'N', [](const GameState& s, int n) { return ObjectCarried(s, n); }},
    // M: object n is not carried.
    {'M', [](const GameState& s, int n) { return !ObjectCarried(s, n); }},
    // S: the current room is n.
    {'S', [](const GameState& s, int n) { return s.room == n; }},
    // T: the current room is not n.
    {'T', [](const GameState& s, int n) { return s.room != n; }},
};

// An item's test; items the dialect does not test hold (they are skipped).
bool ConditionHolds(const GameState& state, const TakenItem& item, Dialect dialect) {
  if (!IsCondition(item.letter, dialect)) {
    return true;
  }
  for (const ConditionEntry& entry : kConditions) {
    if (entry.letter == item.letter) {
      return entry.holds(state, item.number);
    }
  }
  return true;
}

void SetFlag(GameState& state, int number, std::uint8_t value) {
  if (IsFlag(number)) {
    state.flags[number] = value;
  }
}

void SetCarried(GameState& state, int number, std::uint8_t value) {
  if (IsObject(number)) {
    state.carried[number] = value;
  }
}

// P: the bus map over the hidden page until a key is pressed, then the screen as it was.
void ShowBusMap(Game& game, const TakenItem&) {
  int visible = game.window.visiblePage;
  int hidden = 1 - visible;
  ui::SetActivePage(hidden);
  std::vector<std::uint8_t> saved(ui::ImageSize(100, 75, 460, 300));
  ui::GetImage(100, 75, 460, 300, saved);
  screens::DrawBusMap(100, 75, game.monoDisplay);
  ui::SetVisualPage(hidden);
  Watcher().PauseStarts(KeyPause::kBusMap);
  ui::ReadKey();
  Watcher().PauseEnds(KeyPause::kBusMap);
  ui::SetVisualPage(visible);
  ui::PutImage(100, 75, saved, ui::kCopyPut);
}

// R: sets one event flag chosen at random among the two-digit groups of the digit run (a last
// single digit is no candidate). A run of fewer than two digits has no candidate: nothing
// happens and no random number is drawn. A chosen number outside 1..61 sets nothing.
void SetRandomFlag(Game& game, const TakenItem& item) {
  int candidates = static_cast<int>(RandomFlagCount(item.digits));
  if (candidates == 0) {
    return;
  }
  int number = RandomFlag(item.digits, static_cast<std::size_t>(ui::Random(candidates)));
  SetFlag(game.state, number, 1);
}

// What each action letter does, in step with the letters' table (script_items.h), which says
// in which dialects it does it.
struct ActionEntry {
  char letter;
  void (*perform)(Game& game, const TakenItem& item);
};

constexpr ActionEntry kActions[] = {
    // F: set event flag n.
    {'F', [](Game& game, const TakenItem& item) { SetFlag(game.state, item.number, 1); }},
    // G: clear event flag n.
    {'G', [](Game& game, const TakenItem& item) { SetFlag(game.state, item.number, 0); }},
    // N: object n becomes carried.
    {'N', [](Game& game, const TakenItem& item) { SetCarried(game.state, item.number, 1); }},
    // M: object n stops being carried.
    {'M', [](Game& game, const TakenItem& item) { SetCarried(game.state, item.number, 0); }},
    // S: the current room becomes n.
    {'S', [](Game& game,
             const TakenItem& item) { game.state.room = static_cast<std::int16_t>(item.number); }},
    // X: the passage named by the digit run goes into the response lines.
    {'X',
     [](Game& game, const TakenItem& item) {
       ShowPassage(item.digits, game.command);
       if (game.observer != nullptr) {
         game.observer->PassageShown(item.digits);
       }
     }},
    // P: show the bus map and wait for a key.
    {'P', ShowBusMap},
    // C: run the room scripts at the start of the next turn.
    {'C', [](Game& game, const TakenItem&) { game.roomChanged = true; }},
    // R: set one event flag chosen at random.
    {'R', SetRandomFlag},
    // E: end the game; does not return.
    {'E', [](Game& game, const TakenItem&) { EndGame(game); }},
};

// Whether ENTRIES hold one entry for each letter that FLAGGED picks from the letters' table,
// and none for any other letter.
template <typename Entry, std::size_t kCount>
constexpr bool InStepWithLetters(const Entry (&entries)[kCount],
                                 Dialects (*flagged)(const ItemLetter& letter)) {
  std::size_t picked = 0;
  for (const ItemLetter& letter : kItemLetters) {
    if (flagged(letter) == kNoDialect) {
      continue;
    }
    ++picked;
    std::size_t found = 0;
    for (const Entry& entry : entries) {
      found += entry.letter == letter.letter ? 1 : 0;
    }
    if (found != 1) {
      return false;
    }
  }
  return picked == kCount;
}
static_assert(InStepWithLetters(kConditions,
                                [](const ItemLetter& letter) { return letter.asCondition; }),
              "one test for each condition letter of kItemLetters");
static_assert(InStepWithLetters(kActions, [](const ItemLetter& letter) { return letter.asAction; }),
              "one action for each action letter of kItemLetters");

// An item's action; items the dialect does not perform are skipped.
void PerformAction(Game& game, const TakenItem& item, Dialect dialect) {
  if (!IsAction(item.letter, dialect)) {
    return;
  }
  for (const ActionEntry& entry : kActions) {
    if (entry.letter == item.letter) {
      entry.perform(game, item);
      return;
    }
  }
}

// Evaluates a condition text and, when all its conditions hold, performs the action text; both
// are consumed. Every condition is evaluated, also after one has failed. An empty condition
// text holds and leaves the dialect's default answer in response line 1.
bool Evaluate(Game& game, Text& conditions, Text& actions, Dialect dialect) {
  bool success = true;
  if (conditions.Empty()) {
    game.command.responseLines[1] =
        dialect == Dialect::kCommand ? "Tu nesto ne stima, zar ne?" : "Zar bas tako?";
    if (game.observer != nullptr) {
      game.observer->DefaultAnswer();
    }
  }
  std::string_view testing = conditions.View();
  while (!testing.empty()) {
    TakenItem item = TakeItem(testing, dialect);
    success = ConditionHolds(game.state, item, dialect) && success;
  }
  conditions.Clear();
  if (!success) {
    return false;
  }
  // No action reads or changes the action text, so its items are taken in place and the text
  // is emptied once they have run. An action that ends the play (E) leaves it whole: every
  // caller sets the text anew before it runs it.
  std::string_view performing = actions.View();
  while (!performing.empty()) {
    TakenItem item = TakeItem(performing, dialect);
    PerformAction(game, item, dialect);
  }
  actions.Clear();
  return true;
}

}  // namespace

bool RunCommandAlternative(Game& game) {
  CommandParser& record = game.command;
  return Evaluate(game, record.conditionAlternative, record.actionAlternative, Dialect::kCommand);
}

// A script file is a sequence of entries of two lines, condition text then action text; a last
// line without a partner is an entry with an empty action text. Every entry is evaluated in
// order, on the command record, and the answer is printed once at the end.
void RunScriptFile(Game& game, std::string_view fileName) {
  CommandParser& record = game.command;
  ClearResponses(record);
  DataFile file = OpenDataFile(fileName);
  for (int entry = 1; !EndOfDataFile(file); ++entry) {
    Text conditions = ReadDataLine(file);
    Text actions = ReadDataLine(file);
    if (game.observer != nullptr) {
      game.observer->ClauseStarts(fileName, entry, 0);
    }
    Evaluate(game, conditions, actions, Dialect::kRoom);
  }
  if (game.observer != nullptr) {
    game.observer->AnswerPrinting(record);
  }
  PrintResponses(record, game.window);
  file.Close();
}

}  // namespace engine

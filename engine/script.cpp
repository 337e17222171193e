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
#include "screens/bus_map.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace engine {

namespace {

enum class Dialect { kCommand, kRoom };

// One item: its letter, its digit run and the number the dialect reads from the run.
struct Item {
  char letter = 0;
  Text digits;
  int number = 0;
};

// Room numbers are signed 16-bit, so no item number is above this.
constexpr int kLargestNumber = 32767;
// In the room dialect a longer digit run reads as 0.
constexpr std::size_t kRoomDigitLimit = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal value of a digit run; a value above 32767 reads as 0 in both dialects, and in the
// room dialect so does a run of more than six digits. Reading stops adding once the value is
// too large, so a long run never overflows.
int ItemNumber(std::string_view digits, Dialect dialect) {
  if (dialect == Dialect::kRoom && digits.size() > kRoomDigitLimit) {
    return 0;
  }
  int value = 0;
  for (char digit : digits) {
    value = value * 10 + (digit - '0');
    if (value > kLargestNumber) {
      return 0;
    }
  }
  return value;
}

// Takes the next item from the front of the text: the first character, whatever it is, and the
// run of digits behind it.
Item TakeItem(Text& text, Dialect dialect) {
  std::string_view view = text.View();
  std::size_t end = 1;
  while (end < view.size() && IsDigit(view[end])) {
    ++end;
  }
  Item item;
  item.letter = view[0];
  item.digits = view.substr(1, end - 1);
  item.number = ItemNumber(item.digits, dialect);
  text.EraseFront(end);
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

// The condition letters, the same in both dialects; one test each.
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

// An item's test; letters that are no condition letter hold (they are skipped).
bool ConditionHolds(const GameState& state, const Item& item) {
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
void ShowBusMap(Game& game, const Item&) {
  int visible = game.window.visiblePage;
  int hidden = 1 - visible;
  ui::SetActivePage(hidden);
  std::vector<std::uint8_t> saved(ui::ImageSize(100, 75, 460, 300));
  ui::GetImage(100, 75, 460, 300, saved);
  screens::DrawBusMap(100, 75, game.monoDisplay);
  ui::SetVisualPage(hidden);
  ui::ReadKey();
  ui::SetVisualPage(visible);
  ui::PutImage(100, 75, saved, ui::kCopyPut);
}

// R: sets one event flag chosen at random among the two-digit groups of the digit run (a last
// single digit is no candidate). A run of fewer than two digits has no candidate: nothing
// happens and no random number is drawn. A chosen number outside 1..61 sets nothing.
void SetRandomFlag(Game& game, const Item& item) {
  int candidates = static_cast<int>(item.digits.Size() / 2);
  if (candidates == 0) {
    return;
  }
  std::size_t group = static_cast<std::size_t>(ui::Random(candidates)) * 2;
  int number = (item.digits[group] - '0') * 10 + (item.digits[group + 1] - '0');
  SetFlag(game.state, number, 1);
}

// The action letters; each names the dialects it belongs to. In the other dialect the item is
// skipped.
struct ActionEntry {
  char letter;
  bool inCommands;
  bool inRooms;
  void (*perform)(Game& game, const Item& item);
};

constexpr ActionEntry kActions[] = {
    // F: set event flag n.
    {'F', true, true, [](Game& game, const Item& item) { SetFlag(game.state, item.number, 1); }},
    // G: clear event flag n.
    {'G', true, true, [](Game& game, const Item& item) { SetFlag(game.state, item.number, 0); }},
    // N: object n becomes carried.
    {'N', true, true, [](Game& game, const Item& item) { SetCarried(game.state, item.number, 1); }},
    // M: object n stops being carried.
    {'M', true, true, [](Game& game, const Item& item) { SetCarried(game.state, item.number, 0); }},
    // S: the current room becomes n.
    {'S', true, true,
     [](Game& game, const Item& item) {
       game.state.room = static_cast<std::int16_t>(item.number);
     }},
    // X: the passage named by the digit run goes into the response lines.
    {'X', true, true, [](Game& game, const Item& item) { ShowPassage(item.digits, game.command); }},
    // P: show the bus map and wait for a key.
    {'P', true, false, ShowBusMap},
    // C: run the room scripts at the start of the next turn.
    {'C', true, false, [](Game& game, const Item&) { game.roomChanged = true; }},
    // R: set one event flag chosen at random.
    {'R', false, true, SetRandomFlag},
    // E: end the game; does not return.
    {'E', true, true, [](Game& game, const Item&) { EndGame(game); }},
};

void PerformAction(Game& game, const Item& item, Dialect dialect) {
  for (const ActionEntry& entry : kActions) {
    if (entry.letter == item.letter) {
      if (dialect == Dialect::kCommand ? entry.inCommands : entry.inRooms) {
        entry.perform(game, item);
      }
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
  }
  while (!conditions.Empty()) {
    Item item = TakeItem(conditions, dialect);
    success = ConditionHolds(game.state, item) && success;
  }
  if (!success) {
    return false;
  }
  while (!actions.Empty()) {
    Item item = TakeItem(actions, dialect);
    PerformAction(game, item, dialect);
  }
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
  while (!EndOfDataFile(file)) {
    Text conditions = ReadDataLine(file);
    Text actions = ReadDataLine(file);
    Evaluate(game, conditions, actions, Dialect::kRoom);
  }
  PrintResponses(record, game.window);
  file.Close();
}

}  // namespace engine

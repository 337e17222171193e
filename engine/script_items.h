// The items of the story's condition and action language: the table of item letters with the
// dialects each works in, the item scanner and the number a dialect reads from an item's digits.
// The interpreter (script.cpp) and the story tool's builder, unpacker and checker read this one
// definition.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_state.h"

namespace engine {

// Action files are run in the command dialect, script files in the room dialect.
enum class Dialect { kCommand, kRoom };

// A set of dialects, one bit each.
using Dialects = std::uint8_t;
constexpr Dialects kNoDialect = 0;
constexpr Dialects kCommandDialect = 1;
constexpr Dialects kRoomDialect = 2;
constexpr Dialects kBothDialects = kCommandDialect | kRoomDialect;

constexpr bool InDialects(Dialects dialects, Dialect dialect) {
  return (dialects & (dialect == Dialect::kCommand ? kCommandDialect : kRoomDialect)) != 0;
}

// What an item's digits name.
enum class Operand { kNone, kFlag, kObject, kRoom, kPassage, kRandomFlags };

// One item letter: what its digits name, the dialects that test it among conditions and the
// dialects that perform it among actions. Elsewhere the item does nothing.
struct ItemLetter {
  char letter;
  Operand operand;
  Dialects asCondition;
  Dialects asAction;
};

// Every item letter of the language; an item of any other character does nothing. The
// interpreter's tests and actions (script.cpp) must stay in step with this table: it checks so
// when it is compiled.
inline constexpr std::array<ItemLetter, 11> kItemLetters = {{
    // F: flag n is set / set flag n.
    {'F', Operand::kFlag, kBothDialects, kBothDialects},
    // G: flag n is clear / clear flag n.
    {'G', Operand::kFlag, kBothDialects, kBothDialects},
    // N: object n is carried / object n becomes carried.
    {'N', Operand::kObject, kBothDialects, kBothDialects},
    // M: object n is not carried / object n stops being carried.
    {'M', Operand::kObject, kBothDialects, kBothDialects},
    // S: the room is n / the room becomes n.
    {'S', Operand::kRoom, kBothDialects, kBothDialects},
    // T: the room is not n.
    {'T', Operand::kRoom, kBothDialects, kNoDialect},
    // X: show the passage the digits name.
    {'X', Operand::kPassage, kNoDialect, kBothDialects},
    // P: show the bus map until a key is pressed.
    {'P', Operand::kNone, kNoDialect, kCommandDialect},
    // C: run the room scripts at the start of the next turn.
    {'C', Operand::kNone, kNoDialect, kCommandDialect},
    // R: set one of the flags its two-digit groups name, at random.
    {'R', Operand::kRandomFlags, kNoDialect, kRoomDialect},
    // E: end the game.
    {'E', Operand::kNone, kNoDialect, kBothDialects},
}};

// The table's entry for LETTER, or nullptr when it is no item letter.
constexpr const ItemLetter* FindItemLetter(char letter) {
  for (const ItemLetter& entry : kItemLetters) {
    if (entry.letter == letter) {
      return &entry;
    }
  }
  return nullptr;
}

// Whether the dialect tests an item of LETTER among conditions (other items hold).
constexpr bool IsCondition(char letter, Dialect dialect) {
  const ItemLetter* entry = FindItemLetter(letter);
  return entry != nullptr && InDialects(entry->asCondition, dialect);
}

// Whether the dialect performs an item of LETTER among actions (other items are skipped).
constexpr bool IsAction(char letter, Dialect dialect) {
  const ItemLetter* entry = FindItemLetter(letter);
  return entry != nullptr && InDialects(entry->asAction, dialect);
}

// In the room dialect a digit run longer than this reads as 0.
constexpr std::size_t kRoomDigitLimit = 6;

// One item: the first character of what is left of a text, whatever it is, and the run of
// digits behind it (a view into the text).
struct Item {
  char letter = 0;
  std::string_view digits;
};

// The item at the front of TEXT, which must not be empty; it takes 1 + digits.size() bytes.
Item FrontItem(std::string_view text);
// TEXT cut into items from the front.
std::vector<Item> ScanItems(std::string_view text);
// The item as written in a data file ("F12").
std::string ItemText(const Item& item);

// The number a dialect reads from a digit run: its decimal value, but 0 for an empty run, for a
// value above kLargestNumber, and in the room dialect for a run of more than kRoomDigitLimit
// digits.
int ItemNumber(std::string_view digits, Dialect dialect);

// R's digits name flags by two digits each; a last single digit names none.
constexpr std::size_t kRandomFlagDigits = 2;
// How many flags R's digits name.
constexpr std::size_t RandomFlagCount(std::string_view digits) {
  return digits.size() / kRandomFlagDigits;
}
// Flag K (from 0) of R's digits: two digits, so 0 to 99.
constexpr int RandomFlag(std::string_view digits, std::size_t k) {
  std::size_t at = k * kRandomFlagDigits;
  return (digits[at] - '0') * 10 + (digits[at + 1] - '0');
}

}  // namespace engine

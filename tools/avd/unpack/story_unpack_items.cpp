// Splitting a data line into the game's items and writing each in the source form that gives
// back exactly its text.
#include "tools/avd/unpack/story_unpack_items.h"

#include <vector>

#include "engine/game_state.h"
#include "engine/passage.h"
#include "engine/script_items.h"

namespace avd {

namespace {

using engine::Item;
using engine::ItemText;
using engine::Operand;

// How an item is written in the source.
enum class Form { kSkipped, kStored, kAlone, kFlag, kObject, kRoom, kPassage, kRandom };

// The value of digits written as the source writes a number (no leading zero), or -1.
int CanonicalNumber(std::string_view digits, int most) {
  // The length is checked before the conversion, since std::stoi throws on an empty string or on a
  // number too large for int; five digits at most, 99999, fit. A lone "0" passes and gives 0,
  // while "07" gives -1 because writing 7 back would lose the zero.
  if (digits.empty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) {
    return -1;
  }
  int value = std::stoi(std::string(digits));
  return value <= most ? value : -1;
}

// R's flags: two digits each, 1..99, and no digit left over.
bool IsRandomFlags(std::string_view digits) {
  // Digits "0112" stand for flags 1 and 12; "011" fails on the digit left over, and "0100" fails
  // below on its second flag, 0.
  std::size_t count = engine::RandomFlagCount(digits);
  if (count == 0 || digits.size() % engine::kRandomFlagDigits != 0) {
    return false;
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (engine::RandomFlag(digits, k) == 0) {
      return false;
    }
  }
  return true;
}

// Both CollectReferences and SourceItems choose by this form, so the numbers gathered for naming
// are the ones later written by name. The order matters: letters without an operand are settled
// first, so that the empty-digits test applies just to letters that need a number.
Form FormOf(const Item& item) {
  const engine::ItemLetter* letter = engine::FindItemLetter(item.letter);
  if (letter == nullptr) {
    return Form::kSkipped;
  }
  if (letter->operand == Operand::kNone) {
    // Digits after a letter that takes none are kept by storing the item as it is.
    return item.digits.empty() ? Form::kAlone : Form::kStored;
  }
  if (item.digits.empty()) {
    return Form::kSkipped;  // a letter without its number has no source form but as text
  }
  switch (letter->operand) {
    case Operand::kFlag:
      // Flags and objects start at 1, so "0" stays stored here, while a room may be 0.
      return CanonicalNumber(item.digits, engine::kFlagCount) >= 1 ? Form::kFlag : Form::kStored;
    case Operand::kObject:
      return CanonicalNumber(item.digits, engine::kObjectCount) >= 1 ? Form::kObject
                                                                     : Form::kStored;
    case Operand::kRoom:
      return CanonicalNumber(item.digits, engine::kLargestNumber) >= 0 ? Form::kRoom
                                                                       : Form::kStored;
    case Operand::kPassage:
      // The length alone decides, because the digits are a lookup key and leading zeros are part
      // of it.
      return item.digits.size() == engine::kPassageArgumentLength ? Form::kPassage : Form::kStored;
    default:
      return IsRandomFlags(item.digits) ? Form::kRandom : Form::kStored;
  }
}

// Call this just for digits that CanonicalNumber has accepted through FormOf; std::stoi would
// throw on empty or oversized ones.
int Number(std::string_view digits) {
  return std::stoi(std::string(digits));
}

// The name of NUMBER in NAMES, or nothing.
const std::string* NameOf(const std::map<int, std::string>& names, int number) {
  // The pointer leads into the map, so it is good as long as that entry stays.
  auto found = names.find(number);
  return found == names.end() ? nullptr : &found->second;
}

// The source form of an item that is not skipped text.
std::string SourceItem(const Item& item, Form form, const UnpackNames& names) {
  std::string letter(1, item.letter);
  const std::string* name = nullptr;
  switch (form) {
    case Form::kAlone:
      return letter;
    case Form::kFlag:
      name = NameOf(names.flags, Number(item.digits));
      break;
    case Form::kObject:
      name = NameOf(names.objects, Number(item.digits));
      break;
    case Form::kRoom:
      name = NameOf(names.rooms, Number(item.digits));
      break;
    case Form::kPassage:
      if (auto found = names.passages.find(std::string(item.digits));
          found != names.passages.end()) {
        name = &found->second;
      }
      break;
    case Form::kRandom: {
      std::string text = letter;
      // Each flag is written by name or, without one, as a plain number: with flag 1 named flag1
      // and 70 unnamed, "R0170" becomes "R flag1 70".
      for (std::size_t k = 0; k < engine::RandomFlagCount(item.digits); ++k) {
        int flag = engine::RandomFlag(item.digits, k);
        const std::string* flagName = NameOf(names.flags, flag);
        text += " " + (flagName != nullptr ? *flagName : std::to_string(flag));
      }
      return text;
    }
    default:
      break;
  }
  // A missing name is no error: the item falls back to its stored text, as kStored items do.
  return name != nullptr ? letter + " " + *name : ItemText(item);
}

}  // namespace

void CollectReferences(std::string_view text, References& references) {
  for (const Item& item : engine::ScanItems(text)) {
    switch (FormOf(item)) {
      case Form::kFlag:
        references.flags.insert(Number(item.digits));
        break;
      case Form::kObject:
        references.objects.insert(Number(item.digits));
        break;
      case Form::kRoom:
        references.rooms.insert(Number(item.digits));
        break;
      case Form::kPassage:
        references.passages.insert(std::string(item.digits));
        break;
      case Form::kRandom:
        for (std::size_t k = 0; k < engine::RandomFlagCount(item.digits); ++k) {
          // Two digits reach 99, past the last flag that can be declared, so larger numbers are
          // left out here and SourceItem writes them as numbers.
          if (int flag = engine::RandomFlag(item.digits, k); flag <= engine::kFlagCount) {
            references.flags.insert(flag);
          }
        }
        break;
      default:
        break;
    }
  }
}

std::optional<std::string> SourceItems(std::string_view text, const UnpackNames& names) {
  std::vector<std::string> words;
  std::string skipped;  // skipped items in a row, written as one quoted text
  auto endSkipped = [&]() {
    if (!skipped.empty()) {
      words.push_back("`" + skipped + "`");
      skipped.clear();
    }
  };
  for (const Item& item : engine::ScanItems(text)) {
    Form form = FormOf(item);
    if (form == Form::kSkipped) {
      // A backquote inside would end the quoted text too early, so the whole line is given up and
      // the callers write it raw.
      if (ItemText(item).find('`') != std::string_view::npos) {
        return std::nullopt;
      }
      skipped += ItemText(item);
      continue;
    }
    // Pending skipped text must go out before this item, or the order of the line would change.
    endSkipped();
    words.push_back(SourceItem(item, form, names));
  }
  // Skipped text at the end of the line has no item after it to flush it.
  endSkipped();
  std::string line;
  for (const std::string& word : words) {
    line += (line.empty() ? "" : " ") + word;
  }
  // A text without items gives an empty string, which callers must tell apart from nothing: the
  // first is a valid line, the second means it cannot be written.
  return line;
}

}  // namespace avd

// Splitting a data line into the game's items and writing each in the source form that gives
// back exactly its text.
#include "tools/avd/unpack/story_unpack_items.h"

#include <vector>

#include "tools/avd/core/story_items.h"

namespace avd {

namespace {

constexpr std::string_view kItemLetters = "FGNMSTXPCRE";
constexpr int kMostRoom = 32767;
constexpr int kFlagCount = 61;
constexpr int kObjectCount = 58;

// How an item is written in the source.
enum class Form { kSkipped, kStored, kAlone, kFlag, kObject, kRoom, kPassage, kRandom };

// The value of digits written as the source writes a number (no leading zero), or -1.
int CanonicalNumber(std::string_view digits, int most) {
  if (digits.empty() || digits.size() > 5 || (digits.size() > 1 && digits[0] == '0')) {
    return -1;
  }
  int value = std::stoi(std::string(digits));
  return value <= most ? value : -1;
}

// R's flags: two digits each, 1..99.
bool IsRandomFlags(std::string_view digits) {
  if (digits.empty() || digits.size() % 2 != 0) {
    return false;
  }
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    if (digits.substr(i, 2) == "00") {
      return false;
    }
  }
  return true;
}

Form FormOf(const Item& item) {
  if (kItemLetters.find(item.letter) == std::string_view::npos) {
    return Form::kSkipped;
  }
  switch (item.letter) {
    case 'P':
    case 'C':
    case 'E':
      return item.digits.empty() ? Form::kAlone : Form::kStored;
    default:
      break;
  }
  if (item.digits.empty()) {
    return Form::kSkipped;  // a letter without its number has no source form but as text
  }
  switch (item.letter) {
    case 'F':
    case 'G':
      return CanonicalNumber(item.digits, kFlagCount) >= 1 ? Form::kFlag : Form::kStored;
    case 'N':
    case 'M':
      return CanonicalNumber(item.digits, kObjectCount) >= 1 ? Form::kObject : Form::kStored;
    case 'S':
    case 'T':
      return CanonicalNumber(item.digits, kMostRoom) >= 0 ? Form::kRoom : Form::kStored;
    case 'X':
      return item.digits.size() == 6 ? Form::kPassage : Form::kStored;
    default:
      return IsRandomFlags(item.digits) ? Form::kRandom : Form::kStored;
  }
}

int Number(std::string_view digits) {
  return std::stoi(std::string(digits));
}

// The name of NUMBER in NAMES, or nothing.
const std::string* NameOf(const std::map<int, std::string>& names, int number) {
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
      if (auto found = names.passages.find(item.digits); found != names.passages.end()) {
        name = &found->second;
      }
      break;
    case Form::kRandom: {
      std::string text = letter;
      for (std::size_t i = 0; i < item.digits.size(); i += 2) {
        int flag = Number(item.digits.substr(i, 2));
        const std::string* flagName = NameOf(names.flags, flag);
        text += " " + (flagName != nullptr ? *flagName : std::to_string(flag));
      }
      return text;
    }
    default:
      break;
  }
  return name != nullptr ? letter + " " + *name : ItemText(item);
}

}  // namespace

void CollectReferences(std::string_view text, References& references) {
  for (const Item& item : ScanItems(text)) {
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
        references.passages.insert(item.digits);
        break;
      case Form::kRandom:
        for (std::size_t i = 0; i < item.digits.size(); i += 2) {
          if (int flag = Number(item.digits.substr(i, 2)); flag <= kFlagCount) {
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
  for (const Item& item : ScanItems(text)) {
    Form form = FormOf(item);
    if (form == Form::kSkipped) {
      if (ItemText(item).find('`') != std::string_view::npos) {
        return std::nullopt;
      }
      skipped += ItemText(item);
      continue;
    }
    endSkipped();
    words.push_back(SourceItem(item, form, names));
  }
  endSkipped();
  std::string line;
  for (const std::string& word : words) {
    line += (line.empty() ? "" : " ") + word;
  }
  return line;
}

}  // namespace avd

// The items of the alternatives and script entries one by one: letters that do nothing where
// they stand, and numbers outside the table they name.
#include <string_view>

#include "engine/game_state.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

constexpr std::string_view kConditionLetters = "FGNMST";
constexpr std::string_view kActionLetters = "FGNMSXE";
// Only the command dialect shows the bus map and asks for the room scripts; only the room
// dialect sets random flags.
constexpr std::string_view kCommandActionLetters = "PC";
constexpr std::string_view kRoomActionLetters = "R";
constexpr std::size_t kRoomDigitLimit = 6;
constexpr int kLargestNumber = 32767;

bool Holds(std::string_view letters, char letter) {
  return letters.find(letter) != std::string_view::npos;
}

bool HasEffect(char letter, bool action, Dialect dialect) {
  if (!action) {
    return Holds(kConditionLetters, letter);
  }
  return Holds(kActionLetters, letter) ||
         Holds(dialect == Dialect::kCommand ? kCommandActionLetters : kRoomActionLetters, letter);
}

std::string Quoted(const Item& item) {
  return "'" + ItemText(item) + "'";
}

// Why an item without effect has none, for its warning.
std::string WhyNoEffect(const Item& item, bool action, Dialect dialect) {
  char letter = item.letter;
  if (letter >= 'a' && letter <= 'z') {
    return Quoted(item) + " does nothing: item letters are capitals";
  }
  if (letter >= '0' && letter <= '9') {
    return Quoted(item) + " does nothing: a digit stands where an item letter belongs";
  }
  if (letter == ' ') {
    return "the digits '" + item.digits + "' after a blank belong to no item";
  }
  if (!action && HasEffect(letter, true, dialect)) {
    return Quoted(item) + " does nothing among conditions";
  }
  if (action && Holds(kConditionLetters, letter)) {
    return Quoted(item) + " does nothing among actions";
  }
  if (Holds(kCommandActionLetters, letter)) {
    return Quoted(item) + " does nothing in a script, only in an action file";
  }
  if (Holds(kRoomActionLetters, letter)) {
    return Quoted(item) + " does nothing in an action file, only in a script";
  }
  return Quoted(item) + " does nothing: " + std::string(1, letter) + " is no item letter";
}

// Why the dialect reads the item's digits as 0 although they say more; empty when it does not.
std::string ReadAsZero(const Item& item, Dialect dialect) {
  if (dialect == Dialect::kRoom && item.digits.size() > kRoomDigitLimit) {
    return " (a script reads more than 6 digits as 0)";
  }
  if (ItemNumber(item, dialect) == 0 && item.digits.find_first_not_of('0') != std::string::npos) {
    return " (a number above " + std::to_string(kLargestNumber) + " reads as 0)";
  }
  return "";
}

void CheckTableNumber(const Item& item, Dialect dialect, std::string_view kind, int largest,
                      const Origin& origin, std::vector<Finding>& findings) {
  if (item.digits.empty()) {
    AddError(findings, origin, Quoted(item) + " has no number: it names no " + std::string(kind));
    return;
  }
  int number = ItemNumber(item, dialect);
  if (number < 1 || number > largest) {
    AddError(findings, origin,
             Quoted(item) + " names no " + std::string(kind) + ": " + std::string(kind) +
                 "s are 1 to " + std::to_string(largest) + ReadAsZero(item, dialect));
  }
}

void CheckRoomNumber(const Item& item, Dialect dialect, const Origin& origin,
                     std::vector<Finding>& findings) {
  std::string why = ReadAsZero(item, dialect);
  if (!why.empty()) {
    AddError(findings, origin, Quoted(item) + " reads as room 0" + why);
  }
}

// R: each two-digit group of its digits is a flag one of which is set at random.
void CheckRandomFlags(const Item& item, const Origin& origin, std::vector<Finding>& findings) {
  if (item.digits.size() < 2) {
    AddError(findings, origin, Quoted(item) + " has no two-digit flag: it sets nothing");
    return;
  }
  for (std::size_t at = 0; at + 1 < item.digits.size(); at += 2) {
    int flag = (item.digits[at] - '0') * 10 + (item.digits[at + 1] - '0');
    if (flag < 1 || flag > engine::kFlagCount) {
      AddError(findings, origin,
               Quoted(item) + ": group " + item.digits.substr(at, 2) +
                   " names no flag: flags are 1 to 61");
    }
  }
  if (item.digits.size() % 2 != 0) {
    AddWarning(findings, origin,
               Quoted(item) + ": its last digit is no flag, R takes two digits for each");
  }
}

void CheckItem(const Item& item, bool action, Dialect dialect, const Origin& origin,
               std::vector<Finding>& findings) {
  if (!HasEffect(item.letter, action, dialect)) {
    // Blanks and ';' between items are the usual separators of script files.
    if (!((item.letter == ' ' || item.letter == ';') && item.digits.empty())) {
      AddWarning(findings, origin, WhyNoEffect(item, action, dialect));
    }
    return;
  }
  switch (item.letter) {
    case 'F':
    case 'G':
      CheckTableNumber(item, dialect, "flag", engine::kFlagCount, origin, findings);
      break;
    case 'N':
    case 'M':
      CheckTableNumber(item, dialect, "object", engine::kObjectCount, origin, findings);
      break;
    case 'S':
    case 'T':
      CheckRoomNumber(item, dialect, origin, findings);
      break;
    case 'R':
      CheckRandomFlags(item, origin, findings);
      break;
    default:
      break;  // X is checked with the passages; E, P and C take no number
  }
}

}  // namespace

void CheckItems(const StoryData&, const std::vector<Clause>& clauses,
                std::vector<Finding>& findings) {
  for (const Clause& clause : clauses) {
    for (const Item& item : ScanItems(clause.conditions)) {
      CheckItem(item, false, clause.dialect, clause.conditionOrigin, findings);
    }
    for (const Item& item : ScanItems(clause.actions)) {
      CheckItem(item, true, clause.dialect, clause.actionOrigin, findings);
    }
  }
}

}  // namespace avd

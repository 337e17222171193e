// The items of the alternatives and script entries one by one: letters that do nothing where
// they stand, and numbers outside the table they name.
#include <string>
#include <string_view>

#include "engine/game_state.h"
#include "engine/script_items.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// Whether the game tests the item among conditions or performs it among actions.
bool HasEffect(char letter, bool action, Dialect dialect) {
  return action ? engine::IsAction(letter, dialect) : engine::IsCondition(letter, dialect);
}

// Why an item without effect has none, for its warning.
std::string WhyNoEffect(const StoryNames& names, const Item& item, bool action, Dialect dialect) {
  // CheckItem calls this only after HasEffect has returned false for the same place, and each test
  // also leans on the returns before it, so the order of the tests matters.
  char letter = item.letter;
  if (letter >= 'a' && letter <= 'z') {
    return Quoted(names, item, dialect) + " does nothing: item letters are capitals";
  }
  if (letter >= '0' && letter <= '9') {
    return Quoted(names, item, dialect) +
           " does nothing: a digit stands where an item letter belongs";
  }
  // CheckItem skips a blank that has no digits, so there are digits to quote here.
  if (letter == ' ') {
    return "the digits '" + std::string(item.digits) + "' after a blank belong to no item";
  }
  if (!action && HasEffect(letter, true, dialect)) {
    return Quoted(names, item, dialect) + " does nothing among conditions";
  }
  if (action && HasEffect(letter, false, dialect)) {
    return Quoted(names, item, dialect) + " does nothing among actions";
  }
  // This dialect's own actions are ruled out by now: among actions by HasEffect, among conditions
  // by the return above. An action letter of kCommand that gets here therefore stands in a script,
  // and one of kRoom below stands in an action file.
  if (engine::IsAction(letter, Dialect::kCommand)) {
    return Quoted(names, item, dialect) + " does nothing in a script, only in an action file";
  }
  if (engine::IsAction(letter, Dialect::kRoom)) {
    return Quoted(names, item, dialect) + " does nothing in an action file, only in a script";
  }
  return Quoted(names, item, dialect) + " does nothing: " + std::string(1, letter) +
         " is no item letter";
}

// Why the dialect reads the item's digits as 0 although they say more; empty when it does not.
std::string ReadAsZero(const Item& item, Dialect dialect) {
  if (dialect == Dialect::kRoom && item.digits.size() > engine::kRoomDigitLimit) {
    return " (a script reads more than " + std::to_string(engine::kRoomDigitLimit) +
           " digits as 0)";
  }
  // A zero that was really written gets no reason: "000" holds no other digit and gives an empty
  // text, while a number too large for the game reads as 0 but still holds one.
  if (engine::ItemNumber(item.digits, dialect) == 0 &&
      item.digits.find_first_not_of('0') != std::string_view::npos) {
    return " (a number above " + std::to_string(engine::kLargestNumber) + " reads as 0)";
  }
  return "";
}

// Takes tables numbered from 1 to LARGEST, both included. KIND is a singular noun, since the
// message adds the "s" itself.
void CheckTableNumber(const StoryNames& names, const Item& item, Dialect dialect,
                      std::string_view kind, int largest, const Origin& origin,
                      std::vector<Finding>& findings) {
  if (item.digits.empty()) {
    AddError(findings, origin,
             Quoted(names, item, dialect) + " has no number: it names no " + std::string(kind));
    // Without this return the missing number would be reported a second time as one out of range.
    return;
  }
  int number = engine::ItemNumber(item.digits, dialect);
  if (number < 1 || number > largest) {
    AddError(findings, origin,
             Quoted(names, item, dialect) + " names no " + std::string(kind) + ": " +
                 std::string(kind) + "s are 1 to " + std::to_string(largest) +
                 ReadAsZero(item, dialect));
  }
}

// Rooms have no upper limit here, and a missing number or a plain 0 passes without a finding. Only
// digits that the game turns into 0 are an error, because the item then means another room than
// the one written.
void CheckRoomNumber(const StoryNames& names, const Item& item, Dialect dialect,
                     const Origin& origin, std::vector<Finding>& findings) {
  std::string why = ReadAsZero(item, dialect);
  if (!why.empty()) {
    AddError(findings, origin, Quoted(names, item, dialect) + " reads as room 0" + why);
  }
}

// R: each two-digit group of its digits is a flag one of which is set at random.
void CheckRandomFlags(const StoryNames& names, const Item& item, Dialect dialect,
                      const Origin& origin, std::vector<Finding>& findings) {
  std::size_t count = engine::RandomFlagCount(item.digits);
  if (count == 0) {
    AddError(findings, origin,
             Quoted(names, item, dialect) + " has no two-digit flag: it sets nothing");
    // A lone digit ends here with the error, so it does not also get the warning about a last
    // digit below.
    return;
  }
  // Each bad group is an error of its own. In R0005 the group 00 is reported and 05 is still
  // checked; in R0000 both messages are the same and CheckStoryData keeps one.
  for (std::size_t k = 0; k < count; ++k) {
    int flag = engine::RandomFlag(item.digits, k);
    if (flag < 1 || flag > engine::kFlagCount) {
      std::string group(
          item.digits.substr(k * engine::kRandomFlagDigits, engine::kRandomFlagDigits));
      AddError(findings, origin,
               Quoted(names, item, dialect) + ": group " + group +
                   " names no flag: flags are 1 to " + std::to_string(engine::kFlagCount));
    }
  }
  // R01025 gives the groups 01 and 02, and the 5 left over is only a warning because the groups
  // before it still work.
  if (item.digits.size() % engine::kRandomFlagDigits != 0) {
    AddWarning(
        findings, origin,
        Quoted(names, item, dialect) + ": its last digit is no flag, R takes two digits for each");
  }
}

void CheckItem(const StoryNames& names, const Item& item, bool action, Dialect dialect,
               const Origin& origin, std::vector<Finding>& findings) {
  if (!HasEffect(item.letter, action, dialect)) {
    // Blanks and ';' between items are the usual separators of script files.
    if (!((item.letter == ' ' || item.letter == ';') && item.digits.empty())) {
      AddWarning(findings, origin, WhyNoEffect(names, item, action, dialect));
    }
    return;
  }
  // The pointer is used without a test, which relies on HasEffect having accepted the letter
  // above; keep that return before the switch.
  switch (engine::FindItemLetter(item.letter)->operand) {
    case engine::Operand::kFlag:
      CheckTableNumber(names, item, dialect, "flag", engine::kFlagCount, origin, findings);
      break;
    case engine::Operand::kObject:
      CheckTableNumber(names, item, dialect, "object", engine::kObjectCount, origin, findings);
      break;
    case engine::Operand::kRoom:
      CheckRoomNumber(names, item, dialect, origin, findings);
      break;
    case engine::Operand::kRandomFlags:
      CheckRandomFlags(names, item, dialect, origin, findings);
      break;
    case engine::Operand::kPassage:  // checked with the passages
    case engine::Operand::kNone:
      break;
  }
}

}  // namespace

// Conditions and actions are reported at their own origins, as they may come from different source
// lines. The empty alternative added by StoryClauses has neither text, so it brings no findings
// here.
void CheckItems(const StoryData& story, const std::vector<Clause>& clauses,
                std::vector<Finding>& findings) {
  for (const Clause& clause : clauses) {
    for (const Item& item : ScanItems(clause.conditions)) {
      CheckItem(story.names, item, false, clause.dialect, clause.conditionOrigin, findings);
    }
    for (const Item& item : ScanItems(clause.actions)) {
      CheckItem(story.names, item, true, clause.dialect, clause.actionOrigin, findings);
    }
  }
}

}  // namespace avd

// What the alternatives and entries do as a whole: conditions that exclude each other,
// alternatives behind one that always holds, script entries that answer "Zar bas tako?",
// passages that cover each other.
#include <optional>
#include <string>
#include <string_view>

#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

struct Condition {
  char letter;
  int number;
  std::string text;
};

std::vector<Condition> Conditions(const StoryNames& names, const Clause& clause) {
  std::vector<Condition> conditions;
  for (const Item& item : ScanItems(clause.conditions)) {
    if (engine::IsCondition(item.letter, clause.dialect)) {
      conditions.push_back({item.letter, engine::ItemNumber(item.digits, clause.dialect),
                            AsWritten(names, item, clause.dialect)});
    }
  }
  return conditions;
}

// Two conditions that cannot hold at once: two different rooms, or a room, flag or object
// tested both ways.
bool Exclude(const Condition& a, const Condition& b) {
  auto pair = [&](char first, char second) {
    return (a.letter == first && b.letter == second) || (a.letter == second && b.letter == first);
  };
  if (a.letter == 'S' && b.letter == 'S') {
    return a.number != b.number;
  }
  return a.number == b.number && (pair('S', 'T') || pair('F', 'G') || pair('N', 'M'));
}

// What two conditions on the same number test, for the message: "room 1 (soba)".
std::string Tested(const StoryNames& names, const Condition& condition) {
  switch (condition.letter) {
    case 'S':
    case 'T':
      return RoomText(names, condition.number);
    case 'F':
    case 'G':
      return FlagText(names, condition.number);
    default:
      return ObjectText(names, condition.number);
  }
}

void CheckExclusion(const StoryNames& names, const Clause& clause, std::vector<Finding>& findings) {
  std::vector<Condition> conditions = Conditions(names, clause);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    for (std::size_t j = i + 1; j < conditions.size(); ++j) {
      if (Exclude(conditions[i], conditions[j])) {
        std::string both = conditions[i].number == conditions[j].number
                               ? " test " + Tested(names, conditions[i]) + " both ways"
                               : "";
        AddWarning(findings, clause.conditionOrigin,
                   "conditions never hold together: '" + conditions[i].text + "' and '" +
                       conditions[j].text + "'" + both);
        return;
      }
    }
  }
}

// The alternatives of one pair are tried in order until one holds, so those after one
// without conditions never run.
void CheckPairOrder(const std::vector<Clause>& clauses, std::size_t begin, std::size_t end,
                    std::vector<Finding>& findings) {
  for (std::size_t k = begin; k + 1 < end; ++k) {
    if (Conditions({}, clauses[k]).empty()) {
      const Clause& next = clauses[k + 1];
      if (next.written) {
        AddWarning(findings, next.conditionOrigin,
                   "alternative " + std::to_string(next.alternative) + " never runs: alternative " +
                       std::to_string(clauses[k].alternative) + " before it has no conditions");
      }
      return;
    }
  }
}

bool ShowsPassage(const Clause& clause) {
  for (const Item& item : ScanItems(clause.actions)) {
    if (item.letter == 'X') {
      return true;
    }
  }
  return false;
}

// Every passage is written into the answer from its first line, so of two passages shown at
// once the second covers the first.
void CheckPassagesShownTogether(const StoryData& story, const Clause& clause,
                                std::vector<Finding>& findings) {
  int shown = 0;
  for (const Item& item : ScanItems(clause.actions)) {
    shown += WritesAnswerLines(story, item) ? 1 : 0;
  }
  if (shown > 1) {
    AddWarning(findings, clause.actionOrigin,
               "two passages shown at once: the second is written over the first from its "
               "first line");
  }
}

void CheckScriptEntry(const Clause& clause, std::vector<Finding>& findings) {
  if (clause.conditions.empty() && !ShowsPassage(clause)) {
    AddWarning(findings, clause.conditionOrigin,
               "entry without conditions: it puts \"Zar bas tako?\" into the script's answer");
  }
}

}  // namespace

void CheckClauses(const StoryData& story, const std::vector<Clause>& clauses,
                  std::vector<Finding>& findings) {
  std::size_t pairBegin = 0;
  for (std::size_t k = 0; k < clauses.size(); ++k) {
    const Clause& clause = clauses[k];
    CheckExclusion(story.names, clause, findings);
    CheckPassagesShownTogether(story, clause, findings);
    if (clause.dialect == Dialect::kRoom) {
      CheckScriptEntry(clause, findings);
      continue;
    }
    bool pairEnds = k + 1 == clauses.size() || clauses[k + 1].file != clause.file ||
                    clauses[k + 1].pair != clause.pair;
    if (pairEnds) {
      CheckPairOrder(clauses, pairBegin, k + 1, findings);
      pairBegin = k + 1;
    }
  }
}

}  // namespace avd

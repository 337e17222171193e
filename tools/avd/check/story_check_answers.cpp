// What the player reads: a passage hidden by the finale that follows it, and an alternative
// without conditions that leaves the default answer.
#include <string_view>

#include "engine/passage.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

bool WritesAnswerLines(const StoryData& story, const Item& item) {
  if (item.letter != 'X' || item.digits.size() < engine::kPassageArgumentLength) {
    return false;
  }
  return engine::PassageLastLine(item.digits) >= engine::PassageFirstLine(item.digits) &&
         story.files.contains(engine::PassageFileName(item.digits));
}

namespace {

// The actions up to the first E, which ends the game; whether there is one.
std::vector<Item> ActionsRun(const Clause& clause, bool& ends) {
  std::vector<Item> run;
  ends = false;
  for (const Item& item : ScanItems(clause.actions)) {
    if (item.letter == 'E') {
      ends = true;
      break;
    }
    run.push_back(item);
  }
  return run;
}

bool ShowsLines(const StoryData& story, const std::vector<Item>& actions) {
  for (const Item& item : actions) {
    if (WritesAnswerLines(story, item)) {
      return true;
    }
  }
  return false;
}

// A passage shown and then E: the finale takes the screen before the next turn shows it.
void CheckPassageBeforeEnd(const StoryData& story, const Clause& clause,
                           std::vector<Finding>& findings) {
  bool ends = false;
  std::vector<Item> actions = ActionsRun(clause, ends);
  if (ends && ShowsLines(story, actions)) {
    AddWarning(findings, clause.actionOrigin,
               "the passage is never seen: E starts the finale at once; show it and set a flag, "
               "and let the every-turn script run E on that flag a turn later");
  }
}

// An alternative without conditions leaves "Tu nesto ne stima, zar ne?" in the answer unless a
// passage writes over it (an E ends the game before it is seen).
void CheckSilentAlternative(const StoryData& story, const Clause& clause,
                            std::vector<Finding>& findings) {
  if (clause.dialect != Dialect::kCommand || !clause.written || !clause.conditions.empty()) {
    return;
  }
  bool ends = false;
  std::vector<Item> actions = ActionsRun(clause, ends);
  if (!ends && !ShowsLines(story, actions)) {
    AddWarning(findings, clause.conditionOrigin,
               "alternative without conditions that shows nothing: the game answers \"Tu nesto "
               "ne stima, zar ne?\" after it; give it a condition (S of the room) or a passage");
  }
}

}  // namespace

void CheckAnswers(const StoryData& story, const std::vector<Clause>& clauses,
                  std::vector<Finding>& findings) {
  for (const Clause& clause : clauses) {
    CheckPassageBeforeEnd(story, clause, findings);
    CheckSilentAlternative(story, clause, findings);
  }
}

}  // namespace avd

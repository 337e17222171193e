// What the story can reach: rooms it names without declaring them, declared rooms no S action
// enters, flags tested as set that nothing sets, objects tested as carried that nothing gives.
#include <set>
#include <string_view>

#include "engine/game_state.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// What the actions of the story can make true, with what the game starts with.
struct Reachable {
  std::set<int> flags;
  std::set<int> objects;
  std::set<int> rooms;
};

// Every action that can run: the items of each clause up to an E, in the letters of its
// dialect (R sets one of its flags, in the scripts only).
Reachable ReachableByActions(const std::vector<Clause>& clauses) {
  engine::GameState start;
  engine::SetStartValues(start);
  Reachable reachable;
  reachable.rooms.insert(start.room);
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    if (start.flags[static_cast<std::size_t>(flag)] != 0) {
      reachable.flags.insert(flag);
    }
  }
  for (int object = 1; object <= engine::kObjectCount; ++object) {
    if (start.carried[static_cast<std::size_t>(object)] != 0) {
      reachable.objects.insert(object);
    }
  }
  for (const Clause& clause : clauses) {
    for (const Item& item : ScanItems(clause.actions)) {
      if (item.letter == 'E') {
        break;
      }
      int number = engine::ItemNumber(item.digits, clause.dialect);
      if (item.letter == 'F') {
        reachable.flags.insert(number);
      } else if (item.letter == 'N') {
        reachable.objects.insert(number);
      } else if (item.letter == 'S') {
        reachable.rooms.insert(number);
      } else if (item.letter == 'R' && clause.dialect == Dialect::kRoom) {
        for (std::size_t k = 0; k < engine::RandomFlagCount(item.digits); ++k) {
          reachable.flags.insert(engine::RandomFlag(item.digits, k));
        }
      }
    }
  }
  return reachable;
}

// F and N conditions that can never hold: nothing sets the flag, nothing gives the object.
// A flag or object that a line with a mistake may set or give is not said to be unreachable.
void CheckConditions(const StoryData& story, const Clause& clause, const Reachable& reachable,
                     std::vector<Finding>& findings) {
  const SourceMistakes& mistakes = story.mistakes;
  for (const Item& item : ScanItems(clause.conditions)) {
    int number = engine::ItemNumber(item.digits, clause.dialect);
    std::string quoted = Quoted(story.names, item, clause.dialect);
    if (item.letter == 'F' && number >= 1 && number <= engine::kFlagCount &&
        !reachable.flags.contains(number) && !mistakes.MayName('F', number)) {
      AddWarning(findings, clause.conditionOrigin,
                 quoted + " tests " + FlagText(story.names, number) +
                     ", which no action sets and the game does not start with: it never holds");
    }
    if (item.letter == 'N' && number >= 1 && number <= engine::kObjectCount &&
        !reachable.objects.contains(number) && !mistakes.MayName('N', number)) {
      AddWarning(findings, clause.conditionOrigin,
                 quoted + " tests " + ObjectText(story.names, number) +
                     ", which no action gives and the player does not start with: it never "
                     "holds");
    }
  }
}

// S and T items of rooms story.txt does not declare, in a story that declares its rooms.
void CheckRoomsDeclared(const StoryData& story, const Clause& clause,
                        std::vector<Finding>& findings) {
  auto check = [&](const std::string& text, const Origin& origin) {
    for (const Item& item : ScanItems(text)) {
      if (item.letter != 'S' && item.letter != 'T') {
        continue;
      }
      int number = engine::ItemNumber(item.digits, clause.dialect);
      // Digits that read as room 0 without saying 0 are an error of the item already.
      bool readAsZero = number == 0 && item.digits.find_first_not_of('0') != std::string::npos;
      if (!story.names.rooms.contains(number) && !readAsZero) {
        AddWarning(findings, origin,
                   Quoted(story.names, item, clause.dialect) + " names room " +
                       std::to_string(number) + ", which story.txt does not declare");
      }
    }
  };
  check(clause.conditions, clause.conditionOrigin);
  check(clause.actions, clause.actionOrigin);
}

}  // namespace

void CheckReach(const StoryData& story, const std::vector<Clause>& clauses,
                std::vector<Finding>& findings) {
  Reachable reachable = ReachableByActions(clauses);
  bool roomsDeclared = !story.names.rooms.empty();
  for (const Clause& clause : clauses) {
    CheckConditions(story, clause, reachable, findings);
    if (roomsDeclared) {
      CheckRoomsDeclared(story, clause, findings);
    }
  }
  for (const auto& [number, room] : story.names.rooms) {
    if (!reachable.rooms.contains(number) && !story.mistakes.MayName('S', number)) {
      AddWarning(findings, room.origin,
                 RoomText(story.names, number) + " is never entered: no S action leads there");
    }
  }
}

}  // namespace avd

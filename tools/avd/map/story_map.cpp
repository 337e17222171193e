// Reading the moves of a story from its clauses: where each holds (its S conditions), where
// it leads (its last S action, or the end for an E) and what else it needs.
#include "tools/avd/map/story_map.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "engine/input_line.h"
#include "engine/script_items.h"
#include "engine/word_list.h"
#include "tools/avd/check/story_check_clauses.h"

namespace avd {

namespace {

// The first synonym of line NUMBER of a word list, in small letters, or empty.
std::string FirstSynonym(const StoryData& story, const std::string& list, int number) {
  auto file = story.files.find(list);
  if (file == story.files.end() || number < 1 ||
      static_cast<std::size_t>(number) > file->second.lines.size()) {
    return "";
  }
  std::string_view line = file->second.lines[static_cast<std::size_t>(number - 1)].text;
  std::string word(engine::TakeListWord(line));
  std::transform(word.begin(), word.end(), word.begin(), engine::ToLower);
  return word;
}

// The story's name for a thing, else the first synonym of its word list, else "KIND N".
std::string NameOf(const std::map<int, NamedThing>& names, const StoryData& story,
                   const std::string& list, std::string_view kind, int number) {
  auto found = names.find(number);
  if (found != names.end() && !found->second.name.empty()) {
    return found->second.name;
  }
  std::string synonym = list.empty() ? "" : FirstSynonym(story, list, number);
  return synonym.empty() ? std::string(kind) + " " + std::to_string(number) : synonym;
}

// What the player types, or which script runs, for the clause.
std::string Word(const StoryData& story, const Clause& clause) {
  if (clause.dialect == Dialect::kRoom) {
    return ScriptName(clause.file);
  }
  return NameOf(story.names.commands, story, "komande.avd", "command",
                ActionFileCommand(clause.file));
}

// The object named with the command, or empty.
std::string Object(const StoryData& story, const Clause& clause) {
  if (clause.dialect == Dialect::kRoom || clause.pair < 1 || clause.pair > engine::kObjectCount) {
    return "";
  }
  return NameOf(story.names.objects, story, "objekti.avd", "object", clause.pair);
}

// A condition in a few words: "kljuc" (set), "not kljuc", "has karta", "no karta", "not in
// hodnik".
std::string Shortened(const StoryData& story, char letter, int number) {
  const StoryNames& names = story.names;
  switch (letter) {
    case 'F':
      return NameOf(names.flags, story, "", "flag", number);
    case 'G':
      return "not " + NameOf(names.flags, story, "", "flag", number);
    case 'N':
      return "has " + NameOf(names.objects, story, "objekti.avd", "object", number);
    case 'M':
      return "no " + NameOf(names.objects, story, "objekti.avd", "object", number);
    default:
      return "not in " + NameOf(names.rooms, story, "", "room", number);
  }
}

struct Move {
  std::optional<int> from;  // nothing: no S condition
  bool never = false;       // two S conditions of different rooms
  std::string conditions;
};

Move ReadConditions(const StoryData& story, const Clause& clause, std::set<int>& rooms) {
  Move move;
  for (const Item& item : ScanItems(clause.conditions)) {
    if (!engine::IsCondition(item.letter, clause.dialect)) {
      continue;
    }
    int number = engine::ItemNumber(item.digits, clause.dialect);
    if (item.letter == 'S' || item.letter == 'T') {
      rooms.insert(number);
    }
    if (item.letter == 'S') {
      move.never = move.never || (move.from && *move.from != number);
      move.from = number;
      continue;
    }
    move.conditions +=
        (move.conditions.empty() ? "" : ", ") + Shortened(story, item.letter, number);
  }
  return move;
}

// Where the clause's actions lead: the last room an S action sets before an E, or the end.
std::optional<int> Destination(const Clause& clause, std::set<int>& rooms) {
  std::optional<int> to;
  for (const Item& item : ScanItems(clause.actions)) {
    if (item.letter == 'E') {
      return kTheEnd;
    }
    if (item.letter == 'S') {
      to = engine::ItemNumber(item.digits, clause.dialect);
      rooms.insert(*to);
    }
  }
  return to;
}

// One move for each way of getting from one room to another, with the conditions of each
// alternative or entry that makes it.
void AddMove(std::vector<MapMove>& moves, MapMove move, const std::string& conditions) {
  auto same = [&](const MapMove& other) {
    return other.from == move.from && other.to == move.to && other.word == move.word &&
           other.object == move.object;
  };
  auto found = std::find_if(moves.begin(), moves.end(), same);
  if (found == moves.end()) {
    move.conditions = {conditions};
    moves.push_back(std::move(move));
  } else if (std::find(found->conditions.begin(), found->conditions.end(), conditions) ==
             found->conditions.end()) {
    found->conditions.push_back(conditions);
  }
}

// Marks the rooms reached from the start room; a move from any room leads on from every
// room reached.
void MarkReached(StoryMap& map) {
  std::set<int> reached = {engine::kStartRoom};
  bool grown = true;
  while (grown) {
    grown = false;
    for (const MapMove& move : map.moves) {
      bool from = move.from == kAnyRoom || reached.contains(move.from);
      if (from && move.to != kTheEnd && reached.insert(move.to).second) {
        grown = true;
      }
    }
  }
  for (MapRoom& room : map.rooms) {
    room.reached = reached.contains(room.number);
  }
}

}  // namespace

StoryMap BuildStoryMap(const StoryData& story) {
  StoryMap map;
  std::set<int> rooms = {engine::kStartRoom};
  for (const auto& [number, room] : story.names.rooms) {
    rooms.insert(number);
  }
  std::vector<Clause> clauses = StoryClauses(story);
  // The commands in the order of their numbers (the files come in the order of their names),
  // then the scripts.
  auto rank = [](const Clause& clause) {
    return clause.dialect == Dialect::kRoom ? 1 << 20 : ActionFileCommand(clause.file);
  };
  std::stable_sort(clauses.begin(), clauses.end(),
                   [&](const Clause& a, const Clause& b) { return rank(a) < rank(b); });
  for (const Clause& clause : clauses) {
    Move move = ReadConditions(story, clause, rooms);
    std::optional<int> to = Destination(clause, rooms);
    int from = move.from.value_or(kAnyRoom);
    if (!to || move.never || from == *to) {
      continue;
    }
    MapMove made{
        from, *to, Word(story, clause), Object(story, clause), clause.dialect == Dialect::kRoom,
        {}};
    AddMove(map.moves, made, move.conditions);
  }
  for (int number : rooms) {
    MapRoom room;
    room.number = number;
    room.name = NameOf(story.names.rooms, story, "", "room", number);
    auto title = story.names.roomTitles.find(number);
    room.title = title == story.names.roomTitles.end() ? "" : title->second;
    room.declared = story.names.rooms.contains(number);
    map.rooms.push_back(room);
  }
  MarkReached(map);
  return map;
}

}  // namespace avd

// Reading the moves of a story from its clauses: where each holds (its S conditions), where
// it leads (its last S action, or the end for an E), what else it needs, and what the
// alternatives before it in its pair leave to it.
#include "tools/avd/map/story_map.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/function_keys.h"
#include "engine/script_items.h"
#include "engine/word_list.h"
#include "tools/avd/check/story_check_clauses.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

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

// The commands the arrow keys run, with their way: each key types its word, which the game
// looks up as it looks up any verb, on the first line of the command list that holds it.
std::map<int, Compass> CompassCommands(const StoryData& story) {
  const std::pair<std::uint8_t, Compass> kArrows[] = {{ui::kScanUp, Compass::kNorth},
                                                      {ui::kScanDown, Compass::kSouth},
                                                      {ui::kScanRight, Compass::kEast},
                                                      {ui::kScanLeft, Compass::kWest}};
  std::map<int, Compass> commands;
  auto list = story.files.find("komande.avd");
  if (list == story.files.end()) {
    return commands;
  }
  for (const auto& [scanCode, way] : kArrows) {
    const std::uint8_t arrow = scanCode;
    auto key = std::find_if(std::begin(engine::kFunctionKeys), std::end(engine::kFunctionKeys),
                            [arrow](const engine::FunctionKey& k) { return k.scanCode == arrow; });
    std::string verb = key->text;
    std::transform(verb.begin(), verb.end(), verb.begin(), [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    const std::vector<DataLine>& lines = list->second.lines;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (engine::HoldsSynonym(lines[k].text, verb)) {
        commands.emplace(static_cast<int>(k) + 1, way);
        break;
      }
    }
  }
  return commands;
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

// A condition the game tests: its letter and number.
using Condition = std::pair<char, int>;

// The condition that holds exactly when CONDITION does not.
Condition Negated(const Condition& condition) {
  constexpr std::string_view kLetters = "FGNMST";
  std::size_t at = kLetters.find(condition.first);
  return {kLetters[at ^ 1], condition.second};
}

// A condition in a few words: "kljuc" (set), "not kljuc", "has karta", "no karta", "in
// hodnik", "not in hodnik".
std::string Shortened(const StoryData& story, const Condition& condition) {
  const StoryNames& names = story.names;
  auto [letter, number] = condition;
  switch (letter) {
    case 'F':
      return NameOf(names.flags, story, "", "flag", number);
    case 'G':
      return "not " + NameOf(names.flags, story, "", "flag", number);
    case 'N':
      return "has " + NameOf(names.objects, story, "objekti.avd", "object", number);
    case 'M':
      return "no " + NameOf(names.objects, story, "objekti.avd", "object", number);
    case 'S':
      return "in " + NameOf(names.rooms, story, "", "room", number);
    default:
      return "not in " + NameOf(names.rooms, story, "", "room", number);
  }
}

// A clause as the map reads it: where it holds, its other conditions, where it leads.
struct ReadClause {
  std::optional<int> from;  // nothing: no S condition
  bool never = false;       // two S conditions of different rooms
  std::vector<Condition> conditions;
  std::optional<int> to;
};

ReadClause ReadTheClause(const Clause& clause, std::set<int>& rooms) {
  ReadClause read;
  for (const Item& item : ScanItems(clause.conditions)) {
    if (!engine::IsCondition(item.letter, clause.dialect)) {
      continue;
    }
    int number = engine::ItemNumber(item.digits, clause.dialect);
    if (item.letter == 'S' || item.letter == 'T') {
      rooms.insert(number);
    }
    if (item.letter == 'S') {
      read.never = read.never || (read.from && *read.from != number);
      read.from = number;
      continue;
    }
    read.conditions.emplace_back(item.letter, number);
  }
  // Where the actions lead: the last room an S action sets before an E, or the end.
  for (const Item& item : ScanItems(clause.actions)) {
    if (item.letter == 'E') {
      read.to = kTheEnd;
      break;
    }
    if (item.letter == 'S') {
      read.to = engine::ItemNumber(item.digits, clause.dialect);
      rooms.insert(*read.to);
    }
  }
  return read;
}

bool Contradict(const std::vector<Condition>& conditions, const Condition& condition,
                std::optional<int> room) {
  if (condition.first == 'T' && room == condition.second) {
    return true;
  }
  if (condition.first == 'S' && room && room != condition.second) {
    return true;
  }
  return std::find(conditions.begin(), conditions.end(), Negated(condition)) != conditions.end();
}

// What an earlier alternative of the pair leaves to CLAUSE: the alternatives are tried in turn,
// so the move runs only when no earlier one held in its room, as a closed door of the room
// (`S hodnik G vrata -> X zatvoreno` before `S hodnik -> S soba`) keeps it shut. Nothing when
// EARLIER is no alternative of the same room (one of any room, such as being on the bus, is
// not drawn on every move), cannot hold with CLAUSE or leads to the same place; an empty
// answer when EARLIER always holds where CLAUSE would (the move never runs); else the words to
// add.
std::optional<std::optional<std::string>> LeftBy(const StoryData& story, const ReadClause& clause,
                                                 const ReadClause& earlier) {
  if (earlier.never || !earlier.from || earlier.from != clause.from || earlier.to == clause.to) {
    return std::nullopt;
  }
  std::vector<Condition> blocking;
  for (const Condition& condition : earlier.conditions) {
    if (Contradict(clause.conditions, condition, clause.from)) {
      return std::nullopt;
    }
    if (std::find(clause.conditions.begin(), clause.conditions.end(), condition) ==
        clause.conditions.end()) {
      blocking.push_back(condition);
    }
  }
  if (blocking.empty()) {
    return std::optional<std::string>();
  }
  if (blocking.size() == 1) {
    return Shortened(story, Negated(blocking.front()));
  }
  std::string words;
  for (const Condition& condition : blocking) {
    words += (words.empty() ? "" : ", ") + Shortened(story, condition);
  }
  return "unless " + words;
}

// One move for each way of getting from one room to another, with the conditions of each
// alternative or entry that makes it.
struct MoveIndex {
  std::vector<MapMove>& moves;
  std::map<std::tuple<int, int, std::string, std::string>, std::size_t> byKey;

  void Add(MapMove move, const std::string& conditions) {
    auto [found, added] =
        byKey.insert({{move.from, move.to, move.word, move.object}, moves.size()});
    if (added) {
      move.conditions = {conditions};
      moves.push_back(std::move(move));
      return;
    }
    std::vector<std::string>& known = moves[found->second].conditions;
    if (std::find(known.begin(), known.end(), conditions) == known.end()) {
      known.push_back(conditions);
    }
  }
};

// Marks the rooms reached from the start room; a move from any room leads on from every
// room reached.
void MarkReached(StoryMap& map) {
  std::set<int> reached = {engine::kStartRoom};
  std::map<int, std::vector<int>> next;
  std::vector<int> anywhere;
  for (const MapMove& move : map.moves) {
    if (move.to == kTheEnd) {
      continue;
    }
    (move.from == kAnyRoom ? anywhere : next[move.from]).push_back(move.to);
  }
  std::vector<int> waiting(reached.begin(), reached.end());
  for (int room : anywhere) {
    if (reached.insert(room).second) {
      waiting.push_back(room);
    }
  }
  while (!waiting.empty()) {
    int room = waiting.back();
    waiting.pop_back();
    for (int to : next[room]) {
      if (reached.insert(to).second) {
        waiting.push_back(to);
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
  const std::map<int, Compass> compass = CompassCommands(story);
  MoveIndex index{map.moves, {}};
  std::vector<ReadClause> pairSoFar;  // the alternatives read before, in the same pair
  for (std::size_t k = 0; k < clauses.size(); ++k) {
    const Clause& clause = clauses[k];
    if (k > 0 && (clauses[k - 1].file != clause.file || clauses[k - 1].pair != clause.pair)) {
      pairSoFar.clear();
    }
    ReadClause read = ReadTheClause(clause, rooms);
    std::vector<std::string> words;
    for (const Condition& condition : read.conditions) {
      words.push_back(Shortened(story, condition));
    }
    bool blocked = false;
    // The entries of a script all run; the alternatives of a pair are tried in turn.
    for (const ReadClause& earlier : pairSoFar) {
      std::optional<std::optional<std::string>> left =
          clause.dialect == Dialect::kCommand ? LeftBy(story, read, earlier) : std::nullopt;
      if (left && !*left) {
        blocked = true;
      } else if (left) {
        words.push_back(**left);
      }
    }
    pairSoFar.push_back(read);
    int from = read.from.value_or(kAnyRoom);
    if (!read.to || read.never || blocked || from == *read.to) {
      continue;
    }
    MapMove made{from,
                 *read.to,
                 Word(story, clause),
                 Object(story, clause),
                 clause.dialect == Dialect::kRoom,
                 {},
                 std::nullopt};
    if (auto way = compass.find(ActionFileCommand(clause.file));
        clause.dialect == Dialect::kCommand && way != compass.end()) {
      made.compass = way->second;
    }
    std::string conditions;
    for (const std::string& word : words) {
      conditions += (conditions.empty() ? "" : ", ") + word;
    }
    index.Add(made, conditions);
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

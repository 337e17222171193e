// Two entries of one script that can both show a passage in the same run: every entry that
// holds writes into the one answer of the script, so the later passage is written over the
// earlier one. Whether two entries can hold in one run is worked out from what is possible of
// the state between them: what their conditions require, what the entries before them may
// have done, what the script keeps clear from one run to the next, what one command can have
// set since the every-turn script last ran, and in which rooms a flag can be set.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/game_state.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// One thing of the state: a flag ('F'), an object ('N') or the room ('S').
using Thing = std::pair<char, int>;

// A condition or an action on one thing: a flag set or clear, an object carried or not, the
// room this one (or, as a condition, not this one).
struct Fact {
  Thing thing;
  bool value = true;
  bool operator<(const Fact& other) const {
    return std::tie(thing, value) < std::tie(other.thing, other.value);
  }
  bool operator==(const Fact& other) const = default;
};

// A clause as facts: what it requires, what its actions (up to an E) make so.
struct ClauseFacts {
  std::vector<Fact> conditions;
  std::vector<Fact> actions;
  std::vector<std::vector<int>> randomFlags;  // the flags of each R item
  bool ends = false;
  bool shows = false;
  bool command = false;  // an alternative of an action file
  Origin origin;
};

std::optional<Fact> FactOf(const Item& item, Dialect dialect, bool condition) {
  int number = engine::ItemNumber(item.digits, dialect);
  switch (item.letter) {
    case 'F':
    case 'G':
      return Fact{{'F', number}, item.letter == 'F'};
    case 'N':
    case 'M':
      return Fact{{'N', number}, item.letter == 'N'};
    case 'S':
      return Fact{{'S', number}, true};
    case 'T':
      return condition ? std::optional<Fact>(Fact{{'S', number}, false}) : std::nullopt;
    default:
      return std::nullopt;
  }
}

std::vector<int> RandomFlags(const Item& item) {
  std::vector<int> flags;
  for (std::size_t k = 0; k < engine::RandomFlagCount(item.digits); ++k) {
    flags.push_back(engine::RandomFlag(item.digits, k));
  }
  return flags;
}

ClauseFacts ReadClause(const StoryData& story, const Clause& clause) {
  ClauseFacts read;
  read.origin = clause.actionOrigin;
  read.command = clause.dialect == Dialect::kCommand;
  for (const Item& item : ScanItems(clause.conditions)) {
    if (std::optional<Fact> fact = FactOf(item, clause.dialect, true)) {
      read.conditions.push_back(*fact);
    }
  }
  for (const Item& item : ScanItems(clause.actions)) {
    if (item.letter == 'E') {
      read.ends = true;
      break;
    }
    read.shows = read.shows || WritesAnswerLines(story, item);
    if (item.letter == 'R' && clause.dialect == Dialect::kRoom) {
      read.randomFlags.push_back(RandomFlags(item));
    } else if (std::optional<Fact> fact = FactOf(item, clause.dialect, false)) {
      read.actions.push_back(*fact);
    }
  }
  return read;
}

bool Requires(const ClauseFacts& clause, const Fact& fact) {
  return std::find(clause.conditions.begin(), clause.conditions.end(), fact) !=
         clause.conditions.end();
}

// The value the clause leaves THING with, when it sets it (an R that may set a flag counts as
// setting it).
std::optional<bool> FinalValue(const ClauseFacts& clause, const Thing& thing) {
  std::optional<bool> value;
  for (const Fact& fact : clause.actions) {
    if (fact.thing == thing) {
      value = fact.value;
    }
  }
  for (const std::vector<int>& flags : clause.randomFlags) {
    if (thing.first == 'F' && std::find(flags.begin(), flags.end(), thing.second) != flags.end()) {
      value = true;
    }
  }
  return value;
}

bool Sets(const ClauseFacts& clause, const Thing& thing, bool value) {
  for (const Fact& fact : clause.actions) {
    if (fact.thing == thing && fact.value == value) {
      return true;
    }
  }
  return value && thing.first == 'F' && FinalValue(clause, thing) == true;
}

std::optional<int> LastRoom(const ClauseFacts& clause) {
  std::optional<int> room;
  for (const Fact& fact : clause.actions) {
    if (fact.thing.first == 'S') {
      room = fact.thing.second;
    }
  }
  return room;
}

std::optional<int> RequiredRoom(const ClauseFacts& clause) {
  for (const Fact& fact : clause.conditions) {
    if (fact.thing.first == 'S' && fact.value) {
      return fact.thing.second;
    }
  }
  return std::nullopt;
}

bool Changes(const ClauseFacts& clause, const Thing& thing) {
  if (thing.first == 'S') {
    return LastRoom(clause).has_value();
  }
  return FinalValue(clause, thing).has_value();
}

engine::GameState StartState() {
  engine::GameState start;
  engine::SetStartValues(start);
  return start;
}

bool SetAtStart(const engine::GameState& start, const Thing& thing) {
  auto index = static_cast<std::size_t>(thing.second);
  if (thing.first == 'F') {
    return thing.second >= 1 && thing.second <= engine::kFlagCount && start.flags[index] != 0;
  }
  return thing.second >= 1 && thing.second <= engine::kObjectCount && start.carried[index] != 0;
}

// The game's start: every flag and object as it starts, and the room.
std::vector<Fact> StartFacts() {
  engine::GameState start = StartState();
  std::vector<Fact> facts;
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    facts.push_back({{'F', flag}, start.flags[static_cast<std::size_t>(flag)] != 0});
  }
  for (int object = 1; object <= engine::kObjectCount; ++object) {
    facts.push_back({{'N', object}, start.carried[static_cast<std::size_t>(object)] != 0});
  }
  facts.push_back({{'S', start.room}, true});
  return facts;
}

// The rooms a flag can be set in: every clause that sets it leaves the player in one of them,
// and every clause that leads elsewhere clears it, needs it clear or starts outside them.
// Nothing when the story does not keep to that.
std::optional<std::set<int>> FlagRooms(const std::vector<ClauseFacts>& clauses, int flag) {
  Thing thing{'F', flag};
  std::set<int> rooms;
  for (const ClauseFacts& clause : clauses) {
    if (FinalValue(clause, thing) != true) {
      continue;
    }
    std::optional<int> room = LastRoom(clause);
    room = room ? room : RequiredRoom(clause);
    if (room) {
      rooms.insert(*room);
    } else if (!Requires(clause, {thing, true})) {
      return std::nullopt;
    }
  }
  if (rooms.empty()) {
    return std::nullopt;
  }
  // A clause that starts in a room outside them starts with the flag clear already.
  for (const ClauseFacts& clause : clauses) {
    std::optional<int> room = LastRoom(clause);
    std::optional<int> from = RequiredRoom(clause);
    if (room && !rooms.contains(*room) && FinalValue(clause, thing) == std::nullopt &&
        !Requires(clause, {thing, false}) && !(from && !rooms.contains(*from))) {
      return std::nullopt;
    }
  }
  return rooms;
}

// What the story keeps to everywhere, and one script's entries with what is known of its runs.
struct Knowledge {
  std::map<int, std::set<int>> flagRooms;  // a flag set: the player is in one of these rooms
  std::vector<ClauseFacts> entries;
  // Flags and objects clear whenever a run starts: set by nothing but the script, which
  // clears them after it last sets them.
  std::set<Thing> clearAtStart;
  // In the every-turn script: flags and objects the script clears in every run after it last
  // sets them and that only commands set otherwise, with the commands' clauses that set them.
  // At the start of a run only the one clause of the command typed since can have set them.
  std::map<Thing, std::set<std::size_t>> commandSetters;
  // For those: the rooms the player is in after each clause that sets them, when all say.
  std::map<Thing, std::set<int>> commandRooms;
  // In the every-turn script: flags and objects the game starts with, no action sets and the
  // script clears: one is set only in the first run, when all is as the game starts.
  std::set<Thing> firstRun;
};

// Whether the entry clears THING with no other condition than THING being set.
bool ClearsAlways(const ClauseFacts& entry, const Thing& thing) {
  return Sets(entry, thing, false) &&
         std::all_of(entry.conditions.begin(), entry.conditions.end(),
                     [&](const Fact& fact) { return fact.thing == thing && fact.value; });
}

// Whether the script's own entries leave THING clear at the end of every run.
bool ClearedAtEnd(const std::vector<ClauseFacts>& entries, const Thing& thing) {
  bool clear = true;
  for (const ClauseFacts& entry : entries) {
    if (Sets(entry, thing, true)) {
      clear = false;
    } else if (!clear && ClearsAlways(entry, thing)) {
      clear = true;
    }
  }
  return clear;
}

// An alternative runs only when those before it in its pair failed: the opposite of an earlier
// alternative's one condition holds in the later ones.
void AddFailedAlternatives(const Clause& clause, ClauseFacts& read,
                           std::map<std::pair<std::string, int>, std::vector<Fact>>& failed) {
  if (clause.dialect != Dialect::kCommand) {
    return;
  }
  std::vector<Fact>& before = failed[{clause.file, clause.pair}];
  std::vector<Fact> own = read.conditions;
  read.conditions.insert(read.conditions.end(), before.begin(), before.end());
  if (own.size() == 1) {
    before.push_back({own.front().thing, !own.front().value});
  }
}

// Every clause of the story as facts, in the order of the clauses, and the rooms each flag
// can be set in: the same for each script.
struct StoryFacts {
  std::vector<ClauseFacts> clauses;
  std::map<int, std::set<int>> flagRooms;
};

StoryFacts ReadStoryFacts(const StoryData& story, const std::vector<Clause>& clauses) {
  StoryFacts facts;
  std::map<std::pair<std::string, int>, std::vector<Fact>> failed;
  for (const Clause& clause : clauses) {
    facts.clauses.push_back(ReadClause(story, clause));
    AddFailedAlternatives(clause, facts.clauses.back(), failed);
  }
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    if (std::optional<std::set<int>> rooms = FlagRooms(facts.clauses, flag)) {
      facts.flagRooms[flag] = *rooms;
    }
  }
  return facts;
}

Knowledge Know(const StoryFacts& facts, const std::vector<Clause>& clauses,
               const std::string& file) {
  Knowledge knowledge;
  knowledge.flagRooms = facts.flagRooms;
  const std::vector<ClauseFacts>& all = facts.clauses;
  std::vector<bool> inScript;
  for (std::size_t k = 0; k < clauses.size(); ++k) {
    inScript.push_back(clauses[k].file == file);
    if (inScript.back()) {
      knowledge.entries.push_back(all[k]);
    }
  }
  engine::GameState start = StartState();
  std::set<Thing> things;
  for (const ClauseFacts& entry : knowledge.entries) {
    for (const Fact& fact : entry.conditions) {
      if (fact.thing.first != 'S' && !SetAtStart(start, fact.thing)) {
        things.insert(fact.thing);
      }
    }
  }
  for (const Fact& fact : StartFacts()) {
    bool clears =
        std::any_of(knowledge.entries.begin(), knowledge.entries.end(),
                    [&](const ClauseFacts& entry) { return ClearsAlways(entry, fact.thing); });
    bool set = std::any_of(all.begin(), all.end(), [&](const ClauseFacts& clause) {
      return Sets(clause, fact.thing, true);
    });
    if (fact.value && fact.thing.first != 'S' && clears && !set && file == kScriptFiles.front()) {
      knowledge.firstRun.insert(fact.thing);
    }
  }
  for (const Thing& thing : things) {
    if (!ClearedAtEnd(knowledge.entries, thing)) {
      continue;
    }
    std::set<std::size_t> commands;
    bool byScripts = false;
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (inScript[k] || !Sets(all[k], thing, true)) {
        continue;
      }
      if (all[k].command) {
        commands.insert(k);
      } else {
        byScripts = true;
      }
    }
    if (byScripts) {
      continue;
    }
    if (commands.empty()) {
      knowledge.clearAtStart.insert(thing);
    } else if (file == kScriptFiles.front()) {
      knowledge.commandSetters[thing] = commands;
      std::set<int> rooms;
      bool everyRoomKnown = true;
      for (std::size_t k : commands) {
        std::optional<int> room = LastRoom(all[k]);
        room = room ? room : RequiredRoom(all[k]);
        if (room) {
          rooms.insert(*room);
        }
        everyRoomKnown = everyRoomKnown && room.has_value();
      }
      if (everyRoomKnown) {
        knowledge.commandRooms[thing] = rooms;
      }
    }
  }
  return knowledge;
}

// What the state may be at one point of a run: the values each flag and object may have (bit
// 1: clear, bit 2: set; not listed: either) and the rooms the player may be in.
struct Possible {
  const Knowledge* knowledge = nullptr;
  std::map<Thing, int> values;
  std::optional<std::set<int>> rooms;  // nothing: any room but those excluded
  std::set<int> notRooms;
  // Facts of which at least one holds (an entry that did not run: one of its conditions
  // failed), kept while nothing changes what they test.
  std::vector<std::vector<Fact>> atLeastOne;
  bool impossible = false;

  static int Bit(bool value) { return value ? 2 : 1; }

  // Whether the fact can still hold.
  bool Allows(const Fact& fact) const {
    if (fact.thing.first == 'S') {
      if (fact.value) {
        return !notRooms.contains(fact.thing.second) &&
               (!rooms || rooms->contains(fact.thing.second));
      }
      return !rooms || *rooms != std::set<int>{fact.thing.second};
    }
    auto at = values.find(fact.thing);
    return at == values.end() || (at->second & Bit(fact.value)) != 0;
  }
  void CheckAtLeastOne() {
    for (const std::vector<Fact>& facts : atLeastOne) {
      impossible = impossible || std::none_of(facts.begin(), facts.end(),
                                              [&](const Fact& fact) { return Allows(fact); });
    }
  }
  void Forget(const Thing& thing) {
    std::erase_if(atLeastOne, [&](const std::vector<Fact>& facts) {
      return std::any_of(facts.begin(), facts.end(), [&](const Fact& fact) {
        return fact.thing == thing || (thing.first == 'S' && fact.thing.first == 'S');
      });
    });
  }

  void RequireRooms(const std::set<int>& allowed) {
    std::set<int> left;
    for (int room : rooms ? *rooms : allowed) {
      if (allowed.contains(room) && !notRooms.contains(room)) {
        left.insert(room);
      }
    }
    rooms = left;
    impossible = impossible || left.empty();
    CheckAtLeastOne();
  }
  void Require(const Fact& fact) {
    if (fact.thing.first == 'S') {
      if (fact.value) {
        RequireRooms({fact.thing.second});
      } else {
        notRooms.insert(fact.thing.second);
        if (rooms) {
          RequireRooms(*rooms);
        }
      }
      return;
    }
    auto [at, added] = values.insert({fact.thing, Bit(fact.value)});
    at->second &= Bit(fact.value);
    impossible = impossible || at->second == 0;
    CheckAtLeastOne();
    auto flagRooms = knowledge->flagRooms.find(fact.thing.second);
    if (fact.value && fact.thing.first == 'F' && flagRooms != knowledge->flagRooms.end()) {
      RequireRooms(flagRooms->second);
    }
  }
  void RequireStartValues() {
    for (const Fact& fact : StartFacts()) {
      Require(fact);
    }
  }
  // An action that surely ran sets the value; one that may have run adds it to the possible.
  void Perform(const Fact& fact, bool surely) {
    Forget(fact.thing);
    if (fact.thing.first == 'S') {
      notRooms.erase(fact.thing.second);
      if (surely) {
        rooms = std::set<int>{fact.thing.second};
        notRooms.clear();
      } else if (rooms) {
        rooms->insert(fact.thing.second);
      }
      return;
    }
    auto at = values.find(fact.thing);
    if (surely) {
      values[fact.thing] = Bit(fact.value);
    } else if (at != values.end()) {
      at->second |= Bit(fact.value);
    }
  }
};

void Perform(Possible& possible, const ClauseFacts& entry, bool surely) {
  for (const Fact& fact : entry.actions) {
    possible.Perform(fact, surely);
  }
  // R sets one of its flags: each may be set, none surely.
  for (const std::vector<int>& flags : entry.randomFlags) {
    for (int flag : flags) {
      possible.Perform({{'F', flag}, true}, false);
    }
  }
}

std::vector<std::size_t> SettersBefore(const Knowledge& knowledge, const Thing& thing,
                                       std::size_t at) {
  std::vector<std::size_t> setters;
  for (std::size_t k = 0; k < at; ++k) {
    if (Sets(knowledge.entries[k], thing, true)) {
      setters.push_back(k);
    }
  }
  return setters;
}

// A thing clear at the start that is set at AT was set by one of the entries before: what
// all of them require holds at AT too, where nothing between changed it.
std::vector<Fact> Implied(const Knowledge& knowledge, const Fact& required, std::size_t at) {
  std::vector<Fact> implied;
  if (!required.value || !knowledge.clearAtStart.contains(required.thing)) {
    return implied;
  }
  std::vector<std::size_t> setters = SettersBefore(knowledge, required.thing, at);
  if (setters.empty()) {
    return implied;
  }
  std::vector<Fact> common = knowledge.entries[setters.front()].conditions;
  std::sort(common.begin(), common.end());
  for (std::size_t setter : setters) {
    std::vector<Fact> conditions = knowledge.entries[setter].conditions;
    std::sort(conditions.begin(), conditions.end());
    std::vector<Fact> both;
    std::set_intersection(common.begin(), common.end(), conditions.begin(), conditions.end(),
                          std::back_inserter(both));
    common = both;
  }
  for (const Fact& fact : common) {
    bool unchanged = true;
    for (std::size_t k = setters.front(); k < at; ++k) {
      unchanged = unchanged && !Changes(knowledge.entries[k], fact.thing);
    }
    if (unchanged) {
      implied.push_back(fact);
    }
  }
  return implied;
}

void RequireAt(Possible& possible, const Knowledge& knowledge, std::size_t at) {
  for (const Fact& fact : knowledge.entries[at].conditions) {
    possible.Require(fact);
  }
  for (const Fact& fact : knowledge.entries[at].conditions) {
    for (const Fact& implied : Implied(knowledge, fact, at)) {
      possible.Require(implied);
    }
  }
}

// The one entry whose R item sets FLAG, when no other action of the script sets it.
std::optional<std::size_t> OnlyRandomSetter(const Knowledge& knowledge, int flag) {
  std::optional<std::size_t> setter;
  for (std::size_t k = 0; k < knowledge.entries.size(); ++k) {
    const ClauseFacts& entry = knowledge.entries[k];
    bool direct = std::find(entry.actions.begin(), entry.actions.end(), Fact{{'F', flag}, true}) !=
                  entry.actions.end();
    bool sets = Sets(entry, {'F', flag}, true);
    if (direct || (sets && setter)) {
      return std::nullopt;
    }
    if (sets) {
      setter = k;
    }
  }
  return setter;
}

// Two things both set whose values can only come from the start of the run, or from one R
// item, when no one clause can have set both: one R sets one flag, one command ran since the
// every-turn script's last run.
bool Exclusive(const Knowledge& knowledge, const Fact& a, std::size_t aAt, const Fact& b,
               std::size_t bAt) {
  if (!a.value || !b.value || a.thing == b.thing || a.thing.first == 'S' || b.thing.first == 'S') {
    return false;
  }
  if (a.thing.first == 'F' && b.thing.first == 'F' && knowledge.clearAtStart.contains(a.thing) &&
      knowledge.clearAtStart.contains(b.thing)) {
    std::optional<std::size_t> setter = OnlyRandomSetter(knowledge, a.thing.second);
    if (setter && setter == OnlyRandomSetter(knowledge, b.thing.second)) {
      return true;
    }
  }
  auto aSetters = knowledge.commandSetters.find(a.thing);
  auto bSetters = knowledge.commandSetters.find(b.thing);
  if (aSetters == knowledge.commandSetters.end() || bSetters == knowledge.commandSetters.end() ||
      !SettersBefore(knowledge, a.thing, aAt).empty() ||
      !SettersBefore(knowledge, b.thing, bAt).empty()) {
    return false;
  }
  for (std::size_t clause : aSetters->second) {
    if (bSetters->second.contains(clause)) {
      return false;
    }
  }
  return true;
}

bool AnyExclusive(const Knowledge& knowledge, std::size_t earlier, std::size_t later) {
  for (const Fact& a : knowledge.entries[earlier].conditions) {
    for (const Fact& b : knowledge.entries[later].conditions) {
      if (Exclusive(knowledge, a, earlier, b, later)) {
        return true;
      }
    }
  }
  return false;
}

// Whether a condition is sure to hold, or sure to fail, in the possible state.
bool Sure(const Possible& possible, const Fact& fact) {
  if (fact.thing.first == 'S') {
    if (fact.value) {
      return possible.rooms && *possible.rooms == std::set<int>{fact.thing.second};
    }
    return possible.notRooms.contains(fact.thing.second) ||
           (possible.rooms && !possible.rooms->contains(fact.thing.second));
  }
  auto at = possible.values.find(fact.thing);
  return at != possible.values.end() && at->second == Possible::Bit(fact.value);
}

bool Fails(const Possible& possible, const Fact& fact) {
  Possible tried = possible;
  tried.Require(fact);
  return tried.impossible;
}

// A key for a possible state, so that a state met twice at one entry is explored once.
std::string Key(const Possible& possible) {
  std::string key;
  for (const auto& [thing, bits] : possible.values) {
    key += thing.first + std::to_string(thing.second) + "=" + std::to_string(bits) + ";";
  }
  key += "|";
  if (possible.rooms) {
    for (int room : *possible.rooms) {
      key += std::to_string(room) + ",";
    }
  }
  key += "|";
  for (int room : possible.notRooms) {
    key += std::to_string(room) + ",";
  }
  for (const std::vector<Fact>& facts : possible.atLeastOne) {
    key += "|";
    for (const Fact& fact : facts) {
      key += fact.thing.first + std::to_string(fact.thing.second) + (fact.value ? "+" : "-");
    }
  }
  return key;
}

// The search for one run in which entry LATER holds after entry EARLIER held: every entry
// between either ran (its conditions held, its actions done) or did not (one of its
// conditions failed); what the two entries require is known from the last entry that could
// change it on.
class Search {
 public:
  Search(const Knowledge& knowledge, std::size_t earlier, std::size_t later)
      : knowledge_(knowledge), earlier_(earlier), later_(later), imposed_(later + 1), seen_(later) {
    Impose(earlier);
    Impose(later);
  }

  bool Run(Possible start) { return Explore(std::move(start), 0); }

 private:
  // The conditions of entry AT (and what they imply) hold from the last entry before AT that
  // changes what each tests.
  void Impose(std::size_t at) {
    std::vector<Fact> facts = knowledge_.entries[at].conditions;
    for (const Fact& fact : knowledge_.entries[at].conditions) {
      std::vector<Fact> implied = Implied(knowledge_, fact, at);
      facts.insert(facts.end(), implied.begin(), implied.end());
    }
    for (const Fact& fact : facts) {
      std::size_t from = 0;
      for (std::size_t k = at; k > 0; --k) {
        if (Changes(knowledge_.entries[k - 1], fact.thing)) {
          from = k;
          break;
        }
      }
      imposed_[from].push_back(fact);
    }
  }

  bool Explore(Possible possible, std::size_t at) {
    if (--budget_ < 0) {
      return true;  // too many ways to follow: taken to hold, as the simpler rule would
    }
    for (const Fact& fact : imposed_[at]) {
      possible.Require(fact);
    }
    if (possible.impossible) {
      return false;
    }
    if (at == later_) {
      return true;
    }
    if (!seen_[at].insert(Key(possible)).second) {
      return false;
    }
    const ClauseFacts& entry = knowledge_.entries[at];
    if (at == earlier_) {
      Perform(possible, entry, true);
      return Explore(std::move(possible), at + 1);
    }
    std::vector<const Fact*> open;
    bool fails = false;
    for (const Fact& fact : entry.conditions) {
      if (Fails(possible, fact)) {
        fails = true;
      } else if (!Sure(possible, fact)) {
        open.push_back(&fact);
      }
    }
    if (fails) {
      return Explore(std::move(possible), at + 1);
    }
    Possible ran = possible;
    for (const Fact& fact : entry.conditions) {
      ran.Require(fact);
    }
    if (entry.ends) {
      ran.impossible = true;  // the game ends: no later entry runs
    }
    if (!ran.impossible) {
      Perform(ran, entry, true);
      if (Explore(std::move(ran), at + 1)) {
        return true;
      }
    }
    if (open.empty()) {
      return false;  // its conditions surely held: it ran
    }
    if (open.size() == 1) {
      possible.Require({open.front()->thing, !open.front()->value});
    } else {
      std::vector<Fact> failed;
      for (const Fact* fact : open) {
        failed.push_back({fact->thing, !fact->value});
      }
      possible.atLeastOne.push_back(failed);
    }
    return Explore(std::move(possible), at + 1);
  }

  const Knowledge& knowledge_;
  std::size_t earlier_;
  std::size_t later_;
  std::vector<std::vector<Fact>> imposed_;  // the facts required before each entry
  std::vector<std::set<std::string>> seen_;
  int budget_ = 20000;
};

// An entry may have run only when its conditions can hold.
void PerhapsPerform(Possible& possible, const ClauseFacts& entry) {
  Possible tried = possible;
  for (const Fact& fact : entry.conditions) {
    tried.Require(fact);
  }
  if (!tried.impossible) {
    Perform(possible, entry, false);
  }
}

// The quick answer first: with every entry between taken as perhaps run, whether the two can
// hold at all. When not, they cannot; when so, the search looks closer.
bool MayHoldTogether(Possible possible, const Knowledge& knowledge, std::size_t earlier,
                     std::size_t later) {
  for (std::size_t k = 0; k < earlier; ++k) {
    PerhapsPerform(possible, knowledge.entries[k]);
  }
  RequireAt(possible, knowledge, earlier);
  if (possible.impossible) {
    return false;
  }
  Perform(possible, knowledge.entries[earlier], true);
  for (std::size_t k = earlier + 1; k < later; ++k) {
    PerhapsPerform(possible, knowledge.entries[k]);
  }
  RequireAt(possible, knowledge, later);
  return !possible.impossible;
}

// Whether entry LATER can hold in a run in which entry EARLIER held.
bool HoldTogether(const Knowledge& knowledge, std::size_t earlier, std::size_t later) {
  const ClauseFacts& first = knowledge.entries[earlier];
  if (first.ends || AnyExclusive(knowledge, earlier, later)) {
    return false;
  }
  Possible start;
  start.knowledge = &knowledge;
  for (const Thing& thing : knowledge.clearAtStart) {
    start.Require({thing, false});
  }
  for (std::size_t at : {earlier, later}) {
    for (const Fact& fact : knowledge.entries[at].conditions) {
      // A thing only a command sets, needed and set by no entry before, was set when the run
      // started, in a room its commands leave the player in.
      auto rooms = knowledge.commandRooms.find(fact.thing);
      if (fact.value && rooms != knowledge.commandRooms.end() &&
          SettersBefore(knowledge, fact.thing, at).empty()) {
        start.Require(fact);
        start.RequireRooms(rooms->second);
      }
      // A thing that only the game's start sets, and this script then clears: the first run.
      if (fact.value && knowledge.firstRun.contains(fact.thing)) {
        start.RequireStartValues();
      }
    }
  }
  if (start.impossible || !MayHoldTogether(start, knowledge, earlier, later)) {
    return false;
  }
  return Search(knowledge, earlier, later).Run(std::move(start));
}

}  // namespace

void CheckScriptOverlaps(const StoryData& story, const std::vector<Clause>& clauses,
                         std::vector<Finding>& findings) {
  const StoryFacts facts = ReadStoryFacts(story, clauses);
  for (const std::string& file : kScriptFiles) {
    Knowledge knowledge = Know(facts, clauses, file);
    std::vector<std::size_t> showing;
    for (std::size_t k = 0; k < knowledge.entries.size(); ++k) {
      if (knowledge.entries[k].shows) {
        showing.push_back(k);
      }
    }
    for (std::size_t j = 1; j < showing.size(); ++j) {
      for (std::size_t i = 0; i < j; ++i) {
        if (HoldTogether(knowledge, showing[i], showing[j])) {
          const Origin& other = knowledge.entries[showing[i]].origin;
          AddWarning(findings, knowledge.entries[showing[j]].origin,
                     "this entry and the one at " + Place(other) +
                         " can hold in one turn and both show a passage: this one is written "
                         "over the other from its first line");
          findings.back().other = other;
          break;
        }
      }
    }
  }
}

}  // namespace avd

// A state to start a play from: "room NAME; flags A B; carried C", written by an author to try
// one puzzle without playing up to it (avd run --state, {State ...} in a keys file).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game.h"
#include "tools/avd/core/story_data.h"

namespace avd {

// What a state gives; a part not given keeps what the game holds.
struct StateChange {
  std::optional<int> room;
  std::optional<std::vector<int>> flags;    // exactly these are set, the others clear
  std::optional<std::vector<int>> carried;  // exactly these are carried
};

// The number a room, flag or object stands for: a number of its range, or a name of the story.
// Nothing, with the reason in PROBLEM, when it stands for none.
enum class Named { kRoom, kFlag, kObject };
std::optional<int> ResolveNamed(Named kind, const StoryNames& names, std::string_view word,
                                std::string& problem);

// Parses the parts "room ROOM", "flags FLAG ...", "carried OBJECT ..." separated by ";", each
// at most once, in any order ("flags" alone: no flag set). Names resolve through NAMES.
std::optional<StateChange> ParseState(std::string_view text, const StoryNames& names,
                                      std::string& problem);

// Puts the state into the game; the room scripts run at the start of the next turn, as when
// the player arrives.
void ApplyState(const StateChange& change, engine::Game& game);

// "room 3 (vrh); flags 1 (sibice_uzete) 52; carried 1 2": the parts the state gives.
std::string DescribeState(const StateChange& change, const StoryNames& names);

// "flag 12 (vrata)", "object 7", "room 3 (vrh)".
std::string NamedText(Named kind, const StoryNames& names, int number);

}  // namespace avd

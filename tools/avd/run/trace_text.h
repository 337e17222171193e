// The words of `avd run --trace`: where a line of the answer was written (a source file's line
// when the story's source is known, the data file's pair or entry otherwise) and what a turn
// changed.
#pragma once

#include <string>
#include <string_view>

#include "engine/command_record.h"
#include "engine/game_state.h"
#include "tools/avd/core/story_data.h"

namespace avd {

// An alternative of an action file or an entry of a script file, as the interpreter names it.
struct TracedClause {
  std::string file;     // "12obj.avd", "1spec.avd"
  int pair = 0;         // the pair (59: no object), or the entry
  int alternative = 0;  // from 1; 0 for a script entry
};

// "actions-2-stvari.txt:13: on uzmi sibice, alternative 2" from the source, or "12obj.avd pair
// 2, alternative 2" from the data files alone (STORY empty).
std::string ClauseText(const StoryData& story, const TracedClause& clause);

// Line LINE (from 1) of the answer written by the passage of DIGITS: "X sibice.uzete,
// text/02-odgovori.txt:8", or "X020808, 02txt.avd:8".
std::string PassageLineText(const StoryData& story, std::string_view digits, int line);

// How many response lines the passage of DIGITS writes.
int PassageLineCount(std::string_view digits);

// Why the parser answered with its fallback.
std::string FallbackText(const StoryData& story, const engine::CommandParser& record);

// "room 1 (obala) -> 2 (kula); +flag 1 (sibice_uzete); -carried 2 (sibice)", or "no change".
std::string ChangeText(const StoryNames& names, const engine::GameState& before,
                       const engine::GameState& after);

}  // namespace avd

// One headless play of a story folder from a parsed keys file: the game on a virtual clock, its
// window lines, console lines and tones written as they happen, and how it ended.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/settings.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/run/keys_file.h"
#include "tools/avd/run/run_state.h"
#include "ui/backend.h"
#include "ui/display_choice.h"

namespace avd {

struct PlayOptions {
  ui::Adapter adapter = ui::Adapter::kVga;
  ui::Phosphor phosphor = ui::Phosphor::kWhite;  // of a monochrome display's shots
  ui::Palette palette = ui::Palette::kOriginal;  // the message window's colours
  std::uint32_t seed = 1;
  bool tones = false;
  // The story's source, for names and the places of lines (none: the data files alone).
  const StoryData* story = nullptr;
  std::optional<StateChange> startState;          // put into the game as the first turn starts
  std::map<std::size_t, StateChange> keysStates;  // each {State} step, by its index in the keys
  // After each window line "@ WHERE" (who wrote it), after each turn "@ turn N: CHANGES".
  bool trace = false;
  std::string screenshot;  // the screen as the game left it, as a PNG file; empty: none
  // The settings the game plays with in place of "config.avd"'s (a recording's); none: its own.
  std::optional<engine::Settings> settings;
  // The play recorded as game --record records a session, into this keys file; empty: none.
  std::string record;
  // When not empty, every file the play writes (a position, a shot) lies inside one of these
  // folders; a write anywhere else is refused and kept in the outcome.
  std::vector<std::string> writableFolders;
};

// A file the play was kept from writing, and the keys line the game had taken its keys from.
struct RefusedWrite {
  std::string path;
  int line = 0;
};

// A turn as it began: the keys file's line last played, and the state the turn started from.
struct TurnStart {
  int keysLine = 0;
  engine::GameState state;
};

// A command the story did not answer itself: the parser's fallback answered it, or the default
// answer of an alternative without conditions that shows nothing (a pair no line answers).
struct UnansweredCommand {
  int keysLine = 0;     // the keys file's line that typed it
  std::string command;  // "UZMI KANTUU"
  std::string answer;   // "Ne ide bas..."
};

// How a play ended.
struct PlayOutcome {
  std::string end;              // "exit N" or "out of keys"
  std::optional<int> exitCode;  // N of "exit N"
  engine::GameState state;
  std::optional<int> score;                 // none when "poeni.avd" is missing
  std::vector<std::string> window;          // every line added to the message window, in order
  std::vector<std::string> finale;          // the finale's texts, when the game reached it
  std::size_t untakenKeys = 0;              // typed key codes the game never took
  std::optional<int> firstUnplayedLine;     // the keys line of the first step never reached
  bool shotsWritten = true;                 // false when a {Shot} could not be written
  bool screenshotFailed = false;            // the final screenshot could not be written
  bool nothingShown = false;                // the game never showed a screen
  std::vector<RefusedWrite> refusedWrites;  // outside the writable folders
  bool recordWritten = true;                // false when the recording could not be written
  std::vector<TurnStart> turns;             // every turn, in order
  int lastKeysLine = 0;                     // the keys file's line last played when it ended
  std::optional<UnansweredCommand> firstUnanswered;
};

// The end of a play as `avd run` writes it after the play's own lines: "= end: exit N", the
// room, flags, carried objects and score, then "= finale LINE" for each text of the finale.
void WriteOutcome(const PlayOutcome& outcome, std::ostream& out);

// Plays the story of the current directory. Writes to OUT, as they happen, "| LINE" for each
// window line, "> LINE" for each console line and "~ HZ MS" for each tone (with tones); a
// {Shot} that cannot be written is reported to ERR. Leaves the graphics layer closed and
// detached.
PlayOutcome PlayStory(const PlayOptions& options, const KeysScript& keys, std::ostream& out,
                      std::ostream& err);

// Reads and parses the keys file PATH into KEYS (its text into TEXT). {Shot} paths are made
// absolute against the current directory, or with SHOTS given, against the folder SHOTS, which
// they must then stay inside (relative, no ".." or link out of it); their directories must
// exist. False with a message ("cannot read the keys file K", "K:3: unknown key {Tabb}") when
// it cannot be played.
bool LoadKeysFile(const std::string& path, std::string& text, KeysScript& keys,
                  std::string& problem, const std::string& shots = "");

// The states of the keys' {State} steps, by the steps' indexes; false with a message
// ("K:5: {State room nigde}: the story names no room nigde") when one names nothing.
bool ResolveKeysStates(const KeysScript& keys, const std::string& keysFile, const StoryNames& names,
                       std::map<std::size_t, StateChange>& states, std::string& problem);

// PATH made absolute against the current directory (empty stays empty).
std::string AbsolutePath(const std::string& path);
// Whether the directory a file of PATH would go into exists.
bool ParentDirectoryExists(const std::string& path);

// Runs WORK with DIR as the current directory (the current one when empty) and comes back to
// where it was, also when WORK throws. False with a message when DIR cannot be entered.
bool InDirectory(const std::string& dir, const std::function<void()>& work, std::string& problem);

}  // namespace avd

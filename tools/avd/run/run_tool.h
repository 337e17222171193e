// `avd run`: plays the story of a directory headless, keys from a file, on a virtual clock,
// and reports what the game said and how it ended.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backend.h"
#include "ui/display_choice.h"

namespace avd {

// The usage lines of the command and of its keys files, for avd's help.
extern const std::string_view kRunUsage;

struct RunOptions {
  std::string dir;  // empty: the current directory
  ui::Adapter adapter = ui::Adapter::kVga;
  ui::Phosphor phosphor = ui::Phosphor::kWhite;  // of a monochrome display's shots
  ui::Palette palette = ui::Palette::kOriginal;  // the message window's colours
  std::uint32_t seed = 1;
  bool tones = false;
  std::string screenshot;  // empty: none
  std::string source;      // the story's source folder, for names and places; empty: none
  std::string state;       // the state the first turn starts from; empty: the game's own
  bool trace = false;
  std::string record;  // the keys file the play is recorded into, as by game --record
  std::string keysFile;
  // Given on the command line, so that a recording's own does not stand in their place.
  bool seedGiven = false;
  bool adapterGiven = false;
  bool phosphorGiven = false;
  bool paletteGiven = false;
};

// The arguments after "run":
//   [--dir DIR] [--adapter vga|ega|egamono|herc|none] [--phosphor white|green|amber]
//   [--palette original|contrast] [--seed N] [--tones] [--screenshot FILE.png]
//   [--source SRC] [--state "room R; flags F ...; carried O ..."] [--trace] [--record FILE]
//   KEYS
// Returns false with a message when they do not fit.
bool ParseRunArguments(const std::vector<std::string>& arguments, RunOptions& options,
                       std::string& error);

// Runs the game once in the story of options.dir: a folder of data files, or a story package
// played from its files unpacked with avd's settings. Standard output, in order:
//   "| LINE"   each line added to the message window, marker included
//   "> LINE"   each line written on the console
//   "~ HZ MS"  each tone as it ends (with --tones)
//   "= end: exit N" or "= end: out of keys", then "= room R", "= flags ...", "= carried ...",
//   "= score S" (or "= score none" when "poeni.avd" is missing).
// Returns 0 when the run happened, 1 when a screenshot could not be written, 2 when the keys
// file, the directory or the package is unusable.
int RunStory(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace avd

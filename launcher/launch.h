// The launcher's program: a story's play folder named, made, refreshed under a lock and given
// its settings, then the game started in it; the launcher's own errors shown as the game's are.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// What the launcher asks of the session; main gives the real ones, tests their own.
struct LaunchServices {
  std::function<std::optional<std::string>(const char* name)> environment;
  std::function<bool()> atTerminal;
  std::function<std::string()> loginName;
  // Runs a program in a folder and waits for it; its exit status.
  std::function<int(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder)>
      run;
  // Becomes the program in the folder; returns the host's error when it cannot.
  std::function<int(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder)>
      become;
  std::function<void(const std::string& text)> showBox;  // an error, for a player without terminal
  std::function<void(const std::string& text)> notify;   // a note, for a player of a desktop
  // Asks a question at the terminal that "d" or "n" answers; none when the input ended first.
  std::function<std::optional<bool>(const std::string& question)> askYesNo;
  std::function<std::int64_t()> utcSeconds;  // the time, in seconds since 1970 in UTC
  std::function<std::string()> currentFolder;
  std::ostream* err = nullptr;
};

// What `launch --help` prints.
extern const std::string_view kLaunchUsage;

// Runs the launcher's program with the arguments after its name:
//   [--bundled] [--plays DIR] [--setup] [--as NAME] --game PROGRAM --install PROGRAM
//       --story DIR|FILE [-- GAME_OPTION...]
//   [--as NAME] --error TEXT
// (main itself answers --help and --options-with-value, which print and end.)
// The game's options are the game's (engine/game_options.h), and --no-speak; --speak and
// --no-speak are kept as the launcher's settings. Unless --record names a file, the game records
// the session into the play folder's sessions. Returns the exit status when it does not become
// the game: 2 after an error of its own, the settings program's after --setup.
int Launch(const std::vector<std::string>& arguments, const LaunchServices& services);

}  // namespace launcher

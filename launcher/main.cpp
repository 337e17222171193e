// launch: the program behind the vran4 launcher and scripts/play.sh, with the session's real
// services.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_options.h"
#include "launcher/launch.h"
#include "ui/console.h"
#include "ui/folders.h"
#include "ui/programs.h"
#include "ui/sdl_backend.h"
#include "ui/standard_streams.h"
#include "ui/terminal.h"

namespace {

// Asks as the settings program does: keys without echo until "d" or "n" in either case, the one
// taken echoed as typed.
std::optional<bool> AskYesNo(const std::string& question) {
  // Keys are taken one at a time between entering key mode and restoring the terminal, so every
  // path must reach the restore below; that is why the answer is held in a variable and not
  // returned from inside the branch.
  ui::StartTerminal(nullptr);
  ui::EnterKeyMode();
  ui::ConsoleWrite(question);
  std::optional<bool> answer;
  // A negative key means the input ended before either letter. The answer then stays empty, and
  // AskSpeech leaves the kept speech setting as it was.
  if (const int key = ui::TerminalReadEitherKey('d', 'n'); key >= 0) {
    const char typed = static_cast<char>(key);
    answer = typed == 'd' || typed == 'D';
    ui::ConsoleWrite(std::string(1, typed));
  }
  ui::RestoreTerminal();
  ui::ConsoleWriteLine("");
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  ui::OpenStandardStreams();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Answered only as the sole argument. In "launch --setup --help" the word reaches ParseRequest,
  // which refuses it as unknown; after "--" it counts as a game option.
  if (arguments.size() == 1 && arguments.front() == "--help") {
    std::cout << launcher::kLaunchUsage;
    return 0;
  }
  if (arguments.size() == 1 && arguments.front() == "--options-with-value") {
    for (std::string_view option : engine::kGameOptionsWithValue) {
      std::cout << option << "\n";
    }
    return 0;
  }
  launcher::LaunchServices services;
  services.environment = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // An unset variable becomes nullopt because a std::string may not be built from null. A
    // variable set to nothing stays a present, empty text: an empty XDG_DATA_HOME fails the
    // launcher's test for a leading "/", and HOME is used instead.
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  };
  services.atTerminal = &ui::AtTerminal;
  services.loginName = &ui::LoginName;
  services.run = &ui::RunProgram;
  services.become = &ui::BecomeProgram;
  services.showBox = [](const std::string& text) { ui::ShowMessageBox("VRAN 4", text); };
  services.notify = [](const std::string& text) {
    // Without a session bus there is no desktop to show the note on. Nothing is lost, since
    // GiveSettings has already written the same text to standard error.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
      ui::StartProgramQuietly("notify-send", {"--app-name=VRAN 4", "--icon=vran4", "VRAN 4", text});
    }
  };
  services.askYesNo = &AskYesNo;
  services.utcSeconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  services.currentFolder = &ui::CurrentFolder;
  services.err = &std::cerr;
  return launcher::Launch(arguments, services);
}

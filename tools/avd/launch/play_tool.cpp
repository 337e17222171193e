// `avd play`: build, settings, and the game run as a program of its own in the built folder.
#include "tools/avd/launch/play_tool.h"

#include <filesystem>
#include <optional>

#include "play/settings_file.h"
#include "tools/avd/core/child_program.h"
#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/launch/game_program.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/source/story_source.h"
#include "ui/programs.h"

namespace avd {

// Plays a story from its source in one pass: the command line is read, the game program is
// settled, the story is built into a temporary folder, the settings are written beside the built
// files, and the game runs there as a child program. PlayCommand drives these steps in that order
// and stops at the first that fails, with 2 for a bad command line and 1 for the rest. The request
// filled by ReadRequest carries the choices from the command line through to the child's command.
const std::string_view kPlayUsage =
    "  avd play [--adapter A] [--phosphor P] [--fullscreen] [--game PROGRAM] SRC\n"
    "                           builds the story folder SRC into a temporary folder, gives it\n"
    "                           settings (small letters, echo, your login name, sound) and\n"
    "                           plays it in the game's window; the folder, and positions saved\n"
    "                           in it, go when the game ends; --adapter, --phosphor and\n"
    "                           --fullscreen go to the game; --game names the game program\n"
    "                           (default: the one installed or built with avd)\n";

namespace {

// The flag tells whether the option takes a value.
constexpr OptionSpec kPlayOptions[] = {
    {"--adapter", true}, {"--phosphor", true}, {"--fullscreen", false}, {"--game", true}};

// The account's login name as the launcher gives it; "Autor" when the system has none.
std::string AuthorName() {
  const std::string name = play::UserNameOfLogin(ui::LoginName());
  return name.empty() ? "Autor" : name;
}

// An empty game means none was named, and PlayCommand then looks for one itself.
struct PlayRequest {
  std::string src;
  std::string game;
  std::vector<std::string> gameOptions;
};

// Returns the text of the problem, or nothing once the request is filled. The game's options keep
// their order: "--adapter A --fullscreen SRC" gives src "SRC" and gameOptions {"--adapter", "A",
// "--fullscreen"}.
std::optional<std::string> ReadRequest(const std::vector<std::string>& arguments,
                                       PlayRequest& request) {
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kPlayOptions, parsed)) {
    return problem;
  }
  if (parsed.positional.size() != 1) {
    return "play takes one story folder";
  }
  request.src = parsed.positional.front();
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--game") {
      request.game = option.value;
      continue;
    }
    request.gameOptions.push_back(option.name);
    if (!option.value.empty()) {
      request.gameOptions.push_back(option.value);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string PlaySettingsDescription(std::string_view name) {
  return "lowercaseInput 1\nechoCommands 1\nuserName " + std::string(name) + "\nsoundOn 1\n";
}

int PlayCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const std::string& tool = ToolName();
  PlayRequest request;
  if (std::optional<std::string> problem = ReadRequest(arguments, request)) {
    err << tool << ": " << *problem << "\n" << WithToolName(kPlayUsage);
    return 2;
  }
  // Settled before the story is read or built, so a missing game ends the command before that
  // work.
  if (request.game.empty()) {
    std::optional<std::string> found = FindGameProgram();
    if (!found) {
      err << tool << ": cannot find the game program beside " << tool
          << "; name it with --game PROGRAM\n";
      return 1;
    }
    request.game = *found;
  }
  // The game runs in the built folder: a program named relative to here is found from here.
  std::error_code error;
  if (request.game.find('/') != std::string::npos) {
    request.game = std::filesystem::absolute(request.game, error).string();
  }
  StorySource source;
  if (!ReadStorySource(request.src, source, err)) {
    return 1;
  }
  // Must stay in scope until RunChildProgram returns, because the game's working folder lies
  // inside it.
  TemporaryFolder scratch("play");
  if (!scratch.Made()) {
    err << tool << ": cannot make a temporary folder\n";
    return 1;
  }
  const std::string data = (scratch.Path() / "story").string();
  // The build gets err for its own messages, so only the status is turned into 1 here.
  if (BuildStory(source, request.src, data, err) != 0) {
    return 1;
  }
  // Comes after the build, since config.avd goes into the folder the build fills.
  Conversion settings = SettingsFromDescription(PlaySettingsDescription(AuthorName()));
  if (settings.error || !WriteWholeFile(data + "/config.avd", settings.output)) {
    err << tool << ": cannot write the settings into " << data << "\n";
    return 1;
  }
  out << tool << ": playing " << request.src << " from " << data
      << " (removed when the game ends)\n";
  // Without the flush the line could stay buffered until the game has ended.
  out.flush();
  std::vector<std::string> command = {request.game};
  command.insert(command.end(), request.gameOptions.begin(), request.gameOptions.end());
  int status = RunChildProgram(command, data);
  // These values mean that no game ran to give a status, so they are sorted out before the status
  // is passed on.
  if (status == kProgramNotStarted || status == kProgramNotForked || status == kProgramLost) {
    err << tool << ": cannot start the game " << request.game << "\n";
    return 1;
  }
  // A status of 3 is returned as 3; a negative one becomes 1.
  return status < 0 ? 1 : status;
}

}  // namespace avd

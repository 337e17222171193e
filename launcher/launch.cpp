// The launcher's program: its options, the play folder's place and the steps before the game.
#include "launcher/launch.h"

#include <cerrno>
#include <optional>

#include "engine/game_options.h"
#include "package/package_zip.h"
#include "package/story_package.h"
#include "play/folder_path.h"
#include "play/launcher_settings.h"
#include "play/play_folder_name.h"
#include "play/refresh_play_folder.h"
#include "play/session_files.h"
#include "play/settings_file.h"
#include "play/story_files.h"
#include "ui/folders.h"

namespace launcher {

const std::string_view kLaunchUsage =
    "usage: launch [--bundled] [--plays DIR] [--setup] [--as NAME] --game PROGRAM\n"
    "              --install PROGRAM --story DIR|FILE [-- GAME_OPTION...]\n"
    "       launch [--as NAME] --error TEXT\n"
    "       launch --options-with-value\n"
    "\n"
    "Prepares the play folder of the story in --story's folder or package and starts the game\n"
    "there. The play folder is STORY in $XDG_DATA_HOME/vran4 (~/.local/share/vran4): vran4\n"
    "for the bundled story, the story's IFID for a story package (vran4 for the bundled\n"
    "story's), else the story folder's name and a digest of its real path. It is refreshed\n"
    "from the story under a lock; missing settings are asked with the settings program at a\n"
    "terminal and written with the defaults elsewhere. The game records the session into the\n"
    "play folder's sessions/, which keeps the last 20, unless --record names a file. --speak\n"
    "and --no-speak among the game's options are kept for every story in launcher.conf\n"
    "beside the play folders; --setup asks it after the settings.\n"
    "\n"
    "  --bundled          the story is the bundled one\n"
    "  --plays DIR        the folder of the play folders, instead of the data folder's\n"
    "  --setup            asks the settings again (at a terminal) and ends\n"
    "  --as NAME          the launcher's name in its messages (vran4)\n"
    "  --game PROGRAM     the game\n"
    "  --install PROGRAM  the settings program\n"
    "  --story DIR|FILE   the story's data files, or its story package (.vran)\n"
    "  --error TEXT       shows TEXT as the launcher's error and ends with status 2\n"
    "  --options-with-value\n"
    "                     prints the game's options that take the next word as their value,\n"
    "                     one a line, and ends\n";

namespace {

constexpr int kLauncherError = 2;

// The launcher's own option among the game's: speech off, and kept so.
constexpr std::string_view kNoSpeakOption = "--no-speak";
constexpr const char* kSpeechQuestion = "Zelis li da igra cita tekst naglas? (d/n)";

struct Request {
  bool bundled = false;
  bool setup = false;
  std::string plays;  // the folder of the play folders, when given
  std::string play;
  std::string name = "vran4";
  std::string game;
  std::string install;
  std::string story;
  std::optional<std::string> error;
  std::vector<std::string> gameOptions;
  // The game's options as read, and what the player asked of speech for every story.
  engine::GameOptions options;
  std::optional<bool> keepSpeech;
};

// Reads the options; false with `problem` set on the first it cannot take.
bool ParseRequest(const std::vector<std::string>& arguments, Request& request,
                  std::string& problem) {
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    const auto value = [&](std::string& into) {
      if (at + 1 >= arguments.size()) {
        problem = argument + " needs a value";
        return false;
      }
      into = arguments[++at];
      return true;
    };
    if (argument == "--") {
      request.gameOptions.assign(arguments.begin() + static_cast<long>(at) + 1, arguments.end());
      break;
    }
    if (argument == "--bundled") {
      request.bundled = true;
    } else if (argument == "--setup") {
      request.setup = true;
    } else if (argument == "--plays" || argument == "--as" || argument == "--game" ||
               argument == "--install" || argument == "--story" || argument == "--error") {
      std::string text;
      if (!value(text)) {
        return false;
      }
      if (argument == "--plays") {
        request.plays = text;
      } else if (argument == "--story") {
        request.story = text;
      } else if (argument == "--as") {
        request.name = text;
      } else if (argument == "--game") {
        request.game = text;
      } else if (argument == "--install") {
        request.install = text;
      } else {
        request.error = text;
      }
    } else {
      problem = "unknown argument " + argument;
      return false;
    }
  }
  if (!request.error &&
      (request.story.empty() || request.game.empty() || request.install.empty())) {
    problem = "--story, --game and --install are needed";
    return false;
  }
  return true;
}

// The launcher's own errors: on standard error, and in a box for a player who has no terminal.
class Messages {
 public:
  Messages(const LaunchServices& services, std::string name)
      : services_(services), name_(std::move(name)) {}

  int Fail(const std::string& text) const {
    *services_.err << name_ << ": " << text << "\n";
    services_.err->flush();
    if (!services_.atTerminal()) {
      services_.showBox(text);
    }
    return kLauncherError;
  }
  void Say(const std::string& text) const { *services_.err << name_ << ": " << text << "\n"; }

 private:
  const LaunchServices& services_;
  std::string name_;
};

// The folder that holds the play folders: $XDG_DATA_HOME/vran4 when it is an absolute path (a
// relative one is ignored, as the XDG base directories are), else $HOME/.local/share/vran4.
std::optional<std::string> PlayFoldersHome(const LaunchServices& services, std::string& problem) {
  const std::optional<std::string> dataHome = services.environment("XDG_DATA_HOME");
  if (dataHome && dataHome->starts_with("/")) {
    return play::InFolder(*dataHome, "vran4");
  }
  const std::optional<std::string> home = services.environment("HOME");
  if (!home || home->empty()) {
    problem = "HOME is not set, so there is no folder to play in";
    return std::nullopt;
  }
  if (!home->starts_with("/")) {
    problem = "HOME is not an absolute path (" + *home + "), so there is no folder to play in";
    return std::nullopt;
  }
  return play::InFolder(*home, ".local/share/vran4");
}

// The story to play: the files of a story folder, or those a story package holds.
struct Story {
  std::string folder;        // the real path of a story folder; empty for a package
  play::StoryFolder listed;  // the story folder's files, listed once
  std::optional<play::StoryInMemory> packaged;
  std::string playName;  // its play folder's name
};

// Reads the story at the real path: a folder (or what only a folder could be), else a package.
// The text of what keeps it from being played, or empty.
std::string ReadStory(const Request& request, const std::string& path, Story& story) {
  story.listed = play::ReadStoryFolder(path);
  if (story.listed.listError != ENOTDIR) {
    story.folder = path;
    story.playName =
        request.bundled ? play::kBundledPlayFolderName : play::StoryFolderPlayName(path);
    return play::StoryProblem(story.listed, request.story);
  }
  package::StoryPackage contents;
  std::vector<std::string> ignored;
  std::string problem;
  if (!package::ReadStoryPackage(path, contents, ignored, problem)) {
    return request.story + ": " + problem;
  }
  story.playName = play::PackagePlayFolderName(contents.metadata.ifid);
  story.packaged = package::PlayFolderStory(contents, request.story);
  return "";
}

// The settings of the play folder: asked at a terminal, the defaults elsewhere. Returns the
// exit status of an error, or none.
std::optional<int> GiveSettings(const Request& request, const LaunchServices& services,
                                const Messages& messages) {
  bool missing = false;
  std::optional<std::string> problem = play::SettingsFileProblem(request.play, missing);
  if (missing && services.atTerminal()) {
    services.run(request.install, {}, request.play);
    problem = play::SettingsFileProblem(request.play, missing);
  } else if (missing) {
    const std::string name = play::UserNameOfLogin(services.loginName());
    if (const int code = play::WriteSettingsFile(request.play, play::DefaultSettings(name));
        code != 0) {
      return messages.Fail("cannot write the settings in " + request.play + " (DOS error " +
                           std::to_string(code) + ")");
    }
    const std::string note = "VRAN 4 plays with small letters, commands echoed, the name \"" +
                             name + "\" and sound on. To change them: " + request.name + " --setup";
    messages.Say(note);
    services.notify(note);
    problem.reset();
  }
  // Settings still missing (the questions were left) are the game's to tell, as ever.
  if (problem && !missing) {
    return messages.Fail(*problem + "; " + request.name + " --setup asks them again");
  }
  return std::nullopt;
}

// Reads the game's options, the launcher's --no-speak taken out of them first. A file named
// relative to the folder the player started in is named from there, as the player means it:
// the game runs in the play folder. False with `problem` set on what the game would refuse.
bool ReadGameOptions(Request& request, const LaunchServices& services, std::string& problem) {
  std::vector<std::string> options;
  for (const std::string& option : request.gameOptions) {
    if (option == kNoSpeakOption) {
      request.keepSpeech = false;
    } else {
      options.push_back(option);
    }
  }
  if (!engine::ParseGameOptions(options, request.options, problem)) {
    return false;
  }
  if (request.options.speak) {
    request.keepSpeech = true;
  }
  const std::string here = services.currentFolder();
  for (std::string* file : {&request.options.record, &request.options.transcript}) {
    if (!file->empty() && !file->starts_with("/") && !here.empty()) {
      *file = play::InFolder(here, *file);
    }
  }
  return true;
}

// Keeps the speech the player asked for; a setting that cannot be kept is said, and the game
// plays as asked all the same.
void KeepSpeech(const Request& request, bool speak, const Messages& messages) {
  play::LauncherSettings settings = play::ReadLauncherSettings(request.plays);
  if (settings.speak == speak) {
    return;
  }
  settings.speak = speak;
  if (const int code = play::WriteLauncherSettings(request.plays, settings); code != 0) {
    messages.Say("cannot keep the setting of speech in " +
                 play::InFolder(request.plays, play::kLauncherSettingsFileName) + " (DOS error " +
                 std::to_string(code) + ")");
  }
}

// The game's options as the launcher passes them on: speech as kept, and the session recorded
// into the play folder's sessions unless the player names a file. A session that cannot be
// recorded is said, and the game plays.
std::vector<std::string> GameArgumentsFor(Request& request, const LaunchServices& services,
                                          const Messages& messages) {
  if (request.keepSpeech) {
    KeepSpeech(request, *request.keepSpeech, messages);
    request.options.speak = *request.keepSpeech;
  } else {
    request.options.speak = play::ReadLauncherSettings(request.plays).speak;
  }
  if (request.options.record.empty()) {
    const play::SessionFile session = play::StartSessionFile(request.play, services.utcSeconds());
    if (session.path.empty()) {
      messages.Say("this game is not recorded: " + session.error);
    }
    request.options.record = session.path;
  }
  return engine::GameArguments(request.options);
}

// After the settings program at --setup: the launcher's own question, its answer kept.
void AskSpeech(const Request& request, const LaunchServices& services, const Messages& messages) {
  if (const std::optional<bool> speak = services.askYesNo(kSpeechQuestion)) {
    KeepSpeech(request, *speak, messages);
  }
}

}  // namespace

int Launch(const std::vector<std::string>& arguments, const LaunchServices& services) {
  Request request;
  std::string problem;
  const bool parsed = ParseRequest(arguments, request, problem);
  const Messages messages(services, request.name);
  if (!parsed) {
    return messages.Fail(problem);
  }
  if (request.error) {
    return messages.Fail(*request.error);
  }
  if (!ReadGameOptions(request, services, problem)) {
    return messages.Fail(problem);
  }
  // Said before anything is read or written: the settings are asked at a terminal only.
  if (request.setup && !services.atTerminal()) {
    return messages.Fail("no terminal to ask the settings in; run " + request.name +
                         " --setup in one");
  }
  const std::optional<std::string> path = ui::RealPath(request.story);
  if (!path) {
    return messages.Fail("no such folder or story package: " + request.story);
  }
  Story story;
  if (std::string why = ReadStory(request, *path, story); !why.empty()) {
    return messages.Fail(why);
  }
  if (request.plays.empty()) {
    const std::optional<std::string> home = PlayFoldersHome(services, problem);
    if (!home) {
      return messages.Fail(problem);
    }
    request.plays = *home;
  }
  request.play = play::InFolder(request.plays, story.playName);
  if (const int error = ui::MakeFolders(request.play); error != 0) {
    return messages.Fail("cannot make the play folder " + request.play + ": " +
                         ui::FolderErrorText(error));
  }
  {
    // Two launchers of one story at once take turns here, and both play.
    ui::FolderLock lock;
    if (const int error = ui::LockFolder(request.play, lock); error != 0) {
      return messages.Fail("cannot hold " + request.play + ": " + ui::FolderErrorText(error));
    }
    const play::RefreshReport report =
        story.packaged ? play::RefreshPlayFolder(*story.packaged, request.play)
                       : play::RefreshPlayFolder(story.folder, story.listed, request.play);
    for (const std::string& entry : report.passedOver) {
      messages.Say(request.story + ": " + entry + " is passed over: only plain files are taken");
    }
    if (!report.error.empty()) {
      return messages.Fail(report.error);
    }
    if (request.setup) {
      const int status = services.run(request.install, {}, request.play);
      if (status == 0) {
        AskSpeech(request, services, messages);
      }
      return status;
    }
    if (std::optional<int> failed = GiveSettings(request, services, messages)) {
      return *failed;
    }
    request.gameOptions = GameArgumentsFor(request, services, messages);
  }
  const int error = services.become(request.game, request.gameOptions, request.play);
  return messages.Fail("cannot start " + request.game + ": " + ui::FolderErrorText(error));
}

}  // namespace launcher

// The front door of avd for an author: `avd play` builds a source and starts the game on it,
// `avd run --source` without --dir says what it needs, and the tool names itself by the name
// it was run as, with its version and a manual page that lists every command.
#include "tools/avd/launch/play_tool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "tests/tools/avd/avd_process.h"
#include "tools/avd/core/config_tool.h"

namespace {

namespace fs = std::filesystem;

using avd_test::ReadFile;
using avd_test::RunResult;

class PlayToolTest : public avd_test::StarterStoryTest {
 protected:
  PlayToolTest() : StarterStoryTest("avd-play") {}

  // A stand-in for the game: it notes the folder it runs in, its arguments and the settings
  // and data files it finds there, and ends with status 3.
  fs::path FakeGame() {
    fs::path program = work / "fake-game";
    std::ofstream(program) << "#!/bin/sh\n"
                              "pwd > \"$0.folder\"\n"
                              "echo \"$@\" > \"$0.arguments\"\n"
                              "cp config.avd \"$0.config\"\n"
                              "ls > \"$0.files\"\n"
                              "exit 3\n";
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }
};

TEST_F(PlayToolTest, BuildsTheSourceGivesItSettingsAndStartsTheGameInIt) {
  fs::path game = FakeGame();
  RunResult result = Avd("play --adapter herc --fullscreen --game ./fake-game story");
  EXPECT_EQ(result.status, 3) << result.err;  // the game's own
  std::string folder = ReadFile(game.string() + ".folder");
  ASSERT_FALSE(folder.empty());
  folder.pop_back();
  EXPECT_NE(result.out.find("avd: playing story from " + folder), std::string::npos) << result.out;
  EXPECT_FALSE(fs::exists(folder)) << "the temporary folder goes with the game";
  EXPECT_EQ(ReadFile(game.string() + ".arguments"), "--adapter herc --fullscreen\n");
  std::string files = ReadFile(game.string() + ".files");
  for (const char* name : {"komande.avd", "1obj.avd", "potpis.avd", "pic1.avd", "config.avd"}) {
    EXPECT_NE(files.find(std::string(name) + "\n"), std::string::npos) << name << " in " << files;
  }
  // The settings are avd config's, of small letters, echo and sound on, with a name.
  std::string settings = ReadFile(game.string() + ".config");
  ASSERT_EQ(settings.size(), 15u);
  EXPECT_EQ(settings.substr(0, 2), "\x01\x01");
  EXPECT_GE(settings[2], 1);
  EXPECT_EQ(settings.back(), '\x01');
  EXPECT_EQ(settings, avd::SettingsFromDescription(
                          avd::PlaySettingsDescription(settings.substr(3, settings[2])))
                          .output);
}

// In the build tree the game built beside avd is started; without a display it ends at once.
TEST_F(PlayToolTest, StartsTheGameBuiltBesideIt) {
  RunResult result = avd_test::RunProgram("env", work,
                                          "-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " +
                                              avd_test::Quoted(VRAN_AVD_PROGRAM) + " play story");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE((result.out + result.err).find("Sorry, you need a Hercules, EGA or VGA"),
            std::string::npos)
      << result.out << result.err;
}

TEST_F(PlayToolTest, AStoryWithAMistakeIsNotPlayed) {
  fs::path game = FakeGame();
  std::ofstream(work / "story/actions-9.txt") << "on uzmi sibicee\n";
  RunResult result = Avd("play --game ./fake-game story");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "story/actions-9.txt:1: error: no object is named sibicee (did you mean sibice?)\n");
  EXPECT_FALSE(fs::exists(game.string() + ".folder"));
  EXPECT_EQ(Avd("play").status, 2);
  EXPECT_EQ(Avd("play story other").status, 2);
}

TEST_F(PlayToolTest, RunWithASourceButNoDataFolderSaysDirIsNeeded) {
  std::ofstream(work / "k.keys") << "{Space}\n";
  RunResult result = Avd("run --source story k.keys");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "avd: --source story gives the names; --dir OUT names the data files to play (avd "
            "build story OUT first), or avd play story plays the source in the window\n");
}

// Installed as vran4-avd (here a link of that name), the tool says so in its messages, its help
// and its version.
TEST_F(PlayToolTest, TheToolNamesItselfByTheNameItWasRunAs) {
  fs::create_symlink(VRAN_AVD_PROGRAM, work / "vran4-avd");
  RunResult version = avd_test::RunProgram(work / "vran4-avd", work, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.out, std::regex("vran4-avd [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  RunResult wrong = avd_test::RunProgram(work / "vran4-avd", work, "check nowhere");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.out, "vran4-avd: cannot read nowhere: No such file or directory\n");
  RunResult help = avd_test::RunProgram(work / "vran4-avd", work, "help");
  EXPECT_NE(help.out.find("\n  vran4-avd build SRC OUT"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find(" avd "), std::string::npos) << help.out;
  EXPECT_EQ(Avd("--version").out, "avd" + version.out.substr(std::string("vran4-avd").size()));
}

// Every command the help lists has its entry in the manual page.
TEST_F(PlayToolTest, TheManualPageListsEveryCommand) {
  std::string help = Avd("help").out;
  std::string manual = ReadFile(fs::path(VRAN_DIST_DIR) / "vran4-avd.1");
  std::set<std::string> commands;
  std::regex command("\n  avd ([a-z-]+)");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), command);
       it != std::sregex_iterator(); ++it) {
    commands.insert((*it)[1]);
  }
  EXPECT_GE(commands.size(), 15u) << help;
  for (const std::string& name : commands) {
    std::string escaped = std::regex_replace(name, std::regex("-"), "\\-");
    EXPECT_NE(manual.find("\n.B " + escaped), std::string::npos) << name;
  }
}

}  // namespace

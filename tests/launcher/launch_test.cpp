// The launcher's program with a session of the test's own: where each story is played, the
// settings asked or given, the game started in its folder, and every error of its own said on
// standard error and, without a terminal, in a box.
#include "launcher/launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "package/package_zip.h"
#include "package/story_package.h"
#include "play/launcher_settings.h"
#include "play/play_folder_name.h"
#include "play/session_files.h"
#include "play/settings_file.h"
#include "play/story_files.h"
#include "tests/package/zip_fixture.h"
#include "tests/scratch_folder.h"

namespace launcher {
namespace {

using Arguments = std::vector<std::string>;

// Fixture that runs launcher::Launch in process. Run fills LaunchServices with lambdas that answer
// from the fixture's fields and record what the launcher asked of them, so a test sets
// environment, terminal, answers, speechAnswer or now, launches, then checks the exit code,
// became, gameArguments, err and the lists. err is emptied at each run, while ran, boxes, notes
// and asked keep growing through a test, and became and gameArguments hold their last value until
// another game starts. A test that launches several times must count or clear accordingly.
class LaunchTest : public ::testing::Test {
 protected:
  // HOME lies inside the scratch folder, so play folders made by a test land there and not in the
  // real home.
  void SetUp() override {
    environment["HOME"] = scratch.At("home");
    MakeStory("stories/vran4");
  }

  // Each engine file holds its own name as its contents, so a test can tell which file was copied
  // into a play folder. Two stories made here are therefore identical except for where they lie.
  void MakeStory(const std::string& folder) const {
    for (std::string_view name : play::kEngineFiles) {
      scratch.Write(folder + "/" + std::string(name), std::string(name));
    }
  }

  // A story package of this IFID at the scratch folder's FILE: the engine's files, a pronunciation
  // list, a cover and a description.
  void MakePackage(const std::string& file, const std::string& ifid) const {
    std::map<std::string, std::string> files;
    for (std::string_view name : play::kEngineFiles) {
      // The IFID goes into the contents so that files from different packages can be told apart
      // after they are unpacked.
      files[std::string(name)] = ifid + " " + std::string(name);
    }
    // This list is expected to reach the play folder and the bus-map.txt below is not, which lets
    // one package test both sides of the choice.
    files["izgovor.avd"] = "kljuc\r\n";
    files["bus-map.txt"] = "Plan.\n";
    package::StoryMetadata metadata;
    metadata.ifid = ifid;
    metadata.title = "Prica " + ifid.substr(0, 4);
    std::filesystem::create_directories((scratch.root / file).parent_path());
    std::string problem;
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
    // without its package.
    ASSERT_TRUE(package::WriteStoryPackage(package::MakeStoryPackage(metadata, files),
                                           scratch.At(file), problem))
        << problem;
  }

  // Runs the launcher for the story folder with these arguments before the story's.
  int Launch(const std::string& story, Arguments more = {}) {
    // The extra arguments come after the story's, so a "--" among them, with the game's options
    // behind it, ends the command line.
    Arguments arguments = {"--game",         "/games/game", "--install",
                           "/games/install", "--story",     scratch.At(story)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return Run(arguments);
  }
  // Returns the launcher's exit code, or kBecame when it went as far as starting the game. Called
  // directly when a test needs a command line without the game, install and story arguments that
  // Launch adds.
  int Run(const Arguments& arguments) {
    LaunchServices services;
    // A name missing from the map reads as unset, but a name mapped to "" is returned as a set,
    // empty value.
    services.environment = [this](const char* name) -> std::optional<std::string> {
      auto found = environment.find(name);
      return found == environment.end() ? std::nullopt : std::optional(found->second);
    };
    services.atTerminal = [this] { return terminal; };
    // Chosen to need both trimming and cutting: the two bytes of the non-ASCII letter are dropped
    // and the rest stops at 11 characters, giving the "ana-kovacev" that the default settings are
    // checked against.
    services.loginName = [] { return std::string("ana\xc5\xa1-kovacevic-2"); };
    // Plays the settings program. It reports success whether or not it wrote settings, so leaving
    // answers empty acts out a player who quits without answering.
    services.run = [this](const std::string& program, const Arguments&, const std::string& folder) {
      ran.push_back(program + " in " + folder);
      if (answers) {
        // Write takes a path relative to the scratch root, so the root and the slash after it are
        // cut off. This holds only while the play folder lies below the root.
        scratch.Write(folder.substr(scratch.root.string().size() + 1) + "/config.avd", *answers);
      }
      return 0;
    };
    // The throw leaves launcher::Launch at the point where a real process would have been
    // replaced, so none of the launcher's code after this call runs. The return type is spelled
    // out because a body that only throws would be deduced as void.
    services.become = [this](const std::string& program, const Arguments& arguments,
                             const std::string& folder) -> int {
      became = program + " in " + folder;
      gameArguments = arguments;
      throw Became{};
    };
    services.showBox = [this](const std::string& text) { boxes.push_back(text); };
    services.notify = [this](const std::string& text) { notes.push_back(text); };
    services.askYesNo = [this](const std::string& question) {
      asked.push_back(question);
      return speechAnswer;
    };
    // The clock stands still between launches, so two starts in one test fall in the same second
    // unless the test changes now.
    services.utcSeconds = [this] { return now; };
    services.currentFolder = [this] { return scratch.At("here"); };
    // Clearing here means err holds the messages of the latest run alone.
    err.str("");
    services.err = &err;
    try {
      // The qualification is needed: a plain Launch would find the fixture's own method.
      return launcher::Launch(arguments, services);
    } catch (const Became&) {
      return kBecame;
    }
  }

  // The game that the launcher became, as a real one never returns.
  struct Became {};
  // Negative so that it can't be mistaken for the exit codes the tests expect, 0 and 2.
  static constexpr int kBecame = -1;

  // A path below the data folder used when HOME alone decides it. An empty name gives that folder
  // itself, with a trailing slash, where the settings shared by the stories are kept.
  std::string Play(const std::string& name) const {
    return scratch.At("home/.local/share/vran4/" + name);
  }

  vran_test::ScratchFolder scratch;
  std::map<std::string, std::string> environment;
  bool terminal = false;
  std::optional<std::string> answers;  // what the settings program writes, when it runs
  std::vector<std::string> ran;
  std::string became;
  Arguments gameArguments;
  std::vector<std::string> boxes;
  std::vector<std::string> notes;
  std::vector<std::string> asked;
  std::optional<bool> speechAnswer;  // the answer to the launcher's question; none: input ended
  std::int64_t now = 1'777'631'445;  // 2026-05-01 10:30:45 UTC
  std::ostringstream err;
};

// Only --bundled gives the plain name vran4. Another story folder gets its last path part, a dash
// and a further part, so even a folder called vran4 can't share the bundled story's games.
TEST_F(LaunchTest, TheBundledStoryPlaysInVran4AndEveryOtherInAFolderOfItsOwn) {
  MakeStory("a/data");
  MakeStory("b/data");
  MakeStory("c/vran4");
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(became, "/games/game in " + Play("vran4"));
  std::vector<std::string> folders;
  for (const char* story : {"a/data", "b/data", "c/vran4"}) {
    Launch(story);
    folders.push_back(became);
  }
  // Both folders are called data and hold the same files, so only their location can set the two
  // play folders apart.
  EXPECT_NE(folders[0], folders[1]);
  EXPECT_TRUE(folders[0].starts_with("/games/game in " + Play("data-")));
  EXPECT_TRUE(folders[2].starts_with("/games/game in " + Play("vran4-")));
  EXPECT_EQ(scratch.Read("home/.local/share/vran4/vran4/komande.avd"), "komande.avd");
}

// Two files with one IFID must lead to one play folder, so renaming or moving a package keeps its
// games. The bundled story's IFID leads to the bundled folder although --bundled is not given.
TEST_F(LaunchTest, AStoryPackagePlaysInTheFolderOfItsIfidWhateverItsFilesName) {
  const std::string first = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";
  const std::string second = "9B0E4C71-2D3A-4E5F-8A6B-7C8D9E0F1A2B";
  MakePackage("downloads/prica.vran", first);
  MakePackage("mail/Prica (1).vran", first);
  MakePackage("downloads/druga.zip", second);
  MakePackage("installed/vran4.vran", std::string(play::kBundledStoryIfid));
  const std::pair<const char*, std::string> cases[] = {
      {"downloads/prica.vran", first},
      {"mail/Prica (1).vran", first},
      {"downloads/druga.zip", second},
      {"installed/vran4.vran", play::kBundledPlayFolderName},
  };
  for (const auto& [file, folder] : cases) {
    SCOPED_TRACE(file);
    EXPECT_EQ(Launch(file), kBecame) << err.str();
    EXPECT_EQ(became, "/games/game in " + Play(folder));
  }
  // The play folder holds the story's files, its pronunciation list and its record beside them,
  // and nothing else of the package.
  std::map<std::string, std::string> files = scratch.Files("home/.local/share/vran4/" + first);
  EXPECT_EQ(files["komande.avd"], first + " komande.avd");
  EXPECT_EQ(files["izgovor.avd"], "kljuc\r\n");
  EXPECT_NE(files["story.iFiction"].find("<ifid>" + first + "</ifid>"), std::string::npos);
  EXPECT_FALSE(files.contains("bus-map.txt"));
  EXPECT_FALSE(files.contains("mimetype"));
}

TEST_F(LaunchTest, AFileThatIsNoStoryPackageIsRefusedNamingWhatIsWrong) {
  scratch.Write("downloads/notes.vran", "not a zip at all");
  std::vector<package_test::LibzipEntry> entries = package_test::GoodEntries();
  // Leaves a readable zip that lacks one engine file, so the refusal must come from checking the
  // contents and not from opening the archive.
  std::erase_if(entries, [](const auto& entry) { return entry.name == "poeni.avd"; });
  scratch.Write("downloads/half.vran", package_test::LibzipBytes(entries));
  const std::pair<const char*, const char*> cases[] = {
      {"downloads/notes.vran", "downloads/notes.vran: not a zip file (no end record)"},
      {"downloads/half.vran",
       "downloads/half.vran: poeni.avd: a data file of every story, missing"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    boxes.clear();
    EXPECT_EQ(Launch(file), 2);
    EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(became, "");
  }
  // The refusal comes before anything is made, not even the data folder.
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "home/.local/share/vran4"));
}

TEST_F(LaunchTest, TheGameGetsItsOptionsAndTheFolderIsTheDataHomesWhenItIsAbsolute) {
  environment["XDG_DATA_HOME"] = scratch.At("data");
  Launch("stories/vran4", {"--bundled", "--", "--adapter", "herc"});
  EXPECT_EQ(became, "/games/game in " + scratch.At("data/vran4/vran4"));
  // The launcher puts its own --record after the player's options, and the file name is the
  // fixture's clock written in UTC with a two-digit number.
  EXPECT_EQ(gameArguments,
            (Arguments{"--adapter", "herc", "--record",
                       scratch.At("data/vran4/vran4/sessions/20260501T103045Z-01.keys")}));
  // A relative XDG_DATA_HOME is passed over and the folder under HOME is used instead.
  environment["XDG_DATA_HOME"] = "relative/data";
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(became, "/games/game in " + Play("vran4"));
  // --plays names the folder that directly holds the play folders, so there is one vran4 level
  // here and not the two found under a data home.
  Launch("stories/vran4", {"--bundled", "--plays", scratch.At("plays")});
  EXPECT_EQ(became, "/games/game in " + scratch.At("plays/vran4"));
  // A trailing slash must not show up doubled in the path.
  Launch("stories/vran4", {"--bundled", "--plays", scratch.At("plays") + "/"});
  EXPECT_EQ(became, "/games/game in " + scratch.At("plays/vran4"));
}

TEST_F(LaunchTest, WithoutATerminalTheDefaultsAreWrittenAndSaidOnce) {
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(scratch.Read("home/.local/share/vran4/vran4/config.avd"),
            play::SettingsBytes(play::DefaultSettings("ana-kovacev")));
  // The count is still one after the second launch below, because that launch finds config.avd in
  // place and has nothing to say.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("the name \"ana-kovacev\""), std::string::npos);
  EXPECT_NE(err.str().find("To change them: vran4 --setup"), std::string::npos);
  EXPECT_TRUE(ran.empty());
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(notes.size(), 1u);
  EXPECT_EQ(err.str(), "");
}

TEST_F(LaunchTest, AtATerminalTheSettingsAreAskedInThePlayFolder) {
  terminal = true;
  answers = play::SettingsBytes(play::DefaultSettings("igrac"));
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(ran, (std::vector<std::string>{"/games/install in " + Play("vran4")}));
  EXPECT_EQ(became, "/games/game in " + Play("vran4"));
  // Settings already exist by now, so the second run of the program is due to --setup alone.
  Launch("stories/vran4", {"--bundled", "--setup"});
  EXPECT_EQ(ran.size(), 2u);
  EXPECT_TRUE(notes.empty());
}

// With answers left empty the settings program writes no config.avd, yet the launcher starts the
// game and prints nothing.
TEST_F(LaunchTest, SettingsLeftUnansweredAreTheGamesToTell) {
  terminal = true;
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(became, "/games/game in " + Play("vran4"));
  EXPECT_EQ(err.str(), "");
}

TEST_F(LaunchTest, TheLaunchersErrorsAreSaidAndBoxedWithoutATerminal) {
  // One of the engine files is present, so the message must list just the missing ones.
  scratch.Write("stories/half/komande.avd", "k");
  // A regular file used as HOME makes creating folders below it fail whatever rights the test runs
  // with.
  scratch.Write("readonly", "");
  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;
    std::string story;
    Arguments more;
    std::string message;
  };
  const Case cases[] = {
      {"HOME unset", {{"HOME", ""}}, "stories/vran4", {}, "HOME is not set"},
      {"HOME relative",
       {{"HOME", "relhome"}},
       "stories/vran4",
       {},
       "HOME is not an absolute path (relhome)"},
      {"no such story folder", {}, "stories/none", {}, "no such folder or story package: "},
      {"a folder without a whole story",
       {},
       "stories/half",
       {},
       "holds no whole story: objekti.avd, poeni.avd, 1spec.avd"},
      {"a data folder that cannot be made",
       {{"HOME", scratch.At("readonly")}},
       "stories/vran4",
       {},
       "cannot make the play folder " + scratch.At("readonly") + "/.local/share/vran4/"},
      {"an unknown argument",
       {},
       "stories/vran4",
       {"--frobnicate"},
       "unknown argument --frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, value] : c.environment) {
      environment[name] = value;
    }
    // Each error is tried both ways: standard error gets the message each time, the box appears
    // only without a terminal.
    for (bool atTerminal : {false, true}) {
      terminal = atTerminal;
      boxes.clear();
      became.clear();
      EXPECT_EQ(Launch(c.story, c.more), 2);
      EXPECT_TRUE(err.str().starts_with("vran4: ")) << err.str();
      EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
      EXPECT_EQ(boxes.size(), atTerminal ? 0u : 1u);
      EXPECT_EQ(became, "");
    }
    // Undoes the case's HOME, which would otherwise carry over into the next case.
    environment["HOME"] = scratch.At("home");
  }
  // A relative HOME must be refused before it is used, or a folder would appear in the directory
  // the tests run from.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "relhome"));
}

TEST_F(LaunchTest, TheSettingsActionWithoutATerminalIsRefused) {
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--setup"}), 2);
  EXPECT_EQ(err.str(), "vran4: no terminal to ask the settings in; run vran4 --setup in one\n");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(ran.empty());
  // The missing terminal is noticed before the play folder is made.
  EXPECT_FALSE(std::filesystem::exists(Play("vran4")));
}

TEST_F(LaunchTest, SettingsOfTheWrongSizeAreSaidWithHowToAskThemAgain) {
  // Three bytes and three letters make 6 bytes, short of the 15 that the message asks for.
  scratch.Write("home/.local/share/vran4/vran4/config.avd", "\1\1\5igr");
  EXPECT_EQ(Launch("stories/vran4", {"--bundled"}), 2);
  EXPECT_EQ(err.str(), "vran4: " + Play("vran4") +
                           "/config.avd holds 6 bytes where the settings take 15; vran4 --setup "
                           "asks them again\n");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(became, "");
  // Asking them again is what mends them.
  terminal = true;
  answers = play::SettingsBytes(play::DefaultSettings("igrac"));
  // --setup must get past the bad file that stops an ordinary launch. It ends with 0 and starts no
  // game, so the next launch is what shows the settings are accepted.
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--setup"}), 0);
  EXPECT_EQ(Launch("stories/vran4", {"--bundled"}), kBecame);
  EXPECT_EQ(became, "/games/game in " + Play("vran4"));
}

TEST_F(LaunchTest, EachGameIsRecordedInTheSessionsWhichKeepTheLastTwenty) {
  const std::string sessions = "home/.local/share/vran4/vran4/sessions/";
  // Twenty sessions of an earlier day, and a file of the player's that only looks like one.
  for (int number = 1; number <= 20; ++number) {
    // Going back 86,400 seconds puts these a day before now, so they sort as older than a session
    // started by the test; number 1 is the oldest.
    scratch.Write(sessions + play::SessionFileName(now - 86'400, number), "old");
  }
  scratch.Write(sessions + "moja.keys", "mine");
  Launch("stories/vran4", {"--bundled"});
  const std::string first = Play("vran4/sessions/20260501T103045Z-01.keys");
  EXPECT_EQ(gameArguments, (Arguments{"--record", first}));
  // No game ran to write it, so the launcher itself creates the record file before starting the
  // game.
  EXPECT_TRUE(std::filesystem::is_regular_file(first));
  std::map<std::string, std::string> kept = scratch.Files(sessions);
  // Twenty old sessions and the new one make 21; dropping the oldest leaves 20, and moja.keys,
  // which is neither counted nor removed, brings the folder to 21.
  EXPECT_EQ(kept.size(), 21u) << "twenty sessions and the player's file";
  EXPECT_FALSE(kept.contains(play::SessionFileName(now - 86'400, 1))) << "the oldest went";
  EXPECT_EQ(kept["moja.keys"], "mine");
  // A second start in the same second comes after the first.
  Launch("stories/vran4", {"--bundled"});
  EXPECT_EQ(gameArguments,
            (Arguments{"--record", Play("vran4/sessions/20260501T103045Z-02.keys")}));
  EXPECT_EQ(scratch.Files(sessions).size(), 21u);
  // The second start adds one more session, so the next oldest, number 2, goes.
  EXPECT_FALSE(scratch.Files(sessions).contains(play::SessionFileName(now - 86'400, 2)));
  EXPECT_EQ(err.str(), "");
}

TEST_F(LaunchTest, AGameThatCannotBeRecordedPlaysAllTheSame) {
  // With a regular file at this path the sessions folder can't be made.
  scratch.Write("home/.local/share/vran4/vran4/sessions", "a file where the folder would be");
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--", "--fullscreen"}), kBecame);
  // No --record is passed when there is nowhere to record, and the player's own option still
  // arrives.
  EXPECT_EQ(gameArguments, (Arguments{"--fullscreen"}));
  // Only the end is compared, since this first launch without a terminal also reports the default
  // settings on standard error. The leading line break shows that the message starts a line of its
  // own.
  EXPECT_TRUE(err.str().ends_with("\nvran4: this game is not recorded: " + Play("vran4/sessions") +
                                  " is not a folder\n"))
      << err.str();
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LaunchTest, FilesThePlayerNamesAreNamedFromWhereThePlayerIs) {
  struct Case {
    Arguments options;
    Arguments expected;
  };
  // The game is started in its play folder, where a relative name would point somewhere else, so
  // the launcher must join it to the folder the player called from.
  const std::string here = scratch.At("here");
  // The expected lists also fix the form: "--name=value" becomes two arguments, --record comes
  // before --transcript whatever order was given, and absolute paths stay as they are.
  const Case cases[] = {
      {{"--record", "bug.keys"}, {"--record", here + "/bug.keys"}},
      {{"--record=bug.keys", "--transcript", "log/t.txt"},
       {"--record", here + "/bug.keys", "--transcript", here + "/log/t.txt"}},
      {{"--transcript=/tmp/t.txt", "--record", "/tmp/b.keys"},
       {"--record", "/tmp/b.keys", "--transcript", "/tmp/t.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    Arguments more = {"--bundled", "--"};
    more.insert(more.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(Launch("stories/vran4", more), kBecame);
    EXPECT_EQ(gameArguments, c.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(Play("vran4/sessions"))) << "a named file is the record";
}

TEST_F(LaunchTest, TheGamesOptionsTheGameWouldRefuseAreTheLaunchersErrors) {
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--", "--adapter", "cga"}), 2);
  EXPECT_EQ(err.str(), "vran4: unknown adapter \"cga\" (vga, ega, egamono or herc)\n");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(became, "");
  EXPECT_FALSE(std::filesystem::exists(Play("vran4"))) << "nothing is made for a bad command";
}

TEST_F(LaunchTest, SpeechIsKeptForEveryStoryUntilItIsTurnedOff) {
  MakeStory("other/data");
  // Looks at the arguments of the latest game started, so it is called right after a launch.
  const auto speaks = [this] {
    return std::find(gameArguments.begin(), gameArguments.end(), "--speak") != gameArguments.end();
  };
  Launch("stories/vran4", {"--bundled"});
  EXPECT_FALSE(speaks()) << "no speech unless asked for";
  Launch("stories/vran4", {"--bundled", "--", "--speak"});
  EXPECT_TRUE(speaks());
  // The choice is stored beside the play folders and not inside one, which is how it carries over
  // to other stories.
  EXPECT_EQ(scratch.Read("home/.local/share/vran4/launcher.conf"),
            play::LauncherSettingsText({.speak = true}));
  Launch("stories/vran4", {"--bundled"});
  EXPECT_TRUE(speaks()) << "kept";
  Launch("other/data");
  EXPECT_TRUE(speaks()) << "for every story";
  Launch("other/data", {"--", "--no-speak"});
  EXPECT_FALSE(speaks());
  Launch("stories/vran4", {"--bundled"});
  EXPECT_FALSE(speaks()) << "kept off";
  EXPECT_EQ(err.str(), "");
}

TEST_F(LaunchTest, TheSettingsAskSpeechAfterTheFourSettings) {
  terminal = true;
  answers = play::SettingsBytes(play::DefaultSettings("igrac"));
  speechAnswer = true;
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--setup"}), 0);
  EXPECT_EQ(ran, (std::vector<std::string>{"/games/install in " + Play("vran4")}));
  // One question for one --setup; the list is compared here because the later runs add to it.
  EXPECT_EQ(asked, (std::vector<std::string>{"Zelis li da igra cita tekst naglas? (d/n)"}));
  EXPECT_TRUE(play::ReadLauncherSettings(Play("")).speak);
  // Input that ends before the answer leaves speech as it was.
  speechAnswer.reset();
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--setup"}), 0);
  EXPECT_TRUE(play::ReadLauncherSettings(Play("")).speak);
  speechAnswer = false;
  EXPECT_EQ(Launch("stories/vran4", {"--bundled", "--setup"}), 0);
  EXPECT_FALSE(play::ReadLauncherSettings(Play("")).speak);
  EXPECT_EQ(became, "") << "the settings start no game";
}

TEST_F(LaunchTest, ShownErrorsOfTheShellLauncherAreItsOwn) {
  // Goes through Run because no game, install or story is given. --as supplies the name put before
  // the message on standard error, while the box shows the message without it.
  EXPECT_EQ(Run({"--as", "vran4", "--error", "--adapter needs a value"}), 2);
  EXPECT_EQ(err.str(), "vran4: --adapter needs a value\n");
  EXPECT_EQ(boxes, (std::vector<std::string>{"--adapter needs a value"}));
}

}  // namespace
}  // namespace launcher

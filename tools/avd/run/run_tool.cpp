// `avd run`: its command line, and the play of the story it names written out as it happens
// with its end state after it.
#include "tools/avd/run/run_tool.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/game_state.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/core/whole_number.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/run/keys_file.h"
#include "tools/avd/run/recorded_play.h"
#include "tools/avd/run/story_run.h"
#include "tools/avd/source/story_source.h"
#include "ui/display_choice.h"

namespace avd {

// The option names here have to agree with kRunOptions, which says which are accepted, and with
// TakeOption, which says what they do. The extern declaration in run_tool.h is what makes this
// constant visible outside the file; a namespace-scope const would otherwise stay local to it.
const std::string_view kRunUsage =
    "  avd run [--dir DIR] [--adapter vga|ega|egamono|herc|none]\n"
    "          [--phosphor white|green|amber] [--palette original|contrast] [--seed N]\n"
    "          [--tones] [--screenshot FILE.png] [--source SRC] [--state STATE] [--trace]\n"
    "          [--record FILE] KEYS\n"
    "                           plays the story in DIR (default: here) headless, typing the\n"
    "                           lines of KEYS; {F1}..{F10}, {Up}, {Down}, {Left}, {Right},\n"
    "                           {Home}, {End}, {PgUp}, {PgDn}, {Ins}, {Del}, {Esc}, {Tab},\n"
    "                           {Bksp}, {Enter}, {Space}, {Undo} (Ctrl+Z) name keys, {Code N}\n"
    "                           is the key code N; {Wait MS} lets MS of game time pass before\n"
    "                           the keys and shots after it; {Shot FILE.png} photographs the\n"
    "                           screen when the game next waits for a key, or as soon as the\n"
    "                           waits before it have passed; {State STATE} puts STATE into the\n"
    "                           game as the next turn starts\n"
    "                           --state STATE: the first turn starts from STATE, \"room ROOM;\n"
    "                           flags FLAG ...; carried OBJECT ...\" (each part given replaces\n"
    "                           what the game holds: exactly these flags set, these objects\n"
    "                           carried; numbers, or the names of --source)\n"
    "                           --trace: after each line \"@ WHERE\" (the file, block,\n"
    "                           alternative or script entry and passage line that wrote it),\n"
    "                           after each turn \"@ turn N: CHANGES\"\n"
    "                           --source SRC: the story folder DIR was built from, for names\n"
    "                           and source lines\n"
    "                           --record FILE: the play recorded into FILE as game --record\n"
    "                           records a session (its keys, and where it ended as # expect\n"
    "                           lines)\n"
    "                           A recording's own lines (# story, # seed, # settings,\n"
    "                           # adapter, # phosphor, # palette) are played by: its seed,\n"
    "                           settings and display unless --seed, --adapter, --phosphor or\n"
    "                           --palette say otherwise, and a warning when DIR is not the\n"
    "                           story it was recorded on\n"
    "                           --dir STORY.vran: a story package, played unpacked, with the\n"
    "                           settings of avd test\n"
    "\n"
    "Keys files: each line is typed, then Enter; a line of nothing but {...} tokens sends just\n"
    "them (no Enter); an empty line is Enter alone; a line starting with # is a comment. Key\n"
    "names are written as above, with capitals. Paths are relative to where avd is started.\n"
    "The clock is virtual; the random generator starts from --seed (default 1).\n"
    "\n"
    "Output of run: \"| LINE\" for each line added to the message window, \"> LINE\" for the\n"
    "console after the game, \"~ HZ MS\" for each tone (with --tones), \"@ ...\" (with --trace),\n"
    "then \"= end: exit N\" or\n"
    "\"= end: out of keys\", \"= room R\", \"= flags ...\", \"= carried ...\" and \"= score S\"\n"
    "(\"none\" without poeni.avd), and when the finale ran, \"= finale LINE\" for each of its\n"
    "texts. Exit status: 0 when the run happened, 1 when a file could not be written, 2 for a\n"
    "bad command line or keys file.\n";

namespace {

// The flag beside each name says whether a value follows it: --tones and --trace stand alone, the
// others take the next argument. A name added here needs its own branch in TakeOption, because the
// last branch there takes whatever is left as --screenshot.
constexpr OptionSpec kRunOptions[] = {
    {"--dir", true},   {"--adapter", true}, {"--phosphor", true},   {"--palette", true},
    {"--seed", true},  {"--tones", false},  {"--screenshot", true}, {"--source", true},
    {"--state", true}, {"--trace", false},  {"--record", true}};

// The adapters a player can choose, and none: a machine without graphics.
std::optional<ui::Adapter> RunAdapterNamed(std::string_view name) {
  // "none" is answered here, before ui::AdapterNamed is asked. An empty result becomes
  // TakeOption's "unknown adapter" message.
  if (name == "none") {
    return ui::Adapter::kNone;
  }
  return ui::AdapterNamed(name);
}

// Said of a {State} the game never reached.
constexpr std::string_view kStateHint =
    " (a {State} is put in as a turn starts: after the key that ends the intro)";

// Needs outcome.firstUnplayedLine to be set, which PlayAndReport checks before calling. Steps are
// matched by line, not by index, so a {State} anywhere on that line brings the hint, even when
// another token of the same line is the first one not played.
bool UnplayedState(const KeysScript& keys, const PlayOutcome& outcome) {
  for (const KeyStep& step : keys.steps) {
    if (step.line == *outcome.firstUnplayedLine && step.kind == KeyStep::Kind::kState) {
      return true;
    }
  }
  return false;
}

// The name of the first data file of DIR that is not what SOURCE builds, or nothing.
std::optional<std::string> DiffersFromSource(const StoryData& source, const std::string& dir) {
  StoryData data;
  // What the reader has to say goes into a stream nobody prints. A folder that cannot be read is
  // reported by its own name instead, and Follow turns that into its warning.
  std::ostringstream quiet;
  if (!ReadStoryDataFolder(dir, data, quiet)) {
    return dir;
  }
  // The walk goes over the files SOURCE builds, so a missing or changed file is found, while an
  // extra file in DIR is not looked at.
  for (const auto& [name, file] : source.files) {
    auto built = data.files.find(name);
    // Comparing the line counts first keeps the index below in range for both files: 40 lines
    // against 41 returns the name before any text is compared.
    if (built == data.files.end() || built->second.lines.size() != file.lines.size()) {
      return name;
    }
    for (std::size_t k = 0; k < file.lines.size(); ++k) {
      if (built->second.lines[k].text != file.lines[k].text) {
        return name;
      }
    }
  }
  return std::nullopt;
}

// The story's source of --source (its names and places), the state of --state and those of
// the keys file's {State} steps, into PLAY; false with a message written to ERR.
bool Follow(const RunOptions& options, const KeysScript& keys, StorySource& source,
            PlayOptions& play, std::ostream& err) {
  // Without --source the data stay as the caller made them, and the names used further down come
  // from that same object, so states are then given by number.
  if (!options.source.empty()) {
    if (!ReadStorySource(options.source, source, err)) {
      return false;
    }
    // PLAY keeps a pointer into SOURCE, so the caller has to keep SOURCE alive until the play is
    // over. RunStory holds both as locals for that reason.
    play.story = &source.data;
    std::string dir = options.dir.empty() ? "." : options.dir;
    // A difference is a warning and not a failure: the play itself runs from the data files, and
    // SOURCE serves for names and places.
    if (std::optional<std::string> differs = DiffersFromSource(source.data, dir)) {
      err << ToolName() << ": warning: " << dir << " is not what " << options.source
          << " builds as it stands (" << *differs << "): names and places may be wrong\n";
    }
  }
  const StoryNames& names = source.data.names;
  std::string problem;
  if (!options.state.empty()) {
    // ParseState's empty result is stored first and tested after, so on failure play.startState is
    // empty and PROBLEM holds the reason.
    play.startState = ParseState(options.state, names, problem);
    if (!play.startState) {
      err << ToolName() << ": --state " << options.state << ": " << problem << "\n";
      return false;
    }
  }
  // The {State} steps are resolved before the game starts, so that a misspelt name ends the
  // command with status 2 instead of stopping a play halfway through its output.
  if (!ResolveKeysStates(keys, options.keysFile, names, play.keysStates, problem)) {
    err << ToolName() << ": " << problem << "\n";
    return false;
  }
  return true;
}

// The play, in the story's directory, with the keys already parsed, and its end state.
bool PlayAndReport(const PlayOptions& play, const KeysScript& keys, std::ostream& out,
                   std::ostream& err) {
  const std::string& screenshot = play.screenshot;
  // PlayStory writes the window and console lines while the game runs; WriteOutcome adds the "=
  // ..." lines afterwards, which gives the order run_tool.h promises.
  PlayOutcome outcome = PlayStory(play, keys, out, err);
  WriteOutcome(outcome, out);
  // A walkthrough that no longer fits its story usually shows as keys the game never took.
  if (outcome.untakenKeys > 0) {
    // Neither this message nor the next one changes the result: a play that ends with keys left
    // over still counts as a run that happened, and can exit with 0.
    err << ToolName() << ": the game ended with " << outcome.untakenKeys
        << " typed key codes not taken\n";
  }
  if (outcome.firstUnplayedLine) {
    err << ToolName() << ": the game ended before line " << *outcome.firstUnplayedLine
        << " of the keys file" << (UnplayedState(keys, outcome) ? kStateHint : "") << "\n";
  }
  if (outcome.screenshotFailed) {
    err << ToolName() << ": cannot write the screenshot " << screenshot
        << (outcome.nothingShown ? " (nothing was shown)" : "") << "\n";
  }
  // Buffered text may fail to be written only when it is flushed, so the stream is tested after
  // the flush and not before.
  out.flush();
  if (!out) {
    err << ToolName() << ": cannot write the output\n";
    return false;
  }
  // One failed shot, final screenshot or recording is enough for false, which RunStory turns into
  // exit status 1.
  return outcome.shotsWritten && !outcome.screenshotFailed && outcome.recordWritten;
}

// Puts one given option into OPTIONS; the problem with its value, or nothing.
std::optional<std::string> TakeOption(const GivenOption& option, RunOptions& options) {
  // Each branch stores one value. An adapter, phosphor, palette or seed also sets its "given"
  // flag, even when the value equals the default: --seed 1 leaves the seed at 1 but keeps a
  // recording's seed from replacing it.
  if (option.name == "--dir") {
    options.dir = option.value;
  } else if (option.name == "--adapter") {
    std::optional<ui::Adapter> adapter = RunAdapterNamed(option.value);
    if (!adapter) {
      return "unknown adapter \"" + option.value + "\" (vga, ega, egamono, herc or none)";
    }
    options.adapter = *adapter;
    options.adapterGiven = true;
  } else if (option.name == "--phosphor") {
    std::optional<ui::Phosphor> phosphor = ui::PhosphorNamed(option.value);
    if (!phosphor) {
      return "unknown phosphor \"" + option.value + "\" (white, green or amber)";
    }
    options.phosphor = *phosphor;
    options.phosphorGiven = true;
  } else if (option.name == "--palette") {
    std::optional<ui::Palette> palette = ui::PaletteNamed(option.value);
    if (!palette) {
      return "unknown palette \"" + option.value + "\" (original or contrast)";
    }
    options.palette = *palette;
    options.paletteGiven = true;
  } else if (option.name == "--seed") {
    // The seed is held in 32 bits, hence the upper limit of 4294967295 in the message.
    std::optional<std::uint32_t> seed = WholeNumber<std::uint32_t>(option.value);
    if (!seed) {
      return "--seed needs a whole number from 0 to 4294967295, not \"" + option.value + "\"";
    }
    options.seed = *seed;
    options.seedGiven = true;
  } else if (option.name == "--tones") {
    options.tones = true;
  } else if (option.name == "--trace") {
    options.trace = true;
  } else if (option.name == "--source") {
    options.source = option.value;
  } else if (option.name == "--state") {
    options.state = option.value;
  } else if (option.name == "--record") {
    options.record = option.value;
  } else {
    // --screenshot is the one name of kRunOptions without a test of its own, so it is what reaches
    // this branch.
    options.screenshot = option.value;
  }
  return std::nullopt;
}

// The one keys file among the arguments that are not options; the problem, or nothing.
std::optional<std::string> TakeKeysFile(const std::vector<std::string>& positional,
                                        RunOptions& options) {
  // A flag of its own, rather than a test for an empty keysFile, lets an empty argument count as
  // the file given. A lone "-" also passes the dash test below and is taken as a file name.
  bool haveKeys = false;
  for (const std::string& argument : positional) {
    // The keys file's name never starts with a dash, so that "-x" is taken for a mistyped
    // option rather than for a file.
    if (argument.starts_with("-") && argument != "-") {
      return "unknown option " + argument;
    }
    if (haveKeys) {
      return "only one keys file, not also " + argument;
    }
    options.keysFile = argument;
    haveKeys = true;
  }
  if (!haveKeys) {
    return "the keys file is missing";
  }
  return std::nullopt;
}

}  // namespace

bool ParseRunArguments(const std::vector<std::string>& arguments, RunOptions& options,
                       std::string& error) {
  // Starting from fresh options keeps values of an earlier call out. When the result is false,
  // OPTIONS may already hold the options that came before the bad one.
  options = RunOptions{};
  ParsedArguments parsed;
  std::optional<std::string> problem = ParseArguments(arguments, kRunOptions, parsed);
  // The loop stops at the first problem, so one message is reported even when several options are
  // wrong.
  for (std::size_t i = 0; !problem && i < parsed.options.size(); ++i) {
    problem = TakeOption(parsed.options[i], options);
  }
  if (!problem) {
    // The keys file is looked for after the options: with a bad --seed and no KEYS, the message is
    // about the seed.
    problem = TakeKeysFile(parsed.positional, options);
  }
  if (problem) {
    error = *problem;
    return false;
  }
  return true;
}

// What can be checked is checked before the play, while the process is still in the folder avd was
// started from. Status 2 comes from those checks or from a directory that cannot be entered; once
// the game has run, the result is 0 or 1.
int RunStory(const RunOptions& given, std::ostream& out, std::ostream& err) {
  // A package is played from its files unpacked, with avd's settings.
  OpenedStory story;
  // The settings are given only to a story that did open, since the second call is skipped when
  // the first fails.
  if (!OpenStory(given.dir, story, err) || !GiveAuthorSettings(story, err)) {
    return 2;
  }
  // A copy is needed because GIVEN is constant and dir has to become the folder OpenStory settled
  // on, which for a package is not the path the user typed.
  RunOptions options = given;
  options.dir = story.dir;
  std::string text;
  KeysScript keys;
  std::string problem;
  // The text is kept beside the parsed steps, because ReadRecordedPlay below reads the recording's
  // own lines from it.
  if (!LoadKeysFile(options.keysFile, text, keys, problem)) {
    err << ToolName() << ": " << problem << "\n";
    return 2;
  }
  // Paths of the command line name files relative to where avd was started, not to --dir.
  std::string screenshot = AbsolutePath(options.screenshot);
  if (!screenshot.empty() && !ParentDirectoryExists(screenshot)) {
    err << ToolName() << ": no directory for the screenshot " << screenshot << "\n";
    return 2;
  }
  // This form of the name serves the checks and messages. InDirectory gets options.dir itself,
  // where empty means staying in the current folder.
  std::string dir = options.dir.empty() ? "." : options.dir;
  std::error_code error;
  auto has = [&](const char* name) {
    // With an error code the test does not throw, and a folder that cannot be examined counts as
    // lacking the file.
    return std::filesystem::exists(std::filesystem::path(dir) / name, error);
  };
  const std::string& tool = ToolName();
  // --source names where the names come from, not what is played: without --dir the current
  // folder would be played, which is seldom the story built from SRC.
  if (!options.source.empty() && options.dir.empty()) {
    err << tool << ": --source " << options.source << " gives the names; --dir OUT names the "
        << "data files to play (" << tool << " build " << options.source << " OUT first), or "
        << tool << " play " << options.source << " plays the source in the window\n";
    return 2;
  }
  // story.txt without komande.avd marks a folder not built yet. A folder holding both passes and
  // is played from its data files.
  if (has("story.txt") && !has("komande.avd")) {
    err << tool << ": " << dir << " is a story's source folder: build it first (" << tool
        << " build " << dir << " OUT, then " << tool << " run --dir OUT KEYS), or let " << tool
        << " test " << dir << " KEYS play it\n";
    return 2;
  }
  PlayOptions play;
  play.adapter = options.adapter;
  play.phosphor = options.phosphor;
  play.palette = options.palette;
  play.seed = options.seed;
  play.tones = options.tones;
  play.screenshot = screenshot;
  play.trace = options.trace;
  // Made absolute like the screenshot, because the recorder starts after the directory has
  // changed. An empty path stays empty, so "no recording" survives the call.
  play.record = AbsolutePath(options.record);
  const session::RecordedPlay recorded = session::ReadRecordedPlay(text);
  // This has to follow the assignments above: they would otherwise overwrite what the recording
  // supplies. The four flags tell which values came from the command line and are to stand.
  UseRecordedPlay(
      recorded,
      {options.seedGiven, options.adapterGiven, options.phosphorGiven, options.paletteGiven}, play);
  if (std::optional<std::string> warning = OtherStoryWarning(recorded, dir)) {
    err << ToolName() << ": warning: " << options.keysFile << ": " << *warning << "\n";
  }
  // Declared outside Follow because play.story may point into it for as long as the play runs.
  StorySource source;
  if (!Follow(options, keys, source, play, err)) {
    return 2;
  }
  // Asked before the play, because DIR may be relative: from inside the folder, "out" would be
  // looked up as out/out/config.avd.
  bool settings = has("config.avd");
  bool allWritten = false;
  // InDirectory takes work that returns nothing, so the play's result leaves through allWritten.
  // The settings advice comes after the play's own messages.
  auto run = [&] {
    allWritten = PlayAndReport(play, keys, out, err);
    if (!settings) {
      err << tool << ": " << dir << " has no config.avd: " << tool << " config SETTINGS " << dir
          << "/config.avd makes one (SETTINGS: the lines lowercaseInput 1, echoCommands 1, "
             "userName NAME, soundOn 0)\n";
    }
  };
  // False here means that the directory could not be entered and the game did not run; a play
  // whose files failed to be written still gives true and shows in allWritten.
  if (!InDirectory(options.dir, run, problem)) {
    err << ToolName() << ": " << problem << "\n";
    return 2;
  }
  return allWritten ? 0 : 1;
}

}  // namespace avd

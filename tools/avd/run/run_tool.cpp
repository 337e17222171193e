// The scripted run: the game on a headless backend in the story's directory, its window
// lines, console lines and tones written as they happen, its end state written at the end.
#include "tools/avd/run/run_tool.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/end_game.h"
#include "engine/score_gauge.h"
#include "engine/text_window.h"
#include "engine/turn_loop.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/run/key_feeder.h"
#include "tools/avd/run/keys_file.h"
#include "ui/console.h"
#include "ui/display_choice.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/png_writer.h"
#include "ui/program_end.h"

namespace avd {

const std::string_view kRunUsage =
    "  avd run [--dir DIR] [--adapter vga|ega|egamono|herc|none]\n"
    "          [--phosphor white|green|amber] [--seed N] [--tones] [--screenshot FILE.png] KEYS\n"
    "                           plays the story in DIR (default: here) headless, typing the\n"
    "                           lines of KEYS; {F1}..{F10}, {Up}, {Down}, {Left}, {Right},\n"
    "                           {Home}, {End}, {PgUp}, {PgDn}, {Ins}, {Del}, {Esc}, {Tab},\n"
    "                           {Bksp}, {Enter}, {Space} name keys; {Wait MS} lets MS of game\n"
    "                           time pass before the keys and shots after it; {Shot FILE.png}\n"
    "                           photographs the screen when the game next waits for a key, or\n"
    "                           as soon as the waits before it have passed\n"
    "\n"
    "Keys files: each line is typed, then Enter; a line of nothing but {...} tokens sends just\n"
    "them (no Enter); an empty line is Enter alone; a line starting with # is a comment. Key\n"
    "names are written as above, with capitals. Paths are relative to where avd is started.\n"
    "The clock is virtual; the random generator starts from --seed (default 1).\n"
    "\n"
    "Output of run: \"| LINE\" for each line added to the message window, \"> LINE\" for the\n"
    "console after the game, \"~ HZ MS\" for each tone (with --tones), then \"= end: exit N\" or\n"
    "\"= end: out of keys\", \"= room R\", \"= flags ...\", \"= carried ...\" and \"= score S\"\n"
    "(\"none\" without poeni.avd), and when the finale ran, \"= finale LINE\" for each of its\n"
    "texts. Exit status: 0 when the run happened, 1 when a file could not be written, 2 for a\n"
    "bad command line or keys file.\n";

namespace {

constexpr OptionSpec kRunOptions[] = {{"--dir", true},      {"--adapter", true},
                                      {"--phosphor", true}, {"--seed", true},
                                      {"--tones", false},   {"--screenshot", true}};

// The adapters a player can choose, and none: a machine without graphics.
std::optional<ui::Adapter> RunAdapterNamed(std::string_view name) {
  if (name == "none") {
    return ui::Adapter::kNone;
  }
  return ui::AdapterNamed(name);
}

std::optional<std::uint32_t> ParseSeed(std::string_view text) {
  std::uint32_t value = 0;
  auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Console text arrives in pieces; whole lines are written as "> LINE", a last piece without
// its line end when the run is over.
struct ConsoleLines {
  std::ostream& out;
  std::string pending;
  bool muted = false;

  void Take(std::string_view text) {
    if (muted) {
      return;
    }
    pending += text;
    std::size_t end = 0;
    while ((end = pending.find('\n')) != std::string::npos) {
      out << "> " << std::string_view(pending).substr(0, end) << "\n";
      pending.erase(0, end + 1);
    }
  }
  void Flush() {
    if (!pending.empty()) {
      out << "> " << pending << "\n";
      pending.clear();
    }
  }
};

// The numbers 1..count whose byte is set, as " 3 52".
template <typename Table>
std::string SetNumbers(const Table& table, int count) {
  std::string numbers;
  for (int i = 1; i <= count; ++i) {
    if (table[static_cast<std::size_t>(i)] != 0) {
      numbers += " " + std::to_string(i);
    }
  }
  return numbers;
}

bool WriteShownFrame(const ui::HeadlessBackend& backend, const std::string& path) {
  return ui::WriteIndexedPng(path, backend.ShownPixels(), backend.ShownWidth(),
                             backend.ShownHeight(), backend.ShownPalette());
}

// Hooks the run onto the layer and takes them off again however the run ends.
struct RunHooks {
  RunHooks(ui::HeadlessBackend& backend, ui::Phosphor phosphor) {
    ui::CloseGraph();
    ui::DiscardWaitingKeys();
    ui::AttachBackend(&backend);
    ui::ChooseDisplay({std::nullopt, phosphor});
  }
  ~RunHooks() {
    engine::SetLineListener({});
    ui::SetConsoleSink({});
    ui::AttachBackend(nullptr);
    ui::ChooseDisplay({});
  }
  RunHooks(const RunHooks&) = delete;
  RunHooks& operator=(const RunHooks&) = delete;
};

// Runs the game until it ends or runs out of keys; returns the "= end:" text.
std::string PlayGame(engine::Game& game) {
  try {
    engine::RunGame(game);
  } catch (const ui::ProgramEnd& end) {
    return "exit " + std::to_string(end.exitCode);
  } catch (const ui::OutOfKeys&) {
    return "out of keys";
  }
}

// The score of the final state; none when "poeni.avd" is missing (its message is not shown).
std::string FinalScore(const engine::GameState& state, ConsoleLines& console) {
  console.muted = true;
  std::string score;
  try {
    score = std::to_string(engine::ComputeScore(state));
  } catch (const ui::ProgramEnd&) {
    score = "none";
  }
  console.muted = false;
  return score;
}

// The texts the finale showed, when the game reached it: the opening line, the verdict and
// the two lines of the bottom panel.
void PrintFinale(const engine::Game& game, std::ostream& out, ConsoleLines& console) {
  if (!game.finaleStarted) {
    return;
  }
  console.muted = true;
  try {
    std::int16_t score = engine::ComputeScore(game.state);
    double percentage = engine::ScorePercentage(score);
    out << "= finale " << engine::kFinaleOpeningLine << "\n";
    for (const engine::VerdictLine& line : engine::VerdictLines(engine::VerdictBand(percentage))) {
      out << "= finale " << line.text << "\n";
    }
    out << "= finale " << engine::ScoreLine(score) << "\n";
    out << "= finale " << engine::PercentageLine(percentage) << "\n";
  } catch (const ui::ProgramEnd&) {
  }
  console.muted = false;
}

// The run itself, in the story's directory, with the keys already parsed.
bool RunInDirectory(const RunOptions& options, const KeysScript& keys,
                    const std::string& screenshot, std::ostream& out, std::ostream& err) {
  bool allWritten = true;
  ui::HeadlessBackend backend(options.adapter);
  backend.SetTimeOfDaySeed(options.seed);
  RunHooks hooks(backend, options.phosphor);
  ConsoleLines console{out, {}, false};
  ui::SetConsoleSink([&console](std::string_view text) { console.Take(text); });
  engine::SetLineListener([&out](std::string_view line) { out << "| " << line << "\n"; });
  if (options.tones) {
    backend.SetOnTone([&out](const ui::ToneRecord& tone) {
      out << "~ " << tone.hertz << " " << (tone.durationMicros + 500) / 1000 << "\n";
    });
  }
  KeyFeeder feeder;
  feeder.script = &keys;
  feeder.takeShot = [&](const KeyStep& step) {
    if (!WriteShownFrame(backend, step.shotPath)) {
      err << "avd: cannot write the screenshot " << step.shotPath << " (keys line " << step.line
          << ")\n";
      allWritten = false;
    }
  };
  StartFeeding(feeder, backend);

  auto game = std::make_unique<engine::Game>();
  std::string end = PlayGame(*game);
  ui::CloseGraph();
  ui::NoSound();
  console.Flush();
  out << "= end: " << end << "\n";
  out << "= room " << game->state.room << "\n";
  out << "= flags" << SetNumbers(game->state.flags, engine::kFlagCount) << "\n";
  out << "= carried" << SetNumbers(game->state.carried, engine::kObjectCount) << "\n";
  out << "= score " << FinalScore(game->state, console) << "\n";
  PrintFinale(*game, out, console);
  // A walkthrough that no longer fits its story usually shows as keys the game never took.
  std::size_t untaken = backend.PendingKeys() + ui::WaitingKeyCodes();
  if (untaken > 0) {
    err << "avd: the game ended with " << untaken << " typed key codes not taken\n";
  }
  if (feeder.next < keys.steps.size()) {
    err << "avd: the game ended before line " << keys.steps[feeder.next].line
        << " of the keys file\n";
  }
  if (!screenshot.empty() && !WriteShownFrame(backend, screenshot)) {
    err << "avd: cannot write the screenshot " << screenshot
        << (backend.ShownWidth() == 0 ? " (nothing was shown)" : "") << "\n";
    allWritten = false;
  }
  out.flush();
  if (!out) {
    err << "avd: cannot write the output\n";
    return false;
  }
  return allWritten;
}

// Paths of the command line name files relative to where avd was started, not to --dir.
std::string Absolute(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return path.empty() || error ? path : absolute.string();
}

// A screenshot can be written only into a directory that exists.
bool ShotDirectoryExists(const std::string& path) {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() || std::filesystem::is_directory(parent, error);
}

}  // namespace

bool ParseRunArguments(const std::vector<std::string>& arguments, RunOptions& options,
                       std::string& error) {
  options = RunOptions{};
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kRunOptions, parsed)) {
    error = *problem;
    return false;
  }
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--dir") {
      options.dir = option.value;
    } else if (option.name == "--adapter") {
      std::optional<ui::Adapter> adapter = RunAdapterNamed(option.value);
      if (!adapter) {
        error = "unknown adapter \"" + option.value + "\" (vga, ega, egamono, herc or none)";
        return false;
      }
      options.adapter = *adapter;
    } else if (option.name == "--phosphor") {
      std::optional<ui::Phosphor> phosphor = ui::PhosphorNamed(option.value);
      if (!phosphor) {
        error = "unknown phosphor \"" + option.value + "\" (white, green or amber)";
        return false;
      }
      options.phosphor = *phosphor;
    } else if (option.name == "--seed") {
      std::optional<std::uint32_t> seed = ParseSeed(option.value);
      if (!seed) {
        error = "--seed needs a whole number from 0 to 4294967295, not \"" + option.value + "\"";
        return false;
      }
      options.seed = *seed;
    } else if (option.name == "--tones") {
      options.tones = true;
    } else {
      options.screenshot = option.value;
    }
  }
  bool haveKeys = false;
  for (const std::string& argument : parsed.positional) {
    // The keys file's name never starts with a dash, so that "-x" is taken for a mistyped
    // option rather than for a file.
    if (argument.starts_with("-") && argument != "-") {
      error = "unknown option " + argument;
      return false;
    }
    if (haveKeys) {
      error = "only one keys file, not also " + argument;
      return false;
    }
    options.keysFile = argument;
    haveKeys = true;
  }
  if (!haveKeys) {
    error = "the keys file is missing";
    return false;
  }
  return true;
}

int RunStory(const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!ReadWholeFile(options.keysFile, text)) {
    err << "avd: cannot read the keys file " << options.keysFile << "\n";
    return 2;
  }
  KeysScript keys;
  KeysError keysError;
  if (!ParseKeysFile(text, keys, keysError)) {
    err << "avd: " << options.keysFile << ":" << keysError.line << ": " << keysError.message
        << "\n";
    return 2;
  }
  for (KeyStep& step : keys.steps) {
    step.shotPath = Absolute(step.shotPath);
    if (step.kind == KeyStep::Kind::kShot && !ShotDirectoryExists(step.shotPath)) {
      err << "avd: " << options.keysFile << ":" << step.line << ": no directory for "
          << step.shotPath << "\n";
      return 2;
    }
  }
  std::string screenshot = Absolute(options.screenshot);
  if (!screenshot.empty() && !ShotDirectoryExists(screenshot)) {
    err << "avd: no directory for the screenshot " << screenshot << "\n";
    return 2;
  }

  std::error_code failure;
  std::filesystem::path startDir = std::filesystem::current_path(failure);
  if (failure) {
    err << "avd: the current directory is gone\n";
    return 2;
  }
  if (!options.dir.empty()) {
    std::filesystem::current_path(options.dir, failure);
    if (failure) {
      err << "avd: cannot enter the directory " << options.dir << "\n";
      return 2;
    }
  }
  bool allWritten = false;
  try {
    allWritten = RunInDirectory(options, keys, screenshot, out, err);
  } catch (...) {
    std::filesystem::current_path(startDir, failure);
    throw;
  }
  std::filesystem::current_path(startDir, failure);
  return allWritten ? 0 : 1;
}

}  // namespace avd

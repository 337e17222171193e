// The scripted play: the game on a headless backend in the current directory, fed from a keys
// file, its window and console lines and tones written as they happen, its end state kept.
#include "tools/avd/run/story_run.h"

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/end_game.h"
#include "engine/game.h"
#include "engine/score_gauge.h"
#include "engine/session.h"
#include "engine/session_recorder.h"
#include "engine/text_window.h"
#include "engine/turn_loop.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/run/key_feeder.h"
#include "tools/avd/run/run_observer.h"
#include "ui/backend_tap.h"
#include "ui/console.h"
#include "ui/files.h"
#include "ui/paths_inside.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/png_writer.h"
#include "ui/program_end.h"

namespace avd {

namespace {

// Console text arrives in pieces; whole lines are written as "> LINE", a last piece without
// its line end when the play is over.
struct ConsoleLines {
  std::ostream& out;
  // Holds the text after the last line end, until more arrives or Flush writes it.
  std::string pending;
  bool muted = false;

  void Take(std::string_view text) {
    // Muted text is dropped, not kept for later, and what was already pending stays as it was.
    if (muted) {
      return;
    }
    // Pieces are joined before lines are cut: "ab" followed by "c\nde" writes "> abc" and leaves
    // "de" pending.
    pending += text;
    std::size_t end = 0;
    while ((end = pending.find('\n')) != std::string::npos) {
      out << "> " << std::string_view(pending).substr(0, end) << "\n";
      pending.erase(0, end + 1);
    }
  }
  // Called once the game is over, as a last piece without a line end would otherwise never be
  // written.
  void Flush() {
    if (!pending.empty()) {
      out << "> " << pending << "\n";
      pending.clear();
    }
  }
};

bool WriteShownFrame(const ui::HeadlessBackend& backend, const std::string& path) {
  return ui::WriteIndexedPng(path, backend.ShownPixels(), backend.ShownWidth(),
                             backend.ShownHeight(), backend.ShownPalette());
}

// Hooks the play onto the layer and takes them off again however the play ends.
struct PlayHooks {
  // The graph is closed and waiting keys are dropped before the new backend is attached, so that
  // keys left from an earlier play in the same process do not reach this one.
  PlayHooks(ui::Backend& backend, ui::Phosphor phosphor, ui::Palette palette) {
    ui::CloseGraph();
    ui::DiscardWaitingKeys();
    ui::AttachBackend(&backend);
    ui::ChooseDisplay({std::nullopt, phosphor, palette});
  }
  // The callbacks taken off here refer to locals of PlayStory and must not outlast it. PlayStory
  // declares its hooks after the tap, so this runs while the tap still exists, also when an
  // exception leaves the play.
  ~PlayHooks() {
    ui::FenceReplacements({});
    engine::SetLineListener({});
    ui::SetConsoleSink({});
    ui::AttachBackend(nullptr);
    ui::ChooseDisplay({});
  }
  // A copy's destructor would take the hooks off while the play still needs them.
  PlayHooks(const PlayHooks&) = delete;
  PlayHooks& operator=(const PlayHooks&) = delete;
};

// Runs the game until it ends or runs out of keys, and tells its session how it ended.
void PlayGame(engine::Game& game, PlayOutcome& outcome) {
  // The game stops in one of three ways: RunGame returns, which leaves outcome.end and exitCode as
  // they were, ProgramEnd brings an exit code, or OutOfKeys says the script is used up. All three
  // go on to tell the session; any other exception passes through without doing so.
  try {
    engine::RunGame(game);
  } catch (const ui::ProgramEnd& end) {
    outcome.end = "exit " + std::to_string(end.exitCode);
    outcome.exitCode = end.exitCode;
  } catch (const ui::OutOfKeys&) {
    outcome.end = "out of keys";
  }
  if (game.session != nullptr) {
    game.session->SessionEnds(game, engine::SessionEnd{outcome.exitCode});
  }
}

// The score of the final state; none when "poeni.avd" is missing (its message is not shown).
std::optional<int> FinalScore(const engine::GameState& state, ConsoleLines& console) {
  // ComputeScore may write to the console and then end the program. Muting hides the message and
  // the catch turns the end into "no score"; unmuting comes after the catch so that it happens
  // either way.
  console.muted = true;
  std::optional<int> score;
  try {
    score = engine::ComputeScore(state);
  } catch (const ui::ProgramEnd&) {
  }
  console.muted = false;
  return score;
}

// The texts the finale showed, when the game reached it: the opening line, the verdict and
// the two lines of the bottom panel.
std::vector<std::string> FinaleTexts(const engine::Game& game, ConsoleLines& console) {
  std::vector<std::string> texts;
  if (!game.finaleStarted) {
    return texts;
  }
  console.muted = true;
  try {
    // The texts are worked out again from the final state, not collected during the play. When the
    // score cannot be computed, the list stays empty.
    texts = engine::FinaleTexts(engine::ComputeScore(game.state));
  } catch (const ui::ProgramEnd&) {
  }
  console.muted = false;
  return texts;
}

// The numbers 1..count whose byte is set, as " 3 52".
template <typename Table>
std::string SetNumbers(const Table& table, int count) {
  std::string numbers;
  // Entry 0 is not looked at, so TABLE needs count + 1 entries. Each number brings its own leading
  // space, so with none set the caller writes a bare "= flags".
  for (int i = 1; i <= count; ++i) {
    if (table[static_cast<std::size_t>(i)] != 0) {
      numbers += " " + std::to_string(i);
    }
  }
  return numbers;
}

}  // namespace

void WriteOutcome(const PlayOutcome& outcome, std::ostream& out) {
  out << "= end: " << outcome.end << "\n";
  out << "= room " << outcome.state.room << "\n";
  out << "= flags" << SetNumbers(outcome.state.flags, engine::kFlagCount) << "\n";
  out << "= carried" << SetNumbers(outcome.state.carried, engine::kObjectCount) << "\n";
  out << "= score " << (outcome.score ? std::to_string(*outcome.score) : "none") << "\n";
  for (const std::string& text : outcome.finale) {
    out << "= finale " << text << "\n";
  }
}

// The locals refer to one another and the layer's callbacks refer to them, so their order of
// declaration matters: backend and tap come before the hooks, and the game comes after what
// observes it.
PlayOutcome PlayStory(const PlayOptions& options, const KeysScript& keys, std::ostream& out,
                      std::ostream& err) {
  PlayOutcome outcome;
  ui::HeadlessBackend backend(options.adapter);
  backend.SetTimeOfDaySeed(options.seed);
  // The game sees the backend through the tap, which a recording listens at.
  ui::BackendTap tap(backend);
  PlayHooks hooks(tap, options.phosphor, options.palette);
  ConsoleLines console{out, {}, false};
  ui::SetConsoleSink([&console](std::string_view text) { console.Take(text); });
  KeyFeeder feeder;
  feeder.script = &keys;
  RunObserver observer(options, feeder, backend, out, outcome);
  engine::SetLineListener([&out, &outcome, &observer](std::string_view line) {
    // The line is written before the observer hears of it, so that a trace's "@ WHERE" stands
    // under the line it explains.
    out << "| " << line << "\n";
    outcome.window.emplace_back(line);
    observer.LineAdded();
  });
  if (options.tones) {
    backend.SetOnTone([&out](const ui::ToneRecord& tone) {
      // Adding 500 rounds microseconds to the nearest millisecond: 1499 gives 1, 1500 gives 2.
      out << "~ " << tone.hertz << " " << (tone.durationMicros + 500) / 1000 << "\n";
    });
  }
  // A shot that fails is reported and remembered, and the play goes on.
  feeder.takeShot = [&](const KeyStep& step) {
    if (!WriteShownFrame(backend, step.shotPath)) {
      err << ToolName() << ": cannot write the screenshot " << step.shotPath << " (keys line "
          << step.line << ")\n";
      outcome.shotsWritten = false;
    }
  };
  // With no folders listed no fence is set up. Otherwise a target inside one of them is accepted,
  // and any other is answered with false and noted with the keys line that led to it.
  if (!options.writableFolders.empty()) {
    ui::FenceReplacements([&](const std::string& target) {
      for (const std::string& folder : options.writableFolders) {
        if (ui::LiesInside(folder, target)) {
          return true;
        }
      }
      outcome.refusedWrites.push_back({target, LineOfLastKeyTaken(feeder, backend)});
      return false;
    });
  }
  StartFeeding(feeder, backend);

  auto game = std::make_unique<engine::Game>();
  game->observer = &observer;
  // Looking back and undo answer their keys in a scripted play as in the window.
  engine::Session session;
  session.Attach(*game);
  std::optional<engine::SessionRecorder> recorder;
  if (!options.record.empty()) {
    recorder.emplace(options.record, tap, [&](std::string_view problem) {
      err << ToolName() << ": " << problem << "\n";
      outcome.recordWritten = false;
    });
    std::string problem;
    // A recorder that cannot start is dropped before the session listens to it. The story is still
    // played, and recordWritten makes the command report the failure.
    if (!recorder->Start(problem)) {
      err << ToolName() << ": " << problem << "\n";
      outcome.recordWritten = false;
      recorder.reset();
    } else {
      session.Listen(*recorder);
    }
  }
  PlayGame(*game, outcome);
  outcome.lastKeysLine = LineOfLastKeyTaken(feeder, backend);
  // The last turn has no following turn start to report its changes, so the observer is told here,
  // before the console's remainder is written.
  observer.PlayEnds(game->state);
  ui::CloseGraph();
  ui::NoSound();
  // The remainder has to go out before the caller writes the "= ..." lines.
  console.Flush();
  outcome.state = game->state;
  outcome.score = FinalScore(game->state, console);
  outcome.finale = FinaleTexts(*game, console);
  // Keys can be left in two places, still in the backend or already waiting in the input layer,
  // and both count as not taken.
  outcome.untakenKeys = backend.PendingKeys() + ui::WaitingKeyCodes();
  if (feeder.next < keys.steps.size()) {
    outcome.firstUnplayedLine = keys.steps[feeder.next].line;
  }
  if (!options.screenshot.empty()) {
    // A width of 0 means that no frame was ever shown, which lets the caller explain the failed
    // screenshot.
    outcome.nothingShown = backend.ShownWidth() == 0;
    outcome.screenshotFailed = !WriteShownFrame(backend, options.screenshot);
  }
  return outcome;
}

bool LoadKeysFile(const std::string& path, std::string& text, KeysScript& keys,
                  std::string& problem, const std::string& shots) {
  if (!ReadWholeFile(path, text)) {
    problem = "cannot read the keys file " + path;
    return false;
  }
  KeysError error;
  if (!ParseKeysFile(text, keys, error)) {
    problem = path + ":" + std::to_string(error.line) + ": " + error.message;
    return false;
  }
  for (KeyStep& step : keys.steps) {
    // With a SHOTS folder, "a.png" becomes SHOTS/a.png. Both the path as given and the joined one
    // are tested, since joining with an absolute path would discard SHOTS altogether.
    if (step.kind == KeyStep::Kind::kShot && !shots.empty()) {
      std::string given = step.shotPath;
      step.shotPath = (std::filesystem::path(shots) / given).string();
      std::string resolved;
      if (ui::LookInFolder(shots, given, resolved) == ui::FolderLookup::kLeavesFolder ||
          !ui::LiesInside(shots, step.shotPath)) {
        problem = path + ":" + std::to_string(step.line) + ": {Shot " + given +
                  "} leads out of the folder of the shots; a screenshot here is a path "
                  "inside it";
        return false;
      }
    }
    // The play runs in the story's folder, so shot paths are fixed here, while relative ones still
    // count from where avd was started.
    step.shotPath = AbsolutePath(step.shotPath);
    if (step.kind == KeyStep::Kind::kShot && !ParentDirectoryExists(step.shotPath)) {
      problem = path + ":" + std::to_string(step.line) + ": no directory for " + step.shotPath;
      return false;
    }
  }
  return true;
}

bool ResolveKeysStates(const KeysScript& keys, const std::string& keysFile, const StoryNames& names,
                       std::map<std::size_t, StateChange>& states, std::string& problem) {
  for (std::size_t index = 0; index < keys.steps.size(); ++index) {
    const KeyStep& step = keys.steps[index];
    if (step.kind != KeyStep::Kind::kState) {
      continue;
    }
    std::string why;
    std::optional<StateChange> state = ParseState(step.state, names, why);
    if (!state) {
      problem = keysFile + ":" + std::to_string(step.line) + ": {State " + step.state + "}: " + why;
      return false;
    }
    // The key is the step's index, not its line, so two {State} tokens on one line keep separate
    // entries.
    states[index] = *state;
  }
  return true;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // The path comes back unchanged when it is empty, which callers read as "none", or when the
  // current directory cannot be found. The file need not exist.
  return path.empty() || error ? path : absolute.string();
}

bool ParentDirectoryExists(const std::string& path) {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare name such as "shot.png" has no parent part and belongs to the current directory, so it
  // passes; "a/shot.png" needs "a" to be a directory.
  return parent.empty() || std::filesystem::is_directory(parent, error);
}

// True says that WORK ran, not that it succeeded. The current directory belongs to the whole
// process, so relative paths used elsewhere meanwhile change their meaning too.
bool InDirectory(const std::string& dir, const std::function<void()>& work, std::string& problem) {
  std::error_code failure;
  std::filesystem::path startDir = std::filesystem::current_path(failure);
  if (failure) {
    problem = "the current directory is gone";
    return false;
  }
  if (!dir.empty()) {
    std::filesystem::current_path(dir, failure);
    if (failure) {
      problem = "cannot enter the directory " + dir;
      return false;
    }
  }
  // The starting directory is restored before the exception travels on, so that a caller catching
  // it finds its relative paths still valid.
  try {
    work();
  } catch (...) {
    std::filesystem::current_path(startDir, failure);
    throw;
  }
  std::filesystem::current_path(startDir, failure);
  return true;
}

}  // namespace avd

// The recording: the keys from the tap, cut into runs at the waits that matter, and the file.
#include "engine/session_recorder.h"

#include <algorithm>

#include "engine/data_file.h"
#include "engine/game.h"
#include "engine/score_gauge.h"
#include "session/story_fingerprint.h"
#include "ui/console.h"
#include "ui/display_choice.h"
#include "ui/files.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace engine {
namespace {

constexpr std::string_view kFirstLine =
    "# A session of VRAN 4, recorded by game --record: avd run --dir STORY FILE plays it again,\n"
    "# avd test STORY FILE checks that it comes to the same end.\n";

}  // namespace

SessionRecorder::SessionRecorder(std::string path, ui::BackendTap& tap,
                                 std::function<void(std::string_view)> complain)
    : path_(std::move(path)), complain_(std::move(complain)), tap_(tap) {
  tap.SetOnSeed([this](std::uint32_t seed) { play_.seed = seed; });
  tap.SetOnKeys([this](const ui::KeyArrival& arrival) { KeysArrived(arrival); });
}

bool SessionRecorder::Start(std::string& problem) {
  if (ui::ReplaceWholeFile(path_, kFirstLine) != 0) {
    problem = "cannot write the recording " + path_;
    return false;
  }
  return true;
}

// Keys the game waited for outside its input line come after a wait of their own, as they did;
// at the prompt, and typed ahead, when they came does not matter.
void SessionRecorder::KeysArrived(const ui::KeyArrival& arrival) {
  std::uint64_t waitMillis = 0;
  if (!atPrompt_ && arrival.waitedFromMicros && arrival.atMicros > *arrival.waitedFromMicros) {
    waitMillis = std::min((arrival.atMicros - *arrival.waitedFromMicros) / 1000,
                          session::kLongestWaitMillis);
  }
  if (runs_.empty() || waitMillis > 0 || closeRun_) {
    runs_.push_back({waitMillis, {}});
    closeRun_ = false;
  }
  std::vector<std::uint8_t>& codes = runs_.back().codes;
  codes.insert(codes.end(), arrival.codes.begin(), arrival.codes.end());
}

void SessionRecorder::NoteHowPlayed(const Game& game) {
  if (noted_) {
    return;
  }
  noted_ = true;
  play_.story = session::StoryFingerprint("");
  const Settings& settings = game.settings;
  play_.settings =
      session::RecordedSettings{settings.lowercaseInput, settings.echoCommands, settings.soundOn,
                                ui::Cp437TextToUtf8(settings.userName)};
  const ui::DisplayChoice& chosen = ui::ChosenDisplay();
  const ui::Adapter adapter = chosen.adapter.value_or(tap_.Detected().value_or(ui::Adapter::kVga));
  if (!ui::AdapterName(adapter).empty()) {
    play_.adapter = std::string(ui::AdapterName(adapter));
  }
  if (game.monoDisplay) {
    play_.phosphor = std::string(ui::PhosphorName(chosen.phosphor));
  }
  if (chosen.palette != ui::Palette::kOriginal) {
    play_.palette = std::string(ui::PaletteName(chosen.palette));
  }
}

std::vector<session::KeyRun> SessionRecorder::TakenRuns(std::size_t unread) const {
  std::vector<session::KeyRun> runs = runs_;
  while (unread > 0 && !runs.empty()) {
    std::vector<std::uint8_t>& codes = runs.back().codes;
    const std::size_t cut = std::min(unread, codes.size());
    codes.resize(codes.size() - cut);
    unread -= cut;
    if (codes.empty()) {
      runs.pop_back();
    }
  }
  return runs;
}

// The keys that brought the game to a prompt (the intro's key, a key of the bus map, a key that
// submits) end their line there; those typed ahead stand on lines of their own after them.
void SessionRecorder::BreakAfterTaken(std::size_t unread) {
  for (std::size_t run = runs_.size(); run-- > 0 && unread > 0;) {
    std::vector<std::uint8_t>& codes = runs_[run].codes;
    if (unread >= codes.size()) {
      unread -= codes.size();
      continue;
    }
    std::size_t at = codes.size() - unread;
    // Not between an extended key's 0 and its scan code.
    for (std::size_t i = 0; i < at; ++i) {
      if (codes[i] == 0 && i + 1 == at) {
        ++at;
      }
      i += codes[i] == 0 ? 1 : 0;
    }
    if (at < codes.size()) {
      session::KeyRun rest{0, std::vector<std::uint8_t>(codes.begin() + at, codes.end())};
      codes.resize(at);
      runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(rest));
    }
    return;
  }
  closeRun_ = unread == 0;
}

void SessionRecorder::Write(const std::string& expect, std::size_t unread) {
  if (failed_) {
    return;
  }
  std::string text(kFirstLine);
  text += session::RecordedPlayLines(play_);
  text += session::KeysFileText(TakenRuns(unread));
  text += expect;
  if (ui::ReplaceWholeFile(path_, text) != 0) {
    failed_ = true;
    if (complain_) {
      complain_("cannot write the recording " + path_ + " any more");
    }
  }
}

// At a prompt the keys taken so far have brought the game here: a replay of them ends waiting
// for more, in this state. Keys typed ahead and not yet read belong to what comes next.
void SessionRecorder::PromptReached(Game& game) {
  NoteHowPlayed(game);
  atPrompt_ = true;
  const std::size_t unread = ui::WaitingKeyCodes();
  BreakAfterTaken(unread);
  Write(session::ExpectLines(
            {"out of keys", game.state.room, game.lastScore, game.state.flags, game.state.carried}),
        unread);
}

void SessionRecorder::CommandRead(Game& /*game*/) {
  atPrompt_ = false;
}

void SessionRecorder::SessionEnds(Game& game, const SessionEnd& end) {
  // A window closed is no end a replay can come to: it runs out of keys there.
  const bool ended = end.exitCode && !tap_.Closed();
  std::optional<int> score;
  DataFile points;
  if (noted_ && TryOpenDataFile("poeni.avd", points)) {
    points.Close();
    try {
      score = ComputeScore(game.state);
    } catch (const ui::ProgramEnd&) {
      // A points file gone bad since the last turn: the recording says no score.
    }
  }
  Write(session::ExpectLines({ended ? "exit " + std::to_string(*end.exitCode) : "out of keys",
                              game.state.room, score, game.state.flags, game.state.carried}),
        ui::WaitingKeyCodes());
}

}  // namespace engine

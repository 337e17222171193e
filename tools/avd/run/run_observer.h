// What follows a scripted play from inside the engine: it puts the states of --state and of
// the keys file's {State} lines into the game as turns start, and with --trace says after each
// window line where it was written and after each turn what changed.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "engine/game.h"
#include "engine/interpreter_observer.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/run/key_feeder.h"
#include "tools/avd/run/run_state.h"
#include "tools/avd/run/story_run.h"
#include "tools/avd/run/trace_text.h"

namespace avd {

class RunObserver : public engine::InterpreterObserver {
 public:
  // The turns and the first command the story did not answer go into OUTCOME.
  RunObserver(const PlayOptions& options, KeyFeeder& feeder, ui::HeadlessBackend& backend,
              std::ostream& out, PlayOutcome& outcome);

  // A line was added to the window (and written out): with --trace, where it came from.
  void LineAdded();
  // The play is over: with --trace, what the last turn changed.
  void PlayEnds(const engine::GameState& state);

  void SettingsRead(engine::Game& game) override;
  void TurnStarts(engine::Game& game) override;
  void ClauseStarts(std::string_view file, int pair, int alternative) override;
  void PassageShown(std::string_view digits) override;
  void DefaultAnswer() override;
  void FallbackAnswer(const engine::CommandParser& record) override;
  void AnswerPrinting(const engine::CommandParser& record) override;

 private:
  void PutState(const StateChange& change, engine::Game& game);
  void ReportChanges(const engine::GameState& state);

  const PlayOptions& options_;
  const StoryData& story_;  // the options' story, or an empty one
  KeyFeeder& feeder_;
  ui::HeadlessBackend& backend_;
  std::ostream& out_;
  PlayOutcome& outcome_;
  int turn_ = 0;
  bool defaulted_ = false;    // an action file's default answer stands in response line 1
  bool fellBack_ = false;     // the parser's fallback stands there
  engine::GameState before_;  // the state when the turn began
  TracedClause clause_;       // the clause being evaluated
  std::array<std::string, engine::kResponseLineCount + 1> writers_;  // who wrote each line
  std::deque<std::string> printing_;  // the writers of the answer lines being added
};

}  // namespace avd

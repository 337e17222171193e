// Following a play: states put in at the start of turns, and the trace of who wrote each line.
#include "tools/avd/run/run_observer.h"

namespace avd {

namespace {

// Stands in when the options carry no story, so the trace code can use story_ without testing for
// null.
const StoryData kNoSource;

}  // namespace

RunObserver::RunObserver(const PlayOptions& options, KeyFeeder& feeder,
                         ui::HeadlessBackend& backend, std::ostream& out, PlayOutcome& outcome)
    : options_(options),
      story_(options.story != nullptr ? *options.story : kNoSource),
      feeder_(feeder),
      backend_(backend),
      out_(out),
      outcome_(outcome) {}

void RunObserver::PutState(const StateChange& change, engine::Game& game) {
  ApplyState(change, game);
  if (options_.trace) {
    out_ << "@ state: " << DescribeState(change, story_.names) << "\n";
  }
}

// Before the first turn before_ holds no state of the game yet, so there is nothing to compare.
void RunObserver::ReportChanges(const engine::GameState& state) {
  if (options_.trace && turn_ > 0) {
    out_ << "@ turn " << turn_ << ": " << ChangeText(story_.names, before_, state) << "\n";
  }
}

void RunObserver::SettingsRead(engine::Game& game) {
  if (options_.settings) {
    game.settings = *options_.settings;
  }
}

// The order matters: the finished turn is reported before any state is put in, and before_ is
// copied after, so changes forced from outside are not traced as the game's own. The first call
// reports nothing; the second reports turn 1.
void RunObserver::TurnStarts(engine::Game& game) {
  ReportChanges(game.state);
  if (turn_ == 0 && options_.startState) {
    PutState(*options_.startState, game);
  }
  for (const KeyStep* step : TakeStates(feeder_, backend_)) {
    // The step's place in the script is also its place in keysStates: a {State} that is steps[3]
    // uses keysStates[3]. TakeStates returns pointers into that same vector, which makes the
    // subtraction valid.
    auto index = static_cast<std::size_t>(step - feeder_.script->steps.data());
    PutState(options_.keysStates.at(index), game);
  }
  ++turn_;
  before_ = game.state;
  outcome_.turns.push_back({LineOfLastKeyTaken(feeder_, backend_), game.state});
}

void RunObserver::PlayEnds(const engine::GameState& state) {
  ReportChanges(state);
}

// The clause is kept for the PassageShown or DefaultAnswer that follows, which name it as the
// writer.
void RunObserver::ClauseStarts(std::string_view file, int pair, int alternative) {
  clause_ = {std::string(file), pair, alternative};
  // A new answer: the record's lines were emptied before its first alternative or entry.
  if (alternative == 1 || (alternative == 0 && pair == 1)) {
    writers_.fill("");
  }
}

void RunObserver::PassageShown(std::string_view digits) {
  defaulted_ = false;  // the passage is written over the default answer
  if (!options_.trace) {
    return;
  }
  std::string clause = ClauseText(story_, clause_);
  for (int line = 1; line <= PassageLineCount(digits); ++line) {
    writers_[static_cast<std::size_t>(line)] =
        clause + "; " + PassageLineText(story_, digits, line);
  }
}

void RunObserver::DefaultAnswer() {
  defaulted_ = defaulted_ || ActionFileCommand(clause_.file) != 0;
  if (options_.trace) {
    writers_[1] = ClauseText(story_, clause_) + "; its default answer (no conditions)";
  }
}

// Unlike defaulted_, this mark is not lifted by a later passage; it lasts until the answer prints.
void RunObserver::FallbackAnswer(const engine::CommandParser& record) {
  fellBack_ = true;
  if (options_.trace) {
    writers_[1] = FallbackText(story_, record);
  }
}

void RunObserver::AnswerPrinting(const engine::CommandParser& record) {
  // Only the first unanswered command of the play is kept, and the marks must be read before they
  // are cleared below.
  if ((defaulted_ || fellBack_) && !outcome_.firstUnanswered) {
    std::string command(record.verb.View());
    if (!record.noun.Empty()) {
      command += " " + std::string(record.noun.View());
    }
    outcome_.firstUnanswered = {LineOfLastKeyTaken(feeder_, backend_), command,
                                std::string(record.responseLines[1].View())};
  }
  defaulted_ = false;
  fellBack_ = false;
  printing_.clear();
  for (int k = 1; k <= engine::kResponseLineCount && !record.responseLines[k].Empty(); ++k) {
    printing_.push_back(writers_[static_cast<std::size_t>(k)]);
  }
  writers_.fill("");
}

// Takes one queued writer per line. With the queue used up, the line is the game's own; an empty
// name means no passage or default claimed it.
void RunObserver::LineAdded() {
  if (!options_.trace) {
    return;
  }
  if (printing_.empty()) {
    out_ << "@ the game\n";
    return;
  }
  std::string writer = printing_.front();
  printing_.pop_front();
  out_ << "@ " << (writer.empty() ? "the story" : writer) << "\n";
}

}  // namespace avd

// The session's own aids, looking back and undo, and the listeners it tells of the play.
#include "engine/session.h"

#include "engine/game.h"
#include "engine/score_gauge.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace engine {
namespace {

// The gauge of the restored score on both pages, the shown one last, with no page flipped (the
// typed text stands on the shown page only) and no jingle (the score shown is put back too).
void DrawGaugeInPlace(Game& game) {
  for (const int page : {1 - game.window.visiblePage, static_cast<int>(game.window.visiblePage)}) {
    ui::SetActivePage(page);
    DrawScoreGauge(game);
  }
}

}  // namespace

void Session::Attach(Game& game) {
  game_ = &game;
  game.session = this;
}

void Session::Listen(SessionObserver& listener) {
  listeners_.push_back(&listener);
}

void Session::PromptReached(Game& game) {
  NoteCommandDone(undo_, game);
  // The turn's redraw shows the window's own lines.
  scrollback_.back = 0;
  for (SessionObserver* listener : listeners_) {
    listener->PromptReached(game);
  }
}

void Session::CommandRead(Game& game) {
  NoteCommandTyped(undo_, game);
  for (SessionObserver* listener : listeners_) {
    listener->CommandRead(game);
  }
}

void Session::PositionLoaded(Game& game) {
  ForgetCommands(undo_);
  for (SessionObserver* listener : listeners_) {
    listener->PositionLoaded(game);
  }
}

void Session::SessionEnds(Game& game, const SessionEnd& end) {
  for (SessionObserver* listener : listeners_) {
    listener->SessionEnds(game, end);
  }
}

void Session::Undo(Game& game) {
  const bool undone = TakeBackCommand(undo_, game);
  AddLine(game.window, undone ? kUndoneLine : kNothingToUndoLine);
  DrawLinesInPlace(game.window, game.window.lines);
  if (undone) {
    DrawGaugeInPlace(game);
  }
  for (SessionObserver* listener : listeners_) {
    listener->Undone(game);
  }
}

bool Session::TakeKey(std::uint8_t code, bool extended) {
  if (game_ == nullptr) {
    return false;
  }
  TextWindow& window = game_->window;
  const bool pageKey = extended && (code == ui::kScanPgUp || code == ui::kScanPgDn);
  bool drew = false;
  if (!pageKey && LookingBack(scrollback_)) {
    ReturnToPresent(scrollback_, window);
    drew = true;
  }
  bool taken = true;
  if (pageKey) {
    drew = (code == ui::kScanPgUp ? LookBack(scrollback_, window)
                                  : LookForward(scrollback_, window)) ||
           drew;
  } else if (!extended && code == ui::kUndoKey) {
    Undo(*game_);
    drew = true;
  } else {
    taken = false;
  }
  if (drew) {
    ResumeEditing(window);
  }
  return taken;
}

}  // namespace engine

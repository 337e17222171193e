// Not in the original: the aids of one session beside the game. Looking back through the
// window's lines (PgUp, PgDn) and taking back commands (Ctrl+Z) come with every front door, on
// keys the original ignores; the aids that options ask for (the transcript, the recording,
// speech) listen to the session and hear all that it hears.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scrollback.h"
#include "engine/session_observer.h"
#include "engine/undo.h"

namespace engine {

// The lines that taking back a command adds to the window.
inline constexpr std::string_view kUndoneLine = "$Vraceno na stanje pre poslednje komande.";
inline constexpr std::string_view kNothingToUndoLine = "$Nema sta da se vrati.";

class Session : public SessionObserver {
 public:
  // The session follows this game for its whole run (the game's `session`).
  void Attach(Game& game);
  // An aid that hears of the play too, in the order added; it must outlive the run.
  void Listen(SessionObserver& listener);

  void PromptReached(Game& game) override;
  void CommandRead(Game& game) override;
  void PositionLoaded(Game& game) override;
  void SessionEnds(Game& game, const SessionEnd& end) override;
  // PgUp and PgDn look back and forward, Ctrl+Z takes back a command; any other key first
  // brings back the window's own lines and is then the editor's.
  bool TakeKey(std::uint8_t code, bool extended) override;

 private:
  void Undo(Game& game);

  Game* game_ = nullptr;
  Scrollback scrollback_;
  UndoHistory undo_;
  std::vector<SessionObserver*> listeners_;
};

}  // namespace engine

// Not in the original: the transcript (game --transcript). Every line added to the message
// window, its colour mark kept ("#" a heading, "$" the echo of a command and short notices),
// appended to a file as UTF-8 text, written out at each prompt, after an undo and when the
// session ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/session_observer.h"
#include "engine/text_window.h"

namespace engine {

// The lines of the window's history from the `from`th added (0 the first), each as UTF-8 with
// a line feed: what a transcript holds of them.
std::string TranscriptText(const LineHistory& history, std::uint64_t from);

class SessionTranscript : public SessionObserver {
 public:
  // Appends to the file at `path`; what goes wrong on the way is told to `complain`, once.
  SessionTranscript(std::string path, std::function<void(std::string_view)> complain);
  // Makes the file when it is missing: false with the reason when it cannot be written.
  bool Start(std::string& problem);

  void PromptReached(Game& game) override;
  void Undone(Game& game) override;
  void SessionEnds(Game& game, const SessionEnd& end) override;

 private:
  void WriteNewLines(const Game& game);

  std::string path_;
  std::function<void(std::string_view)> complain_;
  std::uint64_t written_ = 0;  // lines of the window written out
  bool failed_ = false;
};

}  // namespace engine

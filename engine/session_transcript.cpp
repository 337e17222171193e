// The transcript: the window's new lines, appended at each prompt.
#include "engine/session_transcript.h"

#include <algorithm>

#include "engine/game.h"
#include "ui/console.h"
#include "ui/files.h"

namespace engine {

std::string TranscriptText(const LineHistory& history, std::uint64_t from) {
  const std::uint64_t first = history.added - history.lines.size();
  std::string text;
  for (std::uint64_t line = std::max(from, first); line < history.added; ++line) {
    text += ui::Cp437TextToUtf8(history.lines[static_cast<std::size_t>(line - first)]);
    text += '\n';
  }
  return text;
}

SessionTranscript::SessionTranscript(std::string path,
                                     std::function<void(std::string_view)> complain)
    : path_(std::move(path)), complain_(std::move(complain)) {}

bool SessionTranscript::Start(std::string& problem) {
  // Appending nothing tries out the path before play starts and leaves text already in the file as
  // it is.
  if (ui::AppendToFile(path_, "") != 0) {
    problem = "cannot write the transcript " + path_;
    return false;
  }
  return true;
}

void SessionTranscript::WriteNewLines(const Game& game) {
  const LineHistory& history = game.window.history;
  if (failed_ || history.added == written_) {
    return;
  }
  if (ui::AppendToFile(path_, TranscriptText(history, written_)) != 0) {
    failed_ = true;
    if (complain_) {
      complain_("cannot write the transcript " + path_ + " any more");
    }
  }
  // This moves on after a failed write too; failed_ is set by then, so later calls return early
  // and the complaint is made once.
  written_ = history.added;
}

void SessionTranscript::PromptReached(Game& game) {
  WriteNewLines(game);
}

// The undo's line is added at the input line, which may wait long before the next prompt.
void SessionTranscript::Undone(Game& game) {
  WriteNewLines(game);
}

void SessionTranscript::SessionEnds(Game& game, const SessionEnd& /*end*/) {
  WriteNewLines(game);
}

}  // namespace engine

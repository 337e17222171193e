// Making the session's aids from the command line's options.
#include "engine/session_aids.h"

namespace engine {

bool StartSessionAids(const GameOptions& options, ui::BackendTap& tap, ui::Speech* speech,
                      std::function<void(std::string_view)> complain, Session& session,
                      SessionAids& aids, std::string& problem) {
  if (!options.record.empty()) {
    aids.recorder.emplace(options.record, tap, complain);
    if (!aids.recorder->Start(problem)) {
      return false;
    }
    session.Listen(*aids.recorder);
  }
  if (!options.transcript.empty()) {
    aids.transcript.emplace(options.transcript, complain);
    if (!aids.transcript->Start(problem)) {
      return false;
    }
    session.Listen(*aids.transcript);
  }
  if (options.speak) {
    aids.speech.emplace(speech, complain);
    SpeechFeed& feed = *aids.speech;
    tap.SetKeyTaker(
        [&feed](std::uint8_t code, bool extended) { return feed.TakeSpeechKey(code, extended); });
    session.Listen(feed);
    // What the screen shows besides the window's lines comes to it as the play's watcher.
    SetPlayWatcher(&feed);
  }
  return true;
}

}  // namespace engine

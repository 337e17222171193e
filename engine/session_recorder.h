// Not in the original: the session written as a keys file (game --record). `avd run` plays it
// again to the same end and `avd test` checks it: how it was played (the story's fingerprint,
// the seed, the settings, the display), every key the game took, with the waits that matter
// (the intro's key, the keys of the bus map and the finale), and where it ended as "# expect"
// lines. The file is written anew at each prompt, ending there, so that a session that ends
// badly still leaves all it played.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session_observer.h"
#include "session/keys_file.h"
#include "session/recording.h"
#include "ui/backend_tap.h"

namespace engine {

class SessionRecorder : public SessionObserver {
 public:
  // Records the keys that pass through the tap into the file at `path`; what goes wrong on the
  // way is told to `complain`, once.
  SessionRecorder(std::string path, ui::BackendTap& tap,
                  std::function<void(std::string_view)> complain);
  // Writes the file's first line: false with the reason when it cannot be written.
  bool Start(std::string& problem);

  void PromptReached(Game& game) override;
  void CommandRead(Game& game) override;
  void SessionEnds(Game& game, const SessionEnd& end) override;

 private:
  void KeysArrived(const ui::KeyArrival& arrival);
  void NoteHowPlayed(const Game& game);
  // The runs of the keys the game took: without the last `unread` codes, still waiting.
  std::vector<session::KeyRun> TakenRuns(std::size_t unread) const;
  // Lets the keys after the first `unread` from the end start a line of their own.
  void BreakAfterTaken(std::size_t unread);
  void Write(const std::string& expect, std::size_t unread);

  std::string path_;
  std::function<void(std::string_view)> complain_;
  bool failed_ = false;
  session::RecordedPlay play_;
  bool noted_ = false;
  std::vector<session::KeyRun> runs_;
  bool atPrompt_ = false;
  bool closeRun_ = false;  // the next keys start a run of their own
  const ui::BackendTap& tap_;
};

}  // namespace engine

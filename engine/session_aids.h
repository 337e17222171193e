// Not in the original: the aids of a session that a player asks for on the command line (the
// recording, the transcript, speech), made and listening to the session.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game_options.h"
#include "engine/session.h"
#include "engine/session_recorder.h"
#include "engine/session_transcript.h"
#include "engine/speech_feed.h"
#include "ui/backend_tap.h"
#include "ui/speech.h"

namespace engine {

struct SessionAids {
  std::optional<SessionRecorder> recorder;
  std::optional<SessionTranscript> transcript;
  std::optional<SpeechFeed> speech;
};

// Makes the aids the options ask for and lets them listen to the session: the recording of the
// keys through the tap, the transcript, and speech through `speech` (none when no server
// answered: silent, its keys still taken at the tap), which is the play's watcher too. What goes
// wrong later is told to `complain`. False, with the problem, when a file asked for cannot be
// written.
bool StartSessionAids(const GameOptions& options, ui::BackendTap& tap, ui::Speech* speech,
                      std::function<void(std::string_view)> complain, Session& session,
                      SessionAids& aids, std::string& problem);

}  // namespace engine

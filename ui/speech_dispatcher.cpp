// The connection to speech-dispatcher, through libspeechd in its single-threaded mode: each text
// is handed over and the call returns; the server speaks on its own.
#include "ui/speech_dispatcher.h"

#include <libspeechd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace ui {
namespace {

class SpeechDispatcher : public Speech {
 public:
  explicit SpeechDispatcher(SPDConnection* connection) : connection_(connection) {}
  ~SpeechDispatcher() override { spd_close(connection_); }
  SpeechDispatcher(const SpeechDispatcher&) = delete;
  SpeechDispatcher& operator=(const SpeechDispatcher&) = delete;

  bool Say(std::string_view text) override {
    const std::string copy(text);
    return spd_say(connection_, SPD_TEXT, copy.c_str()) >= 0;
  }
  bool Silence() override { return spd_cancel(connection_) == 0; }

 private:
  SPDConnection* connection_;
};

// A server that goes away must not end the game: its socket's writes then fail instead of
// raising SIGPIPE, as they would by default.
void IgnoreBrokenPipes() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    std::signal(SIGPIPE, SIG_IGN);
  }
}

}  // namespace

std::unique_ptr<Speech> OpenSpeechDispatcher(std::string_view language, std::string& problem) {
  IgnoreBrokenPipes();
  char* error = nullptr;
  // No address: the library's own choice, SPEECHD_ADDRESS first, as every client makes it.
  SPDConnection* connection =
      spd_open2("vran4", "game", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
  if (connection == nullptr) {
    problem = error != nullptr ? error : "speech-dispatcher does not answer";
    std::free(error);
    return nullptr;
  }
  std::free(error);
  // A server without a voice of the language speaks in its own: better than silence.
  const std::string code(language);
  spd_set_language(connection, code.c_str());
  return std::make_unique<SpeechDispatcher>(connection);
}

}  // namespace ui

// Speech through speech-dispatcher, the speech service of Linux desktops, with its client
// library.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/speech.h"

namespace ui {

// Connects to speech-dispatcher where its clients find it (the address in SPEECHD_ADDRESS when
// that is set, else the user's own server, started when it is not running), to speak in
// `language` ("sr"). None, with what went wrong in `problem`, when no server answers.
std::unique_ptr<Speech> OpenSpeechDispatcher(std::string_view language, std::string& problem);

}  // namespace ui

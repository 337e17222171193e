// Not in the original: what speech says of the game (game --speak), beside it. At each prompt
// the window's new lines but the echo of the command, and the gauge when its figures changed;
// the pauses that wait for a key (the intro, the bus map, the finale) and the finale's lines;
// the line of an undo. A key says the last of these again (F11), another stops speaking (F12).
// The story's pronunciation list changes how its words are said, not what the window shows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/play_watcher.h"
#include "engine/session_observer.h"
#include "session/pronunciation.h"
#include "ui/speech.h"

namespace engine {

// What speech says at a pause for a key, and of the gauge ("Prodaja: VRAN 4,6, MRAK 6,0 ...").
inline constexpr std::string_view kIntroSpeech = "VRAN 4. Kobaltika. Pritisni bilo koji taster.";
inline constexpr std::string_view kBusMapSpeech = "Mapa autobuskih linija. Pritisni taster.";
inline constexpr std::string_view kFinaleKeySpeech = "Pritisni taster za kraj.";
std::string GaugeSpeech(std::string_view mrak, std::string_view vran);

// It hears the session (the window's lines at each prompt) and, as the play's watcher, what the
// screen shows besides them (the gauge, the pauses, the finale).
class SpeechFeed : public SessionObserver, public PlayWatcher {
 public:
  // Speaks through `speech` (none: silent, the speech keys still taken); when it stops
  // answering, tells `complain` once and falls silent.
  SpeechFeed(ui::Speech* speech, std::function<void(std::string_view)> complain);
  ~SpeechFeed() override;
  SpeechFeed(const SpeechFeed&) = delete;
  SpeechFeed& operator=(const SpeechFeed&) = delete;

  // The speech keys, wherever the game is: F11 says the last answer again, F12 stops. True for
  // them, which the game then never reads.
  bool TakeSpeechKey(std::uint8_t code, bool extended);

  void PromptReached(Game& game) override;
  void CommandRead(Game& game) override;
  void Undone(Game& game) override;

  void GaugeShown(std::string_view mrak, std::string_view vran) override;
  void PauseStarts(KeyPause pause) override;
  void FinaleLines(std::span<const std::string> lines) override;

 private:
  // The window's lines added since the last spoken, but the echo, without their colour marks.
  std::vector<std::string> NewLines(const Game& game);
  // The new lines, and the gauge when its figures changed since they were last said.
  std::vector<std::string> NewAnswer(const Game& game);
  // Speaks these texts (code page 437) as the answer that F11 says again, or as more of it.
  void SayAnswer(std::vector<std::string> texts);
  void SayMore(std::vector<std::string> texts);
  bool Speak(std::string_view text);
  bool Silence();

  ui::Speech* speech_;
  std::function<void(std::string_view)> complain_;
  bool failed_ = false;
  std::vector<session::Pronunciation> words_;
  std::vector<std::string> lastAnswer_;
  std::uint64_t spoken_ = 0;           // lines of the window's history spoken or passed over
  std::optional<std::uint64_t> echo_;  // the history's line that is the command's echo
  std::string gauge_;                  // the gauge's figures as last drawn, "MRAK VRAN"
  std::string spokenGauge_;            // and as last said
};

}  // namespace engine

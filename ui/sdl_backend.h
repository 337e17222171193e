// The real platform through SDL2: a window showing the picture 4:3, the keyboard, a monotonic
// clock and the speaker.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/backend.h"
#include "ui/sdl_audio.h"
#include "ui/sdl_scaler.h"

struct SDL_Window;
union SDL_Event;

namespace ui {

struct SdlOptions {
  // The window's first size; 0 takes 1280x960, or less when the desktop is smaller.
  int windowWidth = 0;
  int windowHeight = 0;
  bool fullscreen = false;  // the window opens filling the desktop; Alt+Enter toggles as ever
  // F11 and F12 arrive as extended keys (scan codes kScanF11 and kScanF12), for speech to take;
  // otherwise they are no keys, as on the original.
  bool speechKeys = false;
};

// How the error box asks whether standard output is a terminal and shows a box of a title and
// a UTF-8 text; left empty they ask isatty and show SDL's own box. Tests put their own in.
struct SdlErrorBoxSeam {
  std::function<bool()> outputIsTerminal;
  std::function<void(const std::string& title, const std::string& text)> showMessageBox;
};

// Shows an error box of this title and UTF-8 text and waits until the player closes it; nothing
// is shown where there is no display to show it on.
void ShowMessageBox(const std::string& title, const std::string& text);

class SdlBackend : public Backend {
 public:
  SdlBackend() : SdlBackend(SdlOptions{}) {}
  explicit SdlBackend(const SdlOptions& options) : options_(options) {}
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override;

  // A VGA when SDL can show a window here; no adapter at all when it cannot (no display).
  Adapter DetectAdapter() override;
  // Why the last DetectAdapter found no adapter: SDL's own text.
  const std::string& VideoError() const { return videoError_; }
  // Opens the window, titled "VRAN 4"; throws std::runtime_error when SDL cannot make one.
  void OpenScreen(int width, int height) override;
  void CloseScreen() override;
  void Present(const Frame& frame) override;
  std::uint64_t NowMicros() override { return SteadyMicros(); }
  std::uint32_t TimeOfDaySeed() override;
  WaitResult WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) override;
  void SetTone(int hertz) override { speaker_.SetTone(hertz); }
  // Started from the desktop (standard output is not a terminal), the player sees no console:
  // the text goes to standard error too and into a message box. On a terminal, nothing more.
  void ShowError(std::string_view text) override;
  void SetErrorBoxSeam(SdlErrorBoxSeam seam) { errorBox_ = std::move(seam); }

  // The window while the screen is open, else null (for tests and tools).
  SDL_Window* Window() const { return window_; }

 private:
  void InitVideo();
  void FindEventConnection();
  bool PumpDue(std::uint64_t now);
  void TakeEvents(std::uint64_t now, std::deque<std::uint8_t>& keys, bool& gotKey);
  void HandleEvent(const SDL_Event& event, std::deque<std::uint8_t>& keys, bool& gotKey);
  void SleepForEvents(std::uint64_t micros, std::deque<std::uint8_t>& keys, bool& gotKey);
  void ToggleFullscreen();
  void SleepUntil(std::uint64_t deadlineMicros);

  SdlOptions options_;
  SdlErrorBoxSeam errorBox_;
  bool videoInitialised_ = false;
  std::string videoError_;
  SDL_Window* window_ = nullptr;
  // The display server's connection, slept on directly where SDL lets us have it (X11): SDL
  // then needs pumping only when something came, which keeps key polls cheap.
  int eventConnection_ = -1;
  bool pumpDue_ = true;
  std::uint64_t lastPumpMicros_ = 0;
  bool quit_ = false;
  bool needsRedraw_ = false;
  SdlPicture picture_;
  SdlSpeaker speaker_;
};

}  // namespace ui

// The SDL2 backend: the window and its events, keys as the game's codes, and waits that sleep
// in the event queue until a key, a quit or the deadline.
#include "ui/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ui/input.h"
#include "ui/typed_letters.h"

namespace ui {
namespace {

constexpr int kPreferredWidth = 1280;
constexpr int kPreferredHeight = 960;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// Room left on the desktop for the window's frame and title.
constexpr int kDesktopMarginWidth = 32;
constexpr int kDesktopMarginHeight = 64;
// The longest one sleep of a wait: an interrupt caught on another thread, or an event pushed
// from one, is seen this soon. Longer than a blink phase of the input cursor (325 ms), so the
// game waiting at its prompt wakes only to blink.
constexpr std::uint64_t kLongestSleepMicros = 500'000;
constexpr std::uint64_t kNapMicros = 20'000;
// SDL is pumped at least this often even when the display sent nothing.
constexpr std::uint64_t kPumpIntervalMicros = 50'000;

std::runtime_error SdlError(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

// Whether SDL's video driver shows a window someone can see and type into. SDL falls back to a
// driver that draws nowhere when there is no display; such a driver is taken only when
// SDL_VIDEODRIVER names it (tests, tools).
bool ShowsAWindow(const char* driver) {
  if (driver == nullptr) {
    return false;
  }
  const std::string name(driver);
  if (name != "offscreen" && name != "dummy") {
    return true;
  }
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // SDL_VIDEODRIVER, or set by a program
  if (asked == nullptr) {
    return false;
  }
  std::string list(asked);
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    if (SDL_strcasecmp(list.substr(start, comma - start).c_str(), driver) == 0) {
      return true;
    }
    start = comma + 1;
  }
  return false;
}

// The scan code of a key the game reads as 0 and a code, or 0 for other keys. F11 and F12, which
// the keyboard function of the original's BIOS never passed on, come only as the speech keys.
std::uint8_t ExtendedScanCode(const SDL_Keysym& key, bool speechKeys) {
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return static_cast<std::uint8_t>(kScanF1 + (key.sym - SDLK_F1));
  }
  switch (key.sym) {
    case SDLK_F11:
      return speechKeys ? kScanF11 : 0;
    case SDLK_F12:
      return speechKeys ? kScanF12 : 0;
    case SDLK_UP:
      return kScanUp;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_HOME:
      return kScanHome;
    case SDLK_END:
      return kScanEnd;
    case SDLK_PAGEUP:
      return kScanPgUp;
    case SDLK_PAGEDOWN:
      return kScanPgDn;
    case SDLK_INSERT:
      return kScanIns;
    case SDLK_DELETE:
      return kScanDel;
    default:
      break;
  }
  if ((key.mod & KMOD_NUM) != 0) {
    return 0;  // with Num Lock the keypad types digits, which arrive as text
  }
  switch (key.sym) {
    case SDLK_KP_8:
      return kScanUp;
    case SDLK_KP_2:
      return kScanDown;
    case SDLK_KP_4:
      return kScanLeft;
    case SDLK_KP_6:
      return kScanRight;
    case SDLK_KP_7:
      return kScanHome;
    case SDLK_KP_1:
      return kScanEnd;
    case SDLK_KP_9:
      return kScanPgUp;
    case SDLK_KP_3:
      return kScanPgDn;
    case SDLK_KP_0:
      return kScanIns;
    case SDLK_KP_PERIOD:
      return kScanDel;
    default:
      return 0;
  }
}

// Keys that type no text; keys that do arrive as text and are left to it, so none comes twice.
void AppendKeyDown(const SDL_Keysym& key, bool speechKeys, std::deque<std::uint8_t>& keys,
                   bool& gotKey) {
  std::uint8_t code = 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      code = 13;
      break;
    case SDLK_ESCAPE:
      code = 27;
      break;
    case SDLK_BACKSPACE:
      code = 8;
      break;
    case SDLK_TAB:
      code = 9;
      break;
    case SDLK_z:
      // Ctrl+Z (never with Alt: AltGr types) types nothing and arrives as its DOS code.
      if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0) {
        code = kUndoKey;
      }
      break;
    default:
      break;
  }
  if (code != 0) {
    keys.push_back(code);
    gotKey = true;
    return;
  }
  if (const std::uint8_t scan = ExtendedScanCode(key, speechKeys); scan != 0) {
    keys.push_back(0);
    keys.push_back(scan);
    gotKey = true;
  }
}

bool IsEnter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_RETURN2 || key == SDLK_KP_ENTER;
}

// 1280x960, or the largest 4:3 size that fits a smaller desktop.
void InitialWindowSize(const SdlOptions& options, int& width, int& height) {
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    width = options.windowWidth;
    height = options.windowHeight;
    return;
  }
  width = kPreferredWidth;
  height = kPreferredHeight;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return;
  }
  const PixelRect fit = FitPictureBox(std::min(kPreferredWidth, usable.w - kDesktopMarginWidth),
                                      std::min(kPreferredHeight, usable.h - kDesktopMarginHeight));
  width = std::max(fit.width, kMinimumWidth);
  height = std::max(fit.height, kMinimumHeight);
}

}  // namespace

SdlBackend::~SdlBackend() {
  CloseScreen();
  if (videoInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

Adapter SdlBackend::DetectAdapter() {
  try {
    InitVideo();
  } catch (const std::runtime_error& error) {
    videoError_ = error.what();
    return Adapter::kNone;
  }
  return Adapter::kVga;
}

void SdlBackend::InitVideo() {
  if (videoInitialised_) {
    return;
  }
  // Draw on the CPU into the window's own pixels: the cheapest path where there is no GPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A game waiting at a prompt need not keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw SdlError("SDL could not start its video");
  }
  if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("no display to show a window on");
  }
  videoInitialised_ = true;
}

void SdlBackend::OpenScreen(int width, int height) {
  InitVideo();
  if (window_ == nullptr) {
    int windowWidth = 0;
    int windowHeight = 0;
    InitialWindowSize(options_, windowWidth, windowHeight);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow("VRAN 4", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               windowWidth, windowHeight, flags);
    if (window_ == nullptr) {
      throw SdlError("SDL could not open the window");
    }
    SDL_SetWindowMinimumSize(window_, kMinimumWidth, kMinimumHeight);
    SDL_StartTextInput();
    FindEventConnection();
  }
  // Black until the first frame, and nothing left of a screen shown before.
  if (width > 0 && height > 0) {
    const std::vector<std::uint8_t> black(static_cast<std::size_t>(width) * height, 0);
    Frame frame;
    frame.pixels = black.data();
    frame.width = width;
    frame.height = height;
    picture_.SetFrame(frame);
  }
  picture_.Invalidate();
  picture_.Draw(window_);
}

void SdlBackend::CloseScreen() {
  if (window_ == nullptr) {
    return;
  }
  SDL_StopTextInput();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  eventConnection_ = -1;
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  needsRedraw_ = false;
}

void SdlBackend::Present(const Frame& frame) {
  picture_.SetFrame(frame);
  if (window_ != nullptr) {
    picture_.Draw(window_);
    pumpDue_ = true;  // talking to the display may have queued its events inside Xlib
  }
}

void SdlBackend::FindEventConnection() {
  eventConnection_ = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    eventConnection_ = ConnectionNumber(info.info.x11.display);
  }
#endif
  pumpDue_ = true;
}

std::uint32_t SdlBackend::TimeOfDaySeed() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::uint32_t sinceMidnight =
      static_cast<std::uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return sinceMidnight * 100 + static_cast<std::uint32_t>(millis / 10);
}

void SdlBackend::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needsRedraw_ = true;
}

void SdlBackend::HandleEvent(const SDL_Event& event, std::deque<std::uint8_t>& keys, bool& gotKey) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          needsRedraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_TEXTINPUT: {
      const std::size_t waiting = keys.size();
      AppendTypedText(event.text.text, keys);
      gotKey = gotKey || keys.size() > waiting;
      break;
    }
    case SDL_KEYDOWN:
      if (IsEnter(event.key.keysym.sym) && (event.key.keysym.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0 && window_ != nullptr) {
          ToggleFullscreen();
        }
        break;
      }
      AppendKeyDown(event.key.keysym, options_.speechKeys, keys, gotKey);
      break;
    default:
      break;
  }
}

bool SdlBackend::PumpDue(std::uint64_t now) {
  if (pumpDue_ || eventConnection_ < 0 || now - lastPumpMicros_ >= kPumpIntervalMicros) {
    return true;
  }
  pollfd connection{eventConnection_, POLLIN, 0};
  return poll(&connection, 1, 0) != 0;
}

void SdlBackend::TakeEvents(std::uint64_t now, std::deque<std::uint8_t>& keys, bool& gotKey) {
  if (PumpDue(now)) {
    SDL_PumpEvents();
    pumpDue_ = false;
    lastPumpMicros_ = now;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(event, keys, gotKey);
  }
  if (needsRedraw_ && window_ != nullptr) {
    picture_.Invalidate();
    picture_.Draw(window_);
    pumpDue_ = true;
  }
  needsRedraw_ = false;
}

void SdlBackend::SleepForEvents(std::uint64_t micros, std::deque<std::uint8_t>& keys,
                                bool& gotKey) {
  if (window_ == nullptr) {
    // With no window SDL would wait by polling; only an interrupt can come, so nap.
    std::this_thread::sleep_for(std::chrono::microseconds(std::min(micros, kNapMicros)));
    pumpDue_ = true;
    return;
  }
  if (eventConnection_ >= 0) {
    // Wakes for anything the display sends, and for a signal (SDL turns it into a quit).
    pollfd connection{eventConnection_, POLLIN, 0};
    const timespec timeout{static_cast<time_t>(micros / 1'000'000),
                           static_cast<long>(micros % 1'000'000) * 1000};
    if (ppoll(&connection, 1, &timeout, nullptr) != 0) {
      pumpDue_ = true;
    }
    return;
  }
  pumpDue_ = true;
  if (micros < 1000) {
    // SDL waits in whole milliseconds: the last fraction is slept plainly, so a 2.5 ms wait
    // takes 2.5 ms.
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(micros / 1000)) != 0) {
    HandleEvent(event, keys, gotKey);
  }
}

void SdlBackend::SleepUntil(std::uint64_t deadlineMicros) {
  while (true) {
    const std::uint64_t now = NowMicros();
    if (now >= deadlineMicros) {
      return;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::min(deadlineMicros - now, kLongestSleepMicros)));
  }
}

WaitResult SdlBackend::WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) {
  if (quit_) {
    return WaitResult::kQuit;
  }
  if (!videoInitialised_) {
    SleepUntil(deadlineMicros);
    return WaitResult::kReady;
  }
  bool gotKey = false;
  while (true) {
    const std::uint64_t now = NowMicros();
    TakeEvents(now, keys, gotKey);
    if (quit_) {
      return WaitResult::kQuit;
    }
    if (gotKey || now >= deadlineMicros) {
      return WaitResult::kReady;
    }
    SleepForEvents(std::min(deadlineMicros - now, kLongestSleepMicros), keys, gotKey);
  }
}

}  // namespace ui

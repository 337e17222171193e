// Tests of the SDL backend in a real window (under Xvfb, or SDL's offscreen driver) and of the
// speaker's square wave.
#include "ui/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ui/input.h"

namespace ui {
namespace {

// The first video driver that starts here: the usual one (X11 when DISPLAY is set), else
// SDL's offscreen one. Empty when none does. The video stays started for the whole run: an X
// server without -noreset resets when its last client leaves and refuses connections meanwhile.
const std::string& WorkingVideoDriver() {
  // The lambda runs on the first call only; later calls return the stored name. The search, with
  // its retries, is therefore paid for once per run.
  static const std::string chosen = [] {
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr;
    for (const char* driver : {"", "offscreen"}) {
      if (*driver != '\0') {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
      }
      // Only a machine with DISPLAY set gets 20 tries here. With 50 ms of sleep after each
      // failure, an X server that is still starting has about a second to accept connections.
      const int tries = *driver == '\0' && haveDisplay ? 20 : 1;
      for (int attempt = 0; attempt < tries; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
          std::string name = SDL_GetCurrentVideoDriver();
          // Pins the driver that worked, so a later start of the video subsystem asks for the same
          // one instead of searching again.
          SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
          return name;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    // The empty name tells SetUp to skip each test of the fixture rather than fail it.
    return std::string();
  }();
  return chosen;
}

// Colours are 0xRRGGBB, the same layout that WindowPixel returns, so the two compare directly.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

// 640x350: red left half, blue right half, a green pixel at the top left corner.
struct TestPicture {
  // Every pixel starts as index 1, red; the constructor then overwrites the right half and the
  // corner. The vector is never resized, so frame.pixels stays valid and a test can change a pixel
  // here and present the same frame again.
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 350, 1);
  Frame frame;
  TestPicture() {
    for (int y = 0; y < 350; ++y) {
      // Row y covers indices y * 640 to y * 640 + 639. For y = 1 the fill runs from 960 to 1279,
      // the right half of the second row.
      std::fill_n(pixels.begin() + y * 640 + 320, 320, std::uint8_t{2});
    }
    pixels[0] = 3;
    frame.pixels = pixels.data();
    frame.width = 640;
    frame.height = 350;
    frame.palette[1] = kRed;
    frame.palette[2] = kBlue;
    frame.palette[3] = kGreen;
  }
};

// Reads one pixel of the window's surface and converts it to 0xRRGGBB whatever the surface's own
// format. The surface is fetched on every call because a resize makes an earlier pointer invalid.
// Rows are stepped by pitch, in bytes, since a row may be longer than its pixels.
std::uint32_t WindowPixel(SDL_Window* window, int x, int y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
  std::uint32_t value = 0;
  // Copies only the bytes a pixel has in this format, so the read does not run past the last pixel
  // of the surface.
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

// A colour as the window's pixel format can hold it (surfaces of 16 bits keep fewer shades).
std::uint32_t AsShown(SDL_Window* window, std::uint32_t colour) {
  const SDL_PixelFormat* format = SDL_GetWindowSurface(window)->format;
  // Mapping to the format and back loses exactly what the surface loses. With 5 bits of red, 0xBF
  // (191) is kept as 23 of 31 and comes back as a slightly different shade. Components of 0 and
  // 255 survive the trip, so tests compare pure colours without this helper.
  const Uint32 value =
      SDL_MapRGB(format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  SDL_GetRGB(value, format, &r, &g, &b);
  return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
}

// Writes what the window shows as an RGB PNG, for looking at.
void SaveWindowPng(SDL_Window* window, const std::string& name) {
#ifdef VRAN_TEST_OUTPUT_DIR
  const std::filesystem::path dir = VRAN_TEST_OUTPUT_DIR;
#else
  const std::filesystem::path dir = "test-output";
#endif
  std::filesystem::create_directories(dir);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  // Three bytes a pixel with no padding between rows, so row y starts at y * w * 3, which is where
  // png_write_row is pointed below.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(surface->w) * surface->h * 3);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const std::uint32_t colour = WindowPixel(window, x, y);
      std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * surface->w + x) * 3];
      out[0] = static_cast<std::uint8_t>(colour >> 16);
      out[1] = static_cast<std::uint8_t>(colour >> 8);
      out[2] = static_cast<std::uint8_t>(colour);
    }
  }
  const std::string path = (dir / (name + ".png")).string();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // A fatal assertion leaves only this function, which must return void for it. The calling test
  // is marked failed but goes on to its pixel checks.
  ASSERT_NE(file, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w),
               static_cast<png_uint_32>(surface->h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface->h; ++y) {
    png_write_row(png, &rgb[static_cast<std::size_t>(y) * surface->w * 3]);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// Gives each test a new backend with an open 640x350 screen, and helpers that put synthetic events
// in SDL's queue. A pushed event has no effect until the backend waits for keys, so every push is
// followed by TakeKeys or WaitForKeys.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked before any backend exists, because this call also sets the driver hint and starts the
    // video. A skip in SetUp keeps the test body from running with a null backend.
    if (WorkingVideoDriver().empty()) {
      GTEST_SKIP() << "no SDL video driver can start here";
    }
    OpenNewBackend();
  }

  // 1000x600: the 4:3 box is 800x600 with bars of 100 at the left and right.
  void OpenNewBackend() {
    // Destroys the old backend before the new one is built. With the assignment alone, both would
    // be alive while the new one is constructed.
    backend.reset();
    backend = std::make_unique<SdlBackend>(SdlOptions{1000, 600});
    backend->OpenScreen(640, 350);
    ASSERT_NE(backend->Window(), nullptr);
  }

  void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(backend->Window());
    // The event is zeroed and at most size - 1 bytes are copied, so the text always ends in a zero
    // byte.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it
    // and a negative value is an error, so both fail here.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  // Pushes a key press alone, with no release and no text event. On a real keyboard a letter also
  // brings a text event, which a test has to push itself with PushText.
  void PushKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(backend->Window());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(backend->Window());
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  // The keys that are waiting now, without waiting for more.
  std::vector<int> TakeKeys() {
    std::deque<std::uint8_t> keys;
    // A deadline of now lets the backend handle what is queued and return at once. The expected
    // kReady also catches a stray quit. The codes are returned as int so that they compare with
    // plain lists such as {0, 59}.
    EXPECT_EQ(backend->WaitForKeys(backend->NowMicros(), keys), WaitResult::kReady);
    return std::vector<int>(keys.begin(), keys.end());
  }

  // Takes events until the window's surface has this size (a resize lands asynchronously).
  bool WaitForSurfaceSize(int width, int height) {
    // Gives up after two seconds, so a window manager that refuses the size makes the test fail
    // rather than hang.
    const std::uint64_t giveUp = backend->NowMicros() + 2'000'000;
    std::deque<std::uint8_t> keys;
    while (backend->NowMicros() < giveUp) {
      // Waits in slices of 10 ms so that the backend handles the resize events as they come. Keys
      // that arrive meanwhile land in the local queue and are dropped.
      backend->WaitForKeys(backend->NowMicros() + 10'000, keys);
      int surfaceWidth = 0;
      int surfaceHeight = 0;
      SDL_GetWindowSizeInPixels(backend->Window(), &surfaceWidth, &surfaceHeight);
      SDL_Surface* surface = SDL_GetWindowSurface(backend->Window());
      if (surfaceWidth == width && surfaceHeight == height && surface->w == width &&
          surface->h == height) {
        // The size can match before the backend has handled the event that goes with it. One more
        // round gives it time to redraw before the caller reads pixels.
        backend->WaitForKeys(backend->NowMicros() + 10'000, keys);
        return true;
      }
    }
    return false;
  }

  std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, ShowsThePictureFourByThreeBetweenBlackBars) {
  TestPicture picture;
  backend->Present(picture.frame);
  SDL_Window* window = backend->Window();
  SaveWindowPng(window, "sdl_window_1000x600");
  EXPECT_EQ(WindowPixel(window, 0, 300), 0u);
  // Columns 99 and 900 are the bar columns next to the picture, which covers 100 to 899. A box
  // placed one column off would colour one of them.
  EXPECT_EQ(WindowPixel(window, 99, 300), 0u);
  EXPECT_EQ(WindowPixel(window, 900, 0), 0u);
  EXPECT_EQ(WindowPixel(window, 999, 599), 0u);
  // Source pixel 0 shows over window columns 100..101.25 and rows 0..1.71: only (100, 0) is
  // wholly green; the next column is a quarter of it.
  EXPECT_EQ(WindowPixel(window, 100, 0), kGreen);
  // Window column 101 is a quarter source pixel 0 (green) and three quarters source pixel 1 (red):
  // 255 * 0.75 = 191 = 0xBF and 255 * 0.25 = 63 = 0x3F, both rounded down.
  EXPECT_EQ(WindowPixel(window, 101, 0), AsShown(window, 0xBF3F00));
  EXPECT_EQ(WindowPixel(window, 300, 300), kRed);
  // Source column 320 starts exactly at window column 500: a clean edge.
  EXPECT_EQ(WindowPixel(window, 499, 599), kRed);
  EXPECT_EQ(WindowPixel(window, 500, 599), kBlue);
  EXPECT_EQ(WindowPixel(window, 899, 300), kBlue);
}

TEST_F(SdlBackendTest, RedrawsTheLastFrameWhenTheWindowIsExposed) {
  TestPicture picture;
  backend->Present(picture.frame);
  SDL_Surface* surface = SDL_GetWindowSurface(backend->Window());
  // Paints over the surface without the backend's knowledge, as if the window's contents had been
  // lost. Only a full redraw from the kept frame can remove the white.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  TakeKeys();
  // Column 50 lies in the left bar, so this checks that the bars are repainted along with the
  // picture.
  EXPECT_EQ(WindowPixel(backend->Window(), 50, 300), 0u);
  EXPECT_EQ(WindowPixel(backend->Window(), 300, 300), kRed);
}

TEST_F(SdlBackendTest, KeepsFourByThreeWhenResized) {
  TestPicture picture;
  backend->Present(picture.frame);
  SDL_SetWindowSize(backend->Window(), 800, 800);
  // SDL_SetWindowSize may return before the window has its new size, so pixels can be read only
  // after this wait.
  ASSERT_TRUE(WaitForSurfaceSize(800, 800));
  SDL_Window* window = backend->Window();
  SaveWindowPng(window, "sdl_window_800x800");
  // In 800x800 the 4:3 box is 800x600, which leaves bars of 100 rows above and below. Row 99 is
  // the last of the top bar, row 700 the first of the bottom one.
  EXPECT_EQ(WindowPixel(window, 400, 99), 0u);
  EXPECT_EQ(WindowPixel(window, 400, 700), 0u);
  EXPECT_EQ(WindowPixel(window, 0, 100), kGreen);
  EXPECT_EQ(WindowPixel(window, 200, 400), kRed);
  EXPECT_EQ(WindowPixel(window, 600, 699), kBlue);
}

TEST_F(SdlBackendTest, RedrawsOnlyWhatChangedAndShowsTheChange) {
  TestPicture picture;
  backend->Present(picture.frame);
  // Column 400 is in the blue half, so the pixel turns from blue to green. The test tells no
  // changed area with the second frame.
  picture.pixels[100 * 640 + 400] = 3;
  backend->Present(picture.frame);
  // Source (400, 100) shows over window columns 600..601.25, rows 171.4..173.1.
  EXPECT_EQ(WindowPixel(backend->Window(), 600, 172), kGreen);
  // Window column 602 mixes source columns 401 and 402, which are both still blue: the change must
  // not spread past its own pixel. Column 601 is a blend and is not checked.
  EXPECT_EQ(WindowPixel(backend->Window(), 602, 172), kBlue);
}

// The window's pixels, for comparing two ways of drawing the same picture.
std::vector<std::uint32_t> WindowPixels(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      pixels.push_back(WindowPixel(window, x, y));
    }
  }
  return pixels;
}

TEST_F(SdlBackendTest, FramesThatTellTheirChangedAreaShowWhatWholeFramesShow) {
  TestPicture picture;
  backend->Present(picture.frame);
  // Each step changes a rectangle and tells an area holding it: exactly, more, the whole
  // picture, or an area where nothing changed after all.
  struct Step {
    FrameArea drawn;
    FrameArea told;
  };
  // Areas are x, y, width, height in source pixels. The second step draws columns 300 to 339 and
  // tells 250 to 449; the last one reaches the picture's bottom right corner, where rounding to
  // window pixels meets the edge of the box.
  const Step steps[] = {{{100, 50, 30, 20}, {100, 50, 30, 20}},
                        {{300, 100, 40, 200}, {250, 90, 200, 250}},
                        {{0, 0, 640, 2}, {0, 0, 640, 350}},
                        {{0, 0, 0, 0}, {10, 10, 100, 100}},
                        {{630, 340, 10, 10}, {600, 300, 40, 50}}};
  std::uint8_t colour = 3;
  for (const Step& step : steps) {
    for (int y = step.drawn.y; y < step.drawn.y + step.drawn.height; ++y) {
      std::fill_n(picture.pixels.begin() + y * 640 + step.drawn.x, step.drawn.width, colour);
    }
    // Alternates green and red so that overlapping steps differ. The second step draws red across
    // column 320, which changes only its blue half. The fourth draws no rows but still switches
    // the colour, so the fifth is green again.
    colour = colour == 3 ? 1 : 3;
    picture.frame.changed = step.told;
    backend->Present(picture.frame);
  }
  const std::vector<std::uint32_t> partial = WindowPixels(backend->Window());
  // A new backend has no earlier picture to build on, so what it shows comes from one whole frame.
  OpenNewBackend();
  // Without this the frame would still tell the last step's area.
  picture.frame.changed.reset();
  backend->Present(picture.frame);
  EXPECT_EQ(WindowPixels(backend->Window()), partial);
}

TEST_F(SdlBackendTest, TypedTextAndAFunctionKeyArriveAsTheGameCodes) {
  PushText("a");
  PushKey(SDLK_F1);
  std::deque<std::uint8_t> keys;
  // Both events are queued before the wait, so one call must deliver them in order. The function
  // key takes two codes, a 0 and then its scan code.
  ASSERT_EQ(backend->WaitForKeys(backend->NowMicros() + 1'000'000, keys), WaitResult::kReady);
  EXPECT_EQ(std::vector<int>(keys.begin(), keys.end()), (std::vector<int>{'a', 0, 59}));
}

struct KeyCase {
  const char* text;  // typed text, or null for a key press
  SDL_Keycode key;
  Uint16 modifiers;
  std::vector<int> codes;
};

TEST_F(SdlBackendTest, KeysArriveOnceEachAsTheGameCodes) {
  const KeyCase cases[] = {
      {"Zz 9?", 0, 0, {'Z', 'z', ' ', '9', '?'}},
      // Letters with diacritics come as their base letters (đ as dj), Serbian Cyrillic
      // transliterated, other characters in code page 437.
      {"\xC3\xA9", 0, 0, {'e'}},  // é
      {"klju\xC4\x8D \xC4\x91"
       "ak",
       0,
       0,
       {'k', 'l', 'j', 'u', 'c', ' ', 'd', 'j', 'a', 'k'}},  // ključ đak
      {"\xC4\x8C\xC4\x86\xC5\xA0\xC5\xBD\xC4\x90", 0, 0, {'C', 'C', 'S', 'Z', 'D', 'J'}},  // ČĆŠŽĐ
      {"\xD1\x99\xD1\x83\xD0\xB1", 0, 0, {'l', 'j', 'u', 'b'}},                            // љуб
      {"c\xCC\x8C", 0, 0, {'c'}},       // c and a combining caron, which types nothing
      {"A\xC3\x9F", 0, 0, {'A', 225}},  // Aß
      {"\xE2\x82\xAC", 0, 0, {}},       // € is not in code page 437
      {"\xE2\x96\x91", 0, 0, {176}},    // ░
      {nullptr, SDLK_RETURN, 0, {13}},
      {nullptr, SDLK_KP_ENTER, 0, {13}},
      {nullptr, SDLK_ESCAPE, 0, {27}},
      {nullptr, SDLK_BACKSPACE, 0, {8}},
      {nullptr, SDLK_TAB, 0, {9}},
      {nullptr, SDLK_F10, 0, {0, 68}},
      {nullptr, SDLK_UP, 0, {0, kScanUp}},
      {nullptr, SDLK_LEFT, 0, {0, kScanLeft}},
      {nullptr, SDLK_RIGHT, 0, {0, kScanRight}},
      {nullptr, SDLK_DOWN, 0, {0, kScanDown}},
      {nullptr, SDLK_HOME, 0, {0, kScanHome}},
      {nullptr, SDLK_END, 0, {0, kScanEnd}},
      {nullptr, SDLK_PAGEUP, 0, {0, kScanPgUp}},
      {nullptr, SDLK_PAGEDOWN, 0, {0, kScanPgDn}},
      {nullptr, SDLK_INSERT, 0, {0, kScanIns}},
      {nullptr, SDLK_DELETE, 0, {0, kScanDel}},
      {nullptr, SDLK_KP_8, 0, {0, kScanUp}},
      {nullptr, SDLK_KP_PERIOD, 0, {0, kScanDel}},
      {nullptr, SDLK_KP_8, KMOD_NUM, {}},  // its digit comes as text
      {nullptr, SDLK_a, 0, {}},            // its letter comes as text
      {nullptr, SDLK_SPACE, 0, {}},
      {nullptr, SDLK_F11, 0, {}},
      {nullptr, SDLK_z, KMOD_LCTRL, {26}},  // Ctrl+Z, undo
      {nullptr, SDLK_z, KMOD_RCTRL | KMOD_RALT, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? std::string("text ") + c.text : SDL_GetKeyName(c.key));
    if (c.text != nullptr) {
      PushText(c.text);
    } else {
      PushKey(c.key, c.modifiers);
    }
    EXPECT_EQ(TakeKeys(), c.codes);
  }
}

// F11 and F12 come as keys only for speech, which takes them before the game reads keys.
TEST_F(SdlBackendTest, TheSpeechKeysArriveOnlyWhenAskedFor) {
  backend.reset();
  SdlOptions options{1000, 600};
  options.speechKeys = true;
  backend = std::make_unique<SdlBackend>(options);
  backend->OpenScreen(640, 350);
  PushKey(SDLK_F11);
  PushKey(SDLK_F12);
  EXPECT_EQ(TakeKeys(), (std::vector<int>{0, kScanF11, 0, kScanF12}));
}

TEST_F(SdlBackendTest, AltEnterTogglesFullscreenAndIsNoKey) {
  PushKey(SDLK_RETURN, KMOD_LALT);
  // Return alone gives 13, as the key cases show; with Alt held it must give nothing.
  EXPECT_EQ(TakeKeys(), std::vector<int>{});
  EXPECT_NE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN, 0u);
  PushKey(SDLK_RETURN, KMOD_RALT);
  EXPECT_EQ(TakeKeys(), std::vector<int>{});
  EXPECT_EQ(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(SdlBackendTest, QuitEventEndsTheWaitAndStays) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  std::deque<std::uint8_t> keys;
  EXPECT_EQ(backend->WaitForKeys(kForever, keys), WaitResult::kQuit);
  // No second quit event is pushed, so the backend itself has to remember that it was told to
  // quit.
  EXPECT_EQ(backend->WaitForKeys(backend->NowMicros(), keys), WaitResult::kQuit);
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsTheWait) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  std::deque<std::uint8_t> keys;
  EXPECT_EQ(backend->WaitForKeys(kForever, keys), WaitResult::kQuit);
}

// Seen at the latest when the wait's longest single sleep (half a second) ends.
TEST_F(SdlBackendTest, EventPushedFromAnotherThreadEndsAWaitWithoutDeadline) {
  std::thread pusher([] {
    // The pause makes it likely that the main thread is already inside the wait when the event
    // arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  });
  std::deque<std::uint8_t> keys;
  EXPECT_EQ(backend->WaitForKeys(kForever, keys), WaitResult::kQuit);
  // A std::thread destroyed before it is joined ends the program.
  pusher.join();
}

TEST_F(SdlBackendTest, InterruptSignalsEndAWaitWithoutDeadline) {
  for (int signal : {SIGINT, SIGTERM}) {
    // Quit stays set once seen, so reusing the backend would let the second signal pass without
    // being noticed at all.
    OpenNewBackend();
    std::thread sender([signal] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // Sends the signal to the whole test process. It must be handled by then, since the default
      // action of both signals is to end the process.
      kill(getpid(), signal);
    });
    std::deque<std::uint8_t> keys;
    EXPECT_EQ(backend->WaitForKeys(kForever, keys), WaitResult::kQuit) << signal;
    sender.join();
  }
}

TEST_F(SdlBackendTest, WaitWithoutKeysLastsUntilTheDeadline) {
  std::deque<std::uint8_t> keys;
  for (int round = 0; round < 2; ++round) {
    // 2,500 microseconds is not a whole number of milliseconds: a sleep rounded down to 2 ms would
    // come back early and fail the check on NowMicros.
    const std::uint64_t deadline = backend->NowMicros() + 2'500;
    EXPECT_EQ(backend->WaitForKeys(deadline, keys), WaitResult::kReady);
    EXPECT_GE(backend->NowMicros(), deadline);
    EXPECT_TRUE(keys.empty());
    backend->CloseScreen();  // the second round waits with no window
  }
}

TEST_F(SdlBackendTest, OpensAgainAfterClosing) {
  backend->CloseScreen();
  EXPECT_EQ(backend->Window(), nullptr);
  backend->OpenScreen(720, 348);
  ASSERT_NE(backend->Window(), nullptr);
  // Nothing has been presented since the screen was opened, so even the middle of the window is
  // black.
  EXPECT_EQ(WindowPixel(backend->Window(), 500, 300), 0u);
  TestPicture picture;
  backend->Present(picture.frame);
  EXPECT_EQ(WindowPixel(backend->Window(), 300, 300), kRed);
  // PushText looks up the current window's id, so this shows that keys reach the reopened window.
  PushText("x");
  EXPECT_EQ(TakeKeys(), std::vector<int>{'x'});
}

TEST(SdlSpeakerTest, OpensTheDeviceOnTheFirstToneOrStaysSilentWithoutOne) {
  {
    // SDL's dummy driver opens without sound hardware, so the result does not depend on the
    // machine. The block ends the first speaker before the hint changes for the second.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SdlSpeaker speaker;
    // Tone 0 is silence and must not open the device; the first audible tone does.
    speaker.SetTone(0);
    EXPECT_FALSE(speaker.DeviceOpen());
    speaker.SetTone(440);
    EXPECT_TRUE(speaker.DeviceOpen());
    speaker.SetTone(0);
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  SdlSpeaker silent;
  silent.SetTone(440);
  EXPECT_FALSE(silent.DeviceOpen());
  // A speaker whose device failed to open must still accept further calls.
  silent.SetTone(0);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "", SDL_HINT_OVERRIDE);
}

TEST(SdlSpeakerTest, MachineWithoutASoundDeviceIsSilentWithoutMessages) {
  // Standard error goes to a file while the speaker tries the usual sound library.
  std::FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  // Flushed before each switch of the descriptor, so that buffered text goes to the side it was
  // written for.
  std::fflush(stderr);
  // Keeps the real standard error to put back later. The switch is made on the descriptor because
  // a sound library writes there itself, past anything that only replaces a C++ stream.
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(captured), STDERR_FILENO);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
  {
    // The inner block also brings messages from the speaker's destructor into the captured file.
    SdlSpeaker speaker;
    speaker.SetTone(440);
    speaker.SetTone(0);
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "", SDL_HINT_OVERRIDE);
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  // Descriptors made by dup2 share one file offset, so anything written to standard error moved
  // the position of this file. Zero means that nothing was written.
  EXPECT_EQ(std::ftell(captured), 0L);
  std::fclose(captured);
}

// Lengths of the runs of samples of one sign, ignoring silence.
std::vector<int> SignRuns(const std::vector<std::int16_t>& samples) {
  // For samples 5, 5, 0, 5, -3 the result is 3, 1: the zero is skipped without ending the run. The
  // sign starts at 0, so the first sample that is not 0 opens a run and back() is never called on
  // an empty list.
  std::vector<int> runs;
  int sign = 0;
  for (std::int16_t sample : samples) {
    const int now = sample > 0 ? 1 : (sample < 0 ? -1 : 0);
    if (now == 0) {
      continue;
    }
    if (now == sign) {
      ++runs.back();
    } else {
      runs.push_back(1);
      sign = now;
    }
  }
  return runs;
}

// Each change is a sample position and a tone in hertz, 0 for silence. The wave is passed by
// reference, so it keeps its state after the call.
std::vector<std::int16_t> Play(SquareWave& wave, int count, std::vector<ToneChange> changes) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
  wave.Fill(samples, changes);
  return samples;
}

TEST(SquareWaveTest, RampsUpFromSilenceAndDownToIt) {
  SquareWave wave(48000);
  const int ramp = wave.RampSamples();
  std::vector<std::int16_t> samples = Play(wave, 4800, {{0, 1000}, {2400, 0}});
  // The first sample may be at most one step of the ramp away from silence; the extra 1 allows for
  // rounding.
  EXPECT_LE(std::abs(samples[0]), SquareWave::kAmplitude / ramp + 1);
  // Magnitudes are compared because the wave may change sign during the ramp.
  for (int i = 1; i < ramp; ++i) {
    ASSERT_GE(std::abs(samples[static_cast<std::size_t>(i)]),
              std::abs(samples[static_cast<std::size_t>(i) - 1]))
        << i;
  }
  EXPECT_EQ(std::abs(samples[static_cast<std::size_t>(ramp)]), SquareWave::kAmplitude);
  for (int i = 2401; i < 2400 + ramp; ++i) {
    ASSERT_LE(std::abs(samples[static_cast<std::size_t>(i)]),
              std::abs(samples[static_cast<std::size_t>(i) - 1]))
        << i;
  }
  for (std::size_t i = 2400 + static_cast<std::size_t>(ramp); i < samples.size(); ++i) {
    ASSERT_EQ(samples[i], 0) << i;
  }
}

TEST(SquareWaveTest, ChangesPitchOnlyAtAnEdge) {
  SquareWave wave(48000);
  // 1000 Hz is 24 samples a half period, 400 Hz 60; the change falls in the middle of a half.
  std::vector<std::int16_t> samples = Play(wave, 9600, {{0, 1000}, {2412, 400}});
  // 2412 is 100 half periods of 24 samples plus 12. A change made at once would leave a run that
  // is neither about 24 nor about 60, which the loop below rejects.
  std::vector<int> runs = SignRuns(samples);
  runs.pop_back();  // the last run is cut by the end of the samples
  bool reachedNewPitch = false;
  for (int run : runs) {
    // Runs of the old pitch are at most 25, so 59 marks the new one safely. From there on every
    // run must be about 60, so the wave cannot fall back.
    if (run >= 59) {
      reachedNewPitch = true;
    }
    if (reachedNewPitch) {
      EXPECT_NEAR(run, 60, 1);
    } else {
      EXPECT_NEAR(run, 24, 1);
    }
  }
  // Without this, a wave that ignored the change would pass.
  EXPECT_TRUE(reachedNewPitch);
}

TEST(SquareWaveTest, NeverJumpsExceptAtTheEdgesOfTheWave) {
  SquareWave wave(44100);
  const int ramp = wave.RampSamples();
  std::vector<std::int16_t> samples =
      Play(wave, 44100, {{0, 523}, {5000, 0}, {5100, 880}, {9000, 2000}, {20000, 0}});
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const int before = samples[i - 1];
    const int after = samples[i];
    // Only a direct step from one sign to the other is excused. A step from or to 0 is still
    // checked, which covers starts and stops.
    if ((before > 0 && after < 0) || (before < 0 && after > 0)) {
      continue;  // an edge of the square wave
    }
    ASSERT_LE(std::abs(after - before), SquareWave::kAmplitude / ramp + 1) << i;
  }
}

TEST(ToneQueueTest, KeepsOrderAndTheLatestToneWhenFull) {
  ToneQueue queue;
  // Pushes more tones than the queue holds. The tone equals its number, so a gap or a swap shows
  // up as a wrong value below.
  for (int i = 1; i <= 1100; ++i) {
    queue.Push(static_cast<std::uint64_t>(i), i);
  }
  int expected = 1;
  while (const ToneQueue::Entry* entry = queue.Front()) {
    ASSERT_EQ(entry->hertz, expected);
    ++expected;
    queue.Pop();
  }
  // After the loop this is one more than the last tone kept, so at least 1000 tones were held in
  // order.
  EXPECT_GT(expected, 1000);
  // The newest tone is kept apart when the queue is full, so the speaker can still end on the
  // right one. Taking it clears it, as the next call shows.
  EXPECT_EQ(queue.TakeOverflow(), 1100);
  EXPECT_EQ(queue.TakeOverflow(), ToneQueue::kNone);
  queue.Push(2000, 7);
  ASSERT_NE(queue.Front(), nullptr);
  EXPECT_EQ(queue.Front()->hertz, 7);
}

// The error box through its seam, with no display: a player without a terminal gets the text
// in a box and on standard error; on a terminal the console has said it all.
TEST(SdlErrorBoxTest, ShowsTheErrorOnlyWhenStandardOutputIsNoTerminal) {
  struct Case {
    bool terminal;
    std::string_view text;
    std::string boxed;  // the box's text, empty for no box
  };
  const Case cases[] = {
      {false, "ERROR: config.avd is missing. Start install.exe.",
       "ERROR: config.avd is missing. Start install.exe."},
      {false, "Bad \xE0 byte", "Bad \xCE\xB1 byte"},  // code page 437 shown as UTF-8
      {true, "Runtime error 2 at 0007:0043.", ""},
      {false, "", ""},
  };
  for (const Case& c : cases) {
    // No screen is opened, so the case needs no display.
    SdlBackend backend;
    std::vector<std::string> boxes;
    backend.SetErrorBoxSeam({[&] { return c.terminal; },
                             [&](const std::string& title, const std::string& text) {
                               // Title and text are joined with a bar so that one comparison
                               // checks both and also the number of boxes.
                               boxes.push_back(title + "|" + text);
                             }});
    testing::internal::CaptureStderr();
    backend.ShowError(c.text);
    const std::string error = testing::internal::GetCapturedStderr();
    // Covers both reasons for no box: output on a terminal and an empty text. Standard error must
    // stay empty too.
    if (c.boxed.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.text;
      EXPECT_EQ(error, "") << c.text;
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"VRAN 4|" + c.boxed});
      // Standard error gets the same converted text as the box, plus a line end.
      EXPECT_EQ(error, c.boxed + "\n");
    }
  }
}

}  // namespace
}  // namespace ui

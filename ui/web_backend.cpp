// The web backend's C++ half: frames turned into canvas pixels, waits handed to the page.
#include "ui/web_backend.h"

#include <string_view>

#include "ui/frame_difference.h"
#include "ui/web_keys.h"

// Implemented in ui/web_backend.js.
extern "C" {
void vran_screen_open(int width, int height);
void vran_screen_close();
void vran_screen_paint(const void* pixels, int width, int height, int firstRow, int rows);
double vran_clock_now();
double vran_clock_seed();
// Returns once a key has arrived or the clock reached the deadline (a negative deadline is
// none); a deadline already past returns at once.
void vran_wait(double deadlineMicros, int keysWaiting);
int vran_take_keys(char* buffer, int capacity);
void vran_tone(int hertz);
}

namespace ui {
namespace {

// RGB 0xRRGGBB as the canvas's bytes R, G, B, A (opaque) read as one little-endian word.
std::uint32_t CanvasPixel(std::uint32_t rgb) {
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

}  // namespace

void WebBackend::OpenScreen(int width, int height) {
  width_ = width;
  height_ = height;
  shown_.assign(static_cast<std::size_t>(width) * height, 0);
  palette_ = {};
  rgba_.assign(shown_.size(), CanvasPixel(0));
  vran_screen_open(width, height);
}

void WebBackend::CloseScreen() {
  width_ = 0;
  height_ = 0;
  vran_screen_close();
}

void WebBackend::Present(const Frame& frame) {
  const bool sameScreen = frame.width == width_ && frame.height == height_;
  if (!sameScreen) {
    OpenScreen(frame.width, frame.height);
  }
  // The rows to paint: all of them for a new palette; else those where the frame differs from
  // the one on the canvas, looking only in the frame's changed area when it gives one.
  int first = 0;
  int rows = height_;
  if (frame.palette == palette_) {
    const FrameArea area = sameScreen ? ChangedArea(frame) : FrameArea{0, 0, width_, height_};
    const FrameArea differs = DifferenceIn(shown_.data(), frame.pixels, width_, area);
    first = differs.y;
    rows = differs.height;
  }
  if (rows <= 0) {
    return;
  }
  palette_ = frame.palette;
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = CanvasPixel(palette_[i]);
  }
  const std::size_t begin = static_cast<std::size_t>(first) * width_;
  const std::size_t end = static_cast<std::size_t>(first + rows) * width_;
  for (std::size_t i = begin; i < end; ++i) {
    shown_[i] = frame.pixels[i];
    rgba_[i] = colours[frame.pixels[i] & 15];
  }
  vran_screen_paint(rgba_.data(), width_, height_, first, rows);
}

std::uint64_t WebBackend::NowMicros() {
  return static_cast<std::uint64_t>(vran_clock_now());
}

std::uint32_t WebBackend::TimeOfDaySeed() {
  return static_cast<std::uint32_t>(vran_clock_seed());
}

WaitResult WebBackend::WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) {
  const double deadline = deadlineMicros == kForever ? -1.0 : static_cast<double>(deadlineMicros);
  vran_wait(deadline, static_cast<int>(keys.size()));
  keyBuffer_.resize(256);
  for (;;) {
    const int taken = vran_take_keys(keyBuffer_.data(), static_cast<int>(keyBuffer_.size()));
    AppendStreamKeys(std::string_view(keyBuffer_.data(), static_cast<std::size_t>(taken)), keys);
    if (taken < static_cast<int>(keyBuffer_.size())) {
      return WaitResult::kReady;
    }
  }
}

void WebBackend::SetTone(int hertz) {
  vran_tone(hertz);
}

}  // namespace ui

// The platform of a web page: the picture on the page's canvas, keys from the page, the clock
// of the page, the speaker through Web Audio. Built only for the web (emscripten); the page's
// half of it is ui/web_backend.js.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "ui/backend.h"

namespace ui {

class WebBackend : public Backend {
 public:
  // A page shows any adapter's picture; the display the page chose stands over this.
  Adapter DetectAdapter() override { return Adapter::kVga; }
  // Sizes the canvas to the picture and makes it black.
  void OpenScreen(int width, int height) override;
  void CloseScreen() override;
  // Paints the rows that changed since the last frame.
  void Present(const Frame& frame) override;
  std::uint64_t NowMicros() override;
  std::uint32_t TimeOfDaySeed() override;
  // Sleeps in the page's event loop until a key arrives or the deadline: the program's stack is
  // put aside while the page runs, and taken up again when the page wakes it. The wait that
  // stands in for tests for a key (the input line's blink) is this same one sleep, Backend's
  // default: one timer to the deadline, which a key cuts short.
  WaitResult WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) override;
  void SetTone(int hertz) override;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> shown_;  // indices of the frame on the canvas
  std::array<std::uint32_t, 16> palette_{};
  std::vector<std::uint32_t> rgba_;  // the canvas's pixels, bytes R G B A in memory
  std::vector<char> keyBuffer_;
};

}  // namespace ui

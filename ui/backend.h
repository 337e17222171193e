// The small interface behind which the platform lives: a window (or none), a clock, keys, a tone.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace ui {

// Display adapters a machine can have, as the adapter detection reports them.
enum class Adapter {
  kNone,
  kCga,
  kMcga,
  kEga64,
  kEga,
  kEgaMono,
  kHercules,
  kVga,
  kIbm8514,
  kAtt400,
  kPc3270
};

// A rectangle of a frame's pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct FrameArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// One picture to show: colour indices and the RGB colour each index shows as.
struct Frame {
  const std::uint8_t* pixels = nullptr;  // width * height indices, rows top first
  int width = 0;
  int height = 0;
  std::array<std::uint32_t, 16> palette{};  // 0xRRGGBB for each index
  // When set, every index outside this area is the one of the frame shown before (of the same
  // size), so a backend may take over only this part; the palette may still differ. Unset, any
  // index may have changed.
  std::optional<FrameArea> changed;
};

// What a wait for keys ended with.
enum class WaitResult { kReady, kQuit };

// A clock value meaning "no deadline".
constexpr std::uint64_t kForever = UINT64_MAX;

// The tests for a key that a wait stands in for: one every `everyMicros` after `fromMicros`.
struct KeyPolls {
  std::uint64_t fromMicros = 0;
  std::uint64_t everyMicros = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The adapter this machine offers to graphics detection.
  virtual Adapter DetectAdapter() = 0;
  // Starts showing pictures of this size (the window opens); CloseScreen goes back to text.
  // Throws std::runtime_error when the screen cannot be opened.
  virtual void OpenScreen(int width, int height) = 0;
  virtual void CloseScreen() = 0;
  // Shows one frame. Called only when the visible picture changed.
  virtual void Present(const Frame& frame) = 0;

  // Monotonic microseconds.
  virtual std::uint64_t NowMicros() = 0;
  // Seconds and fraction since midnight, for seeding the random generator.
  virtual std::uint32_t TimeOfDaySeed() = 0;
  // Waits, without spinning, until a key arrives or the clock reaches the deadline; appends the
  // codes of every key that arrived (extended keys as 0 then the scan code) to `keys`.
  // Returns kQuit when the window was closed or the program was interrupted.
  virtual WaitResult WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) = 0;
  // The same wait where the program would otherwise test for a key at each of `polls` with
  // nothing to draw in between: one sleep that a key ends. A backend on a real clock sleeps as
  // WaitForKeys does (the default); one on a simulated clock may make each test, so that what
  // watches the tests sees them as before.
  virtual WaitResult WaitForKeyOrDeadline(std::uint64_t deadlineMicros, const KeyPolls& polls,
                                          std::deque<std::uint8_t>& keys) {
    static_cast<void>(polls);
    return WaitForKeys(deadlineMicros, keys);
  }

  // Sets the speaker: a square wave of this frequency, or silence for 0.
  virtual void SetTone(int hertz) = 0;

  // The text an error ended the program with, already written on the console, for a player
  // who may not see the console. Where the console is all there is, nothing more is done.
  virtual void ShowError(std::string_view /*text*/) {}
};

}  // namespace ui

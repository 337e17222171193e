// A backend with no window: a virtual clock, scripted keys, a tone log and a frame count.
// Tests, tools and scripted runs use it; delays and waits take no real time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/backend.h"

namespace ui {

// One tone the speaker played: its frequency from its start for its duration (microseconds).
struct ToneRecord {
  int hertz = 0;
  std::uint64_t startMicros = 0;
  std::uint64_t durationMicros = 0;
};

// A key code that arrives at a given time of the virtual clock (0: typed ahead).
struct ScriptedKey {
  std::uint64_t atMicros = 0;
  std::uint8_t code = 0;
};

// Thrown when the program waits for a key and no scripted key is left.
struct OutOfKeys {};

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Adapter adapter = Adapter::kVga) : adapter_(adapter) {}

  // Keys to arrive; codes of an extended key are two entries (0, then the scan code).
  void QueueKey(std::uint8_t code, std::uint64_t atMicros = 0);
  void QueueExtendedKey(std::uint8_t scanCode, std::uint64_t atMicros = 0);
  void QueueText(std::string_view text, std::uint64_t atMicros = 0);
  std::size_t PendingKeys() const { return script_.size(); }
  // After the last scripted key, a program that keeps polling for this long of virtual time
  // with no key waiting is taken as waiting: OutOfKeys is thrown. A blocking wait throws at once.
  void SetIdleLimitMicros(std::uint64_t micros) { idleLimit_ = micros; }
  // Called when the program polls or blocks for a key while none is waiting and none is due
  // (not during plain delays). The callback may queue keys: a key it makes due is delivered
  // at once, and only a blocking wait that still has none throws OutOfKeys.
  void SetOnWaitForKey(std::function<void()> callback) { onWait_ = std::move(callback); }
  // During the wait callback: true when the program waits without a deadline (ReadKey), false
  // when it only polls.
  bool WaitIsBlocking() const { return waitBlocking_; }
  // Called when the program waits without waiting for a key (a delay, or the pause before a
  // page flip), before the clock moves on.
  void SetOnTimePasses(std::function<void()> callback) { onTimePasses_ = std::move(callback); }
  // Called with each tone as it ends (the next tone, silence, or the end of the run).
  void SetOnTone(std::function<void(const ToneRecord&)> callback) { onTone_ = std::move(callback); }
  // Makes the next WaitForKeys report that the window was closed.
  void RequestQuit() { quitRequested_ = true; }
  void SetTimeOfDaySeed(std::uint32_t seed) { seed_ = seed; }

  const std::vector<ToneRecord>& Tones() const { return tones_; }
  int PresentedFrames() const { return presentedFrames_; }
  bool ScreenOpen() const { return screenOpen_; }
  // The picture last shown: indices and palette.
  const std::vector<std::uint8_t>& ShownPixels() const { return shownPixels_; }
  const std::array<std::uint32_t, 16>& ShownPalette() const { return shownPalette_; }
  int ShownWidth() const { return shownWidth_; }
  int ShownHeight() const { return shownHeight_; }

  Adapter DetectAdapter() override { return adapter_; }
  void OpenScreen(int width, int height) override;
  void CloseScreen() override;
  void Present(const Frame& frame) override;
  std::uint64_t NowMicros() override { return now_; }
  std::uint32_t TimeOfDaySeed() override { return seed_; }
  WaitResult WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) override;
  // Makes each test for a key the wait stands in for, as the program made them before: a poll
  // at each of `polls` after the one at their start, and the short waits between them, so the
  // clock, the callbacks and the keys come exactly as from those polls.
  WaitResult WaitForKeyOrDeadline(std::uint64_t deadlineMicros, const KeyPolls& polls,
                                  std::deque<std::uint8_t>& keys) override;
  void SetTone(int hertz) override;

 private:
  void CloseTone();
  bool KeyDue(std::uint64_t deadlineMicros) const;

  Adapter adapter_;
  std::uint64_t now_ = 0;
  std::uint32_t seed_ = 1;
  std::deque<ScriptedKey> script_;
  std::uint64_t idleLimit_ = 60'000'000;
  std::uint64_t lastKeyMicros_ = 0;
  std::function<void()> onWait_;
  std::function<void()> onTimePasses_;
  bool waitBlocking_ = false;
  std::function<void(const ToneRecord&)> onTone_;
  bool quitRequested_ = false;
  bool screenOpen_ = false;
  int presentedFrames_ = 0;
  std::vector<std::uint8_t> shownPixels_;
  std::array<std::uint32_t, 16> shownPalette_{};
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  std::vector<ToneRecord> tones_;
  bool toneOn_ = false;
};

}  // namespace ui

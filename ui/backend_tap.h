// A backend in front of another: it passes everything on and tells what passes through it (the
// seed the random generator draws, the keys as they arrive and since when the program waited
// for them, a window closed), and a key it is asked to take never reaches the program. The
// game's recording and its speech keys sit here, outside the game.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/backend.h"

namespace ui {

// Keys that arrived together.
struct KeyArrival {
  std::vector<std::uint8_t> codes;  // an extended key as 0 and its scan code
  std::uint64_t atMicros = 0;       // on the backend's clock
  // When the program began to wait for a key with none waiting, after the keys before these had
  // come; none when it had not (these were typed ahead of the program's next wait).
  std::optional<std::uint64_t> waitedFromMicros;
};

class BackendTap : public Backend {
 public:
  explicit BackendTap(Backend& inner) : inner_(inner) {}

  // Told of each run of keys that arrives, once the keys taken are out of it.
  void SetOnKeys(std::function<void(const KeyArrival&)> callback) { onKeys_ = std::move(callback); }
  // Asked of each key that arrives (a plain code, or an extended key's scan code): true takes it
  // away, so that the program never reads it.
  void SetKeyTaker(std::function<bool(std::uint8_t code, bool extended)> taker) {
    taker_ = std::move(taker);
  }
  // Told of the seed each time the program seeds its random generator from the clock.
  void SetOnSeed(std::function<void(std::uint32_t)> callback) { onSeed_ = std::move(callback); }
  // A wait reported that the window was closed or the program interrupted.
  bool Closed() const { return closed_; }
  // What the backend offered to detection, once asked.
  std::optional<Adapter> Detected() const { return detected_; }

  Adapter DetectAdapter() override;
  void OpenScreen(int width, int height) override { inner_.OpenScreen(width, height); }
  void CloseScreen() override { inner_.CloseScreen(); }
  void Present(const Frame& frame) override { inner_.Present(frame); }
  std::uint64_t NowMicros() override { return inner_.NowMicros(); }
  std::uint32_t TimeOfDaySeed() override;
  WaitResult WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) override;
  WaitResult WaitForKeyOrDeadline(std::uint64_t deadlineMicros, const KeyPolls& polls,
                                  std::deque<std::uint8_t>& keys) override;
  void SetTone(int hertz) override { inner_.SetTone(hertz); }
  void ShowError(std::string_view text) override { inner_.ShowError(text); }

 private:
  void NoteWaiting(bool waitsForKey, const std::deque<std::uint8_t>& keys);
  void TakeArrivals(std::deque<std::uint8_t>& keys, std::size_t before);
  WaitResult Noted(WaitResult result);

  Backend& inner_;
  std::function<void(const KeyArrival&)> onKeys_;
  std::function<bool(std::uint8_t, bool)> taker_;
  std::function<void(std::uint32_t)> onSeed_;
  std::optional<std::uint64_t> waitingFrom_;
  std::optional<Adapter> detected_;
  bool closed_ = false;
};

}  // namespace ui

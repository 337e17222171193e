// The tap in front of a backend: what it passes on is unchanged but for the keys it takes.
#include "ui/backend_tap.h"

namespace ui {

Adapter BackendTap::DetectAdapter() {
  detected_ = inner_.DetectAdapter();
  return *detected_;
}

std::uint32_t BackendTap::TimeOfDaySeed() {
  const std::uint32_t seed = inner_.TimeOfDaySeed();
  if (onSeed_) {
    onSeed_(seed);
  }
  return seed;
}

// The program waits for a key when it polls (a deadline already reached), blocks, or waits in
// place of polls, with no key waiting: the same moments at which a scripted player types.
void BackendTap::NoteWaiting(bool waitsForKey, const std::deque<std::uint8_t>& keys) {
  if (waitsForKey && keys.empty() && !waitingFrom_) {
    waitingFrom_ = inner_.NowMicros();
  }
}

void BackendTap::TakeArrivals(std::deque<std::uint8_t>& keys, std::size_t before) {
  if (keys.size() <= before) {
    return;
  }
  const std::vector<std::uint8_t> arrived(keys.begin() + static_cast<std::ptrdiff_t>(before),
                                          keys.end());
  keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end());
  KeyArrival arrival;
  for (std::size_t i = 0; i < arrived.size(); ++i) {
    const bool extended = arrived[i] == 0 && i + 1 < arrived.size();
    const std::size_t count = extended ? 2 : 1;
    if (!taker_ || !taker_(arrived[i + count - 1], extended)) {
      arrival.codes.insert(arrival.codes.end(), arrived.begin() + static_cast<std::ptrdiff_t>(i),
                           arrived.begin() + static_cast<std::ptrdiff_t>(i + count));
    }
    i += count - 1;
  }
  if (arrival.codes.empty()) {
    return;
  }
  keys.insert(keys.end(), arrival.codes.begin(), arrival.codes.end());
  arrival.atMicros = inner_.NowMicros();
  arrival.waitedFromMicros = waitingFrom_;
  waitingFrom_.reset();
  if (onKeys_) {
    onKeys_(arrival);
  }
}

WaitResult BackendTap::Noted(WaitResult result) {
  if (result == WaitResult::kQuit) {
    closed_ = true;
  }
  return result;
}

WaitResult BackendTap::WaitForKeys(std::uint64_t deadlineMicros, std::deque<std::uint8_t>& keys) {
  NoteWaiting(deadlineMicros == kForever || deadlineMicros <= inner_.NowMicros(), keys);
  const std::size_t before = keys.size();
  const WaitResult result = inner_.WaitForKeys(deadlineMicros, keys);
  TakeArrivals(keys, before);
  return Noted(result);
}

WaitResult BackendTap::WaitForKeyOrDeadline(std::uint64_t deadlineMicros, const KeyPolls& polls,
                                            std::deque<std::uint8_t>& keys) {
  NoteWaiting(true, keys);
  const std::size_t before = keys.size();
  const WaitResult result = inner_.WaitForKeyOrDeadline(deadlineMicros, polls, keys);
  TakeArrivals(keys, before);
  return Noted(result);
}

}  // namespace ui

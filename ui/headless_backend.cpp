// The headless backend: virtual time that advances only when the program waits.
#include "ui/headless_backend.h"

#include <algorithm>

#include "ui/frame_difference.h"

namespace ui {

void HeadlessBackend::QueueKey(std::uint8_t code, std::uint64_t atMicros) {
  script_.push_back({atMicros, code});
}

void HeadlessBackend::QueueExtendedKey(std::uint8_t scanCode, std::uint64_t atMicros) {
  QueueKey(0, atMicros);
  QueueKey(scanCode, atMicros);
}

void HeadlessBackend::QueueText(std::string_view text, std::uint64_t atMicros) {
  for (char c : text) {
    QueueKey(static_cast<std::uint8_t>(c), atMicros);
  }
}

void HeadlessBackend::OpenScreen(int width, int height) {
  screenOpen_ = true;
  shownWidth_ = width;
  shownHeight_ = height;
  shownPixels_.assign(static_cast<std::size_t>(width) * height, 0);
}

void HeadlessBackend::CloseScreen() {
  screenOpen_ = false;
}

void HeadlessBackend::Present(const Frame& frame) {
  ++presentedFrames_;
  shownPalette_ = frame.palette;
  if (frame.changed && frame.width == shownWidth_ && frame.height == shownHeight_ &&
      shownPixels_.size() == static_cast<std::size_t>(frame.width) * frame.height) {
    CopyArea(frame.pixels, shownPixels_.data(), frame.width, *frame.changed);
    return;
  }
  shownWidth_ = frame.width;
  shownHeight_ = frame.height;
  shownPixels_.assign(frame.pixels,
                      frame.pixels + static_cast<std::size_t>(frame.width) * frame.height);
}

bool HeadlessBackend::KeyDue(std::uint64_t deadlineMicros) const {
  return !script_.empty() && script_.front().atMicros <= std::max(now_, deadlineMicros);
}

WaitResult HeadlessBackend::WaitForKeys(std::uint64_t deadlineMicros,
                                        std::deque<std::uint8_t>& keys) {
  if (quitRequested_) {
    quitRequested_ = false;
    return WaitResult::kQuit;
  }
  // Idleness counts only while no key is waiting to be taken: keys typed ahead may keep a long
  // game busy for far longer than the idle limit.
  if (!keys.empty()) {
    lastKeyMicros_ = std::max(lastKeyMicros_, now_);
  }
  bool blocking = deadlineMicros == kForever;
  bool due = KeyDue(deadlineMicros);
  // A poll (deadline now) or a blocking wait with no key waiting is the program waiting for a
  // key; a wait with a later deadline is a delay or a pause until the next refresh.
  bool waitingForKey = keys.empty() && (blocking || deadlineMicros <= now_);
  if (!due && waitingForKey && onWait_) {
    waitBlocking_ = blocking;
    onWait_();
    waitBlocking_ = false;
    due = KeyDue(deadlineMicros);
  } else if (!waitingForKey && onTimePasses_) {
    onTimePasses_();
  }
  if (!due) {
    bool idleTooLong = script_.empty() && deadlineMicros > lastKeyMicros_ + idleLimit_;
    if (blocking || idleTooLong) {
      throw OutOfKeys{};
    }
    now_ = std::max(now_, deadlineMicros);
    return WaitResult::kReady;
  }
  // Keys arrive in the order given; a key scripted for an earlier time than the one before it
  // arrives right after that one.
  now_ = std::max(now_, script_.front().atMicros);
  while (!script_.empty() && script_.front().atMicros <= now_) {
    keys.push_back(script_.front().code);
    script_.pop_front();
  }
  lastKeyMicros_ = now_;
  return WaitResult::kReady;
}

// A poll at `from` came before the wait; the polls after it fall at from + k * every. The wait
// may have been cut short to show a picture, so it can start on one of them still to be made,
// and one due at the deadline is left for after what the program does there.
WaitResult HeadlessBackend::WaitForKeyOrDeadline(std::uint64_t deadlineMicros,
                                                 const KeyPolls& polls,
                                                 std::deque<std::uint8_t>& keys) {
  if (polls.everyMicros == 0 || now_ < polls.fromMicros) {
    return WaitForKeys(deadlineMicros, keys);
  }
  const std::uint64_t step = polls.everyMicros;
  std::uint64_t nextPoll = polls.fromMicros + ((now_ - polls.fromMicros) / step + 1) * step;
  if (now_ > polls.fromMicros && (now_ - polls.fromMicros) % step == 0) {
    nextPoll = now_;
  }
  while (true) {
    if (nextPoll == now_) {
      if (WaitForKeys(now_, keys) == WaitResult::kQuit) {
        return WaitResult::kQuit;
      }
      if (!keys.empty()) {
        return WaitResult::kReady;
      }
      nextPoll += step;
    }
    if (WaitForKeys(std::min(nextPoll, deadlineMicros), keys) == WaitResult::kQuit) {
      return WaitResult::kQuit;
    }
    if (!keys.empty() || now_ >= deadlineMicros) {
      return WaitResult::kReady;
    }
  }
}

void HeadlessBackend::CloseTone() {
  if (toneOn_) {
    tones_.back().durationMicros = now_ - tones_.back().startMicros;
    toneOn_ = false;
    if (onTone_) {
      onTone_(tones_.back());
    }
  }
}

void HeadlessBackend::SetTone(int hertz) {
  if (toneOn_ && tones_.back().hertz == hertz) {
    return;
  }
  CloseTone();
  if (hertz > 0) {
    tones_.push_back({hertz, now_, 0});
    toneOn_ = true;
  }
}

}  // namespace ui

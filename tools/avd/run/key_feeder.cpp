// Lazy feeding of a keys file: every wait and shot is met at the moment the game next waits.
#include "tools/avd/run/key_feeder.h"

#include <algorithm>

#include "ui/input.h"

namespace avd {

namespace {

void QueueCodes(KeyFeeder& feeder, const KeyStep& step, ui::HeadlessBackend& backend,
                std::uint64_t atMicros) {
  for (std::uint8_t code : step.codes) {
    backend.QueueKey(code, atMicros);
  }
  feeder.queuedLines.insert(feeder.queuedLines.end(), step.codeLines.begin(), step.codeLines.end());
}

// When the keys and shots after the waits met so far are due.
std::uint64_t DueMicros(const KeyFeeder& feeder, std::uint64_t now) {
  if (feeder.heldBackMicros == 0) {
    return now;
  }
  return std::max(now, feeder.waitFromMicros + feeder.heldBackMicros);
}

// A blocking wait shows the picture before it blocks and nothing changes until a key comes; a
// polling game may still be animating, so a shot waits for the waits before it to pass, then
// one refresh more for the screen to catch up (once for all the shots of one wait).
bool ShotReady(KeyFeeder& feeder, ui::HeadlessBackend& backend) {
  if (backend.WaitIsBlocking()) {
    return true;
  }
  std::uint64_t now = backend.NowMicros();
  if (now < DueMicros(feeder, now)) {
    return false;
  }
  if (!feeder.settling) {
    feeder.settling = true;
    feeder.settleFromMicros = now;
    return false;
  }
  return now >= feeder.settleFromMicros + kShotSettleMicros;
}

}  // namespace

void StartFeeding(KeyFeeder& feeder, ui::HeadlessBackend& backend) {
  feeder.next = 0;
  feeder.heldBackMicros = 0;
  feeder.settling = false;
  feeder.queuedLines.clear();
  const std::vector<KeyStep>& steps = feeder.script->steps;
  if (!steps.empty() && steps.front().kind == KeyStep::Kind::kKeys) {
    QueueCodes(feeder, steps.front(), backend, 0);
    feeder.next = 1;
  }
  backend.SetOnWaitForKey([&feeder, &backend] { FeedOnWait(feeder, backend); });
  backend.SetOnTimePasses([&feeder, &backend] { ShootOnDelay(feeder, backend); });
}

std::vector<const KeyStep*> TakeStates(KeyFeeder& feeder, ui::HeadlessBackend& backend) {
  std::vector<const KeyStep*> states;
  if (backend.PendingKeys() + ui::WaitingKeyCodes() > 0) {
    return states;
  }
  const std::vector<KeyStep>& steps = feeder.script->steps;
  while (feeder.next < steps.size() && steps[feeder.next].kind == KeyStep::Kind::kState) {
    states.push_back(&steps[feeder.next]);
    ++feeder.next;
  }
  return states;
}

int LineOfLastKeyTaken(const KeyFeeder& feeder, const ui::HeadlessBackend& backend) {
  const std::size_t queued = feeder.queuedLines.size();
  const std::size_t untaken = std::min(queued, backend.PendingKeys() + ui::WaitingKeyCodes());
  return queued == untaken ? 0 : feeder.queuedLines[queued - untaken - 1];
}

void ShootOnDelay(KeyFeeder& feeder, ui::HeadlessBackend& backend) {
  const std::vector<KeyStep>& steps = feeder.script->steps;
  // Only shots timed by a wait already begun at a key wait; keys and the waits that start
  // holding them back are left for the game's next wait for a key.
  while (feeder.heldBackMicros > 0 && feeder.next < steps.size()) {
    const KeyStep& step = steps[feeder.next];
    if (step.kind == KeyStep::Kind::kWait) {
      feeder.heldBackMicros += step.waitMillis * 1000;
      feeder.settling = false;
    } else if (step.kind == KeyStep::Kind::kShot && ShotReady(feeder, backend)) {
      if (feeder.takeShot) {
        feeder.takeShot(step);
      }
    } else {
      return;
    }
    ++feeder.next;
  }
}

void FeedOnWait(KeyFeeder& feeder, ui::HeadlessBackend& backend) {
  if (backend.PendingKeys() > 0) {
    return;
  }
  const std::vector<KeyStep>& steps = feeder.script->steps;
  while (feeder.next < steps.size()) {
    const KeyStep& step = steps[feeder.next];
    switch (step.kind) {
      case KeyStep::Kind::kShot:
        if (!ShotReady(feeder, backend)) {
          return;
        }
        if (feeder.takeShot) {
          feeder.takeShot(step);
        }
        break;
      case KeyStep::Kind::kWait:
        if (feeder.heldBackMicros == 0) {
          feeder.waitFromMicros = backend.NowMicros();
        }
        feeder.heldBackMicros += step.waitMillis * 1000;
        feeder.settling = false;
        break;
      case KeyStep::Kind::kState:
        // Put into the game when the next turn starts (TakeStates); the keys after it wait.
        return;
      case KeyStep::Kind::kKeys:
        QueueCodes(feeder, step, backend, DueMicros(feeder, backend.NowMicros()));
        feeder.heldBackMicros = 0;
        feeder.settling = false;
        ++feeder.next;
        return;
    }
    ++feeder.next;
  }
}

}  // namespace avd

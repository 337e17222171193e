// Lazy feeding of a keys file: every wait and shot is met at the moment the game next waits.
#include "tools/avd/key_feeder.h"

namespace avd {

namespace {

void QueueCodes(const KeyStep& step, ui::HeadlessBackend& backend, std::uint64_t atMicros) {
  for (std::uint8_t code : step.codes) {
    backend.QueueKey(code, atMicros);
  }
}

// A blocking wait shows the picture before it blocks; a poll may not have shown the latest
// drawing yet, so a shot then waits for one refresh of game time (once for all the shots of
// one wait).
bool ShotReady(KeyFeeder& feeder, ui::HeadlessBackend& backend) {
  if (backend.WaitIsBlocking()) {
    return true;
  }
  std::uint64_t now = backend.NowMicros();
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
  const std::vector<KeyStep>& steps = feeder.script->steps;
  if (!steps.empty() && steps.front().kind == KeyStep::Kind::kKeys) {
    QueueCodes(steps.front(), backend, 0);
    feeder.next = 1;
  }
  backend.SetOnWaitForKey([&feeder, &backend] { FeedOnWait(feeder, backend); });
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
        feeder.heldBackMicros += step.waitMillis * 1000;
        break;
      case KeyStep::Kind::kKeys:
        QueueCodes(step, backend, backend.NowMicros() + feeder.heldBackMicros);
        feeder.heldBackMicros = 0;
        feeder.settling = false;
        ++feeder.next;
        return;
    }
    ++feeder.next;
  }
}

}  // namespace avd

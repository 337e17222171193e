// Feeds the steps of a keys file to the headless backend as the game asks for keys: the keys
// before the first wait or shot are typed ahead, each later run of keys is queued only when
// the game has used up the ones before and waits again. A wait lets its time pass on the game's
// clock before the keys and the shots after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/avd/run/keys_file.h"
#include "ui/headless_backend.h"

namespace avd {

// A polling game has drawn what it shows by one display refresh after it began waiting; a
// shot taken while polling waits this long of game time.
constexpr std::uint64_t kShotSettleMicros = 20'000;

struct KeyFeeder {
  const KeysScript* script = nullptr;
  std::size_t next = 0;              // the first step not yet done
  std::uint64_t heldBackMicros = 0;  // waits met since the last keys were queued
  std::uint64_t waitFromMicros = 0;  // game time when the first of those waits was met
  bool settling = false;             // this wait's shots wait for the screen to catch up
  std::uint64_t settleFromMicros = 0;
  std::function<void(const KeyStep&)> takeShot;
  std::vector<int> queuedLines;  // the keys file line of every code queued so far, in order
};

// Queues the keys typed ahead and hooks the rest onto the backend's key waits.
void StartFeeding(KeyFeeder& feeder, ui::HeadlessBackend& backend);
// The game waits for a key: takes the shots that are due and queues the next run of keys.
void FeedOnWait(KeyFeeder& feeder, ui::HeadlessBackend& backend);
// A turn starts: the {State} steps that are next, once every key before them has been taken,
// in order (none when the game has keys still to take).
std::vector<const KeyStep*> TakeStates(KeyFeeder& feeder, ui::HeadlessBackend& backend);
// The keys file line of the last key code the game has taken; 0 before the first.
int LineOfLastKeyTaken(const KeyFeeder& feeder, const ui::HeadlessBackend& backend);
// The game waits for time to pass: takes the shots that a wait before them has made due, so that
// an animation that seldom tests for keys can be photographed between its tests.
void ShootOnDelay(KeyFeeder& feeder, ui::HeadlessBackend& backend);

}  // namespace avd

// The watcher in force: the front door's, or one that does nothing.
#include "engine/play_watcher.h"

namespace engine {
namespace {

PlayWatcher& Nobody() {
  static PlayWatcher nobody;
  return nobody;
}

PlayWatcher*& WatcherInForce() {
  static PlayWatcher* watcher = &Nobody();
  return watcher;
}

}  // namespace

void SetPlayWatcher(PlayWatcher* watcher) {
  WatcherInForce() = watcher != nullptr ? watcher : &Nobody();
}

PlayWatcher& Watcher() {
  return *WatcherInForce();
}

}  // namespace engine

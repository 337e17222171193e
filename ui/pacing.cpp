// The layer's sense of time: keys waiting, delays, retrace-paced page flips, showing the picture.
//
// The visible page is shown whenever it changed, at most once per display refresh (1/70 s), at
// every call that polls or waits. Waiting never spins: it sleeps in the backend until a key, the
// deadline or the next refresh that has something to show.
#include <algorithm>
#include <deque>

#include "ui/backend.h"
#include "ui/frame_difference.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace ui {
namespace {

constexpr std::uint64_t kRefreshMicros = 1'000'000 / 70;

// Key codes that have arrived and not been read; extended keys are two codes.
std::deque<std::uint8_t> waitingKeys;

std::uint64_t RefreshSlot(std::uint64_t micros) {
  return micros / kRefreshMicros;
}

// The window was closed or the program interrupted: end it as the quit word would, silently.
[[noreturn]] void EndOnQuit() {
  NoSound();
  CloseGraph();
  throw ProgramEnd{0};
}

FrameArea ToFrameArea(const ScreenArea& area) {
  if (IsEmpty(area)) {
    return FrameArea{};
  }
  return FrameArea{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1};
}

ScreenArea ToScreenArea(const FrameArea& area) {
  return ScreenArea{area.x, area.y, area.x + area.width - 1, area.y + area.height - 1};
}

// Where the pages differ, looking only inside `area`.
ScreenArea PageDifference(const GraphicsState& g, const ScreenArea& area) {
  if (IsEmpty(area)) {
    return ScreenArea{};
  }
  return ToScreenArea(
      DifferenceIn(g.pages[0].data(), g.pages[1].data(), g.width, ToFrameArea(area)));
}

// Shows the visible page, telling the backend where it may differ from the picture shown
// before, and notes where the other page differs from the new one. Right after a page flip the
// two pages' rows are compared where the new page may differ; outside that, the old picture is
// the other page but for what was drawn into it unseen.
void ShowVisiblePage(GraphicsState& g, std::uint64_t now) {
  Frame frame;
  frame.pixels = g.pages[g.visualPage].data();
  frame.width = g.width;
  frame.height = g.height;
  frame.palette = CurrentPalette(g);
  ScreenArea& shown = g.unshown[static_cast<std::size_t>(g.visualPage)];
  ScreenArea& other = g.unshown[static_cast<std::size_t>(1 - g.visualPage)];
  if (!g.shownOnce) {
    other = PageDifference(g, ScreenArea{0, 0, g.width - 1, g.height - 1});
  } else if (g.shownPage == g.visualPage) {
    frame.changed = ToFrameArea(shown);
    other = Union(other, shown);
  } else {
    const ScreenArea differs = PageDifference(g, shown);
    frame.changed = ToFrameArea(Union(differs, Intersection(other, shown)));
    other = Union(other, differs);
  }
  shown = ScreenArea{};
  g.shownPage = g.visualPage;
  g.backend->Present(frame);
  g.visibleChanged = false;
  g.lastPresentMicros = now;
  g.shownOnce = true;
}

// When a changed visible page may next be shown: the start of the next refresh slot.
std::uint64_t NextShowTime(const GraphicsState& g) {
  if (!g.open || !g.visibleChanged || g.displayHeld) {
    return kForever;
  }
  if (!g.shownOnce) {
    return 0;
  }
  return (RefreshSlot(g.lastPresentMicros) + 1) * kRefreshMicros;
}

void ShowIfDue(GraphicsState& g, std::uint64_t now) {
  if (now >= NextShowTime(g)) {
    ShowVisiblePage(g, now);
  }
}

// Sleeps until the deadline, or until a key is waiting when stopAtKey is set, showing the
// visible page whenever it changed and a refresh is due. With `polls`, the backend learns which
// tests for a key the wait replaces.
void WaitUntil(std::uint64_t deadline, bool stopAtKey, bool showWhileWaiting = true,
               const KeyPolls* polls = nullptr) {
  GraphicsState& g = Device();
  while (true) {
    std::uint64_t now = g.backend->NowMicros();
    if (showWhileWaiting) {
      ShowIfDue(g, now);
    }
    if ((stopAtKey && !waitingKeys.empty()) || now >= deadline) {
      return;
    }
    std::uint64_t wake = showWhileWaiting ? std::min(deadline, NextShowTime(g)) : deadline;
    wake = std::max(wake, now);
    const WaitResult result = polls != nullptr
                                  ? g.backend->WaitForKeyOrDeadline(wake, *polls, waitingKeys)
                                  : g.backend->WaitForKeys(wake, waitingKeys);
    if (result == WaitResult::kQuit) {
      EndOnQuit();
    }
  }
}

bool HaveBackend() {
  return Device().backend != nullptr;
}

}  // namespace

bool KeyPressedNow() {
  GraphicsState& g = Device();
  if (!HaveBackend()) {
    return false;
  }
  std::uint64_t now = g.backend->NowMicros();
  if (waitingKeys.empty() && g.backend->WaitForKeys(now, waitingKeys) == WaitResult::kQuit) {
    EndOnQuit();
  }
  ShowIfDue(g, now);
  return !waitingKeys.empty();
}

bool KeyPressed() {
  if (KeyPressedNow()) {
    return true;
  }
  if (!HaveBackend()) {
    return false;
  }
  std::uint64_t now = Device().backend->NowMicros();
  WaitUntil(now + kKeyPollMicros, true);
  return !waitingKeys.empty();
}

bool KeyPressedWithin(std::uint64_t micros) {
  if (KeyPressedNow()) {
    return true;
  }
  if (!HaveBackend()) {
    return false;
  }
  const KeyPolls polls{Device().backend->NowMicros(), kKeyPollMicros};
  WaitUntil(polls.fromMicros + micros, true, true, &polls);
  return !waitingKeys.empty();
}

std::uint8_t ReadKey() {
  if (!HaveBackend()) {
    return 13;
  }
  WaitUntil(kForever, true);
  std::uint8_t code = waitingKeys.front();
  waitingKeys.pop_front();
  return code;
}

void Delay(int milliseconds) {
  if (!HaveBackend() || milliseconds <= 0) {
    return;
  }
  std::uint64_t now = Device().backend->NowMicros();
  WaitUntil(now + static_cast<std::uint64_t>(milliseconds) * 1000, false);
}

void SetVisualPage(int page) {
  GraphicsState& g = Device();
  if ((page != 0 && page != 1) || !HaveBackend()) {
    return;
  }
  // Like waiting for the vertical retrace: the flip happens at the start of the next refresh.
  std::uint64_t now = g.backend->NowMicros();
  WaitUntil((RefreshSlot(now) + 1) * kRefreshMicros, false, false);
  if (page != g.visualPage) {
    g.visualPage = page;
    g.visibleChanged = true;
  }
  if (g.open && g.visibleChanged && !g.displayHeld) {
    ShowVisiblePage(g, g.backend->NowMicros());
  }
}

void HoldDisplay(bool held) {
  GraphicsState& g = Device();
  g.displayHeld = held;
  if (!held && g.open && g.visibleChanged && HaveBackend()) {
    ShowVisiblePage(g, g.backend->NowMicros());
  }
}

void Sound(int hertz) {
  if (HaveBackend()) {
    Device().backend->SetTone(std::max(hertz, 0));
  }
}

void NoSound() {
  Sound(0);
}

void DiscardWaitingKeys() {
  waitingKeys.clear();
}

std::size_t WaitingKeyCodes() {
  return waitingKeys.size();
}

}  // namespace ui

// Looking back: the window's history drawn into its message area in place of its own lines.
#include "engine/scrollback.h"

#include <algorithm>

namespace engine {
namespace {

// The message area's lines; the twelfth slot, always empty in the original, holds the mark.
constexpr std::size_t kShownLines = kWindowSlots - 1;

std::size_t FarthestBack(const TextWindow& window) {
  const std::size_t kept = window.history.lines.size();
  return kept > kShownLines ? kept - kShownLines : 0;
}

// The eleven history lines that end `back` lines before the newest, and the mark.
WindowLines ViewBack(const TextWindow& window, std::size_t back) {
  const LineHistory& history = window.history;
  const std::size_t end = history.lines.size() - back;
  const std::size_t begin = end > kShownLines ? end - kShownLines : 0;
  WindowLines view;
  for (std::size_t i = begin; i < end; ++i) {
    view[i - begin + 1].Assign(history.lines[i]);
  }
  const std::uint64_t dropped = history.added - history.lines.size();
  view[kWindowSlots].Assign(LookingBackMark(dropped + begin + 1, dropped + end, history.added));
  return view;
}

void Show(Scrollback& scrollback, TextWindow& window, std::size_t back) {
  scrollback.back = back;
  DrawLinesInPlace(window, back == 0 ? window.lines : ViewBack(window, back));
}

}  // namespace

std::string LookingBackMark(std::uint64_t first, std::uint64_t last, std::uint64_t total) {
  return "#-- ranije: redovi " + std::to_string(first) + "-" + std::to_string(last) + " od " +
         std::to_string(total) + ", PgDn napred --";
}

bool LookingBack(const Scrollback& scrollback) {
  return scrollback.back != 0;
}

bool LookBack(Scrollback& scrollback, TextWindow& window) {
  const std::size_t back = std::min(scrollback.back + kShownLines, FarthestBack(window));
  if (back == scrollback.back) {
    return false;
  }
  Show(scrollback, window, back);
  return true;
}

bool LookForward(Scrollback& scrollback, TextWindow& window) {
  if (scrollback.back == 0) {
    return false;
  }
  Show(scrollback, window, scrollback.back > kShownLines ? scrollback.back - kShownLines : 0);
  return true;
}

void ReturnToPresent(Scrollback& scrollback, TextWindow& window) {
  if (scrollback.back != 0) {
    Show(scrollback, window, 0);
  }
}

}  // namespace engine

// Not in the original: looking back through the message window's earlier lines, a window at a
// time (PgUp, PgDn), with a mark in the empty last slot that says what is in view.
#pragma once

#include <cstddef>
#include <string>

#include "engine/text_window.h"

namespace engine {

struct Scrollback {
  std::size_t back = 0;  // lines between the newest and the last one in view; 0: the present
};

// The mark shown while looking back: which lines of the whole session are in view.
std::string LookingBackMark(std::uint64_t first, std::uint64_t last, std::uint64_t total);

bool LookingBack(const Scrollback& scrollback);
// One window further back (PgUp), or forward (PgDn, to the present at last); false when there
// is nothing more that way and nothing was drawn.
bool LookBack(Scrollback& scrollback, TextWindow& window);
bool LookForward(Scrollback& scrollback, TextWindow& window);
// The window's own lines again, as they were.
void ReturnToPresent(Scrollback& scrollback, TextWindow& window);

}  // namespace engine

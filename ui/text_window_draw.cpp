// Placeholder until the window drawing is built.
#include "ui/graph.h"
#include "ui/text_window.h"

namespace ui {
void Show(TextWindow&) {}
void RedrawLines(TextWindow& window) {
  window.visiblePage = static_cast<std::uint8_t>(1 - window.visiblePage);
  SetVisualPage(window.visiblePage);
  SetActivePage(1 - window.visiblePage);
}
}  // namespace ui

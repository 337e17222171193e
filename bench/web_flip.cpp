// web_flip: a page-flipped animation on the web backend, as fast as the display refresh lets
// it: a bar moves across the hidden page, which is then shown. For bench/web_measure.mjs, which
// counts the frames the page paints.
#include <emscripten.h>

#include "ui/graph.h"
#include "ui/input.h"
#include "ui/web_backend.h"

int main() {
  static ui::WebBackend backend;
  ui::AttachBackend(&backend);
  ui::RegisterAllBuiltIns();
  int driver = ui::kVga;
  int mode = ui::kVgaMed;
  ui::InitGraph(driver, mode, "");
  ui::SetFillStyle(ui::kSolidFill, 14);
  for (int frame = 0;; ++frame) {
    const int page = frame % 2;
    const int x = (frame * 4) % (ui::GetMaxX() - 40);
    ui::SetActivePage(page);
    ui::ClearDevice();
    ui::Bar(x, 100, x + 40, 250);
    ui::SetVisualPage(page);
    EM_ASM({ Module['flips'] = $0; }, frame + 1);
  }
}

// Drawing costs on the headless device: bars, lines, text, images.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/graph.h"
#include "ui/headless_backend.h"

namespace {

// Opens a 640x350 colour device for the length of one benchmark.
class Screen {
 public:
  Screen() {
    // The device has to be attached before InitGraph, which opens the screen on it.
    ui::AttachBackend(&backend_);
    ui::RegisterAllBuiltIns();
    int driver = ui::kVga;
    int mode = ui::kVgaMed;
    ui::InitGraph(driver, mode, "");
  }
  ~Screen() {
    // Closing comes first, while the backend is still attached; backend_ itself is destroyed only
    // after this body has detached it.
    ui::CloseGraph();
    ui::AttachBackend(nullptr);
  }

 private:
  ui::HeadlessBackend backend_;
};

void FullScreenBar(benchmark::State& state) {
  Screen screen;
  // The benchmark argument picks the fill style, so a solid and a patterned fill are timed over
  // the same area.
  ui::SetFillStyle(static_cast<int>(state.range(0)), 14);
  for (auto _ : state) {
    ui::Bar(0, 0, 639, 349);
  }
}
BENCHMARK(FullScreenBar)->Arg(ui::kSolidFill)->Arg(ui::kCloseDotFill);

void ThousandLines(benchmark::State& state) {
  Screen screen;
  ui::SetLineStyle(ui::kSolidLn, 0, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      ui::SetColor(i & 15);
      // The remainders keep both ends on the 640x350 screen while length and slope vary: i = 20
      // draws from (100, 220) to (420, 230) in colour 4.
      ui::Line((i * 37) % 640, (i * 11) % 350, (i * 53) % 640, (i * 29) % 350);
    }
  }
}
BENCHMARK(ThousandLines)->Arg(ui::kNormWidth)->Arg(ui::kThickWidth);

void ScreenOf8x8Text(benchmark::State& state) {
  Screen screen;
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  ui::SetTextJustify(ui::kLeftText, ui::kTopText);
  std::string row(80, 'A');
  for (int i = 0; i < 80; ++i) {
    // Eighty different characters, '!' (33) to 'p' (112), fill the 640-pixel width at 8 pixels
    // each.
    row[static_cast<std::size_t>(i)] = static_cast<char>('!' + i);
  }
  for (auto _ : state) {
    // 43 rows of 8 pixels take 344 of the 350 lines; a 44th would run off the bottom.
    for (int y = 0; y < 43; ++y) {
      ui::OutTextXY(0, y * 8, row);
    }
  }
}
BENCHMARK(ScreenOf8x8Text);

void StatusLineInSmallFont(benchmark::State& state) {
  Screen screen;
  ui::SetTextStyle(ui::kSmallFont, ui::kHorizDir, 4);
  ui::SetTextJustify(ui::kCenterText, ui::kBottomText);
  for (auto _ : state) {
    ui::OutTextXY(319, 346,
                  "F1 HELP | F2 MAPA | F3 L.KOM | F4 INVENTAR | F5 ARGH | F6 BUS | F7 PRICAJ | "
                  "F8 SNIMI | F9 UCITAJ | F10 KRAJ");
  }
}
BENCHMARK(StatusLineInSmallFont);

void GetAndPutImage101x121(benchmark::State& state) {
  Screen screen;
  // Both corners count, hence 101x121 pixels; allocating here keeps it out of the timing.
  std::vector<std::uint8_t> buffer(ui::ImageSize(0, 0, 100, 120));
  for (auto _ : state) {
    ui::GetImage(0, 0, 100, 120, buffer);
    ui::PutImage(300, 100, buffer, ui::kCopyPut);
  }
}
BENCHMARK(GetAndPutImage101x121);

}  // namespace

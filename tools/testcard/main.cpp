// testcard: shows the graphics layer's test card, or one of the text's sample sheets, in the
// real window, or writes it to PNG.
//
//   testcard [--hercules] [--sheet fonts|justifications|game-lines] [--png FILE]
//
// In the window every key is shown by its codes at the bottom; Esc ends the program.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "tools/testcard/sample_sheets.h"
#include "tools/testcard/test_card.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/png_writer.h"
#include "ui/program_end.h"
#include "ui/sdl_backend.h"

namespace {

void Open(bool hercules) {
  ui::RegisterAllBuiltIns();
  int driver = hercules ? ui::kHercMono : ui::kVga;
  int mode = hercules ? ui::kHercMonoHi : ui::kVgaMed;
  ui::InitGraph(driver, mode, "");
}

// Shows the codes of each key until Esc, in the 8x8 font along the bottom of the screen.
void EchoKeys() {
  std::string shown;
  while (true) {
    int code = ui::ReadKey();
    if (code == 27) {
      return;
    }
    shown += std::to_string(code) + " ";
    if (shown.size() > 70) {
      shown.erase(0, shown.size() - 70);
    }
    ui::SetFillStyle(ui::kSolidFill, 0);
    ui::Bar(0, ui::GetMaxY() - 9, ui::GetMaxX(), ui::GetMaxY());
    ui::SetColor(15);
    ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
    ui::SetTextJustify(ui::kLeftText, ui::kBottomText);
    ui::OutTextXY(4, ui::GetMaxY(), "keys: " + shown);
  }
}

// Draws the test card, or the sample sheet of this name; false when there is no such sheet.
bool DrawCard(std::string_view sheet) {
  if (sheet.empty()) {
    ui::DrawTestCard();
  } else if (sheet == "fonts") {
    ui::DrawSampleSheet(ui::FontsSheet());
  } else if (sheet == "justifications") {
    ui::DrawSampleSheet(ui::JustificationsSheet());
  } else if (sheet == "game-lines") {
    ui::DrawSampleSheet(ui::GameLinesSheet());
  } else {
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: testcard [--hercules] [--sheet fonts|justifications|game-lines] [--png FILE]\n";

}  // namespace

int main(int argc, char** argv) {
  bool hercules = false;
  std::string png;
  std::string sheet;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--hercules") {
      hercules = true;
    } else if (argument == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else if (argument == "--sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  std::unique_ptr<ui::Backend> backend;
  if (png.empty()) {
    backend = std::make_unique<ui::SdlBackend>();
  } else {
    backend = std::make_unique<ui::HeadlessBackend>(ui::Adapter::kVga);
  }
  ui::AttachBackend(backend.get());
  try {
    Open(hercules);
    if (!DrawCard(sheet)) {
      ui::CloseGraph();
      std::fputs(kUsage, stderr);
      return 2;
    }
    if (!png.empty()) {
      bool written = ui::WritePagePng(png, 0);
      ui::CloseGraph();
      return written ? 0 : 1;
    }
    EchoKeys();
    ui::CloseGraph();
  } catch (const ui::ProgramEnd& end) {
    return end.exitCode;
  }
  return 0;
}

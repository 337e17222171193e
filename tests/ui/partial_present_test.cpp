// Presenting only what changed: the layer tells the backend where each new picture may differ
// from the one shown before, and a backend that takes over only that area always shows the
// whole picture presented, whatever was drawn into which page and flipped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/glyph_rows.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace ui {
namespace {

// The headless backend, which keeps only the changed areas, checked after every picture
// against the whole frame it was given.
class CheckingBackend : public HeadlessBackend {
 public:
  int presents = 0;
  int partial = 0;
  std::vector<int> wrong;  // the numbers of the pictures shown wrong

  void Present(const Frame& frame) override {
    HeadlessBackend::Present(frame);
    ++presents;
    partial += frame.changed ? 1 : 0;
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    if (ShownPixels() != std::vector<std::uint8_t>(frame.pixels, frame.pixels + count)) {
      wrong.push_back(presents);
    }
  }
};

void Open() {
  RegisterAllBuiltIns();
  int driver = kVga;
  int mode = kVgaMed;
  InitGraph(driver, mode, "");
}

std::vector<std::uint8_t> Image() {
  std::vector<std::uint8_t> image(ImageSize(0, 0, 40, 30));
  for (std::size_t i = 4; i < image.size(); ++i) {
    image[i] = static_cast<std::uint8_t>(i * 37);
  }
  image[0] = 40;
  image[1] = 0;
  image[2] = 30;
  image[3] = 0;
  return image;
}

struct Drawing {
  const char* name;
  void (*draw)();
};

// Drawing of every kind, each into a small part of the screen.
const Drawing kDrawings[] = {
    {"line", [] { Line(30, 40, 90, 61); }},
    {"thick line",
     [] {
       SetLineStyle(kSolidLn, 0, kThickWidth);
       Line(200, 300, 150, 250);
       SetLineStyle(kSolidLn, 0, kNormWidth);
     }},
    {"rectangle", [] { Rectangle(20, 250, 120, 340); }},
    {"bar", [] { Bar(100, 100, 200, 150); }},
    {"polygon",
     [] {
       const PointType corners[] = {{300, 10}, {400, 40}, {350, 120}};
       FillPoly(corners);
     }},
    {"ellipse", [] { FillEllipse(500, 200, 60, 30); }},
    {"pixel", [] { PutPixel(639, 349, 14); }},
    {"8x8 text", [] { OutTextXY(10, 10, "VRAN 4"); }},
    {"upward text",
     [] {
       SetTextStyle(kDefaultFont, kVertDir, 2);
       OutTextXY(600, 300, "gore");
       SetTextStyle(kDefaultFont, kHorizDir, 1);
     }},
    {"stroked text",
     [] {
       SetTextStyle(kTriplexFont, kHorizDir, 4);
       OutTextXY(250, 170, "KLJUC");
       SetTextStyle(kDefaultFont, kHorizDir, 1);
     }},
    {"clipped text",
     [] {
       SetViewPort(50, 50, 300, 200, true);
       OutTextXY(-20, 30, "preko ivice");
       SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
     }},
    {"image",
     [] {
       static const std::vector<std::uint8_t> image = Image();
       PutImage(560, 280, image, kCopyPut);
       PutImage(550, 270, image, 1);  // exclusive or
     }},
    {"glyph rows",
     [] {
       static const std::uint8_t solid[] = {0xFF, 0x81, 0xFF, 0xFF};
       GlyphPen pen = StartGlyphs(Device(), 15);
       DrawGlyphRows(pen, solid, 100 + Device().viewPort.x1, 200 + Device().viewPort.y1, 1);
       FinishGlyphs(pen);
     }},
    {"cleared viewport",
     [] {
       SetViewPort(200, 200, 400, 300, true);
       ClearViewPort();
       SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
     }},
};

// Both pages filled alike and shown in turn, so the layer knows they are the same.
void StartAlike() {
  for (int page : {1, 0}) {
    SetActivePage(page);
    SetFillStyle(kSolidFill, 1);
    Bar(0, 0, GetMaxX(), GetMaxY());
    SetVisualPage(page);
  }
  SetFillStyle(kSolidFill, 12);
  SetColor(15);
}

TEST(PartialPresentTest, WhatIsShownIsAlwaysTheWholePicturePresented) {
  CheckingBackend backend;
  backend.QueueKey(13, 100'000'000);
  AttachBackend(&backend);
  Open();
  for (const Drawing& drawing : kDrawings) {
    SCOPED_TRACE(drawing.name);
    backend.wrong.clear();
    StartAlike();
    // Into the hidden page, then shown by a flip.
    SetActivePage(1);
    drawing.draw();
    SetVisualPage(1);
    // Moved a little, into the shown page, then flipped back to the page without either.
    SetViewPort(7, 5, GetMaxX(), GetMaxY(), false);
    SetColor(14);
    drawing.draw();
    Delay(20);
    SetVisualPage(0);
    // Moved otherwise, into the shown page, and flipped away before it could be shown.
    SetActivePage(0);
    SetViewPort(-5, 3, GetMaxX(), GetMaxY(), false);
    SetColor(9);
    drawing.draw();
    SetVisualPage(1);
    SetVisualPage(0);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    EXPECT_TRUE(backend.wrong.empty()) << "picture shown wrong: " << backend.wrong.front();
  }
  // Drawn into the shown page unseen, far from what the other page holds: shown when flipped
  // back.
  StartAlike();
  SetActivePage(1);
  Bar(10, 10, 20, 20);
  SetVisualPage(1);
  SetVisualPage(0);
  SetActivePage(0);
  Bar(500, 300, 510, 310);
  SetVisualPage(1);
  SetVisualPage(0);
  // A new start of graphics: the page not shown first is known only by comparing.
  CloseGraph();
  Open();
  SetActivePage(1);
  OutTextXY(320, 180, "posle");
  SetActivePage(0);
  Delay(20);
  SetVisualPage(1);
  CloseGraph();
  AttachBackend(nullptr);
  EXPECT_TRUE(backend.wrong.empty());
  EXPECT_GE(backend.partial, 50) << "most pictures tell their changed area";
}

}  // namespace
}  // namespace ui

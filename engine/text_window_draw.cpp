// Drawing the text window: the frame, the message area, the input box and the title bar, and
// the page-flipped refresh of the message lines.
#include <array>

#include "engine/text_window.h"
#include "ui/graph.h"

namespace engine {

// Shared with the input line (input_line.cpp), which draws into the same window.
void UseWindowViewport(const TextWindow& window) {
  ui::SetViewPort(window.left, window.top, window.left + window.width - 1,
                  window.top + window.height - 1, true);
}

void UseScreenViewport() {
  ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
}

namespace {

// Ring colours by the parity of the ring's number.
constexpr int kEvenRingColour = 5;
constexpr int kOddRingColour = 2;
constexpr int kEvenRingMonoColour = 15;
constexpr int kOddRingMonoColour = 0;
constexpr int kInteriorColour = 1;
constexpr int kRaisedFaceColour = 7;
constexpr int kRaisedOutlineColour = 8;
constexpr int kSunkenFaceColour = 8;
constexpr int kSunkenOutlineColour = 1;
constexpr int kTitleLineColour = 2;
constexpr int kTitleTextColour = 15;
// The message area's border in every palette: it keeps the area apart from the window's inside.
constexpr int kLineAreaBorderColour = 14;

// The four-corner polygon in that order: outline in the current colour, inside in the fill style.
void FillQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const std::array<ui::PointType, 4> corners = {{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
  ui::FillPoly(corners);
}

// The message area: a field with a border, brown and yellow in the original palette (a dark
// border on the mono display).
void ClearLineArea(const TextWindow& window) {
  UseWindowViewport(window);
  const int x1 = window.lineLeft - 4;
  const int y1 = window.lineTop - 4;
  const int x2 = window.width - window.lineLeft + 4;
  const int y2 = window.lineTop - 4 + window.lineAreaHeight;
  ui::SetFillStyle(ui::kSolidFill, window.lineAreaColour);
  ui::Bar(x1, y1, x2, y2);
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  ui::SetColor(window.mono ? 0 : kLineAreaBorderColour);
  ui::Rectangle(x1, y1, x2, y2);
  UseScreenViewport();
}

// Rings frameInset..frameInset + frameDepth, ring i lying 2i pixels inside the edge, and the
// shadow strips along the bottom and right edges.
void DrawFrame(const TextWindow& window) {
  UseWindowViewport(window);
  const int w = window.width;
  const int h = window.height;
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  for (int i = window.frameInset; i <= window.frameInset + window.frameDepth; ++i) {
    const bool even = i % 2 == 0;
    if (window.mono) {
      ui::SetColor(even ? kEvenRingMonoColour : kOddRingMonoColour);
    } else {
      ui::SetColor(even ? kEvenRingColour : kOddRingColour);
    }
    ui::Rectangle(2 * i, 2 * i, w - 2 * i, h - 2 * i);
  }
  const int inset = window.frameInset;
  ui::SetFillStyle(ui::kSolidFill, kInteriorColour);
  ui::Bar(3 * inset + 1, h - 2 * inset + 1, w, h);
  ui::Bar(w - 2 * inset + 1, 3 * inset + 1, w, h);
  UseScreenViewport();
}

// The bevelled input box: light top and left faces, dark bottom and right faces.
void DrawInputBox(const TextWindow& window) {
  UseWindowViewport(window);
  const int w = window.width;
  const int bx = window.inputBoxLeft;
  const int by = window.inputBoxTop;
  const int d = window.bevelDepth;
  const int h = window.inputBoxHeight;
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  ui::SetColor(window.mono ? 0 : kRaisedOutlineColour);
  ui::SetFillStyle(ui::kSolidFill, kRaisedFaceColour);
  FillQuad(bx, by, w - bx, by, w - bx - d, by + d, bx + d, by + d);
  FillQuad(bx, by, bx, by + h, bx + d, by + h - d, bx + d, by + d);
  if (window.mono) {
    ui::SetFillStyle(ui::kCloseDotFill, 0);
    ui::SetColor(0);
  } else {
    ui::SetFillStyle(ui::kSolidFill, kSunkenFaceColour);
    ui::SetColor(kSunkenOutlineColour);
  }
  FillQuad(bx, by + h, w - bx, by + h, w - bx - d, by + h - d, bx + d, by + h - d);
  FillQuad(w - bx, by, w - bx, by + h, w - bx - d, by + h - d, w - bx - d, by + d);
  if (window.mono) {
    ui::Rectangle(bx, by, w - bx, by + h);
    ui::Rectangle(bx + d, by + d, w - bx - d, by + h - d);
  }
  UseScreenViewport();
}

// The line under the title bar and the title text.
void DrawTitleBar(const TextWindow& window) {
  UseWindowViewport(window);
  const int a = window.frameInset + 2 * window.frameDepth + 1;
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  ui::SetColor(window.mono ? 0 : kTitleLineColour);
  ui::Line(a, a + window.titleBarHeight, a + window.width - 2 * a, a + window.titleBarHeight);
  ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
  ui::SetColor(window.mono ? 0 : kTitleTextColour);
  ui::OutTextXY(a + window.titleIndent, a + 1 + window.titleBarHeight / 2, window.title.View());
  UseScreenViewport();
}

// The inside of the message area's border, with clipping: a line longer than the area shows
// its characters up to the border and no further, so it leaves nothing on the frame.
void UseLineAreaViewport(const TextWindow& window, int& left, int& top) {
  left = window.lineLeft - 3;
  top = window.lineTop - 3;
  const int right = window.width - window.lineLeft + 3;
  const int bottom = window.lineTop - 5 + window.lineAreaHeight;
  ui::SetViewPort(window.left + left, window.top + top, window.left + right, window.top + bottom,
                  true);
}

// Slots 1..12 into the message area of the active page; a leading "#" or "$" picks the colour
// and is not shown.
void DrawLines(const TextWindow& window, const WindowLines& lines) {
  int areaLeft = 0;
  int areaTop = 0;
  UseLineAreaViewport(window, areaLeft, areaTop);
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
  for (int j = 1; j <= kWindowSlots; ++j) {
    std::string_view text = lines[j].View();
    if (text.empty()) {
      continue;
    }
    if (text.front() == '#') {
      ui::SetColor(window.headingColour);
      text.remove_prefix(1);
    } else if (text.front() == '$') {
      ui::SetColor(window.echoColour);
      text.remove_prefix(1);
    } else {
      ui::SetColor(window.textColour);
    }
    ui::OutTextXY(window.lineLeft - areaLeft,
                  window.lineSpacing * (j - 1) + window.lineTop + 3 - areaTop, text);
  }
  UseScreenViewport();
}

}  // namespace

void Show(TextWindow& window) {
  const int inside = 2 * window.frameDepth + window.frameInset;
  for (int page = 0; page <= 1; ++page) {
    ui::SetActivePage(page);
    UseScreenViewport();
    ui::SetFillStyle(ui::kSolidFill, kInteriorColour);
    ui::Bar(window.left + inside, window.top + inside, window.left + window.width - inside,
            window.top + window.height - inside);
    ClearLineArea(window);
    // visiblePage equals page here, so this leaves the page active again.
    RedrawLines(window);
    DrawFrame(window);
    DrawInputBox(window);
    DrawTitleBar(window);
  }
}

void RedrawLines(TextWindow& window) {
  for (int pass = 0; pass <= 1; ++pass) {
    const int hidden = 1 - window.visiblePage;
    ui::SetActivePage(hidden);
    ClearLineArea(window);
    DrawLines(window, window.lines);
    if (pass == 0) {
      ui::SetVisualPage(hidden);
      window.visiblePage = static_cast<std::uint8_t>(hidden);
    }
  }
}

void DrawLinesInPlace(TextWindow& window, const WindowLines& lines) {
  for (const int page : {1 - window.visiblePage, static_cast<int>(window.visiblePage)}) {
    ui::SetActivePage(page);
    ClearLineArea(window);
    DrawLines(window, lines);
  }
}

}  // namespace engine

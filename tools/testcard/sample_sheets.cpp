// The sample sheets of the layer's text, as lists of texts with the marks drawn after them.
#include "tools/testcard/sample_sheets.h"

#include "engine/function_keys.h"
#include "ui/graph.h"

namespace ui {
namespace {

// The reference points of the justifications, in the order of JustificationsSheet's texts.
struct Justification {
  int horizontal;
  int vertical;
};

constexpr Justification kJustifications[] = {
    {kLeftText, kBottomText},   {kLeftText, kCenterText},   {kLeftText, kTopText},
    {kCenterText, kBottomText}, {kCenterText, kCenterText}, {kCenterText, kTopText},
    {kRightText, kBottomText},  {kRightText, kCenterText},  {kRightText, kTopText},
};

// Where the justifications sheet writes justification i: across, the stroked text and the 8x8
// text 80 pixels beside it; upwards, a column of its own.
int AcrossX(const Justification& j) {
  return 110 + 210 * j.horizontal;
}
int AcrossY(const Justification& j) {
  return 30 + 45 * (2 - j.vertical);
}
int AcrossBitmapX(const Justification& j) {
  return AcrossX(j) + (j.horizontal == kRightText ? -80 : 80);
}
int UpwardsX(int i) {
  return 30 + 68 * i;
}
constexpr int kUpwardsStrokedY = 215;
constexpr int kUpwardsBitmapY = 300;

// A red cross whose centre is left out, so the reference point shows what the text put there.
void Cross(int x, int y) {
  for (int d = 2; d <= 4; ++d) {
    PutPixel(x - d, y, 12);
    PutPixel(x + d, y, 12);
    PutPixel(x, y - d, 12);
    PutPixel(x, y + d, 12);
  }
}

void JustificationMarks() {
  int i = 0;
  for (const Justification& j : kJustifications) {
    Cross(AcrossX(j), AcrossY(j));
    Cross(AcrossBitmapX(j), AcrossY(j));
    Cross(UpwardsX(i), kUpwardsStrokedY);
    Cross(UpwardsX(i), kUpwardsBitmapY);
    ++i;
  }
}

// The frame of the shop sign.
void GameLinesMarks() {
  SetColor(15);
  Rectangle(8, 176, 8 + 160, 190);
}

}  // namespace

SampleSheet FontsSheet() {
  SampleSheet sheet{"text_fonts_and_sizes", {}, nullptr};
  int y = 2;
  auto line = [&](int font, int size, int colour, const std::string& text) {
    sheet.texts.push_back({font, kHorizDir, size, kLeftText, kTopText, 4, y, colour, text});
    // Stroked lines leave room under the baseline for the descenders of g and q.
    SetTextStyle(font, kHorizDir, size);
    const int height = TextHeight(text);
    y += height + (font == kDefaultFont ? 3 : height / 2 + 3);
  };
  for (int size = 1; size <= 3; ++size) {
    line(kDefaultFont, size, 15, "8x8 Abgq 0123 ?!; size " + std::to_string(size));
  }
  for (int size = 1; size <= 5; ++size) {
    line(kTriplexFont, size, 11, "Triplex Abgq 0123 ?!; size " + std::to_string(size));
  }
  for (int size : {1, 2, 3, 4, 5, 6, 8, 10}) {
    line(kSmallFont, size, 10, "Small Abgq 0123 ?!; size " + std::to_string(size));
  }
  return sheet;
}

SampleSheet JustificationsSheet() {
  SampleSheet sheet{"text_justifications", {}, JustificationMarks};
  int i = 0;
  for (const Justification& j : kJustifications) {
    const int stroked = i % 2 == 0 ? 11 : 14;
    const int h = j.horizontal;
    const int v = j.vertical;
    sheet.texts.push_back(
        {kTriplexFont, kHorizDir, 3, h, v, AcrossX(j), AcrossY(j), stroked, "Hgq"});
    sheet.texts.push_back(
        {kDefaultFont, kHorizDir, 1, h, v, AcrossBitmapX(j), AcrossY(j), 15, "Hgq"});
    sheet.texts.push_back(
        {kTriplexFont, kVertDir, 3, h, v, UpwardsX(i), kUpwardsStrokedY, stroked, "Hgq"});
    sheet.texts.push_back(
        {kDefaultFont, kVertDir, 1, h, v, UpwardsX(i), kUpwardsBitmapY, 15, "Hgq"});
    ++i;
  }
  return sheet;
}

SampleSheet GameLinesSheet() {
  constexpr int kCentre = kCenterText;
  return {
      "text_game_lines",
      {
          {kTriplexFont, kHorizDir, 8, kCentre, kCentre, 320, 30, 14, "VRAN 4"},
          {kTriplexFont, kHorizDir, 7, kCentre, kCentre, 320, 110, 12, "- KOBALTIKA -"},
          {kTriplexFont, kVertDir, 2, kCentre, kCentre, 600, 220, 13, "Ulica kralja Zvonimira"},
          {kSmallFont, kVertDir, 5, kCentre, kCentre, 560, 220, 13, "Trg bana 17"},
          {kDefaultFont, kVertDir, 1, kCentre, kCentre, 630, 220, 13, "Ilica 8x8"},
          {kSmallFont, kHorizDir, 4, kLeftText, kTopText, 10, 180, 15, "Prodaja VRAN-ja i MRAK-a"},
          {kDefaultFont, kHorizDir, 1, kLeftText, kTopText, 10, 200, 15,
           "Ime: ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"},
          {kSmallFont, kHorizDir, 4, kLeftText, kBottomText, 0, 349, 15,
           std::string(engine::kStatusLineText)},
      },
      GameLinesMarks};
}

void DrawSheetText(const SheetText& text) {
  SetColor(text.colour);
  SetTextStyle(text.font, text.direction, text.size);
  SetTextJustify(text.horizontal, text.vertical);
  OutTextXY(text.x, text.y, text.text);
}

void DrawSampleSheet(const SampleSheet& sheet) {
  ClearDevice();
  for (const SheetText& text : sheet.texts) {
    DrawSheetText(text);
  }
  if (sheet.drawMarks != nullptr) {
    sheet.drawMarks();
  }
}

}  // namespace ui

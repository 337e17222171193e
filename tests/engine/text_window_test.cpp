// The text window's drawing: frame, message area, input box and title at their places and in
// their colours, the message lines with their markers, scrolling, and the page-flipped refresh.
#include "engine/text_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ui/screen_fixture.h"

namespace engine {
namespace {

// Pixels of a rectangle in window coordinates, corners included, rows top first.
struct Area {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

class TextWindowTest : public ui::testing::ScreenTest {
 protected:
  void SetUp() override { OpenWindow(ui::Adapter::kVga); }

  // The window of the game's screen layout on this adapter; Hercules draws for the mono display.
  void OpenWindow(ui::Adapter adapter) {
    Open(adapter);
    mono = adapter == ui::Adapter::kHercules;
    Init(window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, false, mono);
  }

  int W() const { return window.width; }
  int H() const { return window.height; }
  int At(int page, int x, int y) const { return Pixel(page, window.left + x, window.top + y); }

  // Which pixels of the area a text lights when drawn alone at (x, y) of the window, 8x8 font,
  // left/centre: the picture the window must show. Drawn on a blank page 0, which is then put
  // back as it was.
  std::vector<bool> TextShape(const Area& area, int x, int y, std::string_view text) {
    ui::GraphicsState& g = ui::Device();
    const int active = g.activePage;
    const std::vector<std::uint8_t> saved = g.pages[0];
    ui::SetActivePage(0);
    ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
    ui::ClearDevice();
    ui::SetViewPort(window.left, window.top, window.left + W() - 1, window.top + H() - 1, true);
    ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
    ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
    ui::SetColor(15);
    ui::OutTextXY(x, y, text);
    std::vector<bool> shape = Where(0, area, [](int value) { return value != 0; });
    ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
    g.pages[0] = saved;
    ui::SetActivePage(active);
    return shape;
  }

  template <typename Test>
  std::vector<bool> Where(int page, const Area& area, Test test) const {
    std::vector<bool> result;
    for (int y = area.y1; y <= area.y2; ++y) {
      for (int x = area.x1; x <= area.x2; ++x) {
        result.push_back(test(At(page, x, y)));
      }
    }
    return result;
  }

  // The band of message slot j, cut to the inside of the area's border.
  Area SlotBand(int j) const {
    const int y = LineY(j);
    const int areaBottom = window.lineTop - 4 + window.lineAreaHeight;
    return {window.lineLeft - 3, y - 4, W() - window.lineLeft + 3, std::min(y + 3, areaBottom - 1)};
  }
  int LineY(int j) const { return window.lineSpacing * (j - 1) + window.lineTop + 3; }

  // The slot shows exactly this text (nothing, when empty) in this colour on the area's fill.
  void ExpectSlot(int page, int j, std::string_view text, int colour) {
    const Area band = SlotBand(j);
    const std::vector<bool> expected = TextShape(band, window.lineLeft, LineY(j), text);
    // The area's fill is 6 (lit, stored 1, on the mono display, where text is dark).
    std::vector<bool> drawn = mono ? Where(page, band, [](int value) { return value == 0; })
                                   : Where(page, band, [](int value) { return value != 6; });
    EXPECT_EQ(drawn, expected) << "slot " << j << " on page " << page << " should show \"" << text
                               << "\"";
    std::vector<bool> inColour = Where(page, band, [&](int value) { return value == colour; });
    EXPECT_EQ(inColour, expected) << "slot " << j << " colour " << colour;
  }

  // Every pixel of the window is the same on both pages.
  void ExpectPagesAlike() const {
    const Area all{0, 0, W() - 1, H() - 1};
    EXPECT_EQ(Where(0, all, [](int v) { return v; }), Where(1, all, [](int v) { return v; }));
  }

  TextWindow window;
  bool mono = false;
};

// One pixel of the window and what it holds in colour and on the mono display (stored 0 or 1).
struct Probe {
  const char* part;
  int x;
  int y;
  int colour;
  int monoColour;
};

// The key geometry of the shown window, from the window's size (W x H).
std::vector<Probe> WindowProbes(const TextWindow& w) {
  const int W = w.width;
  const int H = w.height;
  const int bx = w.inputBoxLeft;
  const int by = w.inputBoxTop;
  const int d = w.bevelDepth;
  const int h = w.inputBoxHeight;
  const int areaBottom = w.lineTop - 4 + w.lineAreaHeight;
  std::vector<Probe> probes = {
      {"gap outside ring 4", 7, H / 2, 0, 0},
      {"gap between rings 4 and 5", 9, H / 2, 0, 0},
      {"gap between rings 6 and 7", 13, H / 2, 0, 0},
      {"interior between rings 7 and 8", 15, H / 2, 1, 1},
      {"interior inside ring 9", 19, H / 2, 1, 1},
      {"shadow right, outer column", W - 1, H / 2, 1, 1},
      {"shadow right, inner column", W - 7, H / 2, 1, 1},
      {"shadow right starts 13 down", W - 1, 13, 1, 1},
      {"above the right shadow", W - 1, 12, 0, 0},
      {"shadow bottom", W / 2, H - 1, 1, 1},
      {"shadow bottom starts 13 across", 13, H - 1, 1, 1},
      {"left of the bottom shadow", 12, H - 1, 0, 0},
      {"line area border left", 26, 100, 14, 0},
      {"line area border right", W - 26, 100, 14, 0},
      {"line area border top", W / 2, 40, 14, 0},
      {"line area border bottom", W / 2, areaBottom, 14, 0},
      {"line area fill", 28, 100, 6, 1},
      {"left of the line area", 25, 100, 1, 1},
      {"below the line area", W / 2, areaBottom + 1, 1, 1},
      {"input box top outline", W / 2, by, 8, 0},
      {"input box top face", W / 2, by + 2, 7, 1},
      {"input box left outline", bx, by + h / 2, 8, 0},
      {"input box left face", bx + 2, by + h / 2, 7, 1},
      {"input box left inner edge", bx + d, by + h / 2, 8, 0},
      {"input box bottom outline", W / 2, by + h, 1, 0},
      {"input box right outline", W - bx, by + h / 2, 1, 0},
      {"input box right inner edge", W - bx - d, by + h / 2, 1, 0},
      {"inside the input box", W / 2, by + h / 2, 1, 1},
      {"left of the input box", bx - 1, by + h / 2, 1, 1},
      {"title line start", 15, 35, 2, 0},
      {"title line middle", W / 2, 35, 2, 0},
      {"title line end", W - 15, 35, 2, 0},
      {"above the title line", W / 2, 34, 1, 1},
      {"below the title line", W / 2, 36, 1, 1},
  };
  // The dark faces are solid on both displays (the mono pattern's clear bits are dark too).
  for (int dx = 0; dx < 8; ++dx) {
    for (int dy = 2; dy <= 3; ++dy) {
      probes.push_back({"input box bottom face", W / 2 + dx, by + h - dy, 8, 0});
      probes.push_back({"input box right face", W - bx - dy, by + 8 + dx, 8, 0});
    }
  }
  // Ring i lies 2i inside every edge; even rings 5 (lit on mono), odd rings 2 (dark on mono).
  for (int i = 4; i <= 9; ++i) {
    const int colour = i % 2 == 0 ? 5 : 2;
    const int monoColour = i % 2 == 0 ? 1 : 0;
    probes.push_back({"ring, left edge", 2 * i, H / 2, colour, monoColour});
    probes.push_back({"ring, top edge", W / 3, 2 * i, colour, monoColour});
    probes.push_back({"ring, right edge", W - 2 * i, H / 2, colour, monoColour});
    probes.push_back({"ring, bottom edge", W / 3, H - 2 * i, colour, monoColour});
  }
  return probes;
}

TEST_F(TextWindowTest, ShowDrawsTheWindowOnBothPagesInColourAndMono) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter);
    SetTitle(window, "Milan");
    const Area titleArea{19, 19, W() - 20, 34};
    const std::vector<bool> title = TextShape(titleArea, 27, 26, "Milan");
    Show(window);
    EXPECT_EQ(window.visiblePage, 0);
    EXPECT_EQ(ui::Device().visualPage, 0);
    for (int page = 0; page <= 1; ++page) {
      for (const Probe& probe : WindowProbes(window)) {
        EXPECT_EQ(At(page, probe.x, probe.y), mono ? probe.monoColour : probe.colour)
            << probe.part << " at (" << probe.x << ", " << probe.y << ") page " << page
            << (mono ? " mono" : " colour");
      }
      const int titleColour = mono ? 0 : 15;
      EXPECT_EQ(Where(page, titleArea, [&](int v) { return v == titleColour; }), title)
          << "title at (27, 26) on page " << page << (mono ? " mono" : " colour");
    }
    ExpectPagesAlike();
    // Nothing is drawn outside the window.
    EXPECT_EQ(Pixel(0, window.left - 1, window.top + 50), 0);
    EXPECT_EQ(Pixel(0, window.left + 50, window.top + H()), 0);
  }
}

TEST_F(TextWindowTest, MarkersPickTheColourAndAreNotShown) {
  struct Case {
    const char* line;
    const char* shown;
    int colour;
  };
  const Case cases[] = {
      {"#Imas:", "Imas:", 3},
      {"$ <UZMI KLJUC>", " <UZMI KLJUC>", 1},
      {" #Nije naslov", " #Nije naslov", 7},
      {"Obican red $#", "Obican red $#", 7},
      {"#", "", 3},
      {"$", "", 1},
  };
  SetTitle(window, "Test");
  Show(window);
  for (const Case& c : cases) {
    AddLine(window, c.line);
  }
  RedrawLines(window);
  for (int page = 0; page <= 1; ++page) {
    for (int j = 1; j <= 6; ++j) {
      const Case& c = cases[j - 1];
      SCOPED_TRACE(c.line);
      ExpectSlot(page, j, c.shown, c.colour);
    }
  }
}

TEST_F(TextWindowTest, MonoDrawsEveryKindOfLineDark) {
  OpenWindow(ui::Adapter::kHercules);
  Show(window);
  AddLine(window, "#Naslov");
  AddLine(window, "$ <IDI>");
  AddLine(window, "Tekst");
  RedrawLines(window);
  ExpectSlot(window.visiblePage, 1, "Naslov", 0);
  ExpectSlot(window.visiblePage, 2, " <IDI>", 0);
  ExpectSlot(window.visiblePage, 3, "Tekst", 0);
}

TEST_F(TextWindowTest, TwelfthLineScrollsAndSlotTwelveStaysEmpty) {
  Show(window);
  for (int n = 1; n <= 13; ++n) {
    AddLine(window, "Red " + std::to_string(n));
  }
  RedrawLines(window);
  for (int j = 1; j <= 11; ++j) {
    ExpectSlot(window.visiblePage, j, "Red " + std::to_string(j + 2), 7);
  }
  ExpectSlot(window.visiblePage, 12, "", 7);
}

// A line longer than the message area (the echo of a long command) shows its characters up to
// the inside of the area's border, the last one cut there, and leaves the border, the frame
// and the shadow as they were, also once it has scrolled away.
TEST_F(TextWindowTest, LongLineStopsAtTheAreaBorder) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter);
    SCOPED_TRACE(mono ? "mono" : "colour");
    Show(window);
    const Area all{0, 0, W() - 1, H() - 1};
    const Area band = SlotBand(1);
    auto outsideBand = [&](int page) {
      std::vector<int> pixels;
      for (int y = all.y1; y <= all.y2; ++y) {
        for (int x = all.x1; x <= all.x2; ++x) {
          if (x < band.x1 || x > band.x2 || y < band.y1 || y > band.y2) {
            pixels.push_back(At(page, x, y));
          }
        }
      }
      return pixels;
    };
    const std::vector<int> before = outsideBand(0);
    const std::string line = "$ <" + std::string(120, 'W') + ">";
    // The fixture reaches past the border: its text lights the last column inside it.
    const std::vector<bool> shape = TextShape(band, window.lineLeft, LineY(1), line.substr(1));
    const int bandWidth = band.x2 - band.x1 + 1;
    bool lastColumn = false;
    for (std::size_t i = bandWidth - 1; i < shape.size(); i += bandWidth) {
      lastColumn = lastColumn || shape[i];
    }
    ASSERT_TRUE(lastColumn);
    AddLine(window, line);
    RedrawLines(window);
    for (int page = 0; page <= 1; ++page) {
      ExpectSlot(page, 1, line.substr(1), mono ? 0 : 1);
      EXPECT_EQ(outsideBand(page), before) << "page " << page;
    }
    for (int n = 0; n < 11; ++n) {
      AddLine(window, "");
    }
    RedrawLines(window);
    EXPECT_EQ(outsideBand(window.visiblePage), before);
    ExpectSlot(window.visiblePage, 1, "", 7);
  }
}

TEST_F(TextWindowTest, RedrawLinesFlipsOnceAndLeavesTheFormerPageActive) {
  Show(window);
  AddLine(window, "#Prvi");
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    const int shownBefore = window.visiblePage;
    RedrawLines(window);
    EXPECT_EQ(window.visiblePage, 1 - shownBefore);
    EXPECT_EQ(ui::Device().visualPage, 1 - shownBefore);
    EXPECT_EQ(ui::Device().activePage, shownBefore);
    ExpectSlot(0, 1, "Prvi", 3);
    ExpectSlot(1, 1, "Prvi", 3);
    ExpectPagesAlike();
    // The page was complete when it was shown: the picture shown at the flip is the final one.
    const std::vector<std::uint8_t>& shown = backend->ShownPixels();
    const std::vector<std::uint8_t>& page = ui::Device().pages[window.visiblePage];
    ASSERT_EQ(shown.size(), page.size());
    EXPECT_TRUE(shown == page);
  }
}

TEST_F(TextWindowTest, ShownWindowPictures) {
  for (ui::Adapter adapter : {ui::Adapter::kVga, ui::Adapter::kHercules}) {
    OpenWindow(adapter);
    ui::SetBkColor(7);  // the game's light grey screen around the window
    SetTitle(window, "Milan");
    Show(window);
    const char* lines[] = {
        "#Dobrodosli u Kobaltiku!",
        "Stojis na autobuskoj stanici. Sever je ulica, jug je park.",
        "$ <UZMI KLJUC>",
        "Uzeo si kljuc.",
        "$ <INVENTAR>",
        "#Imas:",
        " kljuc",
        " mapu grada",
        "$ <IDI SEVER>",
        "Ulica je prazna. Negde daleko laje pas.",
        "Duga linija koja ide preko ivice prostora za poruke i dalje, sve do okvira prozora i van.",
        "$Poeni: 12",
    };
    for (const char* line : lines) {
      AddLine(window, line);
    }
    RedrawLines(window);
    const std::string name = mono ? "text_window_hercules" : "text_window_vga";
    SavePage(name, window.visiblePage);
  }
}

}  // namespace
}  // namespace engine

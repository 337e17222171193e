// How well the message window's text stands out as the player sees it: the WCAG contrast of
// every pair of colours that carries text (lines, headings, echo, title, input line), read from
// the picture shown, in each palette on every display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/input_line.h"
#include "engine/text_window.h"
#include "tests/ui/screen_fixture.h"
#include "ui/display_choice.h"

namespace engine {
namespace {

// The relative luminance of an sRGB colour 0xRRGGBB.
double Luminance(std::uint32_t colour) {
  auto linear = [](std::uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear((colour >> 16) & 0xFF) + 0.7152 * linear((colour >> 8) & 0xFF) +
         0.0722 * linear(colour & 0xFF);
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  const double lighter = std::max(Luminance(a), Luminance(b));
  const double darker = std::min(Luminance(a), Luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// A part of the window that carries text: screen rows and columns that hold its glyphs and
// their background, and nothing else.
struct Part {
  const char* name;
  int x1;
  int y1;
  int x2;
  int y2;
};

// The game's window is at (10, 110). Message slot j is centred on row 157 + 11 (j - 1) from
// column 40, the title on row 136 from column 37, the typed text on row 110 + H - 40 from
// column 48 (H: 229 on a 350-row screen, 227 on Hercules).
constexpr const char* kPlain = "Obicna linija";
constexpr const char* kHeading = "#Naslov";
constexpr const char* kEcho = "$ <ECHO>";
constexpr const char* kTyped = "kucano";

std::vector<Part> Parts(int screenRows) {
  const int inputRow = 110 + (screenRows - 120) - 40;
  return {
      {"ordinary line", 40, 153, 40 + 8 * 13 - 1, 160},
      {"heading", 40, 164, 40 + 8 * 6 - 1, 171},
      {"echo", 40, 175, 40 + 8 * 7 - 1, 182},
      {"title", 37, 132, 37 + 8 * 5 - 1, 139},
      {"input line", 48, inputRow - 4, 48 + 8 * 7 - 1, inputRow + 3},
  };
}

struct Display {
  const char* name;
  ui::Adapter adapter;
  ui::Phosphor phosphor;
  bool mono;
};

constexpr Display kDisplays[] = {
    {"VGA", ui::Adapter::kVga, ui::Phosphor::kWhite, false},
    {"EGA", ui::Adapter::kEga, ui::Phosphor::kWhite, false},
    {"EGA mono", ui::Adapter::kEgaMono, ui::Phosphor::kWhite, true},
    {"Hercules white", ui::Adapter::kHercules, ui::Phosphor::kWhite, true},
    {"Hercules green", ui::Adapter::kHercules, ui::Phosphor::kGreen, true},
    {"Hercules amber", ui::Adapter::kHercules, ui::Phosphor::kAmber, true},
};

class WindowContrastTest : public ui::testing::ScreenTest {
 protected:
  void TearDown() override {
    ui::ChooseDisplay({});
    ScreenTest::TearDown();
  }

  // Shows the game's window on this display in this palette with one line of each kind and
  // text typed into the input line, as the game draws them; the player now sees it.
  void ShowWindow(const Display& display, ui::Palette palette) {
    ui::ChooseDisplay({display.adapter, display.phosphor, palette});
    Open(display.adapter);
    for (int page = 0; page <= 1; ++page) {
      ui::SetActivePage(page);
      ui::SetBkColor(7);
    }
    ui::SetActivePage(0);
    Init(window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, false, display.mono);
    UsePalette(window, palette);
    SetTitle(window, "Igrac");
    for (const char* line : {kPlain, kHeading, kEcho}) {
      AddLine(window, line);
    }
    Show(window);
    backend->QueueText(kTyped);
    Text lastCommand;
    try {
      EditLine(window, lastCommand);
    } catch (const ui::OutOfKeys&) {
      // Waiting with the typed text in the line, as the player sees it.
    }
  }

  // The colours shown in a part, and how many pixels each.
  std::map<std::uint32_t, int> ShownColours(const Part& part) const {
    std::map<std::uint32_t, int> colours;
    const auto& pixels = backend->ShownPixels();
    const auto& palette = backend->ShownPalette();
    for (int y = part.y1; y <= part.y2; ++y) {
      for (int x = part.x1; x <= part.x2; ++x) {
        ++colours[palette[pixels[static_cast<std::size_t>(y) * backend->ShownWidth() + x]]];
      }
    }
    return colours;
  }

  // The contrast of a part's text against its background: its two colours, the background the
  // more plentiful one.
  double PartContrast(const Part& part) const {
    const std::map<std::uint32_t, int> colours = ShownColours(part);
    EXPECT_EQ(colours.size(), 2u) << part.name << ": text and background alone";
    if (colours.size() != 2) {
      return 0;
    }
    return Contrast(colours.begin()->first, std::next(colours.begin())->first);
  }

  TextWindow window;
};

// The contrast palette shows every part at 4.5:1 or more on every display.
TEST_F(WindowContrastTest, ContrastPaletteShowsEveryTextAtFourAndAHalfToOne) {
  for (const Display& display : kDisplays) {
    ShowWindow(display, ui::Palette::kContrast);
    for (const Part& part : Parts(ui::GetMaxY() + 1)) {
      EXPECT_GE(PartContrast(part), 4.5) << display.name << ", " << part.name;
    }
  }
}

// The original palette stays the original's: on a colour display its lines stand low on the
// brown, its title and input line high on the blue; on a monochrome one the lines are dark on
// the lit field as the contrast palette leaves them.
TEST_F(WindowContrastTest, OriginalPaletteKeepsTheOriginalsContrast) {
  struct Case {
    const char* display;
    const char* part;
    double contrast;
  };
  const Case cases[] = {
      {"VGA", "ordinary line", 2.26},
      {"VGA", "heading", 1.83},
      {"VGA", "echo", 2.54},
      {"VGA", "title", 13.29},
      {"VGA", "input line", 13.29},
      {"Hercules white", "ordinary line", 18.06},
      {"Hercules green", "heading", 15.64},
      {"Hercules amber", "echo", 11.46},
  };
  for (const Case& c : cases) {
    const Display* display = nullptr;
    for (const Display& candidate : kDisplays) {
      display = std::string(candidate.name) == c.display ? &candidate : display;
    }
    ASSERT_NE(display, nullptr) << c.display;
    ShowWindow(*display, ui::Palette::kOriginal);
    for (const Part& part : Parts(ui::GetMaxY() + 1)) {
      if (std::string(part.name) == c.part) {
        EXPECT_NEAR(PartContrast(part), c.contrast, 0.01) << c.display << ", " << c.part;
      }
    }
  }
}

// On a monochrome display both palettes show the same picture.
TEST_F(WindowContrastTest, MonochromeDisplaysLookTheSameInBothPalettes) {
  for (const Display& display : kDisplays) {
    if (!display.mono) {
      continue;
    }
    ShowWindow(display, ui::Palette::kOriginal);
    const std::vector<std::uint8_t> original = backend->ShownPixels();
    ShowWindow(display, ui::Palette::kContrast);
    EXPECT_TRUE(backend->ShownPixels() == original) << display.name;
  }
}

}  // namespace
}  // namespace engine

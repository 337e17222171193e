// avd signature: a text in a script font becomes pen points that the intro replays as strokes.
#include "tools/avd/intro/signature_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "tests/ui/screen_fixture.h"

namespace avd {

void PrintTo(const PenPoint& point, std::ostream* out) {
  *out << "(" << point.x << "," << point.y << ")";
}

namespace {

std::vector<PenPoint> ReadPoints(const std::string& bytes) {
  std::vector<PenPoint> points;
  auto word = [&](std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     static_cast<std::uint8_t>(bytes[at + 1]) << 8);
  };
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    points.push_back({word(at), word(at + 2)});
  }
  return points;
}

bool Lifts(PenPoint from, PenPoint to) {
  return std::abs(to.x - from.x) > kPenStep || std::abs(to.y - from.y) > kPenStep;
}

bool OnScreen(PenPoint point) {
  return point.x >= 0 && point.x <= 639 && point.y >= 0 && point.y <= 347;
}

// The pen-down runs the intro draws from the points: a lift starts a new run, and runs that
// start off the screen leave nothing.
std::vector<Stroke> DrawnRuns(const std::vector<PenPoint>& points) {
  std::vector<Stroke> runs{{points.front()}};
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (Lifts(points[i - 1], points[i])) {
      runs.emplace_back();
    }
    runs.back().push_back(points[i]);
  }
  std::erase_if(runs, [](const Stroke& run) { return !OnScreen(run.front()); });
  return runs;
}

std::string FontBeside(const std::string& name) {
  return (std::filesystem::path(kDefaultSignatureFont).parent_path() / name).string();
}

class SignatureToolTest : public ui::testing::ScreenTest {
 protected:
  // Runs the command; keeps its messages in `errors`.
  int Run(const std::vector<std::string>& arguments) {
    std::ostringstream err;
    int status = SignatureCommand(arguments, err);
    errors = err.str();
    return status;
  }

  // Replays a signature file as the intro does: thick lines in colour 15, a lifted pen puts
  // one pixel at its new point.
  static void Replay(const std::vector<PenPoint>& points) {
    ui::SetColor(15);
    ui::SetLineStyle(ui::kSolidLn, 0, ui::kThickWidth);
    ui::MoveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) {
      PenPoint to = points[i];
      if (Lifts(points[i - 1], to)) {
        ui::PutPixel(to.x, to.y, 15);
        ui::MoveTo(to.x, to.y);
      } else {
        ui::LineTo(to.x, to.y);
      }
    }
  }

  engine::testing::ScratchDir scratch;
  std::string errors;
};

TEST_F(SignatureToolTest, RecordsAreSignedLittleEndianXThenY) {
  EXPECT_EQ(SignatureBytes({{1, 2}, {639, 347}, {-32, -1}, {0x1234, -32768}}),
            std::string("\x01\x00\x02\x00"
                        "\x7F\x02\x5B\x01"
                        "\xE0\xFF\xFF\xFF"
                        "\x34\x12\x00\x80",
                        16));
}

TEST_F(SignatureToolTest, StrokesThatEndCloseToTheNextGoUpOffTheScreenToLift) {
  // Far apart: the jump itself lifts. Close: the pen goes up above the screen and comes back.
  // A lone point is written twice, so that it is drawn as a thick line.
  std::vector<PenPoint> path = PenPath(
      {{{100, 50}, {108, 50}}, {{130, 50}, {130, 58}}, {{135, 60}, {140, 60}}, {{150, 40}}});
  std::vector<PenPoint> expected = {{100, 50}, {108, 50}, {130, 50}, {130, 58}, {135, -32},
                                    {135, 60}, {140, 60}, {150, 40}, {150, 40}};
  EXPECT_EQ(path, expected);
}

TEST_F(SignatureToolTest, TheIntroDrawsExactlyTheStrokesAndLiftsBetweenThem) {
  for (const char* fontName : {"scripts.jhf", "scriptc.jhf"}) {
    std::vector<hershey::StrokedGlyph> font = hershey::ReadJhf(FontBeside(fontName));
    struct Case {
      SignaturePlacement placement;
      std::string text;
    };
    for (const Case& c : {Case{{40, 60, 40}, "Vran tim, quiz J.M.?"},
                          Case{{10, 30, 12}, "Vran tim: Kobaltika, quiz? J.M. 1994 (fin)"},
                          Case{{5, 200, 90}, "Vran tim"}}) {
      const SignaturePlacement& placement = c.placement;
      const std::string& text = c.text;
      SCOPED_TRACE(std::string(fontName) + " height " + std::to_string(placement.height));
      std::vector<Stroke> strokes = SignatureStrokes(font, text, placement);
      for (Stroke& stroke : strokes) {
        ASSERT_TRUE(std::all_of(stroke.begin(), stroke.end(), OnScreen));
        for (std::size_t i = 1; i < stroke.size(); ++i) {
          ASSERT_FALSE(Lifts(stroke[i - 1], stroke[i]));
          ASSERT_NE(stroke[i - 1], stroke[i]);
        }
        if (stroke.size() == 1) {
          stroke.push_back(stroke.front());  // a dot is written twice
        }
      }
      std::vector<Stroke> runs = DrawnRuns(PenPath(strokes));
      EXPECT_EQ(runs, strokes);
    }
  }
}

TEST_F(SignatureToolTest, CapitalsStandFromTheHeightAskedToTheBaseline) {
  ASSERT_EQ(Run({"--x", "100", "--y", "80", "--height", "42", "HH", "potpis.avd"}), 0) << errors;
  std::vector<PenPoint> points = ReadPoints(scratch.ReadBytes("potpis.avd"));
  ASSERT_FALSE(points.empty());
  auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                           [](PenPoint a, PenPoint b) { return a.y < b.y; });
  EXPECT_EQ(top->y, 80 - 42);
  EXPECT_EQ(bottom->y, 80);
  // 'H' of the script font has its ink from 1 unit right of its left bound; an 'H' advances
  // 24 units; 21 units are 42 pixels.
  auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                           [](PenPoint a, PenPoint b) { return a.x < b.x; });
  EXPECT_EQ(left->x, 100 + 2);
  EXPECT_EQ(right->x, 100 + 2 * 24 * 2);
}

TEST_F(SignatureToolTest, ByDefaultTheTextIsCentredInTheBandAboveThePictures) {
  ASSERT_EQ(Run({"Vran tim, jugo", "potpis.avd"}), 0) << errors;
  std::vector<PenPoint> points = ReadPoints(scratch.ReadBytes("potpis.avd"));
  std::erase_if(points, [](PenPoint point) { return !OnScreen(point); });
  auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                           [](PenPoint a, PenPoint b) { return a.x < b.x; });
  auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                           [](PenPoint a, PenPoint b) { return a.y < b.y; });
  EXPECT_NEAR((left->x + right->x) / 2.0, 319, 1);
  EXPECT_GE(top->y, 10);
  EXPECT_LT(bottom->y + 1, 90);  // the line's thickness included, above the panel
}

TEST_F(SignatureToolTest, RefusesWhatCannotBeWrittenAndLeavesNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"--font", "absent.jhf", "Vran", "potpis.avd"}, 1, "absent.jhf: cannot open"},
      {{"--font", "broken.jhf", "Vran", "potpis.avd"}, 1, "broken.jhf:1: not a usable Hershey"},
      {{"--height", "200", "Vran tim", "potpis.avd"}, 2, "the text reaches from x"},
      {{"--x", "600", "Vran", "potpis.avd"}, 2, "the screens show only x 0..639, y 0..347"},
      {{"", "potpis.avd"}, 2, "the text is empty"},
      {{"   ", "potpis.avd"}, 2, "nothing to draw"},
      {{"Vran\xC4\x8D", "potpis.avd"}, 2, "no character \"\xC4\x8D\""},
      {{"Vran\ttim", "potpis.avd"}, 2, "no character byte 9"},
      {{"Vran", "no-such-dir/potpis.avd"}, 1, "cannot write no-such-dir/potpis.avd"},
      {{"Vran"}, 2, "takes TEXT and OUT"},
      {{"Vran", "potpis.avd", "extra"}, 2, "takes TEXT and OUT"},
      {{"--height", "0", "Vran", "potpis.avd"}, 2, "--height needs a whole number of pixels"},
      {{"--x", "12px", "Vran", "potpis.avd"}, 2, "--x needs a whole number"},
      {{"--y", "-1", "Vran", "potpis.avd"}, 2, "from 0 to 347, not \"-1\""},
      {{"--width", "9", "Vran", "potpis.avd"}, 2, "unknown option --width"},
      {{"Vran", "potpis.avd", "--font"}, 2, "--font needs a value"},
  };
  scratch.WriteBytes("broken.jhf", "not a font\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.arguments), c.status);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists("potpis.avd"));
    EXPECT_FALSE(std::filesystem::exists("potpis.avd.tmp"));
  }
}

TEST_F(SignatureToolTest, ATextStartingWithDashesFollowsTheEndOfOptions) {
  ASSERT_EQ(Run({"--", "--Vran--", "potpis.avd"}), 0) << errors;
  EXPECT_EQ(scratch.ReadBytes("potpis.avd").size() % 4, 0u);
}

// Draws the signature as the intro replays it, for looking at (build/test-output/
// signature_<font>.png, with the outline of the intro's panel), and checks that the replay
// leaves exactly the font's strokes: no line between strokes, no stray lift pixel.
TEST_F(SignatureToolTest, ReplayedItReadsAsHandwriting) {
  const std::string text = "Vran tim";
  for (std::string fontName : {"scripts", "scriptc"}) {
    SCOPED_TRACE(fontName);
    std::string fontPath = FontBeside(fontName + ".jhf");
    ASSERT_EQ(Run({"--font", fontPath, text, "potpis.avd"}), 0) << errors;
    std::vector<PenPoint> points = ReadPoints(scratch.ReadBytes("potpis.avd"));
    ui::SetActivePage(0);
    ui::ClearDevice();
    Replay(points);

    // The same strokes drawn straight onto page 1, placed where the command centred them.
    std::vector<hershey::StrokedGlyph> font = hershey::ReadJhf(fontPath);
    int shift = points.front().x - SignatureStrokes(font, text, {0, 60, 40}).front().front().x;
    std::vector<Stroke> strokes = SignatureStrokes(font, text, {shift, 60, 40});
    EXPECT_EQ(PenPath(strokes), points);
    ui::SetActivePage(1);
    ui::ClearDevice();
    for (const Stroke& stroke : strokes) {
      ui::MoveTo(stroke.front().x, stroke.front().y);
      for (std::size_t i = stroke.size() == 1 ? 0 : 1; i < stroke.size(); ++i) {
        ui::LineTo(stroke[i].x, stroke[i].y);
      }
    }
    int differing = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        differing += Pixel(0, x, y) != Pixel(1, x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0);
    for (int x = 0; x < 640; ++x) {
      EXPECT_NE(Pixel(0, x, 89), 15);  // nothing reaches the panel
    }

    ui::SetActivePage(0);
    ui::SetColor(8);
    ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
    ui::Rectangle(100, 90, 520, 230);
    SavePage("signature_" + fontName, 0);
  }
}

}  // namespace
}  // namespace avd

// The intro's signature file: a text laid out in a Hershey script font, turned into pen points
// that the intro replays with its pen-lift rule.
#include "tools/avd/intro/signature_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "tools/avd/core/conversion.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/core/whole_number.h"

namespace avd {

// The defaults named here are kDefaultBaseline and kDefaultHeight below.
const std::string_view kSignatureUsage =
    "  avd signature [--font FILE.jhf] [--x X] [--y Y] [--height PX] TEXT OUT\n"
    "                           signature file potpis.avd: TEXT written in the strokes of a\n"
    "                           Hershey script font (default " VRAN_FONT_SCRIPT
    "),\n"
    "                           the baseline starting at X,Y (default: centred, Y 60), capitals\n"
    "                           PX pixels tall (default 40); all within x 0..639, y 0..347\n";

const std::string_view kDefaultSignatureFont = VRAN_FONT_SCRIPT;

namespace {

// The signature stands in the band above the intro's pictures and panel (rows 90 and below);
// capitals from row 20 to the baseline at 60 leave the descenders room down to about row 83.
constexpr int kDefaultBaseline = 60;
constexpr int kDefaultHeight = 40;
// Without --x the text is centred on this column, as the intro centres its subtitle.
constexpr int kCentreColumn = 319;
// The area that the 640 x 350 and the 720 x 348 screens both show.
constexpr int kLastColumn = 639;
constexpr int kLastRow = 347;
// A row above every screen: the pen passes there to lift between strokes that lie close.
constexpr int kOffScreenRow = -32;

constexpr unsigned char kFirstCode = 32;
constexpr unsigned char kLastCode = 126;

struct SignatureOptions {
  std::string font{kDefaultSignatureFont};
  std::optional<int> x;
  int y = kDefaultBaseline;
  int height = kDefaultHeight;
  std::string text;
  std::string out;
};

// A point of the laid-out text in font units, from the left end of the baseline.
struct FontPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const FontPoint&, const FontPoint&) = default;
};

const hershey::StrokedGlyph* GlyphOf(const std::vector<hershey::StrokedGlyph>& font,
                                     unsigned char code) {
  std::size_t index = static_cast<std::size_t>(code) - kFirstCode;
  if (code < kFirstCode || code > kLastCode || index >= font.size()) {
    return nullptr;
  }
  return &font[index];
}

// The capitals' top and the baseline in font units: the extent of 'H'.
void CapitalExtent(const std::vector<hershey::StrokedGlyph>& font, int& top, int& baseline) {
  top = 0;
  baseline = 0;
  for (const hershey::Vertex& vertex : font['H' - kFirstCode].vertices) {
    top = std::min(top, vertex.y);
    baseline = std::max(baseline, vertex.y);
  }
}

// The character at `at` for a message: a whole UTF-8 sequence, or the byte's number.
std::string Character(std::string_view text, std::size_t at) {
  unsigned char code = static_cast<unsigned char>(text[at]);
  bool startsSequence = code >= 0xC2 && code <= 0xF4;
  if (code < kFirstCode || (code > kLastCode && !startsSequence)) {
    return "byte " + std::to_string(code);
  }
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    ++end;
  }
  return "\"" + std::string(text.substr(at, end - at)) + "\"";
}

// The text's strokes in font units, in writing order. A stroke that starts where the previous
// one ended, within a word, goes on from it: the font joins the letters there, and so would a
// hand. Spaces only advance.
std::vector<std::vector<FontPoint>> FontStrokes(const std::vector<hershey::StrokedGlyph>& font,
                                                std::string_view text, int baseline) {
  std::vector<std::vector<FontPoint>> strokes;
  int penX = 0;
  bool inWord = false;
  for (char c : text) {
    const hershey::StrokedGlyph& glyph = *GlyphOf(font, static_cast<unsigned char>(c));
    for (const hershey::Vertex& vertex : glyph.vertices) {
      FontPoint point{penX + vertex.x - glyph.left, vertex.y - baseline};
      if (vertex.penUp) {
        if (inWord && !strokes.empty() && strokes.back().back() == point) {
          continue;
        }
        strokes.emplace_back();
      }
      strokes.back().push_back(point);
    }
    inWord = !glyph.vertices.empty();
    penX += glyph.right - glyph.left;
  }
  return strokes;
}

// Appends `to` to a stroke in steps of at most kPenStep pixels each way, spread evenly.
void StepTo(Stroke& stroke, PenPoint to) {
  if (stroke.empty()) {
    stroke.push_back(to);
    return;
  }
  PenPoint from = stroke.back();
  int dx = to.x - from.x;
  int dy = to.y - from.y;
  int steps = (std::max(std::abs(dx), std::abs(dy)) + kPenStep - 1) / kPenStep;
  for (int i = 1; i <= steps; ++i) {
    stroke.push_back({from.x + static_cast<int>(std::lround(static_cast<double>(dx) * i / steps)),
                      from.y + static_cast<int>(std::lround(static_cast<double>(dy) * i / steps))});
  }
}

constexpr OptionSpec kSignatureOptions[] = {
    {"--font", true}, {"--x", true}, {"--y", true}, {"--height", true}};

// Reads the command line; returns the problem with it, or nothing.
std::optional<std::string> ParseSignatureArguments(const std::vector<std::string>& arguments,
                                                   SignatureOptions& options) {
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kSignatureOptions, parsed)) {
    return problem;
  }
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--font") {
      options.font = option.value;
      continue;
    }
    // Positions on the screen and heights up to its own keep all the arithmetic small.
    int least = option.name == "--height" ? 1 : 0;
    int most = option.name == "--x" ? kLastColumn : kLastRow + (option.name == "--height" ? 1 : 0);
    std::optional<int> number = WholeNumber<int>(option.value);
    if (!number || *number < least || *number > most) {
      return option.name + " needs a whole number of pixels from " + std::to_string(least) +
             " to " + std::to_string(most) + ", not \"" + option.value + "\"";
    }
    if (option.name == "--x") {
      options.x = number;
    } else if (option.name == "--y") {
      options.y = *number;
    } else {
      options.height = *number;
    }
  }
  if (parsed.positional.size() != 2) {
    return "signature takes TEXT and OUT";
  }
  options.text = parsed.positional[0];
  options.out = parsed.positional[1];
  return std::nullopt;
}

// The smallest and largest x and y of the strokes.
void Extent(const std::vector<Stroke>& strokes, PenPoint& least, PenPoint& most) {
  least = most = strokes.front().front();
  for (const Stroke& stroke : strokes) {
    for (PenPoint point : stroke) {
      least = {std::min(least.x, point.x), std::min(least.y, point.y)};
      most = {std::max(most.x, point.x), std::max(most.y, point.y)};
    }
  }
}

}  // namespace

std::optional<std::string> UnwritableText(const std::vector<hershey::StrokedGlyph>& font,
                                          std::string_view text) {
  if (text.empty()) {
    return "the text is empty";
  }
  bool drawn = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const hershey::StrokedGlyph* glyph = GlyphOf(font, static_cast<unsigned char>(text[i]));
    if (glyph == nullptr) {
      return "the font has no character " + Character(text, i);
    }
    drawn = drawn || !glyph->vertices.empty();
  }
  if (!drawn) {
    return "the text has nothing to draw";
  }
  return std::nullopt;
}

std::vector<Stroke> SignatureStrokes(const std::vector<hershey::StrokedGlyph>& font,
                                     std::string_view text, const SignaturePlacement& placement) {
  int top = 0;
  int baseline = 0;
  CapitalExtent(font, top, baseline);
  double scale = static_cast<double>(placement.height) / (baseline - top);
  std::vector<Stroke> strokes;
  for (const std::vector<FontPoint>& line : FontStrokes(font, text, baseline)) {
    Stroke stroke;
    for (FontPoint point : line) {
      StepTo(stroke, {placement.x + static_cast<int>(std::lround(point.x * scale)),
                      placement.y + static_cast<int>(std::lround(point.y * scale))});
    }
    strokes.push_back(std::move(stroke));
  }
  return strokes;
}

// Every stroke starts with a jump of more than kPenStep, so the intro lifts the pen there. When
// the previous stroke ends closer than that, the pen first goes up to a point above the screen:
// the intro's lift pixel there is clipped away, and the jump back down is a lift again, whose
// pixel is the stroke's own first point, which the stroke's line covers. A stroke of a single
// point is written twice, so the intro draws it with the line's thickness (a 3-pixel bar)
// rather than as a lone pixel.
std::vector<PenPoint> PenPath(const std::vector<Stroke>& strokes) {
  std::vector<PenPoint> points;
  for (const Stroke& stroke : strokes) {
    if (stroke.empty()) {
      continue;
    }
    PenPoint start = stroke.front();
    if (!points.empty() && std::abs(start.x - points.back().x) <= kPenStep &&
        std::abs(start.y - points.back().y) <= kPenStep) {
      points.push_back({start.x, kOffScreenRow});
    }
    points.insert(points.end(), stroke.begin(), stroke.end());
    if (stroke.size() == 1) {
      points.push_back(start);
    }
  }
  return points;
}

std::string SignatureBytes(const std::vector<PenPoint>& points) {
  std::string bytes;
  for (PenPoint point : points) {
    for (int value : {point.x, point.y}) {
      auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
      bytes += static_cast<char>(word & 0xFF);
      bytes += static_cast<char>(word >> 8);
    }
  }
  return bytes;
}

namespace {

// What a signature came to: its file's bytes, or the mistake that stopped it with the exit
// status it gives (1 the font could not be used, 2 the command line asks for the impossible).
struct SignatureResult {
  std::string bytes;
  std::optional<std::string> mistake;
  int status = 0;
};

SignatureResult Refused(std::string mistake, int status) {
  return {std::string(), std::move(mistake), status};
}

SignatureResult MakeSignature(const SignatureOptions& options) {
  std::vector<hershey::StrokedGlyph> font;
  try {
    font = hershey::ReadJhf(options.font);
  } catch (const hershey::JhfError& error) {
    return Refused(error.what(), 1);
  }
  int top = 0;
  int baseline = 0;
  CapitalExtent(font, top, baseline);
  if (top >= baseline) {
    return Refused(options.font + ": the font's 'H' has no height to scale by", 1);
  }
  if (std::optional<std::string> problem = UnwritableText(font, options.text)) {
    return Refused(*problem, 2);
  }
  SignaturePlacement placement{options.x.value_or(0), options.y, options.height};
  std::vector<Stroke> strokes = SignatureStrokes(font, options.text, placement);
  PenPoint least;
  PenPoint most;
  Extent(strokes, least, most);
  if (!options.x) {
    placement.x = kCentreColumn - (least.x + most.x) / 2;
    strokes = SignatureStrokes(font, options.text, placement);
    Extent(strokes, least, most);
  }
  if (least.x < 0 || least.y < 0 || most.x > kLastColumn || most.y > kLastRow) {
    return Refused("the text reaches from x " + std::to_string(least.x) + " to " +
                       std::to_string(most.x) + " and from y " + std::to_string(least.y) + " to " +
                       std::to_string(most.y) + "; the screens show only x 0.." +
                       std::to_string(kLastColumn) + ", y 0.." + std::to_string(kLastRow),
                   2);
  }
  return {SignatureBytes(PenPath(strokes)), std::nullopt, 0};
}

}  // namespace

std::optional<std::string> SignatureMistake(const std::vector<std::string>& arguments,
                                            std::string& bytes) {
  SignatureOptions options;
  if (std::optional<std::string> problem = ParseSignatureArguments(arguments, options)) {
    return problem;
  }
  SignatureResult result = MakeSignature(options);
  bytes = std::move(result.bytes);
  return result.mistake;
}

int SignatureCommand(const std::vector<std::string>& arguments, std::ostream& err) {
  SignatureOptions options;
  if (std::optional<std::string> problem = ParseSignatureArguments(arguments, options)) {
    err << ToolName() << ": " << *problem << "\n" << WithToolName(kSignatureUsage);
    return 2;
  }
  const SignatureResult result = MakeSignature(options);
  if (result.mistake) {
    err << ToolName() << ": " << *result.mistake << "\n";
    return result.status;
  }
  if (!WriteWholeFile(options.out, result.bytes)) {
    err << ToolName() << ": cannot write " << options.out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace avd

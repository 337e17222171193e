// avd signature: writes a signature file of pen points from a text in a stroked script font.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/hershey/jhf.h"

namespace avd {

// The usage lines of the command, for avd's help.
extern const std::string_view kSignatureUsage;

// The font used without --font.
extern const std::string_view kDefaultSignatureFont;

// A point of the signature in screen pixels.
struct PenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PenPoint&, const PenPoint&) = default;
};

// One pen-down run of points, each at most kPenStep pixels from the one before in x and in y.
using Stroke = std::vector<PenPoint>;

// The largest jump in x or y that the intro joins with a line; a larger one lifts the pen.
constexpr int kPenStep = 10;

// Where the text goes: the left end of its baseline and the height of its capitals, in pixels.
struct SignaturePlacement {
  int x = 0;
  int y = 0;
  int height = 0;
};

// The reason the font cannot write the text (empty, or a character it lacks), or nothing.
std::optional<std::string> UnwritableText(const std::vector<hershey::StrokedGlyph>& font,
                                          std::string_view text);

// The strokes of a writable text in writing order, glyph by glyph from left to right, scaled so
// that the font's 'H' stands from y - height to the baseline y.
std::vector<Stroke> SignatureStrokes(const std::vector<hershey::StrokedGlyph>& font,
                                     std::string_view text, const SignaturePlacement& placement);

// The pen points of the file for these strokes, such that the intro draws every stroke and
// lifts the pen between any two of them.
std::vector<PenPoint> PenPath(const std::vector<Stroke>& strokes);

// The file's bytes: x and y of each point as 16-bit signed little-endian numbers.
std::string SignatureBytes(const std::vector<PenPoint>& points);

// The mistake that would stop `avd signature` with these arguments (OUT included), found without
// writing anything; nothing when it would write the file, whose bytes then go to BYTES.
std::optional<std::string> SignatureMistake(const std::vector<std::string>& arguments,
                                            std::string& bytes);

// Runs `avd signature` with the arguments after the command name; returns the exit status
// (0 done, 1 a file could not be read or written, 2 a bad command line).
int SignatureCommand(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace avd

// Conversion between plain story text and the scrambled line format of the data files.
#include "tools/avd/core/scramble_tool.h"

#include "engine/data_file.h"
#include "engine/text.h"
#include "tools/avd/core/text_lines.h"

namespace avd {

// Converts text line by line in both directions, counting lines from 1 for the messages. Both
// converters stop at the first line whose plain form holds a control character, and both warn
// about lines over the game's limit. ScrambleText still stores such a line whole, while
// DescrambleText cuts it. The file commands hand these functions to ConvertFile, which does the
// reading, printing and writing.
const std::string_view kScrambleUsage =
    "  avd scramble IN OUT      plain text file to a scrambled data file (.avd)\n";
const std::string_view kDescrambleUsage =
    "  avd descramble IN OUT    scrambled data file to plain text\n";

namespace {

// The line end descrambled text is written with.
constexpr char kLineFeed = '\n';

// The first control character of a line, if any.
std::optional<unsigned char> ControlCharacter(std::string_view line) {
  for (char c : line) {
    // Where char is signed, bytes from 128 up are negative and would pass for control characters
    // without the cast.
    if (static_cast<unsigned char>(c) < 32) {
      return static_cast<unsigned char>(c);
    }
  }
  return std::nullopt;
}

std::string ControlMessage(unsigned char byte, std::string_view what) {
  return "control character (byte " + std::to_string(byte) + ") " + std::string(what);
}

std::string LongLineMessage(std::size_t length) {
  return "line of " + std::to_string(length) + " bytes; the game reads only the first " +
         std::to_string(engine::Text::kCapacity);
}

}  // namespace

Conversion ScrambleText(std::string_view plain) {
  Conversion result;
  int number = 0;
  while (!plain.empty()) {
    ++number;
    // A copy, because scrambling changes the line in place. TakeLine has already removed the line
    // end, so a CR found below stands inside the line.
    std::string line(TakeLine(plain));
    // Tested while the line is still plain; the scrambled bytes are not checked.
    if (std::optional<unsigned char> control = ControlCharacter(line)) {
      result.error =
          LineIssue{number, ControlMessage(*control, "in plain text; a data file cannot hold it")};
      return result;
    }
    if (line.size() > engine::Text::kCapacity) {
      result.warnings.push_back({number, LongLineMessage(line.size())});
    }
    engine::ScrambleLine(line);
    result.output += line;
    result.output += "\r\n";
  }
  return result;
}

Conversion DescrambleText(std::string_view stored) {
  Conversion result;
  int number = 0;
  for (std::string& line : engine::SplitStoredLines(stored)) {
    ++number;
    if (line.size() > engine::Text::kCapacity) {
      result.warnings.push_back({number, LongLineMessage(line.size())});
      // Cut before descrambling, so a control character that would appear only past the limit does
      // not refuse the file. The warning above needs the uncut length, so it comes first.
      line.resize(engine::Text::kCapacity);
    }
    engine::DescrambleLine(line);
    if (std::optional<unsigned char> control = ControlCharacter(line)) {
      result.error = LineIssue{
          number, ControlMessage(*control, "after descrambling; the line has no plain form")};
      return result;
    }
    result.output += line;
    result.output += kLineFeed;
  }
  return result;
}

int ScrambleFile(const std::string& in, const std::string& out, std::ostream& err) {
  return ConvertFile(&ScrambleText, in, out, err);
}

int DescrambleFile(const std::string& in, const std::string& out, std::ostream& err) {
  return ConvertFile(&DescrambleText, in, out, err);
}

}  // namespace avd

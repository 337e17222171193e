// Text passages: a range of lines of a passage file copied into the response lines.
#include "engine/passage.h"

#include <algorithm>
#include <string>

#include "engine/data_file.h"

namespace engine {

namespace {

// The argument's characters: file prefix 1-2, first line 3-4, last line 5-6.
constexpr std::size_t kArgumentLength = 6;

int TwoDigitNumber(std::string_view argument, std::size_t at) {
  return (argument[at] - '0') * 10 + (argument[at + 1] - '0');
}

}  // namespace

// An argument shorter than six characters names no file and no range: nothing happens. A range
// of more than six lines fills the six response lines with its first six; the rest is not read.
// Response lines after the last one written keep what they held.
void ShowPassage(std::string_view argument, CommandParser& record) {
  if (argument.size() < kArgumentLength) {
    return;
  }
  std::string name(argument.substr(0, 2));
  name += "txt.avd";
  DataFile file = OpenDataFile(name);
  int first = TwoDigitNumber(argument, 2);
  int last = TwoDigitNumber(argument, 4);
  for (int line = 1; line < first; ++line) {
    ReadDataLine(file);
  }
  int count = std::min(last - first + 1, kResponseLineCount);
  for (int k = 1; k <= count; ++k) {
    record.responseLines[k] = ReadDataLine(file);
  }
  file.Close();
}

}  // namespace engine

// Text passages: a range of lines of a passage file copied into the response lines.
#include "engine/passage.h"

#include <algorithm>
#include <string>

#include "engine/data_file.h"

namespace engine {

namespace {

int TwoDigitNumber(std::string_view argument, std::size_t at) {
  return (argument[at] - '0') * 10 + (argument[at + 1] - '0');
}

}  // namespace

std::string PassageFileName(std::string_view argument) {
  std::string name(argument.substr(0, 2));
  name += "txt.avd";
  return name;
}

int PassageFirstLine(std::string_view argument) {
  return TwoDigitNumber(argument, 2);
}

int PassageLastLine(std::string_view argument) {
  return TwoDigitNumber(argument, 4);
}

// An argument shorter than six characters names no file and no range: nothing happens. A range
// of more than six lines fills the six response lines with its first six; the rest is not read.
// Response lines after the last one written keep what they held.
void ShowPassage(std::string_view argument, CommandParser& record) {
  if (argument.size() < kPassageArgumentLength) {
    return;
  }
  DataFile file = OpenDataFile(PassageFileName(argument));
  int first = PassageFirstLine(argument);
  int last = PassageLastLine(argument);
  SkipDataLines(file, first - 1);
  int count = std::min(last - first + 1, kResponseLineCount);
  for (int k = 1; k <= count; ++k) {
    record.responseLines[k] = ReadDataLine(file);
  }
  file.Close();
}

}  // namespace engine

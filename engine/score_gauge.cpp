// The score: the points "poeni.avd" gives to each set flag, summed.
#include "engine/score_gauge.h"

#include <string_view>

#include "engine/data_file.h"

namespace engine {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// The standard number reading: blanks, an optional sign, then decimal digits or "$" and
// hexadecimal digits, and nothing after them. Anything else reads as 0. The texts read here
// are at most two characters long, so the value cannot overflow.
int ReadNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  }
  if (at == text.size()) {
    return 0;  // no digit at all
  }
  int value = 0;
  for (; at < text.size(); ++at) {
    int digit = HexDigitValue(text[at]);
    if (digit < 0 || digit >= base) {
      return 0;
    }
    value = value * base + digit;
  }
  return negative ? -value : value;
}

}  // namespace

int PairPoints(char first, char second) {
  const char pair[] = {first, second};
  return ReadNumber(std::string_view(pair, 2));
}

// Flag i owns characters 2i - 1 and 2i of the first line. A line too short for a pair reads
// what it has of it: one character alone, or nothing (0 points).
std::int16_t ComputeScore(const GameState& state) {
  DataFile file = OpenDataFile("poeni.avd");
  Text line = ReadDataLine(file);
  file.Close();
  std::string_view points = line.View();
  std::uint16_t sum = 0;  // wraps like the signed 16-bit score it becomes
  for (int flag = 1; flag <= kFlagCount; ++flag) {
    if (state.flags[static_cast<std::size_t>(flag)] == 0) {
      continue;
    }
    auto start = static_cast<std::size_t>(2 * flag - 2);
    std::string_view pair = start < points.size() ? points.substr(start, 2) : std::string_view();
    sum = static_cast<std::uint16_t>(sum + ReadNumber(pair));
  }
  return static_cast<std::int16_t>(sum);
}

}  // namespace engine

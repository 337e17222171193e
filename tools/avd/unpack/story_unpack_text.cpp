// Passage files back to text files with named passages.
#include "tools/avd/unpack/story_unpack_text.h"

#include <cstdio>

namespace avd {

namespace {

constexpr int kLastShownLine = 99;

struct Range {
  int first = 0;
  int last = 0;
};

Range RangeOf(const std::string& argument) {
  return {std::stoi(argument.substr(2, 2)), std::stoi(argument.substr(4, 2))};
}

std::string PassageName(const std::string& prefix, int first) {
  char name[16];
  std::snprintf(name, sizeof name, "p%s.%02d", prefix.c_str(), first);
  return name;
}

}  // namespace

std::map<std::string, std::string> PassageBlocks(const StoryData& data,
                                                 const std::set<std::string>& references) {
  // By file, the ranges in order of first line, then of last line.
  std::map<std::string, std::map<std::pair<int, int>, std::string>> ranges;
  for (const std::string& argument : references) {
    std::string prefix = argument.substr(0, 2);
    auto file = data.files.find(prefix + "txt.avd");
    Range range = RangeOf(argument);
    if (file == data.files.end() || range.first < 1 || range.last < range.first ||
        range.last > std::min<int>(kLastShownLine, static_cast<int>(file->second.lines.size()))) {
      continue;
    }
    // A named passage ends at its last line that holds text, so a range that ends with an
    // empty line stays a number.
    if (file->second.lines[static_cast<std::size_t>(range.last) - 1].text.empty()) {
      continue;
    }
    ranges[prefix][{range.first, range.last}] = argument;
  }
  std::map<std::string, std::string> blocks;
  for (const auto& [prefix, fileRanges] : ranges) {
    int end = 0;  // the last line of the last block chosen
    for (const auto& [range, argument] : fileRanges) {
      if (range.first > end) {
        blocks[argument] = PassageName(prefix, range.first);
        end = range.second;
      }
    }
  }
  return blocks;
}

std::string PassageFileSource(const DataFile& file, const std::string& prefix,
                              const std::map<std::string, std::string>& blocks) {
  std::map<int, std::pair<int, std::string>> starts;  // first line to last line and name
  for (const auto& [argument, name] : blocks) {
    if (argument.starts_with(prefix)) {
      Range range = RangeOf(argument);
      starts[range.first] = {range.last, name};
    }
  }
  std::string text;
  int blockEnd = 0;  // the last line of the passage being written, 0 outside one
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    int number = static_cast<int>(i) + 1;
    if (auto start = starts.find(number); start != starts.end()) {
      text += "= " + start->second.second + "\n";
      blockEnd = start->second.first;
    } else if (blockEnd != 0 && number > blockEnd) {
      text += "=\n";
      blockEnd = 0;
    }
    const std::string& line = file.lines[i].text;
    if (line.starts_with('=') || line.starts_with('\\')) {
      text += "\\";
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace avd

// What the file-converting commands of avd share: the result of a conversion with its line
// messages, and the reading and writing of whole files.
#pragma once

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

// Something to say about one line of the input (lines counted from 1).
struct LineIssue {
  int line = 0;
  std::string message;
};

// The converted file, or the error that stopped the conversion; warnings do not stop it.
struct Conversion {
  std::string output;
  std::optional<LineIssue> error;
  std::vector<LineIssue> warnings;
};

// The most avd reads of one file: far more than any story's file, far less than a machine's
// memory. A longer input is refused before it is read.
constexpr std::size_t kLargestInputBytes = 16 * 1024 * 1024;

// A file longer than kLargestInputBytes, or a stream that goes on past it; what() names the file
// and the limit. avd's main catches it.
struct InputTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads the whole file; false when it cannot be read. Throws InputTooLarge past the limit.
bool ReadWholeFile(const std::string& path, std::string& contents);
// Replaces the file by the contents through the file service: complete or not at all, never
// through a leftover temporary file.
bool WriteWholeFile(const std::string& path, std::string_view contents);

// Reads IN, converts it and writes OUT (only when the conversion succeeded); messages name the
// file and line. Returns 0, or 1 when a file cannot be read or written or the text is refused.
int ConvertFile(Conversion (*convert)(std::string_view), const std::string& in,
                const std::string& out, std::ostream& err);

}  // namespace avd

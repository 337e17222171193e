// Whole-file reading and writing and the message format of the converting commands.
#include "tools/avd/core/conversion.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace avd {

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return false;
  }
  try {
    contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return !file.bad();
}

bool WriteWholeFile(const std::string& path, std::string_view contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  file.close();
  return !file.fail();
}

int ConvertFile(Conversion (*convert)(std::string_view), const std::string& in,
                const std::string& out, std::ostream& err) {
  std::string input;
  if (!ReadWholeFile(in, input)) {
    err << "avd: cannot read " << in << "\n";
    return 1;
  }
  Conversion result = convert(input);
  for (const LineIssue& warning : result.warnings) {
    err << "avd: " << in << ":" << warning.line << ": warning: " << warning.message << "\n";
  }
  if (result.error) {
    err << "avd: " << in << ":" << result.error->line << ": " << result.error->message << "\n";
    return 1;
  }
  if (!WriteWholeFile(out, result.output)) {
    err << "avd: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace avd

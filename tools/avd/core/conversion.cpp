// Whole-file reading and writing and the message format of the converting commands.
#include "tools/avd/core/conversion.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tools/avd/core/tool_name.h"
#include "ui/files.h"

namespace avd {

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::error_code error;
  // Opening a directory for reading can succeed on POSIX systems, so it is refused before fopen.
  if (std::filesystem::is_directory(path, error)) {
    return false;
  }
  const std::string tooLarge = path + " is larger than " + std::to_string(kLargestInputBytes) +
                               " bytes, the most avd reads of one file";
  // file_size returns the largest possible value when it fails, which would pass for an oversized
  // file; testing error last rules that out, and fopen then decides whether the path is readable.
  if (std::filesystem::is_regular_file(path, error) &&
      std::filesystem::file_size(path, error) > kLargestInputBytes && !error) {
    throw InputTooLarge(tooLarge);
  }
  // Pipes and devices are read too (a keys file may come from one), but only up to the limit.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (file == nullptr) {
    return false;
  }
  contents.clear();
  char buffer[65536];
  while (true) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file.get());
    // Checked before appending, so contents stays within the limit even if the file has grown
    // since its size was taken. Exactly 16777216 bytes still pass.
    if (contents.size() + count > kLargestInputBytes) {
      throw InputTooLarge(tooLarge);
    }
    contents.append(buffer, count);
    // A short count means end of input or a read error, and ferror tells them apart. A 65536-byte
    // file needs a second read, which returns 0.
    if (count < sizeof buffer) {
      return std::ferror(file.get()) == 0;
    }
  }
}

bool WriteWholeFile(const std::string& path, std::string_view contents) {
  return ui::ReplaceWholeFile(path, contents) == 0;
}

int ConvertFile(Conversion (*convert)(std::string_view), const std::string& in,
                const std::string& out, std::ostream& err) {
  std::string input;
  if (!ReadWholeFile(in, input)) {
    err << ToolName() << ": cannot read " << in << "\n";
    return 1;
  }
  Conversion result = convert(input);
  // Warnings are printed before the error is looked at, so a refused input still shows them.
  for (const LineIssue& warning : result.warnings) {
    err << ToolName() << ": " << in << ":" << warning.line << ": warning: " << warning.message
        << "\n";
  }
  if (result.error) {
    err << ToolName() << ": " << in << ":" << result.error->line << ": " << result.error->message
        << "\n";
    return 1;
  }
  if (!WriteWholeFile(out, result.output)) {
    err << ToolName() << ": cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace avd

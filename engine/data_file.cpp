// The story's data files: stored lines scrambled and read back, and 2-byte records.
#include "engine/data_file.h"

#include <cerrno>
#include <utility>

#include "ui/program_exit.h"

namespace engine {

namespace {

// Each byte XOR the scramble value of its position, unless that gives a control character.
template <typename Bytes>
void DescrambleInPlace(Bytes& bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    auto plain =
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(bytes[i]) ^ ScrambleValue(i + 1));
    if (plain >= 32) {
      bytes[i] = static_cast<char>(plain);
    }
  }
}

}  // namespace

void DescrambleLine(std::string& line) {
  DescrambleInPlace(line, line.size());
}

void ScrambleLine(std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    auto stored =
        static_cast<std::uint8_t>(static_cast<std::uint8_t>(line[i]) ^ ScrambleValue(i + 1));
    if (stored >= 32) {
      line[i] = static_cast<char>(stored);
    }
  }
}

std::vector<std::string> SplitStoredLines(std::string_view stored) {
  std::vector<std::string> lines;
  stored = stored.substr(0, stored.find(kFileEnd));
  while (!stored.empty()) {
    std::size_t end = stored.find(kLineEnd);
    lines.emplace_back(stored.substr(0, end));
    stored = end == std::string_view::npos ? std::string_view() : stored.substr(end + 1);
    if (stored.starts_with(kLineFeed)) {
      stored.remove_prefix(1);
    }
  }
  return lines;
}

std::string DataFileName(int number, std::string_view fixedPart) {
  std::string name = std::to_string(number);
  name += fixedPart;
  return name;
}

void DataFile::Close() {
  if (handle != nullptr) {
    std::fclose(handle);
    handle = nullptr;
  }
}

// Opened by the file service's rules (only a regular file, names without regard to case when
// the exact one is missing); anything else in the file's place is a bad data file.
bool TryOpenDataFile(std::string_view name, DataFile& file) {
  file.Close();
  file.atEnd = false;
  ui::InputFile opened;
  if (ui::OpenForReading(name, opened) != 0) {
    if (opened.notAFile) {
      ui::FatalError("ERROR: Bad *.avd file.");
    }
    return false;
  }
  file.handle = std::exchange(opened.stream, nullptr);
  return true;
}

DataFile OpenDataFile(std::string_view name) {
  DataFile file;
  if (!TryOpenDataFile(name, file)) {
    ui::FatalError("ERROR: File is missing.");
  }
  return file;
}

bool EndOfDataFile(DataFile& file) {
  if (file.atEnd || file.handle == nullptr) {
    return true;
  }
  int next = std::fgetc(file.handle);
  if (next == EOF && std::ferror(file.handle)) {
    ui::FatalError("ERROR: Bad *.avd file.");
  }
  if (next == EOF || next == kFileEnd) {
    file.atEnd = true;
    return true;
  }
  std::ungetc(next, file.handle);
  return false;
}

Text ReadDataLine(DataFile& file) {
  Text line;
  if (file.handle == nullptr || file.atEnd) {
    return line;
  }
  int c = 0;
  while (true) {
    c = std::fgetc(file.handle);
    if (c == EOF || c == kFileEnd || c == kLineEnd) {
      break;
    }
    line.Append(static_cast<char>(c));  // bytes past the 255th are skipped
  }
  if (c == EOF && std::ferror(file.handle)) {
    ui::FatalError("ERROR: Bad *.avd file.");
  }
  if (c == EOF || c == kFileEnd) {
    file.atEnd = true;
  } else {
    int next = std::fgetc(file.handle);
    if (next == EOF && std::ferror(file.handle)) {
      ui::FatalError("ERROR: Bad *.avd file.");
    }
    if (next != kLineFeed && next != EOF) {
      std::ungetc(next, file.handle);
    }
  }
  DescrambleInPlace(line, line.Size());
  return line;
}

std::int16_t ReadRecord(ui::InputFile& file) {
  std::uint8_t bytes[2];
  if (ui::ReadBytes(file, bytes) != 0) {
    ui::FatalError("ERROR: Bad file.");
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace engine

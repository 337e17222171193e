// The story's data files: stored lines scrambled and read back, and 2-byte records.
#include "engine/data_file.h"

#include <algorithm>
#include <cerrno>

#include "engine/data_file_cache.h"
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
  open = false;
  lines.reset();
  nextLine = 0;
  block.clear();
  position = 0;
  failed = false;
}

namespace {

constexpr std::size_t kBlockBytes = 64 * 1024;

// The bytes held and not yet taken.
std::string_view Held(const DataFile& file) {
  return std::string_view(file.block).substr(std::min(file.position, file.block.size()));
}

// Where the bytes held run out: "ERROR: Bad *.avd file." when reading the file failed there;
// else it is the file's end.
void FailIfReadFailed(const DataFile& file) {
  if (file.failed) {
    ui::FatalError("ERROR: Bad *.avd file.");
  }
}

// The next byte without taking it, or kNoByte at the file's end.
constexpr int kNoByte = -1;
int PeekByte(DataFile& file) {
  const std::string_view held = Held(file);
  if (held.empty()) {
    FailIfReadFailed(file);
    return kNoByte;
  }
  return static_cast<unsigned char>(held.front());
}

bool EndOfBytes(DataFile& file) {
  const int next = PeekByte(file);
  return next == kNoByte || next == kFileEnd;
}

// Bytes up to a carriage return, a byte 26 or the file's end; bytes past the 255th are
// skipped. A line feed right after the carriage return belongs to it.
Text ReadBytesLine(DataFile& file) {
  constexpr char kEnds[] = {kLineEnd, kFileEnd};
  const std::string_view held = Held(file);
  const std::size_t stop = held.find_first_of(std::string_view(kEnds, sizeof kEnds));
  Text line(held.substr(0, stop));
  if (stop == std::string_view::npos) {
    file.position += held.size();
    FailIfReadFailed(file);
    file.atEnd = true;
  } else {
    file.position += stop + 1;
    if (held[stop] == kFileEnd) {
      file.atEnd = true;
    } else if (PeekByte(file) == kLineFeed) {
      ++file.position;
    }
  }
  DescrambleInPlace(line, line.Size());
  return line;
}

// Reads the file whole, a block at a time. Its lines are taken by the byte reader up to its end;
// a file whose reading fails is left to the byte reader, to fail where it fails.
void ReadWhole(DataFile& file, std::FILE* stream, std::int64_t size) {
  file.block.reserve(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)) + 1);
  char buffer[kBlockBytes];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
    file.block.append(buffer, got);
    if (got < sizeof buffer) {
      file.failed = std::ferror(stream) != 0;
      break;
    }
  }
  if (file.failed) {
    return;
  }
  auto lines = std::make_shared<DataFileLines>();
  // A byte 26 ends the file even inside a line: nothing behind it is a line.
  while (!file.atEnd && !EndOfBytes(file)) {
    const Text line = ReadBytesLine(file);
    lines->text.append(line.View());
    lines->ends.push_back(lines->text.size());
  }
  file.lines = std::move(lines);
  file.block.clear();
  file.position = 0;
  file.atEnd = false;
}

}  // namespace

// Opened by the file service's rules (only a regular file, names without regard to case when
// the exact one is missing); anything else in the file's place is a bad data file. A file of
// the exact name that is kept and unchanged is not opened at all.
bool TryOpenDataFile(std::string_view name, DataFile& file) {
  file.Close();
  file.atEnd = false;
  file.kept = false;
  if (const ui::FileStamp stamp = ui::StampOfName(name); stamp.regular) {
    file.lines = KeptDataFile(name, stamp);
    if (file.lines != nullptr) {
      file.open = true;
      file.kept = true;
      return true;
    }
  }
  ui::InputFile opened;
  if (ui::OpenForReading(name, opened) != 0) {
    if (opened.notAFile) {
      ui::FatalError("ERROR: Bad *.avd file.");
    }
    return false;
  }
  file.open = true;
  const ui::FileStamp stamp = ui::StampOf(opened.stream);
  ReadWhole(file, opened.stream, opened.size);
  file.kept = file.lines != nullptr && KeepDataFile(name, stamp, file.lines);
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
  if (file.atEnd || !file.open) {
    return true;
  }
  const bool end = file.lines ? file.nextLine >= file.lines->ends.size() : EndOfBytes(file);
  file.atEnd = end;
  return end;
}

Text ReadDataLine(DataFile& file) {
  if (!file.open || file.atEnd) {
    return Text();
  }
  if (!file.lines) {
    return ReadBytesLine(file);
  }
  const DataFileLines& lines = *file.lines;
  if (file.nextLine >= lines.ends.size()) {
    file.atEnd = true;
    return Text();
  }
  const std::size_t start = file.nextLine == 0 ? 0 : lines.ends[file.nextLine - 1];
  const std::size_t end = lines.ends[file.nextLine++];
  return Text(std::string_view(lines.text).substr(start, end - start));
}

void SkipDataLines(DataFile& file, int count) {
  for (int i = 0; i < count && file.open && !file.atEnd; ++i) {
    if (!file.lines) {
      ReadBytesLine(file);
    } else if (file.nextLine < file.lines->ends.size()) {
      ++file.nextLine;
    } else {
      file.atEnd = true;
    }
  }
}

std::int16_t ReadRecord(ui::InputFile& file) {
  std::uint8_t bytes[2];
  if (ui::ReadBytes(file, bytes) != 0) {
    ui::FatalError("ERROR: Bad file.");
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace engine

// The story's data files: scrambled text files read line by line, and files of 2-byte records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"
#include "ui/files.h"

namespace engine {

// The descramble key K shared by the engine and the tools that write data files.
constexpr std::uint8_t kDescrambleKey = 0xA7;

// The scramble value of position i (from 1) of a line: the low 8 bits of K - i.
constexpr std::uint8_t ScrambleValue(std::size_t position) {
  return static_cast<std::uint8_t>(kDescrambleKey - static_cast<int>(position & 0xFF));
}

// One stored line back to plain text, byte by byte (a byte whose plain value would be a
// control character is its own plain value).
void DescrambleLine(std::string& line);
// Plain text to a stored line. The plain text must hold no byte below 32.
void ScrambleLine(std::string& line);

// A stored line ends at a carriage return, and a line feed right after it belongs to the line
// end; a byte 26 ends the file.
constexpr char kLineEnd = 13;
constexpr char kLineFeed = 10;
constexpr char kFileEnd = 26;

// The stored bytes of each line of a data file's bytes, uncut, found as ReadDataLine finds them.
std::vector<std::string> SplitStoredLines(std::string_view stored);

// The number in decimal, without leading zeros or sign, followed by the fixed part.
std::string DataFileName(int number, std::string_view fixedPart);

// An open data file. Callers close it when done (Close is also run on destruction, so a file
// never outlives the operation that opened it, also when the program ends meanwhile).
struct DataFile {
  std::FILE* handle = nullptr;
  bool atEnd = false;  // a byte 26 or the file's end has been reached

  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  DataFile(DataFile&& other) noexcept : handle(other.handle), atEnd(other.atEnd) {
    other.handle = nullptr;
  }
  ~DataFile() { Close(); }
  void Close();
};

// Opens a scrambled text file of the current directory; "ERROR: File is missing." when it
// cannot be opened.
DataFile OpenDataFile(std::string_view name);
// Opens it, or reports false (for the callers with a rule of their own).
bool TryOpenDataFile(std::string_view name, DataFile& file);
// True when no further line can be read: the file's end or a byte 26 was reached.
bool EndOfDataFile(DataFile& file);
// The next line, descrambled, 0 to 255 bytes; empty past the end. "ERROR: Bad *.avd file." on
// a read error.
Text ReadDataLine(DataFile& file);

// Reads one signed 16-bit record (least significant byte first); "ERROR: Bad file." when it
// cannot be read, also at the file's end.
std::int16_t ReadRecord(ui::InputFile& file);

}  // namespace engine

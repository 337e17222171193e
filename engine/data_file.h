// The story's data files: scrambled text files read line by line, and files of 2-byte records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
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

// A plain data file's lines, descrambled, as the reader takes them from the file's start to its
// end: read whole when the file is opened and kept while it is unchanged on disk
// (data_file_cache.h).
struct DataFileLines {
  std::string text;               // the lines' bytes, one after the other
  std::vector<std::size_t> ends;  // where each line ends in `text`
};

// An open data file. The file is read whole at opening, and closed then; its lines are taken
// in turn. Close makes it a closed file, from which no line is read, and lets go of its lines.
struct DataFile {
  bool open = false;
  bool atEnd = false;  // a byte 26 or the file's end has been reached
  std::shared_ptr<const DataFileLines> lines;
  std::size_t nextLine = 0;
  bool kept = false;  // the lines are kept for the next opening too
  // A file whose reading failed before its end is read from its bytes instead, to fail where a
  // reader taking them one by one would.
  std::string block;         // the bytes read and not yet taken
  std::size_t position = 0;  // of the next byte in `block`
  bool failed = false;

  void Close();
};

// Opens a scrambled text file of the current directory; "ERROR: File is missing." when it
// cannot be opened. A file unchanged since it was last read is not read again.
DataFile OpenDataFile(std::string_view name);
// Opens it, or reports false (for the callers with a rule of their own).
bool TryOpenDataFile(std::string_view name, DataFile& file);
// True when no further line can be read: the file's end or a byte 26 was reached.
bool EndOfDataFile(DataFile& file);
// The next line, descrambled, 0 to 255 bytes; empty past the end. "ERROR: Bad *.avd file." on
// a read error.
Text ReadDataLine(DataFile& file);
// Passes over the next `count` lines as that many ReadDataLine calls would.
void SkipDataLines(DataFile& file, int count);

// Reads one signed 16-bit record (least significant byte first); "ERROR: Bad file." when it
// cannot be read, also at the file's end.
std::int16_t ReadRecord(ui::InputFile& file);

}  // namespace engine

// The intro's two files: the signature's pen points and the picture blocks. Every failure to
// open, read or seek ends the program as an unchecked I/O failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>

namespace screens {

struct IntroFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open intro file, closed when it goes: its size when opened and the pen points' read position.
struct IntroFile {
  std::unique_ptr<std::FILE, IntroFileCloser> handle;
  std::int64_t size = 0;
  std::int64_t position = 0;  // bytes of pen points read so far
};

// One pen point of the signature: a screen column and row.
struct PenPoint {
  int x = 0;
  int y = 0;
};

// Opens a file of the current directory for reading (error 2 when it is missing).
IntroFile OpenIntroFile(const char* name);

// True when no whole 4-byte pen point is left to read.
bool AtEndOfPoints(const IntroFile& file);
// Reads the next pen point (error 100 when none is left).
PenPoint ReadPenPoint(IntroFile& file);

// Fills the buffer with the bytes from this offset on (error 100 when the file ends first).
void ReadPictureBlock(IntroFile& file, std::int64_t offset, std::span<std::uint8_t> buffer);

}  // namespace screens

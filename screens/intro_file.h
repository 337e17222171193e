// The intro's two files: the signature's pen points and the picture blocks. Every failure to
// open, read or seek ends the program as an unchecked I/O failure.
#pragma once

#include <cstdint>
#include <span>

#include "ui/files.h"

namespace screens {

// An open intro file, closed when it goes, with the pen points' read position.
struct IntroFile {
  ui::InputFile file;
  std::int64_t position = 0;  // bytes of pen points read so far
};

// One pen point of the signature: a screen column and row.
struct PenPoint {
  int x = 0;
  int y = 0;
};

// Opens a file of the current directory for reading (error 2 when it is missing, 5 when it is
// a directory).
IntroFile OpenIntroFile(const char* name);

// True when no whole 4-byte pen point is left to read.
bool AtEndOfPoints(const IntroFile& file);
// Reads the next pen point (error 100 when none is left).
PenPoint ReadPenPoint(IntroFile& file);

// Fills the buffer with the bytes from this offset on (error 100 when the file ends first).
void ReadPictureBlock(IntroFile& file, std::int64_t offset, std::span<std::uint8_t> buffer);

}  // namespace screens

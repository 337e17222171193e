// The ends on a failure: the program's own fatal errors and unchecked I/O failures. Both close
// graphics, write one line on the console and unwind to main as ProgramEnd.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

// Closes graphics, writes the message and a line end on the console and ends the program
// with exit code 0.
[[noreturn]] void FatalError(std::string_view message);

// Closes graphics, writes "Runtime error N at SSSS:OOOO." and ends the program with exit code
// `code` (a DOS error number, see dos_error.h). Each place whose I/O failure the program does not
// check itself has a fixed code location: the segment in the upper 16 bits, the offset in the
// lower.
[[noreturn]] void RuntimeError(int code, std::uint32_t location);

}  // namespace ui

// The ways the program ends on a failure: its own fatal errors and unchecked I/O failures.
// Both close graphics, write one line on the console and unwind to main as ui::ProgramEnd.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/dos_error.h"

namespace engine {

// Closes graphics, writes the message and a line end on the console and ends the program
// with exit code 0.
[[noreturn]] void FatalError(std::string_view message);

// The places where an I/O failure is not checked by the program itself. Each has a fixed code
// location (segment in the upper half, offset in the lower), shown in the runtime-error line.
enum class IoSite : std::uint32_t {
  kSettingsRead = 0x0001'02E9,
  kPositionWrite = 0x0003'0158,
  kPositionClose = 0x0003'01C2,
  kCompletionOpen = 0x0005'0A7E,
  kIntroOpen = 0x0007'0043,
  kIntroRead = 0x0007'0112,
};

// Closes graphics, writes "Runtime error N at SSSS:OOOO." and ends the program with exit code
// `code` (a DOS error number, see ui/dos_error.h).
[[noreturn]] void RuntimeError(int code, IoSite site);

}  // namespace engine

// The ways the program ends on a failure: its own fatal errors and unchecked I/O failures.
// Both close graphics, write one line on the console and unwind to main as ui::ProgramEnd.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Closes graphics, writes the message and a line end on the console and ends the program
// with exit code 0.
[[noreturn]] void FatalError(std::string_view message);

// The places where an I/O failure is not checked by the program itself. Each has a fixed code
// location, shown in "Runtime error N at SSSS:OOOO.".
enum class IoSite : std::uint32_t {
  kSettingsOpen = 0x0001'02A4,
  kSettingsRead = 0x0001'02E9,
  kSettingsClose = 0x0001'0331,
  kPositionWrite = 0x0003'0158,
  kPositionClose = 0x0003'01C2,
  kCompletionOpen = 0x0005'0A7E,
  kIntroOpen = 0x0007'0043,
  kIntroRead = 0x0007'0112,
};

// DOS error numbers of the failures met here.
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosReadPastEnd = 100;
constexpr int kDosDiskWriteFailure = 101;
constexpr int kDosDiskReadFailure = 102;

// The DOS error number for a C errno value of a failed open, read or write.
int DosErrorFromErrno(int error);

// "Runtime error N at SSSS:OOOO." for this error number and site.
std::string_view RuntimeErrorText(int code, IoSite site, char (&buffer)[40]);

// Closes graphics, writes the runtime-error line and ends the program with exit code `code`.
[[noreturn]] void RuntimeError(int code, IoSite site);

}  // namespace engine

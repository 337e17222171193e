// Failures of the files of this machine, told as DOS error numbers and runtime-error lines.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

// DOS error numbers of the failures met here.
constexpr int kDosFileNotFound = 2;
constexpr int kDosPathNotFound = 3;
constexpr int kDosTooManyOpenFiles = 4;
constexpr int kDosAccessDenied = 5;
constexpr int kDosInvalidHandle = 6;
constexpr int kDosReadPastEnd = 100;
constexpr int kDosDiskWriteFailure = 101;
constexpr int kDosDiskReadFailure = 102;

// The DOS error number for a C errno value of a failed open, read, write or rename.
int DosErrorFromErrno(int error);

// "Runtime error N at SSSS:OOOO." for this error number and a code location whose upper 16
// bits are the segment and lower 16 bits the offset.
std::string RuntimeErrorText(int code, std::uint32_t location);

}  // namespace ui

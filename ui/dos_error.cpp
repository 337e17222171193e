// Host errno values as DOS error numbers, and the runtime-error line.
#include "ui/dos_error.h"

#include <cerrno>
#include <cstdio>

namespace ui {

// Folds many errno values into a few DOS error numbers, and formats such a number with a code
// location as text.
int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ETXTBSY:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskWriteFailure;
    // Unlisted values, even 0, give 102, so the result is never the 0 that callers take as
    // success.
    default:
      return kDosDiskReadFailure;
  }
}

std::string RuntimeErrorText(int code, std::uint32_t location) {
  // The longest line, with an 11-character code, is 39 characters and the null.
  char buffer[48];
  // Location 0x12340056 prints as 1234:0056.
  std::snprintf(buffer, sizeof buffer, "Runtime error %d at %04X:%04X.", code,
                static_cast<unsigned>(location >> 16), static_cast<unsigned>(location & 0xFFFF));
  return buffer;
}

}  // namespace ui

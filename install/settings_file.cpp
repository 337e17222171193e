// "config.avd" written as a temporary file that replaces the old settings once complete.
#include "install/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "ui/console.h"
#include "ui/dos_error.h"
#include "ui/program_end.h"

namespace install {
namespace {

// Set from just before the temporary file is created until it is renamed or removed.
volatile std::sig_atomic_t temporaryMayExist = 0;

// Ends the program with "Runtime error N at SSSS:OOOO." for the failure `error` (an errno
// value), leaving the old settings as they were.
[[noreturn]] void RuntimeError(SettingsFile& file, int error, IoSite site) {
  const int code = ui::DosErrorFromErrno(error);
  AbandonSettingsFile(file);
  ui::ConsoleWriteLine(ui::RuntimeErrorText(code, static_cast<std::uint32_t>(site)));
  throw ui::ProgramEnd{code};
}

}  // namespace

void CreateSettingsFile(SettingsFile& file) {
  // Old settings that could not be replaced by writing over them (write-protected, or a
  // directory of that name) fail here, before any question, as a direct create would.
  if (access(kSettingsFileName, F_OK) == 0) {
    const int old = open(kSettingsFileName, O_WRONLY | O_CLOEXEC);
    if (old < 0) {
      RuntimeError(file, errno, IoSite::kCreate);
    }
    close(old);
  }
  temporaryMayExist = 1;
  // Removed first and then created anew, so that a leftover that is a link cannot lead the
  // writes into another file.
  unlink(kTemporaryFileName);
  file.descriptor = open(kTemporaryFileName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file.descriptor < 0) {
    const int error = errno;
    temporaryMayExist = 0;
    RuntimeError(file, error, IoSite::kCreate);
  }
}

void WriteSettingsBytes(SettingsFile& file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(file.descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      RuntimeError(file, count < 0 ? errno : ENOSPC, IoSite::kWrite);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

void CloseSettingsFile(SettingsFile& file) {
  // The settings reach the disk before they take the old ones' place.
  if (fsync(file.descriptor) != 0 && errno != EINVAL) {
    RuntimeError(file, errno, IoSite::kClose);
  }
  const int closed = close(file.descriptor);
  file.descriptor = -1;
  if (closed != 0) {
    RuntimeError(file, errno, IoSite::kClose);
  }
  if (std::rename(kTemporaryFileName, kSettingsFileName) != 0) {
    RuntimeError(file, errno, IoSite::kReplace);
  }
  temporaryMayExist = 0;
}

void AbandonSettingsFile(SettingsFile& file) {
  if (file.descriptor >= 0) {
    close(file.descriptor);
    file.descriptor = -1;
  }
  RemoveTemporarySettings();
}

void RemoveTemporarySettings() {
  if (temporaryMayExist != 0) {
    unlink(kTemporaryFileName);
    temporaryMayExist = 0;
  }
}

std::string UserNameField(std::string_view name) {
  const std::size_t length = std::min(name.size(), kUserNameMaxLength);
  std::string field(kUserNameFieldSize, '\0');
  field[0] = static_cast<char>(length);
  name.copy(field.data() + 1, length);
  return field;
}

}  // namespace install

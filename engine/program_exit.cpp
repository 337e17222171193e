#include "engine/program_exit.h"

#include <cerrno>
#include <cstdio>

#include "ui/console.h"
#include "ui/graph.h"
#include "ui/program_end.h"

namespace engine {

void FatalError(std::string_view message) {
  ui::CloseGraph();
  ui::ConsoleWriteLine(message);
  throw ui::ProgramEnd{0};
}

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
    default:
      return kDosDiskReadFailure;
  }
}

std::string_view RuntimeErrorText(int code, IoSite site, char (&buffer)[40]) {
  auto location = static_cast<std::uint32_t>(site);
  int length = std::snprintf(buffer, sizeof buffer, "Runtime error %d at %04X:%04X.", code,
                             static_cast<unsigned>(location >> 16),
                             static_cast<unsigned>(location & 0xFFFF));
  return {buffer, static_cast<std::size_t>(length)};
}

void RuntimeError(int code, IoSite site) {
  char buffer[40];
  ui::CloseGraph();
  ui::ConsoleWriteLine(RuntimeErrorText(code, site, buffer));
  throw ui::ProgramEnd{code};
}

}  // namespace engine

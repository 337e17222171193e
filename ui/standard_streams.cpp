// Closed standard descriptors, taken by /dev/null before anything else can take them.
#include "ui/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ui {

void OpenStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    // open() returns the lowest free number, which is this one.
    const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      ::dup2(opened, descriptor);
      ::close(opened);
    }
  }
}

}  // namespace ui

// Temporary folders made with mkdtemp, so that no two runs of avd share one, and the watcher
// that removes one when avd is killed.
#include "tools/avd/core/temporary_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "tools/avd/core/tool_name.h"

namespace avd {

namespace {

// A new folder named after PATTERN, its "XXXXXX" made unique; empty when none could be made.
std::filesystem::path MakeFolder(const std::filesystem::path& pattern) {
  std::string name = pattern.string();
  return ::mkdtemp(name.data()) != nullptr ? std::filesystem::path(name) : std::filesystem::path();
}

// What the watcher reads when avd keeps the folder; an end without it means remove.
constexpr char kKeepFolder = 'k';

// The signals that end avd from its terminal or its job control, and never the watcher.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// The watcher: out of avd's process group and deaf to the signals that end avd with its
// terminal or its job, holding none of avd's files, it waits for avd's end of the pipe to close.
[[noreturn]] void WatchFolder(const std::filesystem::path& path, int pipe, const sigset_t& mask) {
  for (int signalNumber : kEndingSignals) {
    std::signal(signalNumber, SIG_IGN);
  }
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::setsid();
  [[maybe_unused]] const int moved = ::chdir("/");  // holds no folder of avd's in use
  const int nothing = ::open("/dev/null", O_RDWR);
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    ::dup2(nothing, descriptor);
  }
  ::dup2(pipe, 3);
  ::close_range(4, ~0U, 0);
  char said = 0;
  ssize_t count = 0;
  while ((count = ::read(3, &said, 1)) < 0 && errno == EINTR) {
  }
  if (count <= 0 || said != kKeepFolder) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  ::_exit(0);
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& purpose) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (!error) {
    path_ = MakeFolder(base / ("avd-" + purpose + "-XXXXXX"));
  }
}

TemporaryFolder::TemporaryFolder(const std::filesystem::path& parent, const std::string& pattern)
    : path_(MakeFolder(parent / pattern)) {}

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  DismissWatcher(false);
}

void TemporaryFolder::Release() {
  path_.clear();
  DismissWatcher(true);
}

bool TemporaryFolder::RemoveWhenKilled() {
  int ends[2];
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path_, error);
  if (path_.empty() || error || ::pipe2(ends, O_CLOEXEC) != 0) {
    return false;
  }
  // Held back until the watcher ignores them, so that no signal of the moment ends it too.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (int signalNumber : kEndingSignals) {
    sigaddset(&ending, signalNumber);
  }
  ::sigprocmask(SIG_BLOCK, &ending, &before);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[1]);
    WatchFolder(absolute, ends[0], before);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::close(ends[0]);
  if (child < 0) {
    ::close(ends[1]);
    return false;
  }
  watcherPipe_ = ends[1];
  watcher_ = child;
  return true;
}

void TemporaryFolder::DismissWatcher(bool keep) {
  if (watcher_ < 0) {
    return;
  }
  if (keep) {
    // One byte into an empty pipe whose reader waits for it: the write cannot fall short.
    [[maybe_unused]] const ssize_t said = ::write(watcherPipe_, &kKeepFolder, 1);
  }
  ::close(watcherPipe_);
  while (::waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {
  }
  watcherPipe_ = -1;
  watcher_ = -1;
}

bool MadeAndWatched(TemporaryFolder& folder, std::ostream& err) {
  if (!folder.Made() || !folder.RemoveWhenKilled()) {
    err << ToolName() << ": cannot make a temporary folder\n";
    return false;
  }
  return true;
}

}  // namespace avd

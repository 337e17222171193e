// Programs through fork and exec: the arguments reach them as they are, never through a shell.
#include "ui/programs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace ui {

namespace {

// The pointers borrow the strings' storage, so `program` and `arguments` must stay alive and
// unchanged until the exec. The program itself goes first as argv[0], and exec needs the closing
// null.
std::vector<char*> ArgumentVector(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder) {
  // Built before the fork, so the child allocates nothing before its exec.
  std::vector<char*> argv = ArgumentVector(program, arguments);
  const pid_t child = ::fork();
  if (child < 0) {
    return kProgramNotStarted;
  }
  // The folder is entered first, so a relative `program` is looked up from there. _exit leaves the
  // parent's copied stdio buffers unflushed.
  if (child == 0) {
    if (::chdir(folder.c_str()) == 0) {
      ::execv(program.c_str(), argv.data());
    }
    ::_exit(kProgramNotStarted);
  }
  int status = 0;
  // A signal handled here can interrupt the wait, which then starts again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return kProgramNotStarted;
    }
  }
  // A child killed by signal 9 gives 137; a failed chdir or exec arrives as the child's own exit
  // status, 127.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void StartProgramQuietly(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv = ArgumentVector(program, arguments);
  // The child makes a grandchild and ends at once, so nothing is left to wait for.
  const pid_t child = ::fork();
  if (child == 0) {
    if (::fork() == 0) {
      const int quiet = ::open("/dev/null", O_RDWR);
      ::dup2(quiet, 0);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execvp(program.c_str(), argv.data());
    }
    ::_exit(0);
  }
  // Reaps only the short-lived child, so the wait doesn't last as long as the program.
  if (child > 0) {
    ::waitpid(child, nullptr, 0);
  }
}

int BecomeProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder) {
  // The folder change stays in force when the exec then fails.
  if (::chdir(folder.c_str()) != 0) {
    return errno;
  }
  std::vector<char*> argv = ArgumentVector(program, arguments);
  ::execv(program.c_str(), argv.data());
  return errno;
}

bool AtTerminal() {
  return ::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0;
}

std::string LoginName() {
  // Goes by the effective user; the name is copied out of the library's shared record.
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

}  // namespace ui

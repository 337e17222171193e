// fork and execvp: the arguments reach the program as they are, so no file name or story text
// can be read as a shell command or an option it was not meant to be.
#include "tools/avd/core/child_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace avd {

int RunChildProgram(const std::vector<std::string>& arguments,
                    const std::string& workingDirectory) {
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    return kProgramNotForked;
  }
  if (child == 0) {
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) {
      ::_exit(kProgramNotStarted);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(kProgramNotStarted);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return kProgramLost;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace avd

// game run as it is, as a process: how it starts and ends without its standard streams and
// without a display. Each run is watched and killed after a generous time, so a hang fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "process_watch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using program_test::DescriptorTarget;
using program_test::kWatchdog;

struct Launch {
  std::vector<int> closed = {};            // standard descriptors closed before the start
  std::vector<std::string> unset = {};     // variables taken out of the environment
  std::vector<std::string> settings = {};  // variables set, NAME=VALUE
};

struct Outcome {
  bool endedByItself = false;
  int exitCode = -1;
  std::string output;  // standard output, when it was open
};

class GameProcessTest : public program_test::FolderTest {
 protected:
  GameProcessTest() : FolderTest("vran-game") {}

  // Starts the game; its standard output is read from `output`.
  pid_t Start(const Launch& launch, int& output) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text(*variable);
      bool keep = true;
      for (const std::string& name : launch.unset) {
        keep = keep && text.rfind(name + "=", 0) != 0;
      }
      if (keep) {
        variables.push_back(text);
      }
    }
    variables.insert(variables.end(), launch.settings.begin(), launch.settings.end());
    std::vector<char*> environment;
    for (std::string& variable : variables) {
      environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const std::string where = dir.string();
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(ends[1], STDOUT_FILENO);
      ::close(ends[0]);
      ::close(ends[1]);
      for (int descriptor : launch.closed) {
        ::close(descriptor);
      }
      char name[] = "game";
      char* arguments[] = {name, nullptr};
      if (::chdir(where.c_str()) == 0) {
        ::execve(VRAN_GAME_PROGRAM, arguments, environment.data());
      }
      ::_exit(127);
    }
    ::close(ends[1]);
    output = ends[0];
    return child;
  }

  // Reads the game's output until it ends, or kills it when the watchdog's time is up.
  Outcome Finish(pid_t child, int output) {
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{output, POLLIN, 0};
      if (::poll(&ready, 1, 100) > 0) {
        char buffer[512];
        const ssize_t count = ::read(output, buffer, sizeof buffer);
        if (count > 0) {
          outcome.output.append(buffer, static_cast<std::size_t>(count));
          continue;
        }
      }
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        outcome.endedByItself = WIFEXITED(status);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    if (!ended) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    ::close(output);
    return outcome;
  }

  Outcome Run(const Launch& launch) {
    int output = -1;
    const pid_t child = Start(launch, output);
    return Finish(child, output);
  }
};

const char* const kSorry = "Sorry, you need a Hercules, EGA or VGA to run VRAN 4.";

// Whether the process still runs: it has descriptors (a process that has ended has none).
bool Running(pid_t process) {
  std::error_code error;
  fs::directory_iterator entries(fs::path("/proc") / std::to_string(process) / "fd", error);
  return !error && entries != fs::directory_iterator();
}

// Whether the process has connected to the display: a socket among its descriptors.
bool HasSocket(pid_t process) {
  std::error_code error;
  for (const auto& entry :
       fs::directory_iterator(fs::path("/proc") / std::to_string(process) / "fd", error)) {
    if (fs::read_symlink(entry.path(), error).string().starts_with("socket:")) {
      return true;
    }
  }
  return false;
}

TEST_F(GameProcessTest, ClosedStandardStreamIsNeverTakenByTheDisplayConnection) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "needs a display";
  }
  // Once the game has opened its window, each standard descriptor that was closed at the
  // start is /dev/null; before, the display's connection took the first free one, and the
  // console's lines went into it.
  for (int descriptor : {0, 1, 2}) {
    int output = -1;
    const pid_t child = Start({.closed = {descriptor}}, output);
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (!HasSocket(child) && Running(child) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool connected = HasSocket(child);
    const std::string target = DescriptorTarget(child, descriptor);
    ::kill(child, SIGKILL);
    Finish(child, output);
    ASSERT_TRUE(connected) << "descriptor " << descriptor;
    EXPECT_EQ(target, "/dev/null") << "descriptor " << descriptor;
  }
}

TEST_F(GameProcessTest, NoDisplayIsNoGraphicsAdapter) {
  const Outcome outcome = Run({.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
  EXPECT_TRUE(outcome.endedByItself);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_NE(outcome.output.find(kSorry), std::string::npos) << outcome.output;
}

TEST_F(GameProcessTest, WindowlessDriverAskedForByNameIsTaken) {
  const Outcome outcome = Run({.unset = {"DISPLAY", "WAYLAND_DISPLAY"},
                               .settings = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}});
  EXPECT_TRUE(outcome.endedByItself);
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.output.find("Runtime error 2 at 0007:0043."), std::string::npos)
      << outcome.output;
}

}  // namespace

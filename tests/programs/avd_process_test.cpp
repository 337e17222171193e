// avd run as it is, as a process, started with a standard descriptor closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr auto kWatchdog = std::chrono::seconds(20);

TEST(AvdProcessTest, ClosedStandardStreamIsNeverTakenByAFileItOpens) {
  std::string pattern = (fs::temp_directory_path() / "vran-avd-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string keys = (dir / "keys").string();
  // The keys file is a FIFO: avd opens it and waits there for the keys, so the test can see
  // which descriptor it got.
  for (int descriptor : {0, 1, 2}) {
    fs::remove(keys);
    ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
    // Held open for writing (and reading, so that this open does not wait), so that avd's open
    // of the FIFO returns at once and its read waits.
    const int writer = ::open(keys.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(writer);
      const int quiet = ::open("/dev/null", O_WRONLY);  // the run's own lines are not needed
      ::dup2(quiet, STDOUT_FILENO);
      ::close(quiet);
      ::close(descriptor);
      ::execl(VRAN_AVD_PROGRAM, "avd", "run", "--dir", dir.c_str(), keys.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const fs::path taken =
        fs::path("/proc") / std::to_string(child) / "fd" / std::to_string(descriptor);
    std::string target;
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      target = fs::read_symlink(taken, error).string();
      if (target == keys || target == "/dev/null") {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(writer);
    EXPECT_EQ(target, "/dev/null") << "descriptor " << descriptor;
  }
  fs::remove_all(dir);
}

}  // namespace

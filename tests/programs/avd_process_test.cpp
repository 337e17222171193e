// avd run as it is, as a process, started with a standard descriptor closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "process_watch.h"

namespace {

namespace fs = std::filesystem;

using program_test::DescriptorTarget;
using program_test::kWatchdog;

class AvdProcessTest : public program_test::FolderTest {
 protected:
  AvdProcessTest() : FolderTest("vran-avd") {}
};

TEST_F(AvdProcessTest, ClosedStandardStreamIsNeverTakenByAFileItOpens) {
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
    std::string target;
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    while (std::chrono::steady_clock::now() < deadline) {
      target = DescriptorTarget(child, descriptor);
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
}

}  // namespace

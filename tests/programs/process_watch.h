// What the tests that run the programs as processes share: the watchdog's time, a look at a
// process's descriptors, and a fresh folder for each test, removed however the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace program_test {

// A run that has not ended by then is taken for a hang.
inline constexpr auto kWatchdog = std::chrono::seconds(20);

// What the process's descriptor names ("/dev/null", "socket:[...]"), empty once it has none.
inline std::string DescriptorTarget(pid_t process, int descriptor) {
  std::error_code error;
  const std::filesystem::path link =
      std::filesystem::path("/proc") / std::to_string(process) / "fd" / std::to_string(descriptor);
  return std::filesystem::read_symlink(link, error).string();
}

// A test with its own folder in the temporary directory, named from `prefix`.
class FolderTest : public ::testing::Test {
 protected:
  explicit FolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    if (!dir.empty()) {
      std::filesystem::remove_all(dir);
    }
  }

  std::filesystem::path dir;

 private:
  std::string prefix_;
};

}  // namespace program_test

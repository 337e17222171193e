// Running the avd program itself from a test, in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace avd_test {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Runs PROGRAM with these arguments (already quoted where needed) in WORK; its output goes
// through files in WORK.
inline RunResult RunProgram(const std::filesystem::path& program, const std::filesystem::path& work,
                            const std::string& arguments) {
  std::filesystem::path out = work / "stdout.txt";
  std::filesystem::path err = work / "stderr.txt";
  std::string command = "cd " + Quoted(work) + " && " + Quoted(program) + " " + arguments + " >" +
                        Quoted(out) + " 2>" + Quoted(err);
  int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

// A test that runs avd in a work folder of its own, made empty before the test and removed
// after it.
class WorkFolderTest : public ::testing::Test {
 protected:
  // The folder's name starts with PREFIX and goes on with the process and the test, so tests
  // run side by side never share one.
  explicit WorkFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterized test's name holds a "/".
    std::replace(name.begin(), name.end(), '/', '-');
    work = std::filesystem::temp_directory_path() /
           (prefix_ + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
  }
  void TearDown() override { std::filesystem::remove_all(work); }

  // Runs avd with these arguments (already quoted where needed) from the work folder.
  RunResult Avd(const std::string& arguments) {
    return RunProgram(VRAN_AVD_PROGRAM, work, arguments);
  }

  std::filesystem::path work;

 private:
  std::string prefix_;
};

// A test on the starter story, which `avd new` writes into story/ of the work folder first.
class StarterStoryTest : public WorkFolderTest {
 protected:
  using WorkFolderTest::WorkFolderTest;

  void SetUp() override {
    WorkFolderTest::SetUp();
    const RunResult made = Avd("new story");
    ASSERT_EQ(made.status, 0) << made.err;
  }
};

}  // namespace avd_test

// avd on story folders that hold more than plain files, run as a process under a watchdog: a
// FIFO or a link to a device or out of the folder is an error with its name and never a wait,
// a picture past the limit is refused before it takes memory, and a killed `avd test` leaves
// no temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "process_watch.h"

namespace {

namespace fs = std::filesystem;

using program_test::kWatchdog;

// How a run of avd ended.
struct Ended {
  bool inTime = false;  // before the watchdog
  int status = -1;      // its exit status; -1 when a signal ended it
  long largestKilobytes = 0;
  std::string said;  // its output and its errors
};

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class AvdStoryFolderTest : public program_test::FolderTest {
 protected:
  AvdStoryFolderTest() : FolderTest("vran-avd-folder") {}

  void SetUp() override {
    FolderTest::SetUp();
    fs::create_directory(dir / "tmp");
    ASSERT_EQ(Wait(Start({"new", "story"})).status, 0);
    std::ofstream(dir / "secret") << "tajna";
  }

  // Starts avd in the test's folder with its own temporary folder; its output goes to a file.
  pid_t Start(const std::vector<std::string>& arguments) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::chdir(dir.c_str());
      ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
      const int said = ::open("said.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(said, STDOUT_FILENO);
      ::dup2(said, STDERR_FILENO);
      std::vector<char*> argv = {const_cast<char*>("avd")};
      for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(VRAN_AVD_PROGRAM, argv.data());
      ::_exit(127);
    }
    return child;
  }

  // Waits for the run to end; past the watchdog it is killed.
  Ended Wait(pid_t child) {
    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    int status = 0;
    rusage usage{};
    while (::wait4(child, &status, WNOHANG, &usage) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(child, SIGKILL);
        ::wait4(child, &status, 0, &usage);
        ended.said = ReadAll(dir / "said.txt");
        return ended;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended.inTime = true;
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ended.largestKilobytes = usage.ru_maxrss;
    ended.said = ReadAll(dir / "said.txt");
    return ended;
  }

  Ended Avd(const std::vector<std::string>& arguments) { return Wait(Start(arguments)); }

  // What `avd test` leaves in its temporary folder.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "tmp")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Puts a FIFO at RELATIVE in the story folder, in place of whatever was there.
  void Fifo(const std::string& relative) {
    fs::remove(dir / "story" / relative);
    ASSERT_EQ(::mkfifo((dir / "story" / relative).c_str(), 0600), 0);
  }
  void Link(const std::string& relative, const fs::path& to) {
    fs::remove(dir / "story" / relative);
    fs::create_symlink(to, dir / "story" / relative);
  }
};

TEST_F(AvdStoryFolderTest, WhatIsNoRegularFileOfTheStoryIsAnErrorWithItsName) {
  struct Case {
    std::string relative;
    enum { kFifo, kDevice, kOutside } kind;
  };
  const Case cases[] = {
      {"story.txt", Case::kFifo},
      {"actions-3-cev.txt", Case::kFifo},
      {"scripts.txt", Case::kFifo},
      {"text/03-cev.txt", Case::kFifo},
      {"intro.txt", Case::kFifo},
      {"text/04-nule.txt", Case::kDevice},
      {"actions-4-nule.txt", Case::kDevice},
      {"text/09-tajna.txt", Case::kOutside},
  };
  const std::vector<std::vector<std::string>> commands = {{"check", "story"},
                                                          {"build", "story", "out"},
                                                          {"map", "story", "map.dot"},
                                                          {"test", "story"}};
  for (const Case& c : cases) {
    fs::remove_all(dir / "story");
    ASSERT_EQ(Avd({"new", "story"}).status, 0);
    if (c.kind == Case::kFifo) {
      Fifo(c.relative);
    } else {
      Link(c.relative, c.kind == Case::kDevice ? fs::path("/dev/zero") : dir / "secret");
    }
    for (const std::vector<std::string>& command : commands) {
      Ended ended = Avd(command);
      ASSERT_TRUE(ended.inTime) << command[0] << " " << c.relative;
      EXPECT_EQ(ended.status, 1) << command[0] << " " << c.relative << "\n" << ended.said;
      EXPECT_NE(ended.said.find(c.relative), std::string::npos)
          << command[0] << " " << c.relative << "\n"
          << ended.said;
      EXPECT_EQ(ended.said.find("tajna\n"), std::string::npos) << ended.said;
    }
    EXPECT_FALSE(fs::exists(dir / "out")) << c.relative;
  }
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(AvdStoryFolderTest, AFifoAmongAStorysWalkthroughsOrDataFilesIsAnError) {
  Fifo("walkthroughs/cev.keys");
  Ended ended = Avd({"test", "story"});
  ASSERT_TRUE(ended.inTime);
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.said.find("cev.keys is not a regular file"), std::string::npos) << ended.said;
  EXPECT_NE(ended.said.find("1 of 2 keys files failed"), std::string::npos) << ended.said;

  fs::remove(dir / "story" / "walkthroughs" / "cev.keys");
  ASSERT_EQ(Avd({"build", "story", "data"}).status, 0);
  ASSERT_EQ(::mkfifo((dir / "data" / "9obj.avd").c_str(), 0600), 0);
  const std::vector<std::vector<std::string>> commands = {
      {"check", "data"},
      {"map", "data", "map.dot"},
      {"test", "data", "story/walkthroughs/pobeda.keys"}};
  for (const std::vector<std::string>& command : commands) {
    ended = Avd(command);
    ASSERT_TRUE(ended.inTime) << command[0];
    EXPECT_EQ(ended.status, 1) << command[0];
    EXPECT_NE(ended.said.find("9obj.avd is not a regular file"), std::string::npos)
        << command[0] << "\n"
        << ended.said;
  }
}

TEST_F(AvdStoryFolderTest, AKeysFileNamedOnTheCommandLineMayBeAPipe) {
  const fs::path keys = dir / "keys";
  ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
  const pid_t child = Start({"test", "story", keys.string()});
  std::ofstream(keys) << "# expect room obala\n{Space}\n";
  Ended ended = Wait(child);
  ASSERT_TRUE(ended.inTime);
  EXPECT_EQ(ended.status, 0) << ended.said;
}

TEST_F(AvdStoryFolderTest, AKilledTestLeavesNoTemporaryFolder) {
  const fs::path keys = dir / "keys";
  ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    // The test waits in the keys file, its story built into its temporary folder.
    const pid_t child = Start({"test", "story", keys.string()});
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    auto built = [&] {
      for (const std::string& name : Leftovers()) {
        if (fs::exists(dir / "tmp" / name / "data" / "komande.avd")) {
          return true;
        }
      }
      return false;
    };
    while (!built() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(built()) << signalNumber;
    ::kill(child, signalNumber);
    ::waitpid(child, nullptr, 0);
    while (!Leftovers().empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(Leftovers().empty()) << signalNumber;
  }
}

TEST_F(AvdStoryFolderTest, AnSvgPictureDeclaredHugeIsRefusedBeforeItIsRendered) {
  // 83 bytes that would render to 3.6 GB of pixels.
  std::ofstream(dir / "story" / "intro" / "pic-1.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30000\" height=\"30000\"/>\n";
  const auto start = std::chrono::steady_clock::now();
  Ended ended = Avd({"build", "story", "out"});
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(ended.inTime);
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.said.find("intro/pic-1.svg: the picture declares 30000 x 30000 pixels"),
            std::string::npos)
      << ended.said;
  // Far from the 3.5 GB and 16 s the rendering took.
  EXPECT_LT(ended.largestKilobytes, 512 * 1024);
  EXPECT_LT(seconds.count(), 10.0);
  EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace

// avd build into a folder that holds an older build: afterwards it holds the old build or the
// new one, never a mixture, and the player's files in it stay.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/engine/scratch_dir.h"
#include "tools/avd/source/story_build.h"

namespace avd {
namespace {

namespace fs = std::filesystem;

using engine::testing::ScratchDir;
using Bytes = std::map<std::string, std::string>;

// A story, and the same with another room name and passage text: every data file differs.
void WriteStory(const fs::path& src, const std::string& word) {
  fs::create_directories(src / "text");
  std::ofstream(src / "story.txt") << "room 1 " << word << "\nflag 3 vrata points 10\n"
                                   << "command 3 sever = SEVER;S;\nobject 2 kljuc = KLJUC;\n";
  std::ofstream(src / "actions.txt") << "on sever\n  -> X opis\n";
  std::ofstream(src / "scripts.txt") << "every turn\n  F vrata -> E\n";
  std::ofstream(src / "text" / "01.txt") << "= opis\n" << word << "\n";
}

// Every file under FOLDER by its path there, folders as "/".
Bytes Contents(const fs::path& folder) {
  Bytes contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    contents[name] = entry.is_directory() ? "/" : ScratchDir::ReadBytes(entry.path().string());
  }
  return contents;
}

std::size_t Entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

class StoryBuildIntoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStory(scratch.path / "src", "stan");
    std::ostringstream err;
    ASSERT_EQ(BuildStory("src", (out / "data").string(), err), 0) << err.str();
    // The player's files that live beside the build.
    std::ofstream(out / "data" / "config.avd") << "settings";
    std::ofstream(out / "data" / "POZ") << "position";
    WriteStory(scratch.path / "src", "hodnik");
  }

  ScratchDir scratch;
  fs::path out = scratch.path / "out";
};

TEST_F(StoryBuildIntoTest, AFolderInTheWayOfALaterFileChangesNothing) {
  fs::remove(out / "data" / "objekti.avd");
  fs::create_directories(out / "data" / "objekti.avd" / "inside");
  fs::remove(out / "data" / "komande.avd");
  const Bytes before = Contents(out);
  std::ostringstream err;
  EXPECT_EQ(BuildStory("src", (out / "data").string(), err), 1);
  EXPECT_EQ(err.str(), "avd: cannot write " + (out / "data" / "objekti.avd").string() +
                           ": a folder is in its place\n");
  EXPECT_EQ(Contents(out), before);
}

// The build's renames are refused past the first few: a folder where everyone may make files
// but only their owner may replace them, and files of the build owned by another user.
TEST_F(StoryBuildIntoTest, ARenameThatFailsHalfwayPutsTheOldBuildBack) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root to give the files to another user";
  }
  constexpr uid_t kNobody = 65534;
  fs::permissions(scratch.path, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
  ASSERT_EQ(::chown(out.c_str(), kNobody, kNobody), 0);
  fs::permissions(out / "data", fs::perms::all | fs::perms::sticky_bit);
  for (const auto& entry : fs::directory_iterator(out / "data")) {
    const std::string name = entry.path().filename().string();
    // One in the middle keeps its owner, root: the rename over it fails after others.
    if (name != "komande.avd") {
      ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
    }
  }
  const Bytes before = Contents(out);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      ::_exit(2);
    }
    std::ostringstream err;
    ::_exit(BuildStory("src", (out / "data").string(), err));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Contents(out), before);
  EXPECT_EQ(Entries(out), 1u);  // no staging folder left beside the build
}

}  // namespace
}  // namespace avd

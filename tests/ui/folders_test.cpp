// The folder services of the play folder's keeper: reads that never follow a link nor wait on a
// pipe, removal of plain files only, folders made, held by one program and named by real paths.
#include "ui/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Runs each folder service on real files, links, pipes and folders made under root, then checks
// the returned code and, where it matters, what is left on disk. A code of 0 means success, system
// failures come back as errno values, and refusals have their own codes such as kNotAPlainFile.
// The lock test also forks, so that two processes compete for one folder.
class FoldersTest : public ::testing::Test, public vran_test::ScratchFolder {};

TEST_F(FoldersTest, OnlyPlainFilesAreReadAndNothingWaits) {
  Write("datoteka", "abc");
  Write("velika", std::string(100, 'x'));
  fs::create_directory(root / "mapa");
  // The pipe has no writer, so a plain blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo(At("cev").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", root / "nule");
  fs::create_symlink("datoteka", root / "veza");
  const std::pair<const char*, int> cases[] = {
      {"datoteka", 0},         {"velika", kFileTooLarge}, {"mapa", kNotAPlainFile},
      {"cev", kNotAPlainFile}, {"nule", kNotAPlainFile},  {"veza", kNotAPlainFile},
      {"nema", ENOENT},
  };
  for (const auto& [name, expected] : cases) {
    // Starts non-empty to show that a failed read clears it: velika, 100 bytes against the limit
    // of 50, must leave nothing rather than its first 50 bytes.
    std::string bytes = "left";
    EXPECT_EQ(ReadPlainFile(At(name), 50, bytes), expected) << name;
    EXPECT_EQ(bytes, expected == 0 ? "abc" : "") << name;
  }
  EXPECT_EQ(FolderErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(FolderErrorText(kNotAPlainFile), "not a plain file");
}

TEST_F(FoldersTest, ListingTellsLinksFromWhatTheyName) {
  Write("datoteka", "abc");
  fs::create_directory(root / "mapa");
  fs::create_symlink("mapa", root / "veza");
  ASSERT_EQ(::mkfifo(At("cev").c_str(), 0666), 0);
  std::vector<FolderEntry> entries;
  ASSERT_EQ(ListFolder(root.string(), entries), 0);
  // Directory order is unspecified, so sorting by name fixes which index each entry has below.
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].kind, EntryKind::kOther);      // cev
  EXPECT_EQ(entries[1].kind, EntryKind::kPlainFile);  // datoteka
  EXPECT_EQ(entries[2].kind, EntryKind::kFolder);     // mapa
  EXPECT_EQ(entries[3].kind, EntryKind::kLink);       // veza
  EXPECT_EQ(ListFolder(At("nema"), entries), ENOENT);
}

TEST_F(FoldersTest, OnlyPlainFilesAreRemoved) {
  Write("datoteka", "abc");
  Write("meta", "tudje");
  fs::create_symlink("meta", root / "veza");
  EXPECT_EQ(RemovePlainFile(At("datoteka")), 0);
  EXPECT_EQ(RemovePlainFile(At("datoteka")), ENOENT);
  // The link is refused although it names a plain file, and both link and target must survive.
  EXPECT_EQ(RemovePlainFile(At("veza")), kNotAPlainFile);
  EXPECT_TRUE(fs::is_symlink(root / "veza"));
  EXPECT_EQ(Read("meta"), "tudje");
}

TEST_F(FoldersTest, FoldersAreMadeWithThoseAboveThem) {
  EXPECT_EQ(MakeFolders(At("a/b/c")), 0);
  EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
  // Folders that already exist count as success, even with a trailing slash.
  EXPECT_EQ(MakeFolders(At("a/b/c/")), 0);
  Write("datoteka", "");
  EXPECT_EQ(MakeFolders(At("datoteka/d")), ENOTDIR);
}

TEST_F(FoldersTest, ASecondHolderOfAFolderWaitsForTheFirst) {
  std::optional<FolderLock> lock;
  // Held in an optional so that reset() can release the lock at a chosen moment.
  lock.emplace();
  ASSERT_EQ(LockFolder(root.string(), *lock), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // The lock belongs to the open folder, which the child shares until it lets it go.
    ::close(lock->descriptor);
    FolderLock second;
    // Blocks until the parent resets its lock; without the wait, "second" would be written during
    // the parent's sleep.
    const bool held = LockFolder(root.string(), second) == 0;
    std::ofstream(root / "order", std::ios::app) << "second\n";
    ::_exit(held ? 0 : 1);
  }
  ::usleep(200'000);
  // Written before the release, so "first" must precede the child's line.
  std::ofstream(root / "order", std::ios::app) << "first\n";
  lock.reset();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read("order"), "first\nsecond\n");
}

TEST_F(FoldersTest, RealPathsResolveLinksAndDots) {
  fs::create_directory(root / "mapa");
  fs::create_symlink("mapa", root / "veza");
  // Canonical because root itself may lie behind a link.
  const std::string real = fs::canonical(root / "mapa").string();
  EXPECT_EQ(RealPath(At("veza/../veza")), real);
  EXPECT_EQ(RealPath(At("nema")), std::nullopt);
}

}  // namespace
}  // namespace ui

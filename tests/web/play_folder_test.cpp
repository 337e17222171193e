// The page's play folder: the bundled story copied in on the first visit, left alone while the
// page brings the same story, refreshed when it brings another; the player's files stay.
#include "web/play_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace web {
namespace {

namespace fs = std::filesystem;

// Each test gets a temporary directory of its own, holding a source story folder, a play folder
// and a stamp file. The tests change files on either side, call the refresh and judge it by its
// return value and by the bytes left in the play folder. The play folder does not exist until the
// first refresh makes it, so a test that writes there refreshes or creates it first.
class PlayFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep test processes running at the same time out of each
    // other's directories.
    root = fs::temp_directory_path() /
           ("vran-play-folder-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(root);
    story = root / "story";
    play = root / "vran" / "play";
    stamp = root / "vran" / "play.story";
    fs::create_directories(story);
  }
  void TearDown() override { fs::remove_all(root); }

  static void Write(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on file before the
    // next read. A missing parent folder raises no error here.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that is missing reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  bool Refresh() { return RefreshPlayFolder(story, play, stamp); }

  // What the player keeps in the play folder: settings and a saved position.
  void WritePlayersFiles() {
    for (const auto& [name, bytes] : kPlayersFiles) {
      Write(play / name, bytes);
    }
  }
  void ExpectPlayersFilesKept() {
    for (const auto& [name, bytes] : kPlayersFiles) {
      EXPECT_EQ(Read(play / name), bytes) << name;
    }
  }
  // Neither name is in the story folder of the tests that use them, so a refresh that emptied the
  // play folder first would lose both.
  static constexpr std::pair<const char*, const char*> kPlayersFiles[] = {
      {"config.avd", "settings"}, {"POSTA", "a saved position"}};

  fs::path root;
  fs::path story;
  fs::path play;
  fs::path stamp;
};

TEST_F(PlayFolderTest, TheFirstVisitCopiesTheStoryButNotItsSettings) {
  Write(story / "komande.avd", "commands");
  Write(story / "poeni.avd", "points");
  Write(story / "config.avd", "the author's");
  EXPECT_TRUE(Refresh());
  EXPECT_EQ(Read(play / "komande.avd"), "commands");
  EXPECT_EQ(Read(play / "poeni.avd"), "points");
  EXPECT_FALSE(fs::exists(play / "config.avd"));
  EXPECT_EQ(Read(stamp), StoryFingerprint(story));
}

TEST_F(PlayFolderTest, TheSameStoryLeavesThePlayFolderAlone) {
  Write(story / "komande.avd", "commands");
  ASSERT_TRUE(Refresh());
  // These bytes differ from the story's, so a needless copy would show.
  Write(play / "komande.avd", "changed in the play folder");
  WritePlayersFiles();
  EXPECT_FALSE(Refresh());
  EXPECT_EQ(Read(play / "komande.avd"), "changed in the play folder");
  ExpectPlayersFilesKept();
}

TEST_F(PlayFolderTest, AnotherStoryRefreshesItsFilesAndKeepsThePlayersOnes) {
  Write(story / "komande.avd", "commands");
  Write(story / "1obj.avd", "first");
  ASSERT_TRUE(Refresh());
  WritePlayersFiles();
  Write(story / "1obj.avd", "second");
  Write(story / "2obj.avd", "new");
  EXPECT_TRUE(Refresh());
  EXPECT_EQ(Read(play / "1obj.avd"), "second");
  EXPECT_EQ(Read(play / "2obj.avd"), "new");
  ExpectPlayersFilesKept();
  // False here shows that the refresh before it also renewed the stamp.
  EXPECT_FALSE(Refresh());
}

TEST_F(PlayFolderTest, ThePlayFolderGoneIsMadeAgainEvenWithTheStampLeft) {
  Write(story / "komande.avd", "commands");
  ASSERT_TRUE(Refresh());
  // The stamp lies beside the play folder, so it survives this and still matches the story.
  fs::remove_all(play);
  EXPECT_TRUE(Refresh());
  EXPECT_EQ(Read(play / "komande.avd"), "commands");
}

TEST_F(PlayFolderTest, TheFingerprintTellsNamesAndContentsApart) {
  Write(story / "ab.avd", "c");
  const std::string first = StoryFingerprint(story);
  fs::remove(story / "ab.avd");
  // The b moves from name to contents: 6 + 1 bytes become 5 + 2, the same total of 7.
  Write(story / "a.avd", "bc");
  EXPECT_NE(StoryFingerprint(story), first);
  // Name and length stay the same, so only the contents can tell these two apart.
  Write(story / "a.avd", "bd");
  const std::string second = StoryFingerprint(story);
  EXPECT_NE(second, first);
  Write(story / "config.avd", "settings are no part of the story");
  EXPECT_EQ(StoryFingerprint(story), second);
}

TEST_F(PlayFolderTest, SettingsAreCopiedOnlyWhereThereAreNone) {
  const fs::path own = root / "vran" / "own";
  fs::create_directories(own);
  fs::create_directories(play);
  EXPECT_FALSE(CopySettingsIfMissing(play, own));
  Write(play / "config.avd", "player");
  EXPECT_TRUE(CopySettingsIfMissing(play, own));
  EXPECT_EQ(Read(own / "config.avd"), "player");
  Write(own / "config.avd", "own");
  // True although nothing is copied: the result tells that settings are in place, not that a copy
  // was made.
  EXPECT_TRUE(CopySettingsIfMissing(play, own));
  EXPECT_EQ(Read(own / "config.avd"), "own");
}

}  // namespace
}  // namespace web

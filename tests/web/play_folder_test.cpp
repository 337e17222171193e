// The page's play folders, whose code runs natively as well as in the browser: the bundled
// story refreshed at every start with the defaults on the first, a story of one's own checked
// and taken, and what earlier pages left in the storage put in its place.
#include "web/play_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "play/refresh_play_folder.h"
#include "play/settings_file.h"
#include "play/story_files.h"
#include "tests/play/scratch_folder.h"

namespace web {
namespace {

class PagePlayFolderTest : public ::testing::Test {
 protected:
  void MakeStory(const std::string& folder) const {
    for (std::string_view name : play::kEngineFiles) {
      scratch.Write(folder + "/" + std::string(name), std::string(name));
    }
  }

  play::testing::ScratchFolder scratch;
};

TEST_F(PagePlayFolderTest, TheFirstVisitGetsTheStoryAndTheDefaultsAndLaterOnesKeepTheirs) {
  MakeStory("story");
  PreparedFolder first = PrepareBundledFolder(scratch.At("story"), scratch.At("vran/play"));
  EXPECT_EQ(first.problem, "");
  EXPECT_TRUE(first.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/play/config.avd"),
            play::SettingsBytes(play::DefaultSettings(kDefaultPlayerName)));
  EXPECT_EQ(scratch.Read("vran/play/komande.avd"), "komande.avd");

  const std::string ana = play::SettingsBytes(play::DefaultSettings("Ana"));
  scratch.Write("vran/play/config.avd", ana);
  scratch.Write("vran/play/POZ", "position");
  scratch.Write("vran/play/poeni.avd", "damaged");
  PreparedFolder again = PrepareBundledFolder(scratch.At("story"), scratch.At("vran/play"));
  EXPECT_FALSE(again.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/play/config.avd"), ana);
  EXPECT_EQ(scratch.Read("vran/play/POZ"), "position");
  EXPECT_EQ(scratch.Read("vran/play/poeni.avd"), "poeni.avd");
}

TEST_F(PagePlayFolderTest, WhatEarlierPagesLeftBesideTheFoldersGoesOrBecomesTheRecord) {
  MakeStory("story");
  scratch.Write("vran/play.story", "12-0123456789abcdef");
  scratch.Write("vran/own.files", "komande.avd\n12obj.avd");
  scratch.Write("vran/own/12obj.avd", "an earlier own story's");
  PrepareBundledFolder(scratch.At("story"), scratch.At("vran/play"));
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/play.story"));
  EXPECT_EQ(TakeStagedStory(scratch.At("story"), scratch.At("vran/own")), "");
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/own.files"));
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/own/12obj.avd"));
  EXPECT_EQ(scratch.Read("vran/own/komande.avd"), "komande.avd");
}

TEST_F(PagePlayFolderTest, AStagedStoryIsCheckedAndTakenAsAnyStoryIsRefreshed) {
  scratch.Write("staged/foo.avd", "foo");
  EXPECT_EQ(StagedStoryProblem(scratch.At("staged")),
            "Prici nedostaju fajlovi koje igra mora da ima: komande.avd, objekti.avd, poeni.avd, "
            "1spec.avd, 1room.avd, 2room.avd, 3room.avd, potpis.avd, pic1.avd, pic1herc.avd.");
  scratch.Write("empty/readme.txt", "");
  EXPECT_EQ(StagedStoryProblem(scratch.At("empty")), "Tu nema fajlova price (*.avd).");
  MakeStory("staged");
  scratch.Write("staged/KOMANDE.AVD", "K");
  EXPECT_EQ(StagedStoryProblem(scratch.At("staged")),
            "Dva fajla jednog imena: KOMANDE.AVD i komande.avd.");
  std::filesystem::remove(scratch.root / "staged/KOMANDE.AVD");
  scratch.Write("staged/config.avd", std::string(15, '\0'));
  EXPECT_EQ(StagedStoryProblem(scratch.At("staged")), "");

  scratch.Write("vran/own/config.avd", "mine");
  scratch.Write("vran/own/POZ", "position");
  EXPECT_EQ(TakeStagedStory(scratch.At("staged"), scratch.At("vran/own")), "");
  EXPECT_EQ(scratch.Read("vran/own/foo.avd"), "foo");
  EXPECT_EQ(scratch.Read("vran/own/config.avd"), "mine");
  EXPECT_EQ(scratch.Read("vran/own/POZ"), "position");
}

TEST_F(PagePlayFolderTest, TheOwnStoryPlaysWithTheBundledSettingsOrTheDefaults) {
  MakeStory("story");
  EXPECT_EQ(TakeStagedStory(scratch.At("story"), scratch.At("vran/own")), "");
  PreparedFolder alone = PrepareOwnFolder(scratch.At("vran/own"), scratch.At("vran/play"));
  EXPECT_TRUE(alone.defaultsWritten);
  std::filesystem::remove(scratch.root / "vran/own/config.avd");
  const std::string ana = play::SettingsBytes(play::DefaultSettings("Ana"));
  scratch.Write("vran/play/config.avd", ana);
  PreparedFolder copied = PrepareOwnFolder(scratch.At("vran/own"), scratch.At("vran/play"));
  EXPECT_FALSE(copied.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/own/config.avd"), ana);
}

TEST_F(PagePlayFolderTest, AnOwnStoryThatCannotBePlayedIsRefusedWithTheFilesMissing) {
  scratch.Write("vran/own/komande.avd", "k");
  scratch.Write("vran/own/POZ", "position");
  const PreparedFolder prepared = PrepareOwnFolder(scratch.At("vran/own"), scratch.At("vran/play"));
  EXPECT_EQ(prepared.problem,
            "Prici nedostaju fajlovi koje igra mora da ima: objekti.avd, poeni.avd, 1spec.avd, "
            "1room.avd, 2room.avd, 3room.avd, potpis.avd, pic1.avd, pic1herc.avd.");
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/own/config.avd"));
}

}  // namespace
}  // namespace web

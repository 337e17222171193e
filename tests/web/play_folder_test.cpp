// The page's play folders, whose code runs natively as well as in the browser: a story package
// refreshed at every start into the folder of its IFID (the bundled story's into its own) with
// the defaults on the first, what it says of itself for the page, a story of one's own checked
// and taken, and what earlier pages left in the storage put in its place.
#include "web/play_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "package/package_folder.h"
#include "package/story_package.h"
#include "play/play_folder_name.h"
#include "play/refresh_play_folder.h"
#include "play/settings_file.h"
#include "play/story_files.h"
#include "tests/scratch_folder.h"

namespace web {
namespace {

// Fixture whose tests each work inside one scratch folder. Loose story files or a whole package
// are put in one subfolder, and "vran" is the storage the code under test fills. A test writes
// what an earlier visit would have left there, calls the function and reads the files back.
class PagePlayFolderTest : public ::testing::Test {
 protected:
  // Puts the engine's files in the folder as loose files, with no metadata. Each file's content is
  // its own name, so a later read tells a file taken from the story from one a test wrote over it.
  void MakeStory(const std::string& folder) const {
    for (std::string_view name : play::kEngineFiles) {
      scratch.Write(folder + "/" + std::string(name), std::string(name));
    }
  }

  // The files of a story package of this IFID in FOLDER, as the page unzips them.
  void StagePackage(const std::string& folder, const std::string& ifid,
                    std::map<std::string, std::string> more = {}) const {
    // The engine's files are added last, so an entry of the same name in the caller's map is
    // replaced. The map is taken by value, which leaves the caller's own untouched.
    for (std::string_view name : play::kEngineFiles) {
      more[std::string(name)] = std::string(name);
    }
    package::StoryMetadata metadata;
    metadata.ifid = ifid;
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the final a would become part of \x8d.
    metadata.title =
        "Pri\xc4\x8d"
        "a";
    // An earlier staging goes first, so that none of its files can pass for part of this package.
    std::filesystem::remove_all(scratch.root / folder);
    std::string problem;
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(package::WriteStoryFolder(package::MakeStoryPackage(metadata, more),
                                          scratch.At(folder), problem))
        << problem;
  }

  vran_test::ScratchFolder scratch;
};

// Not the bundled story's IFID, so a package with it gets a folder named after it instead of
// "play".
const std::string kIfid = "3F2504E0-4F89-41D3-9A0C-0305E82C3301";

TEST_F(PagePlayFolderTest, TheFirstVisitGetsTheStoryAndTheDefaultsAndLaterOnesKeepTheirs) {
  StagePackage("staged", std::string(play::kBundledStoryIfid));
  PreparedFolder first = PreparePackageFolder(scratch.At("staged"), scratch.At("vran"));
  EXPECT_EQ(first.problem, "");
  EXPECT_EQ(first.play, scratch.At("vran/play"));
  EXPECT_TRUE(first.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/play/config.avd"),
            play::SettingsBytes(play::DefaultSettings(kDefaultPlayerName)));
  EXPECT_EQ(scratch.Read("vran/play/komande.avd"), "komande.avd");

  // Stands in for what a player leaves between visits: settings of their own, a saved position,
  // and one story file spoiled to show that the next start restores it.
  const std::string ana = play::SettingsBytes(play::DefaultSettings("Ana"));
  scratch.Write("vran/play/config.avd", ana);
  scratch.Write("vran/play/POZ", "position");
  scratch.Write("vran/play/poeni.avd", "damaged");
  PreparedFolder again = PreparePackageFolder(scratch.At("staged"), scratch.At("vran"));
  // The flag is false because settings were already there, even though the story files were
  // written again.
  EXPECT_FALSE(again.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/play/config.avd"), ana);
  EXPECT_EQ(scratch.Read("vran/play/POZ"), "position");
  EXPECT_EQ(scratch.Read("vran/play/poeni.avd"), "poeni.avd");
}

TEST_F(PagePlayFolderTest, AnyOtherPackagePlaysInItsIfidsFolderAndSaysWhatItIs) {
  const std::string ana = play::SettingsBytes(play::DefaultSettings("Ana"));
  // Settings in the bundled story's folder only. The new story's folder has none yet, so these are
  // copied there and no defaults are written.
  scratch.Write("vran/play/config.avd", ana);
  // The cover is the 24 bytes that open a PNG: 8 of signature, 4 of chunk length, 4 for IHDR, then
  // width and height of 4 each, both 16. The length is passed explicitly because the literal holds
  // zero bytes, at the first of which the string would otherwise end.
  StagePackage("staged", kIfid,
               {{"cover.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24)},
                {"picture-2.txt", "Autobus.\n"},
                {"bus-map.txt", "Plan.\nReka.\n"}});
  const PreparedFolder prepared = PreparePackageFolder(scratch.At("staged"), scratch.At("vran"));
  EXPECT_EQ(prepared.problem, "");
  EXPECT_EQ(prepared.play, scratch.At("vran/" + kIfid));
  EXPECT_FALSE(prepared.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/" + kIfid + "/config.avd"), ana);
  EXPECT_EQ(scratch.Read("vran/" + kIfid + "/komande.avd"), "komande.avd");
  EXPECT_NE(scratch.Read("vran/" + kIfid + "/story.iFiction").find(kIfid), std::string::npos);
  // The cover is handed over in the result, not copied into the play folder.
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran" / kIfid / "cover.png"));
  EXPECT_EQ(prepared.title,
            "Pri\xc4\x8d"
            "a");
  EXPECT_EQ(prepared.cover.size(), 24u);
  // The texts go by position, with an empty string where the package has none: picture-2.txt lands
  // at index 1 and bus-map.txt at index 4, the last.
  EXPECT_EQ(prepared.descriptions,
            (std::vector<std::string>{"", "Autobus.\n", "", "", "Plan.\nReka.\n"}));
}

TEST_F(PagePlayFolderTest, AStagedPackageThatIsNoStoryIsRefusedNamingWhatIsWrong) {
  StagePackage("staged", kIfid);
  // Removed after packaging, so the metadata is still good and the missing data file is the one
  // thing to report.
  std::filesystem::remove(scratch.root / "staged/poeni.avd");
  EXPECT_EQ(StagedPackageProblem(scratch.At("staged")),
            "Ovaj paket price se ne moze igrati: poeni.avd: a data file of every story, missing.");
  // Now two files are missing, but the message names the metadata alone: without an IFID there is
  // no folder to choose.
  std::filesystem::remove(scratch.root / "staged/story.iFiction");
  const PreparedFolder prepared = PreparePackageFolder(scratch.At("staged"), scratch.At("vran"));
  EXPECT_EQ(prepared.problem,
            "Ovaj paket price se ne moze igrati: story.iFiction: missing, and a package needs the "
            "story's IFID.");
  // The refusal comes before anything is written, so not even the storage folder is created.
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran"));
}

TEST_F(PagePlayFolderTest, WhatEarlierPagesLeftBesideTheFoldersGoesOrBecomesTheRecord) {
  MakeStory("story");
  StagePackage("staged", std::string(play::kBundledStoryIfid));
  scratch.Write("vran/play.story", "12-0123456789abcdef");
  // A list of the own story's files, one name to a line. It names 12obj.avd, which the story taken
  // below does not have.
  scratch.Write("vran/own.files", "komande.avd\n12obj.avd");
  scratch.Write("vran/own/12obj.avd", "an earlier own story's");
  PreparePackageFolder(scratch.At("staged"), scratch.At("vran"));
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/play.story"));
  // An empty string means that the story was taken.
  EXPECT_EQ(TakeStagedStory(scratch.At("story"), scratch.At("vran/own")), "");
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/own.files"));
  // Gone because the old list named it and the new story lacks it. A file no list names, such as a
  // saved position, stays, as the next test shows.
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/own/12obj.avd"));
  EXPECT_EQ(scratch.Read("vran/own/komande.avd"), "komande.avd");
}

TEST_F(PagePlayFolderTest, AStagedStoryIsCheckedAndTakenAsAnyStoryIsRefreshed) {
  // A story file by its extension but not one the engine requires, so the message lists all ten
  // required names.
  scratch.Write("staged/foo.avd", "foo");
  EXPECT_EQ(StagedStoryProblem(scratch.At("staged")),
            "Prici nedostaju fajlovi koje igra mora da ima: komande.avd, objekti.avd, poeni.avd, "
            "1spec.avd, 1room.avd, 2room.avd, 3room.avd, potpis.avd, pic1.avd, pic1herc.avd.");
  // With no .avd file at all the answer is a different message, not the list of missing files.
  scratch.Write("empty/readme.txt", "");
  EXPECT_EQ(StagedStoryProblem(scratch.At("empty")), "Tu nema fajlova price (*.avd).");
  MakeStory("staged");
  // Names that differ only in case count as one. The two can lie side by side only on a
  // case-sensitive file system; elsewhere this write would replace komande.avd and leave no clash
  // to find.
  scratch.Write("staged/KOMANDE.AVD", "K");
  EXPECT_EQ(StagedStoryProblem(scratch.At("staged")),
            "Dva fajla jednog imena: KOMANDE.AVD i komande.avd.");
  std::filesystem::remove(scratch.root / "staged/KOMANDE.AVD");
  // Settings that come along with a story are no reason to refuse it, but they must not replace
  // the player's: "mine" is still there after the story is taken.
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
  // Neither folder has settings yet, so the defaults are written.
  PreparedFolder alone = PrepareOwnFolder(scratch.At("vran/own"), scratch.At("vran/play"));
  EXPECT_TRUE(alone.defaultsWritten);
  // Deletes the defaults just written, so that the own folder is again without settings and the
  // bundled story's are the ones to be found.
  std::filesystem::remove(scratch.root / "vran/own/config.avd");
  const std::string ana = play::SettingsBytes(play::DefaultSettings("Ana"));
  scratch.Write("vran/play/config.avd", ana);
  PreparedFolder copied = PrepareOwnFolder(scratch.At("vran/own"), scratch.At("vran/play"));
  EXPECT_FALSE(copied.defaultsWritten);
  EXPECT_EQ(scratch.Read("vran/own/config.avd"), ana);
}

TEST_F(PagePlayFolderTest, AnOwnStoryThatCannotBePlayedIsRefusedWithTheFilesMissing) {
  // One required file is present, so the message lists the other nine. The saved position is not a
  // story file and does not count.
  scratch.Write("vran/own/komande.avd", "k");
  scratch.Write("vran/own/POZ", "position");
  const PreparedFolder prepared = PrepareOwnFolder(scratch.At("vran/own"), scratch.At("vran/play"));
  EXPECT_EQ(prepared.problem,
            "Prici nedostaju fajlovi koje igra mora da ima: objekti.avd, poeni.avd, 1spec.avd, "
            "1room.avd, 2room.avd, 3room.avd, potpis.avd, pic1.avd, pic1herc.avd.");
  // The check comes before the settings are written, so a refused folder gets no config.avd.
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "vran/own/config.avd"));
}

}  // namespace
}  // namespace web

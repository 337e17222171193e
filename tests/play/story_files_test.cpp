// What a story's data file is by name, which of them the engine needs, which files are the
// player's, and the names of play folders.
#include "play/story_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "play/play_folder_name.h"
#include "tests/scratch_folder.h"

namespace play {
namespace {

TEST(StoryFilesTest, ADataFileIsAPlainAvdNameTakenInSmallLetters) {
  // The settings are refused in any case although they end in .avd. The part before the ending may
  // hold letters, digits, '_' and '-', but can't be empty, start with '-' or contain a dot, a
  // blank or a byte outside ASCII.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"komande.avd", "komande.avd"},
      {"12obj.avd", "12obj.avd"},
      {"KOMANDE.AVD", "komande.avd"},
      {"pic1herc.Avd", "pic1herc.avd"},
      {"my_notes-2.avd", "my_notes-2.avd"},
      {"config.avd", std::nullopt},
      {"Config.avd", std::nullopt},
      {"CONFIG.AVD", std::nullopt},
      {".avd", std::nullopt},
      {".hidden.avd", std::nullopt},
      {"-x.avd", std::nullopt},
      {"ko mande.avd", std::nullopt},
      {"a.b.avd", std::nullopt},
      {"komande.avd.bak", std::nullopt},
      {"POZ1", std::nullopt},
      {"st\xc3\xbc.avd", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(StoryDataFileName(name), expected) << name;
  }
}

TEST(StoryFilesTest, ThePlayersFilesAreEveryPlainNameButDataFilesHiddenAndTemporaryOnes) {
  // The temporary pattern is narrow: vr0a1b2c.tmp fits it, vrXYZ.tmp doesn't and stays the
  // player's. Names with a slash or backslash are refused, so none of them can lead to another
  // folder.
  const std::pair<const char*, bool> cases[] = {
      {"POZ1", true},           {"config.avd", true},
      {"MANSARDA", true},       {"ime sa razmakom", true},
      {"komande.avd", false},   {".story-files", false},
      {"vr0a1b2c.tmp", false},  {"../POZ", false},
      {"a\\b", false},          {"", false},
      {"vrXYZ.tmp", true},      {"story.iFiction", false},
      {"STORY.IFICTION", true},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(IsPlayerFileName(name), expected) << name;
  }
}

TEST(StoryFilesTest, AStorysFilesAreItsDataFilesAndItsRecord) {
  // Data files are matched in any case and given back in small letters, but the record only in its
  // exact spelling. That is why STORY.IFICTION counts as a player's file above.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"KOMANDE.AVD", "komande.avd"},   {"story.iFiction", "story.iFiction"},
      {"STORY.IFICTION", std::nullopt}, {"story.ifiction", std::nullopt},
      {"cover.png", std::nullopt},      {"config.avd", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(StoryFileName(name), expected) << name;
  }
}

TEST(StoryFilesTest, TheEngineFilesMissingAreNamedInTheirOrder) {
  // potpis.avd comes before pic1herc.avd, which sorting would turn round.
  EXPECT_EQ(MissingEngineFiles({"komande.avd", "objekti.avd", "poeni.avd", "1spec.avd", "1room.avd",
                                "2room.avd", "3room.avd", "pic1.avd"}),
            (std::vector<std::string>{"potpis.avd", "pic1herc.avd"}));
  // A name the engine doesn't know neither helps nor disturbs: all engine files are still missing.
  EXPECT_EQ(MissingEngineFiles({"foo.avd"}).size(), kEngineFiles.size());
}

TEST(StoryFilesTest, AStoryFolderListsItsPlainDataFilesAndPassesOverTheRest) {
  vran_test::ScratchFolder scratch;
  scratch.Write("story/komande.avd", "k");
  scratch.Write("story/config.avd", "c");
  scratch.Write("story/notes.txt", "n");
  scratch.Write("story/story.iFiction", "r");
  scratch.Link("/dev/zero", "story/nule.avd");
  scratch.Pipe("story/cev.avd");
  // The target is a good data file in the same folder, and the link is passed over all the same.
  scratch.Link("komande.avd", "story/veza.avd");
  const StoryFolder story = ReadStoryFolder(scratch.At("story"));
  EXPECT_EQ(story.error, "");
  EXPECT_EQ(story.files,
            (std::map<std::string, std::string>{{"komande.avd", "komande.avd"},
                                                {"story.iFiction", "story.iFiction"}}));
  // Only entries with a data file's name are reported. config.avd and notes.txt are left out of
  // both lists without a word.
  EXPECT_EQ(story.passedOver, (std::vector<std::string>{"cev.avd (no plain file)",
                                                        "nule.avd (a link)", "veza.avd (a link)"}));
  EXPECT_EQ(story.listError, 0);
  EXPECT_EQ(ReadStoryFolder(scratch.At("none")).error,
            "cannot read " + scratch.At("none") + ": No such file or directory");
  EXPECT_EQ(ReadStoryFolder(scratch.At("none")).listError, ENOENT);
  // A file is no folder: the launcher takes it for a story package.
  EXPECT_EQ(ReadStoryFolder(scratch.At("story/notes.txt")).listError, ENOTDIR);
}

TEST(PlayFolderNameTest, EveryStoryFolderHasItsOwnNameAndNoneTakesTheBundledOnes) {
  // Both paths end in "data", so the label is the same and only the 8 characters after the dash
  // tell the folders apart.
  const std::string data1 = StoryFolderPlayName("/home/ana/prva/data");
  const std::string data2 = StoryFolderPlayName("/home/ana/druga/data");
  EXPECT_NE(data1, data2);
  EXPECT_TRUE(data1.starts_with("data-"));
  EXPECT_EQ(data1.size(), std::string("data-").size() + 8);
  // A slash at the end doesn't count, or one story would get two play folders and its player's
  // files would be split between them.
  EXPECT_EQ(data1, StoryFolderPlayName("/home/ana/prva/data/"));
  // The suffix keeps a folder that happens to be called vran4 from sharing the bundled story's
  // play folder.
  EXPECT_NE(StoryFolderPlayName("/home/ana/vran4"), kBundledPlayFolderName);
  EXPECT_TRUE(StoryFolderPlayName("/home/ana/vran4").starts_with("vran4-"));
}

TEST(PlayFolderNameTest, APackagePlaysInTheFolderOfItsIfidAndTheBundledStoryInItsOwn) {
  EXPECT_EQ(PackagePlayFolderName("3F2504E0-4F89-41D3-9A0C-0305E82C3301"),
            "3F2504E0-4F89-41D3-9A0C-0305E82C3301");
  // The bundled story is known by its IFID, not by where its package lies.
  EXPECT_EQ(PackagePlayFolderName(kBundledStoryIfid), kBundledPlayFolderName);
  EXPECT_TRUE(IsBundledStory(kBundledStoryIfid));
  EXPECT_FALSE(IsBundledStory("3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
  // No IFID a reader let through reaches outside the folder of play folders.
  EXPECT_EQ(PackagePlayFolderName("../x/.."), "_x_..");
  EXPECT_EQ(PackagePlayFolderName(""), "story");
}

TEST(PlayFolderNameTest, LabelsKeepSafeBytesOnlyWhateverTheLocale) {
  // Each refused byte becomes one '_', so the two bytes of the last letter in "st-\xc3\xbc" give
  // two. Leading dots go first; when nothing is left, as with "...", the label is "story".
  const std::pair<const char*, const char*> cases[] = {
      {"x", "x-"},         {".hidden", "hidden-"},
      {"a b;c", "a_b_c-"}, {"$(touch pwned)", "__touch_pwned_-"},
      {"...", "story-"},   {"st-\xc3\xbc", "st-__-"},
      {"", "story-"},
  };
  // Which bytes count as letters may depend on the locale, and a play folder's name must not
  // change with it, or the player's files would seem lost.
  for (const char* locale : {"C", "C.UTF-8"}) {
    std::setlocale(LC_ALL, locale);
    for (const auto& [label, prefix] : cases) {
      EXPECT_TRUE(PlayFolderName(label, "/id").starts_with(prefix)) << label << " " << locale;
      // The prefix includes the dash, so 8 characters remain for the part made from the id.
      EXPECT_EQ(PlayFolderName(label, "/id").size(), std::string(prefix).size() + 8) << label;
    }
  }
  // The locale belongs to the whole process, so it is set back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
  // A label of 100 characters is cut to 48; with the dash and the 8 characters the name has 57.
  EXPECT_EQ(PlayFolderName(std::string(100, 'a'), "/id").size(), 48u + 1 + 8);
}

}  // namespace
}  // namespace play

// The play folder's one policy, case by case: what a refresh copies, repairs and removes, and
// everything of the player's it leaves as it was.
#include "play/refresh_play_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "play/story_files.h"
#include "tests/scratch_folder.h"

namespace play {
namespace {

using Files = std::map<std::string, std::string>;

// Entries of the tables: a file's bytes, or one of these.
const std::string kGone = "@gone";     // no entry of the name (in `expected`), none made
const std::string kPipe = "@pipe";     // a FIFO
// The target follows the prefix uncut. A relative one is read from the folder that holds the link,
// so "@link:../victim" on an entry of play leads to victim beside play.
const std::string kLinkTo = "@link:";  // a link to what follows

// A whole story: each engine file holding its own name.
Files WholeStory() {
  Files files;
  // A file's bytes are its own name, so an assertion on bytes also tells which file was copied to
  // where.
  for (std::string_view name : kEngineFiles) {
    files[std::string(name)] = std::string(name);
  }
  return files;
}

// One name a line, with a newline after the last one too: {"a", "b"} gives "a\nb\n". Names stay in
// the caller's order, and the expected records are in name order, so sort them first.
std::string Record(const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& name : names) {
    bytes += name + "\n";
  }
  return bytes;
}

// The engine's files and these, in name order.
std::vector<std::string> SortedEngineFilesAnd(std::vector<std::string> more) {
  // A copy is sorted because kEngineFiles has an order of its own, which the messages about
  // missing files follow. The sort is by bytes: "12obj.avd" comes before "1room.avd", since '2' is
  // less than 'r'. A name in `more` that is also an engine file would stand twice.
  std::vector<std::string> names(kEngineFiles.begin(), kEngineFiles.end());
  names.insert(names.end(), more.begin(), more.end());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest builds a new fixture for each TEST_F, so the tests share no folder. The cases of a
// table do share one, which is why the table loops empty the root themselves. The story and the
// play folder lie side by side in it as "story" and "play".
class RefreshPlayFolderTest : public ::testing::Test {
 protected:
  // Puts the entries into the folder: files, links and pipes; kGone takes one of `files` away.
  void Make(const std::string& folder, const Files& files) {
    // The markers are tested before the plain write, so bytes equal to a marker can't be written
    // as a file's content. kGone and kPipe must match whole, while kLinkTo is only a prefix.
    for (const auto& [name, bytes] : files) {
      const std::string path = folder + "/" + name;
      if (bytes == kGone) {
        // Removing a file that isn't there is no error. In most cases With() has put kGone in
        // place of the bytes, so the file was never written and this does nothing; a second
        // MakeStory with kGone takes away a file that is there.
        std::filesystem::remove(scratch.root / path);
      } else if (bytes == kPipe) {
        scratch.Pipe(path);
      } else if (bytes.starts_with(kLinkTo)) {
        scratch.Link(bytes.substr(kLinkTo.size()), path);
      } else {
        scratch.Write(path, bytes);
      }
    }
  }
  // The story's files an hour older than anything written later, as an installed story is.
  void MakeStory(const Files& files) {
    // An existing folder is no error here, so a test may call this again to lay changes over the
    // story it already has.
    std::filesystem::create_directories(scratch.root / "story");
    Make("story", files);
    // All plain files at the top of the folder are aged, not just the ones in `files`. A changed
    // story file is thus still older than its copy in play, and a refresh that went by times alone
    // would miss it.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.root / "story")) {
      // is_regular_file() follows links, so 12txt.avd linked to ../secret would pass it. The
      // second test keeps last_write_time from reaching through the link and ageing the target.
      if (entry.is_regular_file() && !entry.is_symlink()) {
        std::filesystem::last_write_time(
            entry.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
      }
    }
  }
  RefreshReport Refresh() { return RefreshPlayFolder(scratch.At("story"), scratch.At("play")); }

  vran_test::ScratchFolder scratch;
};

// `expected` need not be the whole folder: the loop checks names it leaves out by a general rule.
// `copied` and `removed` are compared whole and in name order, so a case lists 1room.avd before
// objekti.avd, however playBefore is written.
struct Case {
  const char* what;
  Files storyChanges;  // over WholeStory()
  Files playBefore;    // the play folder before the refresh
  Files expected;      // entries of the play folder afterwards
  std::vector<std::string> copied;
  std::vector<std::string> removed;
  std::size_t passedOver = 0;  // story entries with data files' names never taken
};

// The play folder as a refresh of the whole story leaves it.
Files RefreshedPlay() {
  // The record names the engine files but not itself.
  Files files = WholeStory();
  files[kRecordFileName] = Record(SortedEngineFilesAnd({}));
  return files;
}

// `files` is a copy, so the caller's map is untouched. kGone is stored like other bytes, not
// erased; Make, or the check of `expected`, gives it its meaning.
Files With(Files files, const Files& changes) {
  for (const auto& [name, bytes] : changes) {
    files[name] = bytes;
  }
  return files;
}

// What decides a removal is the record: 12obj.avd, named in it and absent from the story, goes,
// while beleske.avd, which no record names, stays. Writing the record itself isn't reported, so
// the planted links case expects both names replaced but only komande.avd in `copied`.
TEST_F(RefreshPlayFolderTest, CopiesRepairsAndRemovesOnlyTheStorysDataFiles) {
  // The settings case needs a file system that tells capitals from small letters, as config.avd
  // and CONFIG.AVD must lie side by side with different bytes. The 4 of the links case counts two
  // links, a pipe and a folder.
  const Case cases[] = {
      {"a first refresh copies every data file and records them",
       {},
       {},
       {{"komande.avd", "komande.avd"},
        {"3room.avd", "3room.avd"},
        {kRecordFileName, Record(SortedEngineFilesAnd({}))}},
       SortedEngineFilesAnd({}),
       {}},
      {"a missing data file is copied",
       {},
       With(RefreshedPlay(), {{"poeni.avd", kGone}}),
       {{"poeni.avd", "poeni.avd"}},
       {"poeni.avd"},
       {}},
      {"copies that differ are repaired, although they are newer than the story's",
       {},
       With(RefreshedPlay(), {{"objekti.avd", ""}, {"1room.avd", "\x8f\x03zz"}}),
       {{"objekti.avd", "objekti.avd"}, {"1room.avd", "1room.avd"}},
       {"1room.avd", "objekti.avd"},
       {}},
      {"a changed data file of the story replaces its older copy",
       {{"poeni.avd", "new points"}},
       RefreshedPlay(),
       {{"poeni.avd", "new points"}},
       {"poeni.avd"},
       {}},
      {"a new data file of the story comes, and the record names it",
       {{"12obj.avd", "12"}},
       RefreshedPlay(),
       {{"12obj.avd", "12"}, {kRecordFileName, Record(SortedEngineFilesAnd({"12obj.avd"}))}},
       {"12obj.avd"},
       {}},
      {"a data file that a refresh brought and the story dropped goes",
       {},
       With(RefreshedPlay(),
            {{"12obj.avd", "12"}, {kRecordFileName, Record(SortedEngineFilesAnd({"12obj.avd"}))}}),
       {{"12obj.avd", kGone}, {kRecordFileName, Record(SortedEngineFilesAnd({}))}},
       {},
       {"12obj.avd"}},
      {"a player's file of a data file's name that no refresh brought stays",
       {},
       With(RefreshedPlay(), {{"beleske.avd", "mine"}}),
       {{"beleske.avd", "mine"}},
       {},
       {}},
      {"the settings in any case and the positions stay; the story's settings never come",
       {{"config.avd", "theirs"}, {"CONFIG.AVD", "THEIRS"}, {"Config.avd", "Theirs"}},
       With(RefreshedPlay(), {{"config.avd", "mine"}, {"CONFIG.AVD", "MINE"}, {"POZ1", "pos"}}),
       {{"config.avd", "mine"}, {"CONFIG.AVD", "MINE"}, {"Config.avd", kGone}, {"POZ1", "pos"}},
       {},
       {}},
      {"a folder without a record takes the story's names as brought and keeps the rest",
       {},
       {{"komande.avd", "old"}, {"99txt.avd", "old story"}, {"POZ", "pos"}},
       {{"komande.avd", "komande.avd"},
        {"99txt.avd", "old story"},
        {"POZ", "pos"},
        {kRecordFileName, Record(SortedEngineFilesAnd({}))}},
       SortedEngineFilesAnd({}),
       {}},
      {"links, pipes and folders of the story are never taken",
       {{"10txt.avd", kLinkTo + "/dev/zero"},
        {"11txt.avd", kPipe},
        {"12txt.avd", kLinkTo + "../secret"},
        {"13txt.avd/inside", "x"}},
       RefreshedPlay(),
       {{"10txt.avd", kGone}, {"11txt.avd", kGone}, {"12txt.avd", kGone}, {"13txt.avd", kGone}},
       {},
       {},
       4},
      {"links planted at a data file's name and the record's are replaced, not written through",
       {},
       With(RefreshedPlay(),
            {{"komande.avd", kLinkTo + "../victim"}, {kRecordFileName, kLinkTo + "../victim"}}),
       {{"komande.avd", "komande.avd"}, {kRecordFileName, Record(SortedEngineFilesAnd({}))}},
       {"komande.avd"},
       {}},
      {"the story's record comes beside the data files, and goes when the story drops it",
       {{"story.iFiction", "<ifindex/>"}},
       RefreshedPlay(),
       {{"story.iFiction", "<ifindex/>"},
        {kRecordFileName, Record(SortedEngineFilesAnd({"story.iFiction"}))}},
       {"story.iFiction"},
       {}},
      {"a record the story dropped goes; one of another case is the story's own file",
       {{"STORY.IFICTION", "theirs"}},
       With(RefreshedPlay(), {{"story.iFiction", "<ifindex/>"},
                              {kRecordFileName, Record(SortedEngineFilesAnd({"story.iFiction"}))}}),
       {{"story.iFiction", kGone}, {"STORY.IFICTION", kGone}},
       {},
       {"story.iFiction"}},
      {"a story's data file in capitals comes by its small-letter name",
       {{"poeni.avd", kGone}, {"POENI.AVD", "P"}},
       RefreshedPlay(),
       {{"poeni.avd", "P"}, {"POENI.AVD", kGone}},
       {"poeni.avd"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scratch folder outlives the case, so files of the last one would otherwise count as the
    // player's in the next. Links are removed as links, not followed.
    std::filesystem::remove_all(scratch.root);
    std::filesystem::create_directories(scratch.root);
    // These lie where "../victim" from play and "../secret" from story lead, so a write or a read
    // through a planted link would show.
    scratch.Write("victim", "victim");
    scratch.Write("secret", "secret");
    MakeStory(With(WholeStory(), c.storyChanges));
    // An empty playBefore means no play folder at all, so the first case also has the refresh make
    // it.
    if (!c.playBefore.empty()) {
      std::filesystem::create_directories(scratch.root / "play");
      Make("play", c.playBefore);
    }
    const Files before = c.playBefore;
    const RefreshReport report = Refresh();
    EXPECT_EQ(report.error, "");
    EXPECT_EQ(report.copied, c.copied);
    EXPECT_EQ(report.removed, c.removed);
    EXPECT_EQ(report.passedOver.size(), c.passedOver);
    const Files after = scratch.Files("play");
    for (const auto& [name, bytes] : c.expected) {
      if (bytes == kGone) {
        EXPECT_FALSE(after.contains(name)) << name;
      } else {
        // kGone stands in for a missing file: at() isn't reached without the name, and a failure
        // prints "@gone" instead of throwing.
        EXPECT_EQ(after.contains(name) ? after.at(name) : kGone, bytes) << name;
      }
    }
    // Whatever the case does not name is as it was, or as the refresh of the story makes it.
    for (const auto& [name, bytes] : after) {
      // Three kinds of names are left out: those the case states, those a story may bring, and the
      // record. A file that newly appeared fails, as kGone differs from its bytes. The loop walks
      // `after`, so a player's file that must survive has to be listed in `expected`, as POZ1 is.
      if (!c.expected.contains(name) && !StoryFileName(name) && name != kRecordFileName) {
        EXPECT_EQ(before.contains(name) ? before.at(name) : kGone, bytes) << name;
      }
    }
    EXPECT_EQ(scratch.Read("victim"), "victim");
    EXPECT_EQ(scratch.Read("secret"), "secret");
    // A second refresh finds nothing to do.
    const RefreshReport again = Refresh();
    // This also holds for POENI.AVD, whose copy is poeni.avd: the two must be seen as the same
    // file, or it would be copied on every start.
    EXPECT_EQ(again.copied, std::vector<std::string>{});
    EXPECT_EQ(again.removed, std::vector<std::string>{});
  }
}

TEST_F(RefreshPlayFolderTest, AStoryThatCannotBePlayedChangesNothingAndSaysWhy) {
  struct Refused {
    const char* what;
    Files story;
    std::string error;
  };
  // The missing names come in the order of kEngineFiles, not sorted, so the second message pins
  // that order for all ten. In the third case both names become komande.avd in small letters, and
  // neither is preferred.
  const Refused cases[] = {
      {"engine files missing",
       With(WholeStory(), {{"komande.avd", kGone}, {"pic1herc.avd", kGone}}),
       "holds no whole story: komande.avd, pic1herc.avd are missing"},
      {"only a file of another name",
       {{"foo.avd", "foo"}},
       "holds no whole story: komande.avd, objekti.avd, poeni.avd, 1spec.avd, 1room.avd, "
       "2room.avd, 3room.avd, potpis.avd, pic1.avd, pic1herc.avd are missing"},
      {"two files of one name", With(WholeStory(), {{"KOMANDE.AVD", "K"}}),
       "holds two files of one name: KOMANDE.AVD and komande.avd"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(scratch.root);
    std::filesystem::create_directories(scratch.root);
    MakeStory(c.story);
    Make("play", {{"komande.avd", "old"}, {"config.avd", "mine"}});
    const RefreshReport report = Refresh();
    // The message opens with the story's path, which differs from run to run, so only the part
    // after it is looked for.
    EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
    // Comparing the whole folder shows that no record was written either, and that the old
    // komande.avd wasn't touched.
    EXPECT_EQ(scratch.Files("play"), (Files{{"komande.avd", "old"}, {"config.avd", "mine"}}));
  }
}

TEST_F(RefreshPlayFolderTest, AFolderThatCannotBeWrittenIsSaidAndKeepsWhatItHas) {
  // Mode 0755: the refresh below runs as another user, who must be able to enter the root and read
  // the story.
  std::filesystem::permissions(
      scratch.root, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec);
  MakeStory(WholeStory());
  ASSERT_EQ(Refresh().error, "");
  // One changed file gives the next refresh something to write; with nothing to copy it might not
  // meet the missing permission.
  MakeStory({{"poeni.avd", "new points"}});
  Make("play", {{"POZ1", "pos"}});
  // Without write permission on the folder no entry can be made, renamed or removed in it,
  // whatever the modes of the files inside.
  std::filesystem::permissions(scratch.root / "play",
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  // Mode bits don't stop root, so the refresh runs as an unprivileged user. The lambda hands back
  // one bool, so the message is judged inside it.
  EXPECT_TRUE(vran_test::AsUnprivilegedUser([&] {
    const RefreshReport report = Refresh();
    // A position of 0 means the message starts with this text; more may follow.
    return report.error.find("cannot write " + scratch.At("play/poeni.avd") +
                             ": Permission denied") == 0;
  }));
  // A failed write must leave the old copy whole, neither emptied nor half replaced.
  EXPECT_EQ(scratch.Read("play/poeni.avd"), "poeni.avd");
  EXPECT_EQ(scratch.Read("play/POZ1"), "pos");
}

TEST_F(RefreshPlayFolderTest, APlayFolderWhosePlaceIsTakenIsSaid) {
  MakeStory(WholeStory());
  // First the play folder's own name is a plain file, then its parent is; both give the same
  // reason.
  scratch.Write("play", "a file");
  EXPECT_EQ(Refresh().error, "cannot make " + scratch.At("play") + ": Not a directory");
  scratch.Write("data/x", "");
  EXPECT_EQ(RefreshPlayFolder(scratch.At("story"), scratch.At("data/x/play")).error,
            "cannot make " + scratch.At("data/x/play") + ": Not a directory");
}

// A caller that listed the story folder first refreshes by that listing, and its check holds.
TEST_F(RefreshPlayFolderTest, AStoryFolderListedBeforeIsRefreshedByItsListing) {
  MakeStory(WholeStory());
  // The listing is taken before 13txt.avd arrives, so it holds the engine files alone.
  const StoryFolder listed = ReadStoryFolder(scratch.At("story"));
  MakeStory({{"13txt.avd", "later"}});
  const RefreshReport report = RefreshPlayFolder(scratch.At("story"), listed, scratch.At("play"));
  EXPECT_EQ(report.error, "");
  EXPECT_EQ(report.copied, SortedEngineFilesAnd({}));
  // Neither the late 13txt.avd nor its name in the record may appear, though the file is in the
  // story folder by now.
  EXPECT_EQ(scratch.Files("play"), RefreshedPlay());

  MakeStory({{"komande.avd", kGone}});
  const StoryFolder broken = ReadStoryFolder(scratch.At("story"));
  EXPECT_EQ(RefreshPlayFolder(scratch.At("story"), broken, scratch.At("other")).error,
            scratch.At("story") + " holds no whole story: komande.avd is missing");
  // The story is judged before the play folder is made, so a refusal leaves no empty folder
  // behind.
  EXPECT_FALSE(std::filesystem::exists(scratch.root / "other"));
}

TEST_F(RefreshPlayFolderTest, AStoryInMemoryKeepsThePlayFolderByTheSamePolicy) {
  MakeStory(WholeStory());
  // The play folder is first filled from a story on disk, so the story in memory meets a record
  // and copies that the other overload left.
  ASSERT_EQ(Refresh().error, "");
  Make("play", {{"POZ1", "pos"}, {"config.avd", "mine"}, {"objekti.avd", ""}});
  // The first field is the name by which messages call the story, where a folder's path would
  // stand.
  StoryInMemory story{"x.vran", WholeStory()};
  story.files["poeni.avd"] = "new points";
  story.files["story.iFiction"] = "<ifindex/>";
  story.files["cover.png"] = "not a story's file";
  const RefreshReport report = RefreshPlayFolder(story, scratch.At("play"));
  EXPECT_EQ(report.error, "");
  // Only what differs is copied: the emptied objekti.avd, the changed poeni.avd and the new record
  // of the story. cover.png has no story file's name and is passed by without an error.
  EXPECT_EQ(report.copied,
            (std::vector<std::string>{"objekti.avd", "poeni.avd", "story.iFiction"}));
  Files expected = With(WholeStory(), {{"poeni.avd", "new points"},
                                       {"story.iFiction", "<ifindex/>"},
                                       {"POZ1", "pos"},
                                       {"config.avd", "mine"}});
  expected[kRecordFileName] = Record(SortedEngineFilesAnd({"story.iFiction"}));
  EXPECT_EQ(scratch.Files("play"), expected);

  // A story that drops a file, and one that is not whole, as from a folder.
  story.files.erase("story.iFiction");
  // The refresh above put story.iFiction into the record, which is what allows its removal now.
  EXPECT_EQ(RefreshPlayFolder(story, scratch.At("play")).removed,
            std::vector<std::string>{"story.iFiction"});
  story.files.erase("pic1.avd");
  EXPECT_EQ(RefreshPlayFolder(story, scratch.At("play")).error,
            "x.vran holds no whole story: pic1.avd is missing");
  // pic1.avd is gone from the story and named in the record, yet its copy stays: a story that
  // isn't whole is refused before anything is removed.
  EXPECT_EQ(scratch.Read("play/pic1.avd"), "pic1.avd");
}

TEST_F(RefreshPlayFolderTest, ThePlayersFilesAreThoseOfNoDataFileNorHiddenNorTemporaryName) {
  MakeStory(WholeStory());
  ASSERT_EQ(Refresh().error, "");
  // VEZA has a name a player's file could have and is left out for being a link. beleske.avd is
  // left out by its name alone, though no refresh brought it.
  Make("play", {{"config.avd", "s"},
                {"POZ1", "p"},
                {"MANSARDA", "m"},
                {"beleske.avd", "b"},
                {"vr0a1b2c.tmp", "t"},
                {".skriven", "h"},
                {"VEZA", kLinkTo + "POZ1"}});
  // The order is by bytes, so capitals come before small letters.
  EXPECT_EQ(PlayerFiles(scratch.At("play")),
            (std::vector<std::string>{"MANSARDA", "POZ1", "config.avd"}));
}

}  // namespace
}  // namespace play

// `avd pack` and the commands that take a package where they take a data folder: the bundled
// story packed, unpacked and packed again byte for byte, a cover and the descriptions carried
// through source, packages checked, tested and run, and the stories that cannot be packed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "package/package_folder.h"
#include "package/package_zip.h"
#include "tests/package/zip_fixture.h"
#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::Quoted;
using avd_test::ReadFile;
using avd_test::RunResult;

// Drives avd through the fixture's Avd and judges each command by its exit status, its two output
// streams and the files it leaves in the work folder. Commands name their files relative to that
// folder, and the tests find the same files under work. Most tests pack the bundled story, or a
// starter made by Starter, then hand the result to another command or read it back with
// package::ReadStoryPackage. Steps that must succeed without a warning go through Quietly, while
// tests of warnings and refusals call Avd directly and compare the wording.
const fs::path kStory = VRAN_STORY_SOURCE_DIR;
const fs::path kFixtures = VRAN_FIXTURES_DIR;

class PackToolTest : public avd_test::WorkFolderTest {
 protected:
  PackToolTest() : WorkFolderTest("avd-pack") {}

  // Runs avd and expects it to succeed, saying nothing.
  void Quietly(const std::string& arguments) {
    // Standard error has to be empty, but standard output is not looked at. The checks are
    // EXPECTs, so a failed command is reported with its arguments and the test still goes on to
    // its next step.
    RunResult run = Avd(arguments);
    EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    EXPECT_EQ(run.err, "") << arguments;
  }

  // The starter story of avd new in NAME, with the lines matching DROP taken out of story.txt
  // and MORE added to it.
  void Starter(const std::string& name, const std::string& drop, const std::string& more) {
    // A failed ASSERT returns from this helper alone, not from the test that called it.
    ASSERT_EQ(Avd("new " + name).status, 0);
    fs::path story = work / name / "story.txt";
    std::string text = ReadFile(story);
    if (!drop.empty()) {
      text = std::regex_replace(text, std::regex(drop), "");
    }
    // MORE follows the text directly, so its first line stands by itself only if the text ends in
    // a line break. The temporary stream is closed at the end of this statement, so the next
    // command reads the whole file.
    std::ofstream(story, std::ios::binary) << text << more;
  }
};

// Whole files are compared, so a package may hold nothing that depends on when it was packed or on
// the name of the folder it came from.
TEST_F(PackToolTest, TheBundledStoryPacksUnpacksAndPacksAgainByteForByte) {
  Quietly("pack " + Quoted(kStory) + " first.vran");
  Quietly("unpack first.vran src");
  Quietly("pack src second.vran");
  EXPECT_EQ(ReadFile(work / "first.vran"), ReadFile(work / "second.vran"));

  std::string story = ReadFile(work / "src" / "story.txt");
  std::smatch ifid;
  std::string source = ReadFile(kStory / "story.txt");
  // The match takes in the line breaks on both sides, so the search below asks for the same
  // complete line in the unpacked source, not just for the same characters somewhere.
  ASSERT_TRUE(std::regex_search(source, ifid, std::regex("\nifid [0-9A-F-]{36}\n")));
  EXPECT_NE(story.find(ifid.str()), std::string::npos);
  EXPECT_NE(story.find("\nlanguage sr-Latn\n"), std::string::npos);
  EXPECT_NE(story.find("\ndescribe bus-map Mesta: 1 zgrada Mrak-a,"), std::string::npos);

  // The package holds what build writes, and its folder packs to the same bytes.
  Quietly("build " + Quoted(kStory) + " built");
  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  ASSERT_TRUE(package::ReadStoryPackage((work / "first.vran").string(), read, ignored, problem))
      << problem;
  // The loop goes over the built files, so each of them must be in the package unchanged. Files
  // that the package has beyond these are not looked at here.
  for (const auto& entry : fs::directory_iterator(work / "built")) {
    std::string name = entry.path().filename().string();
    EXPECT_EQ(read.files[name], ReadFile(entry.path())) << name;
  }
  // A folder as build leaves it is refused by pack for want of story.iFiction, as a later test
  // shows. Writing the package's contents over it supplies the record before it is packed.
  ASSERT_TRUE(package::WriteStoryFolder(read, (work / "built").string(), problem)) << problem;
  Quietly("pack built third.vran");
  EXPECT_EQ(ReadFile(work / "third.vran"), ReadFile(work / "first.vran"));
}

TEST_F(PackToolTest, AStoredPackageHoldsTheSameFilesUncompressed) {
  Quietly("pack " + Quoted(kStory) + " deflated.vran");
  Quietly("pack --stored " + Quoted(kStory) + " stored.vran");
  package::StoryPackage deflated;
  package::StoryPackage stored;
  std::vector<std::string> ignored;
  std::string problem;
  ASSERT_TRUE(
      package::ReadStoryPackage((work / "deflated.vran").string(), deflated, ignored, problem));
  ASSERT_TRUE(package::ReadStoryPackage((work / "stored.vran").string(), stored, ignored, problem))
      << problem;
  // Both packages come from one story, so what the reader gives back must be equal however the
  // entries are compressed.
  EXPECT_EQ(stored.files, deflated.files);
  EXPECT_EQ(stored.record, deflated.record);
  // Every byte of every file stands in the stored package as it is.
  const std::string bytes = ReadFile(work / "stored.vran");
  // The search is for the whole content as one unbroken run of bytes, which a compressed entry
  // would not show. One data file and the record are tried for all.
  EXPECT_NE(bytes.find(stored.files.at("komande.avd")), std::string::npos);
  EXPECT_NE(bytes.find(stored.record), std::string::npos);
  EXPECT_GT(bytes.size(), ReadFile(work / "deflated.vran").size());
  // The option does not count as a name, so this command has neither a folder nor a package and
  // ends with 2, the status for wrong usage.
  EXPECT_EQ(Avd("pack --stored").status, 2);
}

TEST_F(PackToolTest, ACoverAndTheDescriptionsGoThroughTheSourceAsTheyWere) {
  // The middle describe line has no text on purpose: it stands for an empty line of the
  // description, the one most easily lost on the way.
  Starter("story", "",
          "cover slika.png\ndescribe bus-map Prvi red.\ndescribe bus-map\n"
          "describe bus-map Treci red.\n");
  // The picture gets a name other than cover.png, so that the new name given by unpack can be
  // seen.
  fs::copy_file(kFixtures / "mini" / "pic-1.png", work / "story" / "slika.png");
  Quietly("pack story first.vran");
  Quietly("unpack first.vran src");
  EXPECT_EQ(ReadFile(work / "src" / "cover.png"), ReadFile(work / "story" / "slika.png"));
  std::string story = ReadFile(work / "src" / "story.txt");
  EXPECT_NE(story.find("\ncover cover.png\n"), std::string::npos) << story;
  EXPECT_NE(story.find("\ndescribe bus-map Prvi red.\ndescribe bus-map\ndescribe bus-map Treci "
                       "red.\n"),
            std::string::npos)
      << story;
  // The second source calls its cover cover.png where the first had slika.png. Equal packages show
  // that the source's name for the picture leaves no trace.
  Quietly("pack src second.vran");
  EXPECT_EQ(ReadFile(work / "first.vran"), ReadFile(work / "second.vran"));

  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  ASSERT_TRUE(package::ReadStoryPackage((work / "first.vran").string(), read, ignored, problem));
  // Each describe line becomes one line of the text with its own line break: "Prvi red.", then
  // nothing, then "Treci red.", which puts two line breaks in a row.
  EXPECT_EQ(read.files["bus-map.txt"], "Prvi red.\n\nTreci red.\n");
  EXPECT_NE(read.record.find("<cover>\n      <format>png</format>"), std::string::npos);
}

TEST_F(PackToolTest, APackageIsCheckedTestedAndRunWhereADataFolderIs) {
  Quietly("pack " + Quoted(kStory) + " vran4.vran");
  RunResult checked = Avd("check vran4.vran");
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.out, "");

  RunResult tested = Avd("test vran4.vran " + Quoted(kStory / "walkthroughs" / "full.keys"));
  EXPECT_EQ(tested.status, 0) << tested.out << tested.err;
  EXPECT_EQ(tested.out, "avd test: 1 keys file passed\n");
  // A package given alone has to fail with a hint to name the keys files, rather than pass with
  // nothing tested.
  RunResult alone = Avd("test vran4.vran");
  EXPECT_EQ(alone.status, 1);
  EXPECT_NE(alone.err.find("name the keys files"), std::string::npos) << alone.err;

  // Known by its first bytes under another name too, and played with avd's settings.
  fs::copy_file(work / "vran4.vran", work / "vran4.zip");
  // The first key ends the intro, gledaj is a turn to be seen in the output, and kraj quits, so
  // that the run closes with exit 0 and not for want of keys.
  std::ofstream(work / "look.keys") << "{Space}\ngledaj\nkraj\n";
  RunResult run = Avd("run --dir vran4.zip look.keys");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("| $ <GLEDAJ>"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("= end: exit 0\n"), std::string::npos) << run.out;
}

TEST_F(PackToolTest, WhatNoPackageHoldsIsLeftOutWithAWarningByPackAndByTheReaders) {
  Quietly("pack " + Quoted(kStory) + " vran4.vran");
  package::StoryPackage read;
  std::vector<std::string> ignored;
  std::string problem;
  ASSERT_TRUE(package::ReadStoryPackage((work / "vran4.vran").string(), read, ignored, problem))
      << problem;
  ASSERT_TRUE(package::WriteStoryFolder(read, (work / "files").string(), problem)) << problem;
  std::ofstream(work / "files" / "notes.txt") << "mine\n";
  RunResult packed = Avd("pack files again.vran");
  EXPECT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(packed.err,
            "avd: warning: files: notes.txt: not a file of a story package; left out\n");
  // Equality with the first package shows two things at once: the stray file left nothing behind,
  // and a folder written from a package packs to that package again.
  EXPECT_EQ(ReadFile(work / "again.vran"), ReadFile(work / "vran4.vran"));

  // This package is put together entry by entry because pack leaves notes.txt out and so cannot
  // make one that holds it. The other contents come from the real package, which leaves notes.txt
  // as the entry to be warned of.
  std::vector<package_test::LibzipEntry> entries = {
      {"mimetype", std::string(package::kMimeType), true}, {"story.iFiction", read.record}};
  for (const auto& [name, bytes] : read.files) {
    entries.push_back({name, bytes});
  }
  entries.push_back({"notes.txt", "mine\n"});
  std::ofstream(work / "extra.vran", std::ios::binary) << package_test::LibzipBytes(entries);
  RunResult checked = Avd("check extra.vran");
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.err,
            "avd: warning: extra.vran: notes.txt: not a file of a story package; left out\n");
}

TEST_F(PackToolTest, ARefusedPackageIsNamedWithItsFaultByEveryCommand) {
  // The file begins with PK as a zip file does but has no end record, so it is taken for a package
  // and then fails to be read.
  std::ofstream(work / "bad.vran") << "PK but nothing more";
  std::ofstream(work / "look.keys") << "{Space}\n";
  // The message is the same for all four, but the status is not: run gives 2, as it does for other
  // input it cannot start with, and the rest give 1.
  const std::pair<std::string, int> commands[] = {{"check bad.vran", 1},
                                                  {"test bad.vran look.keys", 1},
                                                  {"run --dir bad.vran look.keys", 2},
                                                  {"unpack bad.vran src", 1}};
  for (const auto& [command, status] : commands) {
    RunResult run = Avd(command);
    EXPECT_EQ(run.status, status) << command;
    EXPECT_EQ(run.err, "avd: bad.vran: not a zip file (no end record)\n") << command;
  }
  // The refusal has to come before unpack makes its output folder.
  EXPECT_FALSE(fs::exists(work / "src"));
}

TEST_F(PackToolTest, AStoryWithoutItsIfidIsNotPackedAndCheckSaysWhatItLacks) {
  // The pattern takes the line break before each declaration and leaves the one after it. That one
  // can then begin the next match, so declarations on neighbouring lines all go.
  Starter("story", "\n(ifid|title|author|language|headline|first-published|description) [^\n]*",
          "");
  RunResult packed = Avd("pack story out.vran");
  EXPECT_EQ(packed.status, 1);
  // Just the shape of the proposed IFID is compared, up to the 4 that opens its third group, so
  // its digits may differ from run to run.
  EXPECT_TRUE(std::regex_search(
      packed.err, std::regex("^story.txt: error: a package needs the story's IFID: declare it in "
                             "story.txt, for example ifid [0-9A-F]{8}-[0-9A-F]{4}-4")))
      << packed.err;
  EXPECT_FALSE(fs::exists(work / "out.vran"));

  // What stops pack is a warning for check: it goes to standard output and the status stays 0.
  RunResult checked = Avd("check story");
  EXPECT_EQ(checked.status, 0);
  EXPECT_TRUE(std::regex_search(
      checked.out, std::regex("^story/story.txt: warning: no ifid, which names the story "
                              "in its package and its play folders")))
      << checked.out;
  EXPECT_NE(checked.out.find("story.txt: warning: the story's record has no title, author, "
                             "language, headline, first published and description for its "
                             "package"),
            std::string::npos)
      << checked.out;
}

TEST_F(PackToolTest, WhatCannotBePackedIsSaidAndNothingIsWritten) {
  // The named cover exists, so the refusal is about its content and not about a file that cannot
  // be found.
  Starter("story", "", "cover story.txt\n");
  RunResult cover = Avd("pack story out.vran");
  EXPECT_EQ(cover.status, 1);
  EXPECT_NE(cover.err.find(": error: the cover story.txt is not a PNG image\n"), std::string::npos)
      << cover.err;

  // This picture is there and is one that serves as a cover in another test, so its place outside
  // the story folder is the one reason to refuse it.
  fs::copy_file(kFixtures / "mini" / "pic-1.png", work / "outside.png");
  Starter("leaving", "", "cover ../outside.png\n");
  RunResult outside = Avd("pack leaving out.vran");
  EXPECT_EQ(outside.status, 1);
  EXPECT_NE(outside.err.find(": error: the cover: ../outside.png leads out of the story folder"),
            std::string::npos)
      << outside.err;

  Quietly("build " + Quoted(kStory) + " data");
  RunResult data = Avd("pack data out.vran");
  EXPECT_EQ(data.status, 1);
  EXPECT_NE(data.err.find("avd: data has no story.iFiction"), std::string::npos) << data.err;
  // All three attempts above name out.vran, so this one check covers them together.
  EXPECT_FALSE(fs::exists(work / "out.vran"));

  // A command short of a name is wrong usage and gives 2; a complete command whose folder does not
  // exist gives 1.
  EXPECT_EQ(Avd("pack story").status, 2);
  EXPECT_EQ(Avd("pack nothing out.vran").status, 1);
}

TEST_F(PackToolTest, EveryNewStoryGetsAnIfidOfItsOwn) {
  ASSERT_EQ(Avd("new one").status, 0);
  ASSERT_EQ(Avd("new two").status, 0);
  std::regex declaration("\nifid ([0-9A-F-]{36})\n");
  std::smatch one;
  std::smatch two;
  std::smatch starter;
  // The match results point into these texts, so each text is kept in a variable of its own until
  // the comparisons are done.
  std::string oneText = ReadFile(work / "one" / "story.txt");
  std::string twoText = ReadFile(work / "two" / "story.txt");
  std::string starterText = ReadFile(fs::path(VRAN_STARTER_DIR) / "story.txt");
  ASSERT_TRUE(std::regex_search(oneText, one, declaration));
  ASSERT_TRUE(std::regex_search(twoText, two, declaration));
  ASSERT_TRUE(std::regex_search(starterText, starter, declaration));
  EXPECT_NE(one[1], two[1]);
  // Two new stories could differ and one of them still carry the template's own IFID, so the
  // template is compared as well.
  EXPECT_NE(one[1], starter[1]);
  Quietly("pack one one.vran");
}

}  // namespace

// avd build: a story's source folder to scrambled data files and intro files.
#include "tools/avd/source/story_build.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "tools/avd/check/story_check.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/intro/signature_tool.h"
#include "tools/avd/source/story_source.h"
#include "ui/palette.h"
#include "ui/png_writer.h"

namespace avd {
namespace {

using engine::testing::ScratchDir;

// Each key is a path below folder. Its parent folders are created first because a file stream does
// not create them, and that creates folder itself too unless the map is empty. Binary mode stores
// the text byte for byte, so control bytes and line ends arrive as the test spells them, and a
// file already there is replaced.
void WriteFiles(const std::filesystem::path& folder,
                const std::map<std::string, std::string>& files) {
  for (const auto& [relative, text] : files) {
    std::filesystem::path path = folder / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
}

const std::map<std::string, std::string> kStory = {
    {"story.txt",
     "room 1 stan\nroom 2 hodnik\nflag 3 vrata points 10\nobject 2 kljuc = KLJUC;\n"
     "command 3 sever = SEVER;S;\n"},
    {"actions.txt", "on sever\n  S stan -> S hodnik X opis\n  -> X opis\n"},
    {"scripts.txt", "every turn\n  F vrata -> E\n"},
    {"text/01.txt", "= opis\n#Hodnik\nDugacak hodnik.\n"}};

// Tries each folder of PATH in turn for an executable of that name. An empty entry is skipped, and
// a PATH that is not set counts as one without folders, so the answer is then false.
bool HasRsvgConvert() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && ::access((folder + "/rsvg-convert").c_str(), X_OK) == 0) {
      return true;
    }
  }
  return false;
}

TEST(StoryBuildTest, WritesEveryDataFileAsTheGameReadsItBack) {
  ScratchDir scratch;
  WriteFiles(scratch.path / "src", kStory);
  // Neither made nor data exists yet, so the build has to create both levels.
  std::string out = (scratch.path / "made" / "data").string();
  std::ostringstream err;
  ASSERT_EQ(BuildStory((scratch.path / "src").string(), out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");

  StorySource source;
  // The same folder is read again without building, which gives the expected lines independently
  // of the scrambling and unscrambling on the way through the data files.
  ASSERT_TRUE(ReadStorySource((scratch.path / "src").string(), source, err));
  StoryData built;
  ASSERT_TRUE(ReadStoryDataFolder(out, built, err));
  // Equal counts, together with the lookup of every source name below, prove that the two sets of
  // names are the same: a file too many would pass the loop unseen.
  ASSERT_EQ(built.files.size(), source.data.files.size());
  for (const auto& [name, file] : source.data.files) {
    ASSERT_TRUE(built.files.contains(name)) << name;
    const DataFile& read = built.files[name];
    EXPECT_TRUE(read.exact) << name;
    ASSERT_EQ(read.lines.size(), file.lines.size()) << name;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
      EXPECT_EQ(read.lines[i].text, file.lines[i].text) << name << " line " << i + 1;
    }
  }
  EXPECT_EQ(built.files["3obj.avd"].lines[116].text, "S1;;");
  EXPECT_EQ(built.files["3obj.avd"].lines[117].text, "S2X010102;X010102;");
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

TEST(StoryBuildTest, AMistakeWritesNothing) {
  ScratchDir scratch;
  std::map<std::string, std::string> files = kStory;
  // vrata is declared as a flag, but the second word after on has to be an object.
  files["actions.txt"] += "on sever vrata\n";
  WriteFiles(scratch.path / "src", files);
  std::string out = (scratch.path / "out").string();
  std::ostringstream err;
  // The story folder is given relative to the scratch folder, which is the current one, so the
  // message starts with plain src/ and can be compared whole.
  EXPECT_EQ(BuildStory("src", out, err), 1);
  EXPECT_EQ(err.str(), "src/actions.txt:4: error: vrata is a flag, not an object\n");
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(StoryBuildTest, WritesTheSignatureAsAvdSignatureDoesAndCopiesFiles) {
  ScratchDir scratch;
  std::map<std::string, std::string> files = kStory;
  files["intro.txt"] = "signature \"Ekipa Vrana\" --y 50 --height 30\ncopy intro/pic1.avd\n";
  // The length is given because the text holds a zero byte, at which a string made from the bare
  // literal would end. The byte 26 and the CR LF after it would show a copy made in text mode on
  // systems that translate them.
  files["intro/pic1.avd"] = std::string("\x01\x00\x1a\r\n", 5);
  WriteFiles(scratch.path / "src", files);
  std::ostringstream err;
  ASSERT_EQ(BuildStory((scratch.path / "src").string(), (scratch.path / "out").string(), err), 0)
      << err.str();
  // The command itself makes the expected file, in the current folder and thus beside out, from
  // the same text and options as the intro line.
  ASSERT_EQ(SignatureCommand({"--y", "50", "--height", "30", "Ekipa Vrana", "potpis.avd"}, err), 0);
  std::string signature = ScratchDir::ReadBytes("potpis.avd");
  EXPECT_FALSE(signature.empty());
  EXPECT_EQ(ScratchDir::ReadBytes((scratch.path / "out" / "potpis.avd").string()), signature);
  // The copy lands under its bare file name: intro/ is not carried over into the output folder.
  EXPECT_EQ(ScratchDir::ReadBytes((scratch.path / "out" / "pic1.avd").string()),
            files["intro/pic1.avd"]);
}

// Maps each file name to its contents, so comparing two results shows files added, removed or
// changed in one step. It does not go into subfolders.
std::map<std::string, std::string> FolderBytes(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ScratchDir::ReadBytes(entry.path().string());
  }
  return files;
}

// Mistakes of the intro that only its making used to find, after the data files were written:
// now errors of its line, found before anything is written, by avd build and avd check alike.
TEST(StoryBuildTest, IntroMistakesAreErrorsOfTheirLineAndLeaveAnOlderBuildAsItWas) {
  struct Case {
    const char* intro;
    const char* message;
  };
  const Case cases[] = {
      {"signature \"Vran\" --height 0\n", "--height needs a whole number"},
      {"signature \"Vran\xC5\xA1\"\n", "the font has no character"},
      {"signature \"Ekipa Vrana pise potpis\" --height 200\n", "the screens show only"},
      {"pictures tekst.png a.png a.png a.png\n", "tekst.png: not a PNG image"},
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    std::map<std::string, std::string> files = kStory;
    files["intro.txt"] = c.intro;
    files["tekst.png"] = "not a picture";
    WriteFiles(scratch.path / "src", files);
    const std::vector<std::uint8_t> pixel = {1};
    // a.png is a real picture of one pixel, so in the last case tekst.png is the only picture at
    // fault.
    ASSERT_TRUE(ui::WriteIndexedPng((scratch.path / "src" / "a.png").string(), pixel, 1, 1,
                                    ui::kEgaColours));
    // Three of these names are files a build can make, so a build that stopped halfway would show
    // as a changed file; config.avd must survive as well.
    WriteFiles(scratch.path / "out", {{"komande.avd", "older"},
                                      {"potpis.avd", "older"},
                                      {"pic1.avd", "older"},
                                      {"config.avd", "settings"}});
    const auto older = FolderBytes(scratch.path / "out");
    std::ostringstream err;
    EXPECT_EQ(BuildStory("src", "out", err), 1) << c.intro;
    // Searching backwards from position 0 can only match at the very start, so nothing may be
    // written before this error. The report of the check below is searched as a whole instead.
    EXPECT_EQ(err.str().rfind("src/intro.txt:1: error: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(FolderBytes(scratch.path / "out"), older) << c.intro;
    std::ostringstream report;
    EXPECT_EQ(CheckStory("src", report), 1) << c.intro;
    EXPECT_NE(report.str().find("src/intro.txt:1: error: "), std::string::npos) << report.str();
    EXPECT_NE(report.str().find(c.message), std::string::npos) << report.str();
  }
}

TEST(StoryBuildTest, BuildReplacesItsFilesInAnOlderFolderAndKeepsTheOthers) {
  ScratchDir scratch;
  WriteFiles(scratch.path / "src", kStory);
  WriteFiles(scratch.path / "out", {{"komande.avd", "older"}, {"config.avd", "settings"}});
  std::ostringstream err;
  ASSERT_EQ(BuildStory("src", "out", err), 0) << err.str();
  const auto built = FolderBytes(scratch.path / "out");
  EXPECT_NE(built.at("komande.avd"), "older");
  EXPECT_EQ(built.at("config.avd"), "settings");
  // Nothing of the build is left beside the folder.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory is listed in no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"out", "src"}));
}

// An SVG of a red left half and a blue right half, and the same picture drawn as a PNG.
constexpr int kImageWidth = 20;
constexpr int kImageHeight = 30;
// The fills are the EGA red and blue that the PNG below draws as indices 4 and 1. The sizes in the
// text must stay equal to kImageWidth and kImageHeight.
const char* kHalvesSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"30\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"30\" fill=\"#aa0000\"/>"
    "<rect x=\"10\" y=\"0\" width=\"10\" height=\"30\" fill=\"#0000aa\"/></svg>\n";

// Pixels go row by row, one palette index each: x 0..9 is 4 and x 10..19 is 1. A failed assertion
// here returns from this helper only; the calling test goes on.
void WriteHalvesPng(const std::string& path) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kImageHeight; ++y) {
    for (int x = 0; x < kImageWidth; ++x) {
      pixels.push_back(x < kImageWidth / 2 ? 4 : 1);  // red, blue
    }
  }
  ASSERT_TRUE(ui::WriteIndexedPng(path, pixels, kImageWidth, kImageHeight, ui::kEgaColours));
}

TEST(StoryBuildTest, AnSvgPictureGivesWhatThePngItDrawsGives) {
  if (!HasRsvgConvert()) {
    GTEST_SKIP() << "rsvg-convert is not installed";
  }
  ScratchDir scratch;
  std::map<std::string, std::string> files = kStory;
  files["intro.txt"] = "pictures intro/a.svg intro/b.png intro/b.png intro/b.png\n";
  files["intro/a.svg"] = kHalvesSvg;
  WriteFiles(scratch.path / "svg", files);
  WriteHalvesPng((scratch.path / "svg" / "intro" / "b.png").string());
  // The second story has the PNG in place of the SVG and is otherwise the same, so a difference in
  // the output can only come from the drawing of the SVG.
  files.erase("intro/a.svg");
  files["intro.txt"] = "pictures intro/b.png intro/b.png intro/b.png intro/b.png\n";
  // No file in the map lies in intro/ any more, so WriteFiles would not create the folder the PNG
  // goes into.
  std::filesystem::create_directories(scratch.path / "png" / "intro");
  WriteFiles(scratch.path / "png", files);
  WriteHalvesPng((scratch.path / "png" / "intro" / "b.png").string());

  std::ostringstream err;
  ASSERT_EQ(BuildStory("svg", "svg-out", err), 0) << err.str();
  ASSERT_EQ(BuildStory("png", "png-out", err), 0) << err.str();
  for (const char* name : {"pic1.avd", "pic1herc.avd"}) {
    std::string fromSvg = ScratchDir::ReadBytes(std::string("svg-out/") + name);
    // Two empty results would also compare equal, so the first must hold something.
    EXPECT_FALSE(fromSvg.empty()) << name;
    EXPECT_EQ(fromSvg, ScratchDir::ReadBytes(std::string("png-out/") + name)) << name;
  }
}

TEST(StoryBuildTest, AnSvgPictureWithoutRsvgConvertSaysWhatIsMissing) {
  ScratchDir scratch;
  std::map<std::string, std::string> files = kStory;
  files["intro.txt"] = "pictures a.svg a.svg a.svg a.svg\n";
  files["a.svg"] = kHalvesSvg;
  WriteFiles(scratch.path / "src", files);
  std::filesystem::create_directory(scratch.path / "empty");
  // The value is copied because setenv may make the pointer from getenv invalid.
  std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (scratch.path / "empty").c_str(), 1);
  std::ostringstream err;
  // The status is kept and checked only after PATH is set back, so the later tests of this process
  // do not run with the empty folder as their PATH.
  int status = BuildStory("src", "out", err);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.str().find("an SVG picture needs rsvg-convert, which is not installed"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "out" / "pic1.avd"));
}

}  // namespace
}  // namespace avd

// avd unpack then avd build gives back every data file byte for byte: for the built fixture
// story, for a story avd build wrote, and for a data folder of odd lines written by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/engine/scratch_dir.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/scramble_tool.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/unpack/story_unpack.h"

namespace avd {
namespace {

using engine::testing::ScratchDir;

// The odd data folder, as plain lines: x.txt is the data file x.avd. It holds items the game
// reads but the names cannot say (F012, X010002, R05209, F62, S007, lowercase letters, blanks
// and ";" in script lines, a backquote), pairs whose alternatives do not match or lack their
// last ";", action files of 2, 6 and 117 lines, a command without synonyms, objects whose
// synonyms make the same name or none, a passage line starting with "=" and one with "\",
// overlapping passage ranges, a points line the flags cannot say followed by an empty line,
// an empty script file, one of an odd number of lines, and a file of no known role.
const std::filesystem::path kOddFixture =
    std::filesystem::path(__FILE__).parent_path() / "story_fixtures" / "odd";

// The data files of a folder (config.avd, the player's settings, is none), by name.
std::map<std::string, std::string> DataFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".avd") && name != "config.avd") {
      files[name] = ScratchDir::ReadBytes(entry.path().string());
    }
  }
  return files;
}

// The text files of a source folder, by path relative to it.
std::map<std::string, std::string> SourceFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), folder).string()] =
          ScratchDir::ReadBytes(entry.path().string());
    }
  }
  return files;
}

// Unpacks DATA, builds the source again and expects the same data files; then unpacks the
// rebuilt folder and expects the same source. Returns what unpack warned.
std::string ExpectRoundTrip(const std::filesystem::path& data, const std::filesystem::path& work) {
  std::ostringstream err;
  EXPECT_EQ(UnpackStory(data.string(), (work / "src").string(), err), 0) << err.str();
  std::ostringstream buildErr;
  EXPECT_EQ(BuildStory((work / "src").string(), (work / "rebuilt").string(), buildErr), 0)
      << buildErr.str();
  std::map<std::string, std::string> original = DataFiles(data);
  std::map<std::string, std::string> rebuilt = DataFiles(work / "rebuilt");
  EXPECT_FALSE(original.empty());
  for (const auto& [name, bytes] : original) {
    EXPECT_TRUE(rebuilt.contains(name)) << name;
    EXPECT_EQ(rebuilt[name], bytes) << name;
  }
  for (const auto& [name, bytes] : rebuilt) {
    EXPECT_TRUE(original.contains(name)) << "build made " << name;
  }
  std::ostringstream again;
  EXPECT_EQ(UnpackStory((work / "rebuilt").string(), (work / "src2").string(), again), 0);
  EXPECT_EQ(SourceFiles(work / "src2"), SourceFiles(work / "src"));
  return err.str();
}

TEST(StoryRoundTripTest, TheBuiltFixtureStoryComesBackByteForByte) {
  ScratchDir scratch;
  EXPECT_EQ(ExpectRoundTrip(std::filesystem::path(VRAN_BUILT_FIXTURES_DIR) / "mini", scratch.path),
            "");
}

TEST(StoryRoundTripTest, AStoryAvdBuildWroteComesBackByteForByte) {
  ScratchDir scratch;
  std::map<std::string, std::string> source = {
      {"story.txt",
       "room 1 stan\nroom 3 ulica\nflag 2 vrata points 10\nflag 61 kraj points -9\n"
       "object 1 novcanik = NOVCANIK;\nobject 4 kljuc = MALI KLJUC;KLJUC;\n"
       "object 5 kljuc2 = KLJUC;\ncommand 1 uzmi = UZMI;\ncommand 3 sever = SEVER;S;\n"
       "command 6 cekaj = CEKAJ;\n"},
      {"actions.txt",
       "on uzmi kljuc\n  S ulica M kljuc -> N kljuc F vrata X uzet\n  -> X nema\n"
       "on sever\n  S stan -> S ulica C\n  -> P\non cekaj\n  -> R vrata 70 `x`\n"
       "on uzmi novcanik\n  raw-conditions N1;N1\n  raw-actions X;\n"},
      {"scripts.txt",
       "every turn\n  F kraj -> E\nroom script 1\n  S ulica G vrata -> X ulica\n  -> `;`\n"
       "room script 3\n  raw-conditions `\n  raw-actions\n"},
      {"text/01-ulica.txt", "= ulica\n#Ulica\nPrazna.\n=\nnista\n= uzet\n\\=Uzimas.\n"},
      {"text/02.txt", "= nema\nNema.\n"}};
  for (const auto& [relative, text] : source) {
    std::filesystem::path path = scratch.path / "story" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::ostringstream err;
  ASSERT_EQ(BuildStory("story", "data", err), 0) << err.str();
  EXPECT_EQ(ExpectRoundTrip(scratch.path / "data", scratch.path / "work"), "");
}

TEST(StoryRoundTripTest, OddLinesWrittenByHandComeBackByteForByte) {
  ScratchDir scratch;
  std::filesystem::create_directory("data");
  for (const auto& entry : std::filesystem::directory_iterator(kOddFixture)) {
    std::string plain;
    ASSERT_TRUE(ReadWholeFile(entry.path().string(), plain));
    Conversion stored = ScrambleText(plain);
    ASSERT_FALSE(stored.error) << entry.path();
    ScratchDir::WriteBytes("data/" + entry.path().stem().string() + ".avd", stored.output);
  }
  std::filesystem::current_path("data");
  ScratchDir::WriteBlankIntroFiles();
  std::filesystem::current_path(scratch.path);
  EXPECT_EQ(ExpectRoundTrip(scratch.path / "data", scratch.path / "work"), "");
}

}  // namespace
}  // namespace avd

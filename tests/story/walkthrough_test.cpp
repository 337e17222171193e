// The bundled story's regression tests: avd test plays every walkthrough kept with the story
// and checks what its "# expect" lines say; the story checks clean; unpacking it and building
// the result gives the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/end_game.h"
#include "tests/tools/avd/avd_process.h"

namespace {

namespace fs = std::filesystem;

using avd_test::Quoted;
using avd_test::ReadFile;
using avd_test::RunResult;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The scores a walkthrough says it must come to.
std::vector<int> ExpectedScores(const fs::path& keys) {
  std::vector<int> scores;
  for (const std::string& line : Lines(ReadFile(keys))) {
    if (line.starts_with("# expect score ")) {
      scores.push_back(std::stoi(line.substr(15)));
    }
  }
  return scores;
}

std::vector<fs::path> Walkthroughs() {
  std::vector<fs::path> found;
  std::error_code error;
  for (const auto& entry :
       fs::directory_iterator(fs::path(VRAN_STORY_SOURCE_DIR) / "walkthroughs", error)) {
    if (entry.path().extension() == ".keys") {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Each test works in a folder of its own.
class StoryTest : public avd_test::WorkFolderTest {
 protected:
  StoryTest() : WorkFolderTest("vran-story") {}
};

class WalkthroughTest : public StoryTest, public ::testing::WithParamInterface<fs::path> {};

// avd test plays it on the story built from its source and checks every "# expect" line.
TEST_P(WalkthroughTest, ComesToWhatItExpects) {
  const fs::path& keys = GetParam();
  ASSERT_FALSE(ExpectedScores(keys).empty()) << keys << " says no \"# expect score\"";
  RunResult result = Avd("test " + Quoted(VRAN_STORY_SOURCE_DIR) + " " + Quoted(keys));
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "avd test: 1 keys file passed\n");
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Story, WalkthroughTest, ::testing::ValuesIn(Walkthroughs()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           std::string name = info.param.stem().string();
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

// Between them the walkthroughs reach every verdict, the best one included, and one of them
// saves and loads a position.
TEST_F(StoryTest, TheWalkthroughsReachEveryVerdictAndSaveAndLoad) {
  std::set<int> bands;
  bool savesAndLoads = false;
  for (const fs::path& keys : Walkthroughs()) {
    for (int score : ExpectedScores(keys)) {
      int band = engine::VerdictBand(engine::ScorePercentage(static_cast<std::int16_t>(score)));
      bands.insert(band <= 20 ? 0 : band <= 50 ? 1 : band <= 80 ? 2 : band <= 99 ? 3 : 4);
    }
    std::string text = ReadFile(keys);
    savesAndLoads |=
        text.find("\nsnimi ") != std::string::npos && text.find("\nucitaj ") != std::string::npos;
  }
  EXPECT_EQ(bands, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(savesAndLoads);
}

// The keys file with its typed text turned by `turn` (comments and named keys stay as they
// are).
std::string TypedTextTurned(const std::string& keys, std::string (*turn)(const std::string&)) {
  std::string result;
  for (const std::string& line : Lines(keys)) {
    if (line.starts_with('#')) {
      result += line + "\n";
      continue;
    }
    std::string typed;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t token = line.find('{', at);
      const std::size_t end = token == std::string::npos ? line.size() : token;
      typed += turn(line.substr(at, end - at));
      if (token == std::string::npos) {
        break;
      }
      const std::size_t close = line.find('}', token);
      typed += line.substr(token, close + 1 - token);
      at = close + 1;
    }
    result += typed + "\n";
  }
  return result;
}

// Plain Latin as a Serbian writes it in Cyrillic: the pairs as one letter, q w x y as they are.
std::string InCyrillic(const std::string& latin) {
  struct Letter {
    std::string_view latin;
    std::string_view cyrillic;
  };
  static const Letter kLetters[] = {
      {"lj", "љ"}, {"nj", "њ"}, {"dj", "ђ"}, {"dz", "џ"}, {"a", "а"}, {"b", "б"}, {"c", "ц"},
      {"d", "д"},  {"e", "е"},  {"f", "ф"},  {"g", "г"},  {"h", "х"}, {"i", "и"}, {"j", "ј"},
      {"k", "к"},  {"l", "л"},  {"m", "м"},  {"n", "н"},  {"o", "о"}, {"p", "п"}, {"r", "р"},
      {"s", "с"},  {"t", "т"},  {"u", "у"},  {"v", "в"},  {"z", "з"},
  };
  std::string text;
  for (std::size_t at = 0; at < latin.size();) {
    const Letter* found = nullptr;
    for (const Letter& letter : kLetters) {
      if (std::string_view(latin).substr(at).starts_with(letter.latin)) {
        found = &letter;
        break;
      }
    }
    text += found != nullptr ? std::string(found->cyrillic) : latin.substr(at, 1);
    at += found != nullptr ? found->latin.size() : 1;
  }
  return text;
}

// Plain Latin with the diacritics the stories leave out, every other word in capitals.
std::string WithDiacritics(const std::string& latin) {
  std::string text;
  bool capitals = false;
  for (std::size_t at = 0; at < latin.size(); ++at) {
    const char c = latin[at];
    if (c == ' ') {
      capitals = !capitals;
    }
    if (latin.compare(at, 2, "dj") == 0) {
      text += capitals ? "Đ" : "đ";
      ++at;
    } else if (c == 'c') {
      text += capitals ? "Č" : "ć";
    } else if (c == 's') {
      text += capitals ? "Š" : "š";
    } else if (c == 'z') {
      text += capitals ? "Ž" : "ž";
    } else {
      text += capitals && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return text;
}

// Typed in Cyrillic or with diacritics, the whole story plays line for line as in plain Latin.
TEST_F(StoryTest, TheFullWalkthroughPlaysTheSameInEveryAlphabet) {
  ASSERT_EQ(Avd("build " + Quoted(VRAN_STORY_SOURCE_DIR) + " data").status, 0);
  std::ofstream(work / "settings.txt")
      << "lowercaseInput 1\nechoCommands 1\nuserName Igrac\nsoundOn 0\n";
  ASSERT_EQ(Avd("config settings.txt data/config.avd").status, 0);
  const std::string plain = ReadFile(fs::path(VRAN_STORY_SOURCE_DIR) / "walkthroughs/full.keys");
  std::ofstream(work / "cyrillic.keys") << TypedTextTurned(plain, InCyrillic);
  std::ofstream(work / "diacritics.keys") << TypedTextTurned(plain, WithDiacritics);
  ASSERT_NE(ReadFile(work / "cyrillic.keys").find("\nисток\n"), std::string::npos);
  ASSERT_NE(ReadFile(work / "diacritics.keys").find("\nišpitaj NOVČANIK\n"), std::string::npos);
  const RunResult latin = Avd("run --dir data --seed 7 " +
                              Quoted(fs::path(VRAN_STORY_SOURCE_DIR) / "walkthroughs/full.keys"));
  ASSERT_NE(latin.out.find("\n= score 108\n"), std::string::npos) << latin.out;
  for (const char* keys : {"cyrillic.keys", "diacritics.keys"}) {
    const RunResult typed = Avd(std::string("run --dir data --seed 7 ") + keys);
    EXPECT_EQ(typed.status, latin.status) << keys;
    EXPECT_TRUE(typed.out == latin.out) << keys << " plays otherwise:\n" << typed.out;
    EXPECT_EQ(typed.err, latin.err) << keys;
  }
}

TEST_F(StoryTest, ChecksClean) {
  RunResult result = Avd("check " + Quoted(VRAN_STORY_SOURCE_DIR));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
}

// Unpacked and built again, the story's files come back byte for byte.
TEST_F(StoryTest, UnpackAndBuildGiveTheSameFiles) {
  RunResult unpacked = Avd("unpack " + Quoted(VRAN_STORY_DIR) + " source");
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  EXPECT_EQ(unpacked.err, "");
  RunResult built = Avd("build source rebuilt");
  ASSERT_EQ(built.status, 0) << built.err;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(VRAN_STORY_DIR)) {
    names.insert(entry.path().filename().string());
  }
  std::set<std::string> rebuiltNames;
  for (const auto& entry : fs::directory_iterator(work / "rebuilt")) {
    rebuiltNames.insert(entry.path().filename().string());
  }
  EXPECT_EQ(rebuiltNames, names);
  for (const std::string& name : names) {
    EXPECT_TRUE(ReadFile(fs::path(VRAN_STORY_DIR) / name) == ReadFile(work / "rebuilt" / name))
        << name << " differs";
  }
}

}  // namespace

// The file service's rules, as every storage behind it must keep them: DOS error numbers for
// what cannot be opened or read, and replacements that never leave a half-written file.
#include "ui/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/dos_error.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vran-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string At(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(FilesTest, WhatCannotBeOpenedGivesItsDosErrorNumber) {
  Write("datoteka", "abc");
  fs::create_directory(dir / "mapa");
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"nema", kDosFileNotFound},
      {"nema/datoteka", kDosFileNotFound},
      {"datoteka/unutra", kDosPathNotFound},
      {"mapa", kDosAccessDenied},  // DOS never opens a directory as a file
      {"datoteka", 0},
  };
  for (const Case& c : cases) {
    InputFile file;
    EXPECT_EQ(OpenForReading(At(c.name), file), c.code) << c.name;
    EXPECT_EQ(file.stream != nullptr, c.code == 0) << c.name;
  }
}

TEST_F(FilesTest, ReadsFillTheBufferOrEndPastTheEnd) {
  Write("datoteka", "abcdef");
  InputFile file;
  ASSERT_EQ(OpenForReading(At("datoteka"), file), 0);
  EXPECT_EQ(file.size, 6);
  std::uint8_t bytes[4] = {};
  EXPECT_EQ(ReadBytes(file, bytes), 0);
  EXPECT_EQ(bytes[3], 'd');
  EXPECT_EQ(SeekTo(file, 1), 0);
  EXPECT_EQ(ReadBytes(file, bytes), 0);
  EXPECT_EQ(bytes[0], 'b');
  EXPECT_EQ(ReadBytes(file, bytes), kDosReadPastEnd);
}

TEST_F(FilesTest, ReplacementTakesThePlaceOnlyWhenCommitted) {
  Write("poz", "staro");
  {
    Replacement file;
    ASSERT_EQ(BeginReplacement(At("poz"), LinkRule::kNameItself, file).code, 0);
    ASSERT_EQ(WriteReplacement(file, "novo").code, 0);
    EXPECT_EQ(Read("poz"), "staro");
    EXPECT_EQ(Names(), (std::vector<std::string>{"poz", "poz.tmp"}));
    ASSERT_EQ(CommitReplacement(file).code, 0);
  }
  EXPECT_EQ(Read("poz"), "novo");
  EXPECT_EQ(Names(), std::vector<std::string>{"poz"});

  // Abandoned, explicitly or by going unfinished, or ended by a signal: the old file stays.
  for (int way = 0; way < 3; ++way) {
    Replacement file;
    ASSERT_EQ(BeginReplacement(At("poz"), LinkRule::kNameItself, file).code, 0);
    ASSERT_EQ(WriteReplacement(file, "napola").code, 0);
    if (way == 0) {
      AbandonReplacement(file);
    } else if (way == 1) {
      RemoveUnfinishedReplacement();
    }
  }
  EXPECT_EQ(Read("poz"), "novo");
  EXPECT_EQ(Names(), std::vector<std::string>{"poz"});
}

TEST_F(FilesTest, ReplacementThatCannotBeginLeavesNothing) {
  fs::create_directory(dir / "mapa");
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {
      {"mapa", kDosAccessDenied},      // an existing file that cannot be written over
      {"mapa/", kDosAccessDenied},     // the same, named as a folder
      {"nema/poz", kDosFileNotFound},  // a folder that is not there
  };
  for (const Case& c : cases) {
    for (LinkRule rule : {LinkRule::kThroughLinks, LinkRule::kNameItself}) {
      Replacement file;
      const ReplaceResult result = BeginReplacement(At(c.name), rule, file);
      EXPECT_EQ(result.code, c.code) << c.name;
      EXPECT_EQ(result.step, ReplaceStep::kCreate) << c.name;
    }
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"mapa"});
  EXPECT_TRUE(fs::is_empty(dir / "mapa"));
}

TEST_F(FilesTest, LinksAreFollowedOrReplacedByTheRule) {
  fs::create_directory(dir / "mapa");
  for (LinkRule rule : {LinkRule::kThroughLinks, LinkRule::kNameItself}) {
    Write("mapa/stara", "staro");
    fs::remove(dir / "veza");
    fs::create_symlink("mapa/stara", dir / "veza");
    Replacement file;
    ASSERT_EQ(BeginReplacement(At("veza"), rule, file).code, 0);
    ASSERT_EQ(WriteReplacement(file, "novo").code, 0);
    ASSERT_EQ(CommitReplacement(file).code, 0);
    const bool through = rule == LinkRule::kThroughLinks;
    EXPECT_EQ(fs::is_symlink(dir / "veza"), through);
    EXPECT_EQ(Read("mapa/stara"), through ? "novo" : "staro");
    EXPECT_EQ(Read("veza"), "novo");
  }
}

}  // namespace
}  // namespace ui

// Paths inside a folder: where each leads once its links are followed, and what it names.
#include "ui/paths_inside.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace ui {
namespace {

namespace fs = std::filesystem;

class PathsInsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vran-folder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    story = root / "prica";
    // The story folder, a secret beside it, and every kind of thing a folder may hold.
    fs::create_directories(story / "text");
    fs::create_directories(root / "prica-druga");
    std::ofstream(root / "tajna") << "tajna";
    std::ofstream(story / "a.txt") << "a";
    std::ofstream(story / "text" / "b.txt") << "b";
    fs::create_symlink("../a.txt", story / "text" / "unutra");
    fs::create_symlink("../../tajna", story / "text" / "napolje");
    fs::create_symlink(root / "tajna", story / "apsolutna");
    fs::create_symlink("nema", story / "prazna");
    fs::create_symlink("..", story / "izlaz");
    fs::create_symlink("/dev/zero", story / "nule");
    fs::create_directory(story / "mapa");
    ASSERT_EQ(::mkfifo((story / "cev").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
  fs::path story;
};

TEST_F(PathsInsideTest, WhatAPathOfTheFolderNames) {
  struct Case {
    std::string relative;
    FolderLookup entry;
  };
  const Case cases[] = {
      {"a.txt", FolderLookup::kRegularFile},
      {"text/b.txt", FolderLookup::kRegularFile},
      {"text/unutra", FolderLookup::kRegularFile},  // a link that stays inside
      {"text/../a.txt", FolderLookup::kRegularFile},
      {"text/napolje", FolderLookup::kLeavesFolder},
      {"apsolutna", FolderLookup::kLeavesFolder},
      {"izlaz/tajna", FolderLookup::kLeavesFolder},
      {"../tajna", FolderLookup::kLeavesFolder},
      {"text/../../tajna", FolderLookup::kLeavesFolder},
      {(root / "tajna").string(), FolderLookup::kLeavesFolder},
      {(story / "a.txt").string(), FolderLookup::kLeavesFolder},  // absolute, even inside
      {"nule", FolderLookup::kLeavesFolder},
      {"prazna", FolderLookup::kMissing},
      {"nema.txt", FolderLookup::kMissing},
      {"", FolderLookup::kMissing},
      {"cev", FolderLookup::kNotRegular},
      {"mapa", FolderLookup::kNotRegular},
  };
  for (const Case& c : cases) {
    std::string resolved;
    EXPECT_EQ(LookInFolder(story.string(), c.relative, resolved), c.entry) << c.relative;
    if (c.entry == FolderLookup::kRegularFile) {
      EXPECT_TRUE(resolved.starts_with(fs::canonical(story).string() + "/")) << resolved;
    }
  }
}

TEST_F(PathsInsideTest, PathsLieInsideOnlyWhereTheirLinksLeadInside) {
  struct Case {
    fs::path path;
    bool inside;
  };
  const Case cases[] = {
      {story, true},
      {story / "nova.png", true},  // not there yet
      {story / "text" / "unutra", true},
      {story / "nema" / ".." / "nova.png", true},
      {story / ".." / "nova.png", false},
      {story / "text" / "napolje", false},
      {story / "izlaz" / "nova.png", false},
      {root / "prica-druga" / "x", false},  // a name that only starts like the folder's
      {root / "tajna", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LiesInside(story.string(), c.path.string()), c.inside) << c.path;
  }
  // A relative path is taken from the current folder; a folder named through a link is the
  // folder it leads to.
  const fs::path before = fs::current_path();
  fs::current_path(story / "text");
  EXPECT_TRUE(LiesInside(story.string(), "nova.png"));
  EXPECT_FALSE(LiesInside(story.string(), "../../nova.png"));
  fs::current_path(before);
  fs::create_symlink(story, root / "veza");
  EXPECT_TRUE(LiesInside((root / "veza").string(), (story / "a.txt").string()));
  EXPECT_FALSE(LiesInside((root / "nema").string(), (story / "a.txt").string()));
}

}  // namespace
}  // namespace ui

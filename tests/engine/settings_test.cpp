// Reading "config.avd": the four values, a missing file and a short one.
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/engine/scratch_dir.h"
#include "ui/program_end.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  static void WriteConfig(const std::string& bytes) {
    testing::ScratchDir::WriteBytes("config.avd", bytes);
  }
  // Returns -1 when ReadSettings comes back normally, so that a plain return can't pass for the
  // exit code 0 of a missing file.
  int ExitCodeOfReading() {
    try {
      ReadSettings();
    } catch (const ui::ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }

  testing::ScratchDir scratch;
  // Bound to a member of scratch, so it has to stay declared after it.
  std::string& console_ = scratch.console;
};

TEST_F(SettingsTest, ReadsTheFourValuesInFileOrder) {
  // Three leading bytes, an 11-byte name field (5 letters, 6 zeros) and the last flag make 15;
  // without the explicit length the string would stop at the first zero byte.
  WriteConfig(std::string("\x01\x00\x05igrac\0\0\0\0\0\0\x01", 15));
  Settings settings = ReadSettings();
  EXPECT_TRUE(settings.lowercaseInput);
  EXPECT_FALSE(settings.echoCommands);
  EXPECT_EQ(settings.userName, "igrac");
  EXPECT_TRUE(settings.soundOn);
}

TEST_F(SettingsTest, TakesAtMostElevenCharactersWhateverTheLengthByteSays) {
  // The length byte 0xC8 claims 200 characters. The literal is split after it because the letters
  // A to F would otherwise be read as more hex digits.
  WriteConfig(std::string("\x00\x01\xC8", 3) + "ABCDEFGHIJK" + std::string("\x00", 1));
  Settings settings = ReadSettings();
  EXPECT_EQ(settings.userName, "ABCDEFGHIJK");
  EXPECT_FALSE(settings.soundOn);
}

TEST_F(SettingsTest, MissingFileTellsToStartInstall) {
  EXPECT_EQ(ExitCodeOfReading(), 0);
  EXPECT_EQ(console_, "ERROR: config.avd is missing. Start install.exe.\n");
}

TEST_F(SettingsTest, DirectoryOfThatNameIsNoSettingsFile) {
  std::filesystem::create_directory("config.avd");
  EXPECT_EQ(ExitCodeOfReading(), 0);
  EXPECT_EQ(console_, "ERROR: config.avd is missing. Start install.exe.\n");
}

TEST_F(SettingsTest, ShortFileIsAReadPastTheEnd) {
  // The data stops after three of the name's five characters.
  WriteConfig(std::string("\x01\x01\x05igr", 6));
  EXPECT_EQ(ExitCodeOfReading(), 100);
  EXPECT_EQ(console_, "Runtime error 100 at 0001:02E9.\n");
}

}  // namespace
}  // namespace engine

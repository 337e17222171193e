// Reading "config.avd": the four values, a missing file and a short one.
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ui/console.h"
#include "ui/program_end.h"

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vran-settings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ui::SetConsoleSink([this](std::string_view text) { console_ += text; });
  }
  void TearDown() override {
    ui::SetConsoleSink({});
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  static void WriteConfig(const std::string& bytes) {
    std::FILE* file = std::fopen("config.avd", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  int ExitCodeOfReading() {
    try {
      ReadSettings();
    } catch (const ui::ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }

  std::filesystem::path dir_;
  std::filesystem::path old_;
  std::string console_;
};

TEST_F(SettingsTest, ReadsTheFourValuesInFileOrder) {
  WriteConfig(std::string("\x01\x00\x05igrac\0\0\0\0\0\0\x01", 15));
  Settings settings = ReadSettings();
  EXPECT_TRUE(settings.lowercaseInput);
  EXPECT_FALSE(settings.echoCommands);
  EXPECT_EQ(settings.userName, "igrac");
  EXPECT_TRUE(settings.soundOn);
}

TEST_F(SettingsTest, TakesAtMostElevenCharactersWhateverTheLengthByteSays) {
  WriteConfig(std::string("\x00\x01\xC8", 3) + "ABCDEFGHIJK" + std::string("\x00", 1));
  Settings settings = ReadSettings();
  EXPECT_EQ(settings.userName, "ABCDEFGHIJK");
  EXPECT_FALSE(settings.soundOn);
}

TEST_F(SettingsTest, MissingFileTellsToStartInstall) {
  EXPECT_EQ(ExitCodeOfReading(), 0);
  EXPECT_EQ(console_, "ERROR: config.avd is missing. Start install.exe.\n");
}

TEST_F(SettingsTest, ShortFileIsAReadPastTheEnd) {
  WriteConfig(std::string("\x01\x01\x05igr", 6));
  EXPECT_EQ(ExitCodeOfReading(), 100);
  EXPECT_EQ(console_.rfind("Runtime error 100 at ", 0), 0u) << console_;
  EXPECT_EQ(console_.back(), '\n');
}

}  // namespace
}  // namespace engine

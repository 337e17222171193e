// The settings file's one layout: the bytes for the four settings, read back as the game reads
// them, and what the launcher finds wrong with a play folder's settings.
#include "play/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/scratch_folder.h"

namespace play {
namespace {

using namespace std::string_literals;

TEST(SettingsFileTest, TheFourSettingsAreFifteenBytesInFileOrder) {
  struct Case {
    Settings settings;
    std::string bytes;
  };
  // The layout adds up to 15: two bytes, the name's length, 11 bytes for the name padded with
  // zeros, and one last byte. The escapes are octal, so \13 is a length of 11. The s suffix is
  // needed, since a plain literal would end at its first zero byte.
  const Case cases[] = {
      {{true, true, "igrac", false}, "\1\1\5igrac\0\0\0\0\0\0\0"s},
      {{false, false, "", true}, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1"s},
      {{false, true, "Dugacko Ime Igraca", true}, "\0\1\13Dugacko Ime\1"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsBytes(c.settings), c.bytes) << c.settings.userName;
    EXPECT_EQ(SettingsBytes(c.settings).size(), kSettingsFileSize);
    const std::optional<Settings> read = SettingsFromBytes(c.bytes);
    ASSERT_TRUE(read);
    // The name of 17 characters comes back as its first 11, "Dugacko Ime", so the comparison cuts
    // the original too.
    EXPECT_EQ(read->userName, c.settings.userName.substr(0, kUserNameMaxLength));
    EXPECT_EQ(SettingsBytes(*read), c.bytes);
  }
}

TEST(SettingsFileTest, ReadingTakesAtMostElevenCharactersAndNeedsFifteenBytes) {
  // \310 is a length of 200, far beyond the field. The reader must stop at 11 characters instead
  // of running past the name and the end of the bytes.
  const std::optional<Settings> read = SettingsFromBytes("\0\1\310ABCDEFGHIJK\1"s);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->userName, "ABCDEFGHIJK");
  EXPECT_TRUE(read->soundOn);
  // Eight bytes are too few, and the answer is no settings rather than partly filled ones.
  EXPECT_FALSE(SettingsFromBytes("\1\1\5igrac"s));
}

TEST(SettingsFileTest, TheDefaultsAreSmallLettersEchoTheNameAndSound) {
  EXPECT_EQ(SettingsBytes(DefaultSettings("Igrac")), "\1\1\5Igrac\0\0\0\0\0\0\1"s);
}

TEST(SettingsFileTest, ALoginGivesItsPrintableAsciiUpToElevenCharacters) {
  // Bytes outside printable ASCII are dropped before the cut to 11. Cutting first would spend two
  // places on them and leave "ana-kovac".
  EXPECT_EQ(UserNameOfLogin("ana\xc5\xa1-kovacevic-2"), "ana-kovacev");
  EXPECT_EQ(UserNameOfLogin("\tigrac\x7f"), "igrac");
  EXPECT_EQ(UserNameOfLogin("\xc5\xa1"), "");
}

TEST(SettingsFileTest, TheLauncherSaysWhatIsWrongWithTheSettingsTheGameWouldRead) {
  vran_test::ScratchFolder scratch;
  const std::string folder = scratch.At("play");
  struct Case {
    const char* what;
    std::string name;  // empty: no file
    std::string bytes;
    std::string problem;
    bool missing;
  };
  // The message names config.avd in small letters; the file itself is also found in capitals.
  const Case cases[] = {
      {"none", "", "", folder + "/config.avd is missing", true},
      {"whole", "config.avd", SettingsBytes(DefaultSettings("x")), "", false},
      {"whole, in capitals", "CONFIG.AVD", SettingsBytes(DefaultSettings("x")), "", false},
      {"short", "config.avd", "\1\1\5igr",
       folder + "/config.avd holds 6 bytes where the settings take 15", false},
      {"long", "config.avd", std::string(16, '\1'),
       folder + "/config.avd holds 16 bytes where the settings take 15", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!c.name.empty()) {
      scratch.Write("play/" + c.name, c.bytes);
    }
    bool missing = false;
    // No problem comes back as an empty optional, which value_or turns into the empty text of the
    // table.
    EXPECT_EQ(SettingsFileProblem(folder, missing).value_or(""), c.problem) << c.what;
    // A file of the wrong size is a problem but not a missing one, so the caller can tell the two
    // apart.
    EXPECT_EQ(missing, c.missing) << c.what;
  }
}

TEST(SettingsFileTest, WritingReplacesTheSettingsOfTheFolder) {
  vran_test::ScratchFolder scratch;
  scratch.Write("play/config.avd", "old");
  ASSERT_EQ(WriteSettingsFile(scratch.At("play"), DefaultSettings("Ana")), 0);
  EXPECT_EQ(scratch.Read("play/config.avd"), SettingsBytes(DefaultSettings("Ana")));
  // A single entry shows that writing leaves no second file beside the settings.
  EXPECT_EQ(scratch.Files("play").size(), 1u);
}

}  // namespace
}  // namespace play

// The settings file written from its text description.
#include "tools/avd/core/config_tool.h"

#include <gtest/gtest.h>

#include <string>

namespace avd {
namespace {

// The settings come in another order than the bytes, with a comment, a blank line, one CR LF end
// and no end on the last line. The bytes are two flags, the name's length 5, eleven name bytes
// padded with zeros, and the sound flag: 1 + 1 + 1 + 11 + 1 = 15.
TEST(ConfigToolTest, TheFifteenBytesInFileOrder) {
  Conversion result = SettingsFromDescription(
      "# small letters, echo, no sound\nsoundOn 0\r\nuserName igrac\n"
      "\nechoCommands 1\nlowercaseInput 1");
  ASSERT_FALSE(result.error) << result.error->message;
  EXPECT_EQ(result.output, std::string("\x01\x01\x05igrac\0\0\0\0\0\0\x00", 15));
}

TEST(ConfigToolTest, NamesKeepTheirBlanksAndMayBeEmpty) {
  // One blank separates the setting from its value, so the second blank belongs to the name. "
  // Pera Peric" is then 11 characters (0x0b), fills the field without padding, and the sound flag
  // follows at once.
  EXPECT_EQ(SettingsFromDescription("lowercaseInput 0\nechoCommands 0\nuserName  Pera Peric\n"
                                    "soundOn 1\n")
                .output,
            std::string("\x00\x00\x0b Pera Peric\x01", 15));
  EXPECT_EQ(
      SettingsFromDescription("lowercaseInput 0\nechoCommands 0\nuserName\nsoundOn 0\n").output,
      std::string(15, '\0'));
}

// The name is stored as install stores one typed on a UTF-8 terminal: its letters folded as
// typed commands fold them, the rest in code page 437.
TEST(ConfigToolTest, Utf8NameIsStoredInCodePage437) {
  struct Case {
    const char* name;
    std::string stored;
  };
  const Case cases[] = {
      {"Đuro Čolić", "Djuro Colic"},           // đ is dj: 11 characters
      {"Ђуро Чолић", "Djuro Colic"},           // Cyrillic alike
      {"Müller ñ", "Muller n"},                // letters the code page has fold too
      {"Jedanaest\xCE\xB1", "Jedanaest\xE0"},  // 10 characters, 11 bytes of UTF-8
      {"Igra\x87", "Igra\x87"},                // not UTF-8: code page 437 bytes already
  };
  for (const Case& c : cases) {
    Conversion result = SettingsFromDescription(std::string("lowercaseInput 0\nechoCommands 0\n") +
                                                "userName " + c.name + "\nsoundOn 0\n");
    ASSERT_FALSE(result.error) << c.name << ": " << result.error->message;
    EXPECT_EQ(result.output.substr(3, c.stored.size()), c.stored) << c.name;
    EXPECT_EQ(result.output[2], static_cast<char>(c.stored.size())) << c.name;
  }
}

TEST(ConfigToolTest, MistakesAreErrorsWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"lowercaseInput 2\n", 1, "lowercaseInput must be 0 or 1"},
      {"lowercaseInput 1\nuserName Dvanaestslova\n", 2, "at most 11 characters"},
      {"lowercaseInput 1\nuserName Đorđe Čolić\n", 2, "at most 11 characters"},  // Djordje Colic
      {"lowercaseInput 1\nlowercaseInput 0\n", 2, "given twice"},
      {"sound 1\n", 1, "unknown setting \"sound\""},
      {"lowercaseInput 1\nechoCommands 1\nsoundOn 1\n", 3, "userName is missing"},
  };
  for (const Case& c : cases) {
    Conversion result = SettingsFromDescription(c.text);
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_EQ(result.error->line, c.line) << c.text;
    EXPECT_NE(result.error->message.find(c.message), std::string::npos) << result.error->message;
  }
}

}  // namespace
}  // namespace avd

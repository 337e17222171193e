// Console output: code page 437 translation and the capture used by tests and scripted runs.
#include "ui/console.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/typed_letters.h"

namespace ui {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConsoleSink([this](std::string_view text) { written += text; });
  }
  // The sink's lambda holds this fixture's `this`, so an empty one replaces it before the fixture
  // is destroyed.
  void TearDown() override { SetConsoleSink({}); }
  std::string written;
};

TEST_F(ConsoleTest, CodePage437BytesAboveAsciiShowAsTheirUnicodeCharacters) {
  // Five bytes become eight of UTF-8, two each for 0xE0 and 0x86 and three for 0xDD; the line end
  // adds one more.
  ConsoleWriteLine("\xE0\x20\x7E\x86\xDD");
  EXPECT_EQ(written, "\xCE\xB1 ~\xC3\xA5\xE2\x96\x8C\n");  // α ~å▌
}

TEST_F(ConsoleTest, TableCovers437Landmarks) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  for (Case c : {Case{0x80, "\xC3\x87"}, Case{0xB0, "\xE2\x96\x91"}, Case{0xC9, "\xE2\x95\x94"},
                 Case{0xE1, "\xC3\x9F"}, Case{0xFE, "\xE2\x96\xA0"}, Case{0x41, "A"}}) {
    EXPECT_EQ(Cp437ToUtf8(c.byte), c.utf8) << static_cast<int>(c.byte);
  }
}

// A typed name: its letters folded as typed commands fold them, the rest in code page 437.
TEST_F(ConsoleTest, Utf8TextBecomesCodePage437) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  for (Case c : {Case{"igrac", "igrac"}, Case{"M\xC3\xBCller", "Muller"},
                 Case{"\xC4\x90uro", "Djuro"}, Case{"\xE2\x96\x91\xCE\xB1", "\xB0\xE0"},
                 Case{"a\xF0\x9F\x98\x80"
                      "b",
                      "a?b"},
                 Case{"\xFF", "?"}}) {
    EXPECT_EQ(TypedTextToCp437(c.utf8), c.bytes) << c.utf8;
  }
  EXPECT_EQ(TypedTextToCp437("\xE2\x82\xAC!", std::string::npos, '\0'), std::string("\0!", 2));
}

TEST_F(ConsoleTest, ColourDoesNotReachACapturedConsole) {
  TextColor(4);
  ConsoleWrite("NO CARRIER");
  TextColor(7);
  EXPECT_EQ(written, "NO CARRIER");
}

TEST(WrapTextTest, LongLinesBreakAtSpacesAndLineEndsStay) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::string wrapped;
  };
  const Case cases[] = {
      {"short", 10, "short"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one two three", 7, "one two\nthree"},  // a line exactly as wide stays whole
      {"first line\nsecond one here", 10, "first line\nsecond one\nhere"},
      {"a verylongwordthatcannotbreak b", 8, "a\nverylongwordthatcannotbreak\nb"},
      {"\xC5\xA1\xC4\x8D\xC4\x87 \xC5\xBE\xC4\x91", 6,
       "\xC5\xA1\xC4\x8D\xC4\x87 \xC5\xBE\xC4\x91"},  // five letters, not ten bytes
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapText(c.text, c.columns), c.wrapped) << c.text;
  }
}

}  // namespace
}  // namespace ui

// Latin letters with diacritics typed by a player are taken as their base letters.
#include "ui/latin_letters.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(LatinLettersTest, LettersWithDiacriticsAreTheirBaseLetters) {
  struct Case {
    char32_t letter;
    char32_t base;
  };
  const Case cases[] = {
      // Serbo-Croatian, small and capital.
      {U'č', U'c'},
      {U'ć', U'c'},
      {U'š', U's'},
      {U'ž', U'z'},
      {U'đ', U'd'},
      {U'Č', U'C'},
      {U'Ć', U'C'},
      {U'Š', U'S'},
      {U'Ž', U'Z'},
      {U'Đ', U'D'},
      // Other languages' letters, with a stroke or a bar too.
      {U'À', U'A'},
      {U'é', U'e'},
      {U'ñ', U'n'},
      {U'ü', U'u'},
      {U'å', U'a'},
      {U'ÿ', U'y'},
      {U'ø', U'o'},
      {U'Ø', U'O'},
      {U'ł', U'l'},
      {U'Ł', U'L'},
      {U'ő', U'o'},
      {U'ı', U'i'},
      {U'ħ', U'h'},
      {U'ŧ', U't'},
      {U'ș', U's'},
      {U'ț', U't'},
      {U'ǎ', U'a'},
      {U'ǖ', U'u'},
      {U'ạ', U'a'},
      {U'ỳ', U'y'},
      {U'ẞ', U'ẞ'},
      // Everything else stays: ASCII, ligatures, other letters, signs.
      {U'a', U'a'},
      {U'Z', U'Z'},
      {U'/', U'/'},
      {U'ß', U'ß'},
      {U'æ', U'æ'},
      {U'Œ', U'Œ'},
      {U'ð', U'ð'},
      {U'þ', U'þ'},
      {U'×', U'×'},
      {U'÷', U'÷'},
      {U'ĸ', U'ĸ'},
      {U'€', U'€'},
      {U'ж', U'ж'},
      {U'\u030C', U'\u030C'},
      {0x10FFFF, 0x10FFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseLetter(c.letter), c.base) << "U+" << std::hex << static_cast<unsigned>(c.letter);
  }
}

// Whatever a character of the tables becomes is an ASCII letter or the character itself.
TEST(LatinLettersTest, EveryBaseIsAnAsciiLetter) {
  for (char32_t c = 0; c < 0x2000; ++c) {
    const char32_t base = BaseLetter(c);
    if (base != c) {
      EXPECT_TRUE((base >= U'a' && base <= U'z') || (base >= U'A' && base <= U'Z'))
          << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(LatinLettersTest, TextKeepsAllButTheLettersWithDiacritics) {
  EXPECT_EQ(WithBaseLetters("uzmi klju\xC4\x8D"), "uzmi kljuc");
  EXPECT_EQ(WithBaseLetters("\xC4\x8C\xC4\x86\xC5\xA0\xC5\xBD\xC4\x90"), "CCSZD");
  EXPECT_EQ(WithBaseLetters("\xE1\xBB\xB3"), "y");                             // ỳ, three bytes
  EXPECT_EQ(WithBaseLetters("\xC3\x9F\xE2\x82\xAC"), "\xC3\x9F\xE2\x82\xAC");  // ß€
  EXPECT_EQ(WithBaseLetters("\xC4"), "\xC4");                                  // cut short
  EXPECT_EQ(WithBaseLetters("\xC4x\x8D"), "\xC4x\x8D");                        // malformed
  EXPECT_EQ(WithBaseLetters(""), "");
}

}  // namespace
}  // namespace ui

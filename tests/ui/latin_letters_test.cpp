// Latin letters with diacritics typed by a player are taken as their base letters, and typed
// text becomes the game's key codes.
#include "ui/latin_letters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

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

std::vector<std::uint8_t> TypedCodes(const std::string& utf8) {
  std::deque<std::uint8_t> keys;
  AppendTypedText(utf8, keys);
  return {keys.begin(), keys.end()};
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(LatinLettersTest, TypedTextKeepsAllButTheLettersWithDiacritics) {
  struct Case {
    std::string utf8;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"uzmi klju\xC4\x8D", Bytes("uzmi kljuc")},
      {"\xC4\x8C\xC4\x86\xC5\xA0\xC5\xBD\xC4\x90", Bytes("CCSZD")},
      {"\xE1\xBB\xB3", Bytes("y")},            // ỳ, three bytes
      {"\xC3\xA9", Bytes("e")},                // é: in code page 437, and its base letter
      {"\xC3\x9F\xE2\x82\xAC", {0xE1}},        // ß in code page 437; € is not there
      {"\xCE\xB1\xE2\x96\x91", {0xE0, 0xB0}},  // α░
      {"\xF0\x9F\x98\x80!", Bytes("!")},       // four bytes, not in code page 437
      {"a\x7F\tb", Bytes("ab")},               // control characters
      {"\xC4", {}},                            // cut short
      {"\xC4x\x8D", Bytes("x")},               // malformed: the bytes alone
      {"\x80\xFFz", Bytes("z")},               // stray bytes
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedCodes(c.utf8), c.codes) << c.utf8;
  }
}

TEST(LatinLettersTest, TypedTextIsAppendedAfterTheKeysWaiting) {
  std::deque<std::uint8_t> keys = {13};
  AppendTypedText("\xC4\x8D", keys);
  EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.end()),
            (std::vector<std::uint8_t>{13, 'c'}));
}

}  // namespace
}  // namespace ui

// What a player types in any alphabet becomes the stories' letters: Latin letters with
// diacritics their base letters, đ dj, Serbian Cyrillic transliterated; as key codes and as a
// name in code page 437.
#include "ui/typed_letters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/console.h"

namespace ui {
namespace {

struct FoldCase {
  char32_t letter;
  std::string_view letters;
};

std::string Hex(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

TEST(TypedLettersTest, LettersWithDiacriticsAreTheirBaseLetters) {
  const FoldCase cases[] = {
      // Serbo-Croatian, small and capital; đ as the stories spell it.
      {U'č', "c"},
      {U'ć', "c"},
      {U'š', "s"},
      {U'ž', "z"},
      {U'đ', "dj"},
      {U'Č', "C"},
      {U'Ć', "C"},
      {U'Š', "S"},
      {U'Ž', "Z"},
      {U'Đ', "DJ"},
      // The Latin digraph letters, capital, title and small.
      {U'Ǆ', "DZ"},
      {U'ǅ', "Dz"},
      {U'ǆ', "dz"},
      {U'Ǉ', "LJ"},
      {U'ǈ', "Lj"},
      {U'ǉ', "lj"},
      {U'Ǌ', "NJ"},
      {U'ǋ', "Nj"},
      {U'ǌ', "nj"},
      // Other languages' letters, with a stroke or a bar too.
      {U'À', "A"},
      {U'é', "e"},
      {U'ñ', "n"},
      {U'ü', "u"},
      {U'å', "a"},
      {U'ÿ', "y"},
      {U'ø', "o"},
      {U'Ø', "O"},
      {U'ł', "l"},
      {U'Ł', "L"},
      {U'ő', "o"},
      {U'ı', "i"},
      {U'ħ', "h"},
      {U'ŧ', "t"},
      {U'ď', "d"},
      {U'ș', "s"},
      {U'ț', "t"},
      {U'ǎ', "a"},
      {U'ǖ', "u"},
      {U'ạ', "a"},
      {U'ỳ', "y"},
      // Everything else folds to nothing: ASCII, ligatures, other letters, signs, marks.
      {U'a', ""},
      {U'Z', ""},
      {U'/', ""},
      {U'ß', ""},
      {U'æ', ""},
      {U'Œ', ""},
      {U'ð', ""},
      {U'Ð', ""},
      {U'þ', ""},
      {U'×', ""},
      {U'÷', ""},
      {U'ĸ', ""},
      {U'ẞ', ""},
      {U'€', ""},
      {U'\u030C', ""},
      {0x10FFFF, ""},
  };
  for (const FoldCase& c : cases) {
    EXPECT_EQ(FoldedLetters(c.letter), c.letters) << Hex(c.letter);
  }
}

// Every letter of the Serbian Cyrillic alphabet, in its order, small and capital alike.
TEST(TypedLettersTest, SerbianCyrillicIsTransliterated) {
  const std::u32string small = U"абвгдђежзијклљмнњопрстћуфхцчџш";
  const std::vector<std::string_view> latin = {
      "a", "b",  "v", "g", "d", "dj", "e", "z", "z", "i", "j", "k", "l", "lj", "m",
      "n", "nj", "o", "p", "r", "s",  "t", "c", "u", "f", "h", "c", "c", "dz", "s"};
  const std::u32string capital = U"АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ";
  ASSERT_EQ(small.size(), latin.size());
  ASSERT_EQ(capital.size(), latin.size());
  for (std::size_t i = 0; i < latin.size(); ++i) {
    EXPECT_EQ(FoldedLetters(small[i]), latin[i]) << Hex(small[i]);
    std::string upper(latin[i]);
    for (char& c : upper) {
      c = static_cast<char>(c - 'a' + 'A');
    }
    EXPECT_EQ(FoldedLetters(capital[i]), upper) << Hex(capital[i]);
  }
  // Serbian's accented е and и; letters of other Cyrillic alphabets are not guessed at.
  EXPECT_EQ(FoldedLetters(U'ѐ'), "e");
  EXPECT_EQ(FoldedLetters(U'Ѝ'), "I");
  for (char32_t other : std::u32string(U"ёЁйЙщЩъыьэюяЯѓќѕіїєў")) {
    EXPECT_EQ(FoldedLetters(other), "") << Hex(other);
  }
}

// Whatever a character folds to is one or two ASCII letters.
TEST(TypedLettersTest, EveryFoldingIsAsciiLetters) {
  for (char32_t c = 0; c < 0x2000; ++c) {
    const std::string_view letters = FoldedLetters(c);
    EXPECT_LE(letters.size(), 2u) << Hex(c);
    for (char letter : letters) {
      EXPECT_TRUE((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')) << Hex(c);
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

TEST(TypedLettersTest, TypedTextIsTheStoriesLetters) {
  struct Case {
    std::string utf8;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"uzmi klju\xC4\x8D", Bytes("uzmi kljuc")},
      {"iza\xC4\x91i", Bytes("izadji")},                                      // izađi
      {"\xD0\xB3\xD0\xBB\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x98", Bytes("gledaj")},  // гледај
      {"\xD0\x89\xD0\x8A\xD0\x8F\xD0\x82", Bytes("LJNJDZDJ")},                // ЉЊЏЂ
      {"\xC4\x8C\xC4\x86\xC5\xA0\xC5\xBD\xC4\x90", Bytes("CCSZDJ")},
      {"c\xCC\x8C"
       "a\xCC\x81",
       Bytes("ca")},                           // decomposed č and á: the marks type nothing
      {"\xE1\xBB\xB3", Bytes("y")},            // ỳ, three bytes
      {"\xC3\xA9", Bytes("e")},                // é: in code page 437, and its base letter
      {"\xC3\x9F\xE2\x82\xAC", {0xE1}},        // ß in code page 437; € is not there
      {"\xCE\xB1\xE2\x96\x91", {0xE0, 0xB0}},  // α░
      {"\xD1\x8F", {}},                        // я: no Serbian letter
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

TEST(TypedLettersTest, TypedTextIsAppendedAfterTheKeysWaiting) {
  std::deque<std::uint8_t> keys = {13};
  AppendTypedText("\xC4\x8D", keys);
  EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.end()),
            (std::vector<std::uint8_t>{13, 'c'}));
}

// The name field: what install and the page's settings form store for a typed name.
TEST(TypedLettersTest, NamesAreFoldedToCodePage437) {
  struct Case {
    std::string utf8;
    std::size_t longest;
    std::string bytes;
  };
  const std::size_t all = std::string::npos;
  const Case cases[] = {
      {"Igra\xC4\x8D \xC5\xA0\xC4\x87"
       "epan",
       all, "Igrac Scepan"},  // Igrač Šćepan
      {"Igra\xC4\x8D \xC5\xA0\xC4\x87"
       "epan",
       11, "Igrac Scepa"},
      {"\xC4\x90or\xC4\x91"
       "e",
       all, "Djordje"},               // Đorđe
      {"\xC4\x90URO", all, "DJURO"},  // ĐURO
      {"\xC4\x90", all, "DJ"},
      {"\xD0\x89\xD0\xB8\xD1\x99\xD0\xB0", all, "Ljilja"},  // Љиља
      {"\xD0\x8F\xD0\x95\xD0\x8F", all, "DZEDZ"},           // ЏЕЏ
      {"\xD0\x82\xD1\x83\xD1\x80\xD0\xB0", all, "Djura"},   // Ђура
      {"Marko \xC4\x90", 7, "Marko "},                      // a pair stays whole
      {"Marko \xC4\x90", 8, "Marko DJ"},
      {"ana\xD1\x9A", 4, "ana"},  // anaњ
      {"igrac", all, "igrac"},
      {"M\xC3\xBCller", all, "Muller"},
      {"\xE2\x96\x91\xCE\xB1", all, "\xB0\xE0"},  // ░α: code page 437's own
      {"a\xF0\x9F\x98\x80"
       "b",
       all, "a?b"},
      {"\xFF", all, "?"},
      {"\xD1\x8F", all, "?"},  // я
      {"", all, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedTextToCp437(c.utf8, c.longest), c.bytes) << c.utf8 << " " << c.longest;
  }
  EXPECT_EQ(TypedTextToCp437("\xE2\x82\xAC!", all, '\0'), std::string("\0!", 2));
  // With no length given, as avd config calls it, the name is whole.
  EXPECT_EQ(TypedTextToCp437("Igra\xC4\x8D \xC5\xA0\xC4\x87"
                             "epan"),
            "Igrac Scepan");
}

// Code page 437 text kept as UTF-8 comes back to its very bytes, letters unfolded.
TEST(TypedLettersTest, Cp437TextComesBackFromUtf8Exactly) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) {
    every += static_cast<char>(byte);
  }
  EXPECT_EQ(Cp437TextFromUtf8(Cp437TextToUtf8(every)), every);

  struct Case {
    std::string utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"M\xC3\xBCller", "M\x81ller"},    // Müller keeps its ü
      {"\xC3\x87\xC2\xA0", "\x80\xFF"},  // Ç and the no-break space, the page's ends
      {"\xC4\x90uro", "?uro"},           // Đ is not in the code page: not folded either
      {"a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
      {"\xFF\xC3", "??"},  // malformed bytes
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437TextFromUtf8(c.utf8), c.bytes) << c.utf8;
  }
  EXPECT_EQ(Cp437TextFromUtf8("\xE2\x82\xAC!", '\0'), std::string("\0!", 2));
}

}  // namespace
}  // namespace ui

// The tables of the letters a player's alphabet folds to, and typed text as the game's key
// codes and bytes.
#include "ui/typed_letters.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "ui/console.h"

namespace ui {
namespace {

// One block of code points, first to last, with the base letter of each in turn ("." where the
// character is no letter with a diacritic: ligatures, other letters, signs). Built from the
// characters' canonical decompositions, with the letters whose stroke or bar is part of the
// letter added by hand (ł, ø, ħ, ŧ and the like) and the dotless i taken for i. Letters that
// fold to two are in kLatinPairs, which is looked up first.
struct Block {
  char32_t first;
  std::string_view bases;
};

constexpr std::string_view kLatin1AndExtended =
    "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"  // U+00C0
    "AaAaAaCcCcCcCcDd..EeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL"  // U+0100
    "lLlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz."  // U+0140
    "b......................I........Oo.............Uu....Zz........."  // U+0180
    ".............AaIiOoUuUuUuUuUu.AaAa..GgGgKkOoOo..j...Gg..NnAa...."  // U+01C0
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh......AaEeOoOoOoOoYy......ACcLT."  // U+0200
    "......EeJj..RrYy";                                                 // U+0240

constexpr std::string_view kLatinExtendedAdditional =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"   // U+1E00
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"   // U+1E40
    "WwWwWwWwWwXxXxYyZzZzZzhtwy......AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"   // U+1E80
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy......";  // U+1EC0

constexpr Block kBlocks[] = {{0x00C0, kLatin1AndExtended}, {0x1E00, kLatinExtendedAdditional}};

// The Latin letters that fold to two: đ as the stories spell it, and the digraph letters of the
// Serbo-Croatian Latin alphabet, each in its capital, title and small form.
struct PairLetter {
  char32_t letter;
  std::string_view letters;
};

constexpr PairLetter kLatinPairs[] = {
    {0x0110, "DJ"}, {0x0111, "dj"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"},
    {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"},
};

// Serbian Cyrillic by the standard transliteration: the capitals from U+0400 to U+042F, empty
// where a letter is not Serbian's (Ѐ and Ѝ are Serbian's е and и with the accent that tells
// words apart). The small letters at U+0430.. are those of U+0410.., at U+0450.. those of
// U+0400.., and fold to the same letters in small (kCyrillicSmall, in step with this table).
constexpr char32_t kCyrillicFirst = 0x0400;
constexpr char32_t kCyrillicSmallFirst = 0x0430;
constexpr char32_t kCyrillicSmallExtraFirst = 0x0450;
constexpr char32_t kCyrillicEnd = 0x0460;

constexpr std::array<std::string_view, 48> kCyrillicCapitals = {
    "E", "",  "DJ", "",  "",  "",  "",  "",  "J", "LJ", "NJ", "C", "",  "I", "",  "DZ",  // U+0400
    "A", "B", "V",  "G", "D", "E", "Z", "Z", "I", "",   "K",  "L", "M", "N", "O", "P",   // U+0410
    "R", "S", "T",  "U", "F", "H", "C", "C", "S", "",   "",   "",  "",  "",  "",  "",    // U+0420
};

constexpr std::array<std::string_view, 48> kCyrillicSmall = {
    "e", "",  "dj", "",  "",  "",  "",  "",  "j", "lj", "nj", "c", "",  "i", "",  "dz",  // U+0450
    "a", "b", "v",  "g", "d", "e", "z", "z", "i", "",   "k",  "l", "m", "n", "o", "p",   // U+0430
    "r", "s", "t",  "u", "f", "h", "c", "c", "s", "",   "",   "",  "",  "",  "",  "",    // U+0440
};

std::string_view CyrillicLetters(char32_t character) {
  if (character < kCyrillicSmallFirst) {
    return kCyrillicCapitals[character - kCyrillicFirst];
  }
  if (character < kCyrillicSmallExtraFirst) {
    return kCyrillicSmall[character - kCyrillicSmallFirst + 0x10];
  }
  return kCyrillicSmall[character - kCyrillicSmallExtraFirst];
}

// Combining diacritical marks, which text typed in decomposed form carries after the letter
// they mark: the letter alone is what the player meant.
bool IsCombiningMark(char32_t character) {
  return character >= 0x0300 && character <= 0x036F;
}

// Reads the UTF-8 character at `at` and steps past it; a malformed one reads as U+FFFD, and
// only its first byte is stepped past.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(text[at++]);
  int extra = 0;
  char32_t value = lead;
  if (lead >= 0xF0 && lead < 0xF8) {
    extra = 3;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    extra = lead < 0xF0 ? 2 : -1;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    extra = -1;
  }
  if (extra < 0) {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return 0xFFFD;
    }
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

// Code page 437's characters above 127, found by their Unicode code points.
const std::unordered_map<char32_t, std::uint8_t>& Cp437ByCodePoint() {
  static const std::unordered_map<char32_t, std::uint8_t> table = [] {
    std::unordered_map<char32_t, std::uint8_t> codes;
    for (int byte = 128; byte < 256; ++byte) {
      std::size_t at = 0;
      codes.emplace(NextCodePoint(Cp437ToUtf8(static_cast<unsigned char>(byte)), at),
                    static_cast<std::uint8_t>(byte));
    }
    return codes;
  }();
  return table;
}

bool IsSmall(char c) {
  return c >= 'a' && c <= 'z';
}

// A character as the game's bytes: its folded letters, ASCII as it is, else its code page 437
// byte, else nothing (empty). A capital folding to two ("DJ") is written "Dj" when `next`, the
// character after it, is or folds to a small letter, so "Đorđe" reads "Djordje" and "ĐURO"
// "DJURO". `spare` holds the one byte of a character that is not folded.
std::string_view GameBytes(char32_t character, char32_t next, std::array<char, 2>& spare) {
  const std::string_view letters = FoldedLetters(character);
  if (letters.size() == 2 && !IsSmall(letters[1])) {
    const std::string_view after = FoldedLetters(next);
    const bool smallAfter =
        after.empty() ? next < 0x80 && IsSmall(static_cast<char>(next)) : IsSmall(after.front());
    if (smallAfter) {
      spare = {letters[0], static_cast<char>(letters[1] - 'A' + 'a')};
      return std::string_view(spare.data(), 2);
    }
  }
  if (!letters.empty()) {
    return letters;
  }
  if (character < 0x80) {
    spare[0] = static_cast<char>(character);
    return std::string_view(spare.data(), 1);
  }
  const auto& table = Cp437ByCodePoint();
  if (auto found = table.find(character); found != table.end()) {
    spare[0] = static_cast<char>(found->second);
    return std::string_view(spare.data(), 1);
  }
  return {};
}

// Calls `write` with the game's bytes of each character of the UTF-8 text in turn (empty for a
// character the game cannot take), combining marks left out.
template <typename Write>
void ForEachCharacter(std::string_view utf8, Write write) {
  std::size_t at = 0;
  char32_t character = 0;
  bool pending = false;
  std::array<char, 2> spare{};
  while (at < utf8.size() || pending) {
    char32_t next = 0;
    bool hasNext = false;
    while (at < utf8.size() && !hasNext) {
      next = NextCodePoint(utf8, at);
      hasNext = !IsCombiningMark(next);
    }
    if (pending && !write(GameBytes(character, hasNext ? next : 0, spare), character)) {
      return;
    }
    character = next;
    pending = hasNext;
  }
}

}  // namespace

std::string_view FoldedLetters(char32_t character) {
  for (const PairLetter& pair : kLatinPairs) {
    if (pair.letter == character) {
      return pair.letters;
    }
  }
  if (character >= kCyrillicFirst && character < kCyrillicEnd) {
    return CyrillicLetters(character);
  }
  for (const Block& block : kBlocks) {
    if (character >= block.first && character - block.first < block.bases.size()) {
      const std::size_t at = character - block.first;
      return block.bases[at] == '.' ? std::string_view() : block.bases.substr(at, 1);
    }
  }
  return {};
}

void AppendTypedText(std::string_view utf8, std::deque<std::uint8_t>& keys) {
  ForEachCharacter(utf8, [&keys](std::string_view bytes, char32_t character) {
    const bool control = character < 0x20 || character == 0x7F;
    if (!control) {
      keys.insert(keys.end(), bytes.begin(), bytes.end());
    }
    return true;
  });
}

std::string TypedTextToCp437(std::string_view utf8, std::size_t longest, char missing) {
  std::string text;
  ForEachCharacter(utf8, [&](std::string_view bytes, char32_t /*character*/) {
    if (bytes.empty()) {
      bytes = std::string_view(&missing, 1);
    }
    if (text.size() + bytes.size() > longest) {
      return false;
    }
    text += bytes;
    return true;
  });
  return text;
}

std::string Cp437TextFromUtf8(std::string_view utf8, char missing) {
  const auto& table = Cp437ByCodePoint();
  std::string text;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t character = NextCodePoint(utf8, at);
    if (character < 0x80) {
      text += static_cast<char>(character);
    } else if (auto found = table.find(character); found != table.end()) {
      text += static_cast<char>(found->second);
    } else {
      text += missing;
    }
  }
  return text;
}

}  // namespace ui

// The table of base letters of the Latin letters with diacritics.
#include "ui/latin_letters.h"

#include <string_view>

namespace ui {
namespace {

// One block of code points, first to last, with the base letter of each in turn ("." where the
// character is no letter with a diacritic: ligatures, other letters, signs). Built from the
// characters' canonical decompositions, with the letters whose stroke or bar is part of the
// letter added by hand (đ, ł, ø, ħ, ŧ and the like) and the dotless i taken for i.
struct Block {
  char32_t first;
  std::string_view bases;
};

constexpr std::string_view kLatin1AndExtended =
    "AAAAAA.CEEEEIIII.NOOOOO.OUUUUY..aaaaaa.ceeeeiiii.nooooo.ouuuuy.y"  // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL"  // U+0100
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

}  // namespace

char32_t BaseLetter(char32_t character) {
  for (const Block& block : kBlocks) {
    if (character >= block.first && character - block.first < block.bases.size()) {
      const char base = block.bases[character - block.first];
      return base == '.' ? character : static_cast<char32_t>(base);
    }
  }
  return character;
}

std::string WithBaseLetters(std::string_view utf8) {
  std::string text;
  std::size_t at = 0;
  while (at < utf8.size()) {
    // The letters of the tables are two or three bytes long: 110xxxxx 10xxxxxx or
    // 1110xxxx 10xxxxxx 10xxxxxx.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead >= 0xC0 && lead < 0xE0   ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                                                             : 1;
    bool whole = length > 1 && at + length <= utf8.size();
    char32_t character = length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t i = 1; whole && i < length; ++i) {
      whole = (byte(at + i) & 0xC0) == 0x80;
      character = (character << 6) | (byte(at + i) & 0x3F);
    }
    const char32_t base = whole ? BaseLetter(character) : character;
    if (whole && base != character) {
      text += static_cast<char>(base);
      at += length;
    } else {
      text += utf8[at];
      ++at;
    }
  }
  return text;
}

}  // namespace ui

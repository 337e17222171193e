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

}  // namespace ui

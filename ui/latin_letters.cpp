// The table of base letters of the Latin letters with diacritics, and typed text as the game's
// key codes.
#include "ui/latin_letters.h"

#include <string_view>
#include <unordered_map>

#include "ui/console.h"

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

void AppendTypedText(std::string_view utf8, std::deque<std::uint8_t>& keys) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t character = BaseLetter(NextCodePoint(utf8, at));
    if (character >= 0x20 && character < 0x7F) {
      keys.push_back(static_cast<std::uint8_t>(character));
      continue;
    }
    const auto& table = Cp437ByCodePoint();
    if (auto found = table.find(character); found != table.end()) {
      keys.push_back(found->second);
    }
  }
}

}  // namespace ui

// What a player types, in whatever alphabet, as the letters the stories are written in: Latin
// letters with diacritics as their base letters, đ as dj, Serbian Cyrillic transliterated. One
// folding for every way in: the window's and the page's typed text, keys files and names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace ui {

// The ASCII letters a letter stands for: a Latin letter with diacritics its base letter ("č"
// and "ć" are "c", "ø" is "o"), "đ" and "Đ" the stories' "dj" and "DJ", the Latin digraph
// letters theirs ("ǉ" is "lj"), a letter of Serbian Cyrillic its standard transliteration ("ж"
// is "z", "љ" is "lj", "Џ" is "DZ"). Empty for every other character, ASCII included.
std::string_view FoldedLetters(char32_t character);

// Appends the key codes of typed UTF-8 text: letters folded as above, ASCII as it is, the rest
// in code page 437 where it is there. Characters it lacks, control characters and malformed
// bytes type nothing (a malformed byte is passed alone, so the character after it still types).
void AppendTypedText(std::string_view utf8, std::deque<std::uint8_t>& keys);

// UTF-8 text a player typed (a name) in code page 437: letters folded as above, a capital
// that folds to two letters written "Dj", "Lj", "Nj" before a small letter; ASCII as it is, other
// characters where the code page has them, the rest (and malformed bytes) as `missing`.
// At most `longest` bytes, and never half of a letter's two.
std::string TypedTextToCp437(std::string_view utf8, std::size_t longest = std::string::npos,
                             char missing = '?');

// The exact inverse of Cp437TextToUtf8 (ui/console.h), for code page 437 text kept as UTF-8
// (a recording's name): each character its code page byte, nothing folded; ASCII as it is, a
// character the code page lacks (and a malformed byte) as `missing`.
std::string Cp437TextFromUtf8(std::string_view utf8, char missing = '?');

}  // namespace ui

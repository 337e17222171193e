// Latin letters with diacritics as their base letters: what a player types on a keyboard of
// the language (č, ć, š, ž, đ) taken for the letters the stories are written in.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace ui {

// The base letter of a Latin letter with diacritics ("č" and "ć" are "c", "Đ" is "D", "ø" is
// "o"), found in the Latin-1, Latin Extended-A and -B and Latin Extended Additional blocks;
// every other character, ASCII included, is returned as it is.
char32_t BaseLetter(char32_t character);

// Appends the key codes of typed UTF-8 text: Latin letters with diacritics as their base
// letters (the stories are written without them), ASCII as it is, the rest in code page 437
// where it is there. Characters it lacks, control characters and malformed bytes type nothing
// (a malformed byte is passed alone, so the character after it still types).
void AppendTypedText(std::string_view utf8, std::deque<std::uint8_t>& keys);

}  // namespace ui

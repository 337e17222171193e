// Latin letters with diacritics as their base letters: what a player types on a keyboard of
// the language (č, ć, š, ž, đ) taken for the letters the stories are written in.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// The base letter of a Latin letter with diacritics ("č" and "ć" are "c", "Đ" is "D", "ø" is
// "o"), found in the Latin-1, Latin Extended-A and -B and Latin Extended Additional blocks;
// every other character, ASCII included, is returned as it is.
char32_t BaseLetter(char32_t character);

// UTF-8 text with each such letter replaced by its base letter; everything else, malformed
// bytes included, as it is.
std::string WithBaseLetters(std::string_view utf8);

}  // namespace ui

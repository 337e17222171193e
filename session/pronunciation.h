// How speech says a story's words that the story writes without their diacritics ("kljuc" is
// said "ključ"): the story's list, one word a line of its data file "izgovor.avd", which `avd
// build` makes from the story's "izgovor.txt" and which the game reads only to speak.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace session {

inline constexpr std::string_view kPronunciationFile = "izgovor.avd";

// A word as the story writes it (ASCII letters and digits, kept in small letters) and the text
// speech says for it (UTF-8).
struct Pronunciation {
  std::string written;
  std::string spoken;
};

// A word that the list can hold: ASCII letters and digits, at least one.
bool IsPronouncedWord(std::string_view word);
// A line of the data file: "written=spoken"; none when it is not one.
std::optional<Pronunciation> ReadPronunciationLine(std::string_view line);
std::string PronunciationLine(const Pronunciation& entry);

// The text (code page 437, as the game shows it) as speech is to say it, in UTF-8: each whole
// word that the list names, in whatever letter case, replaced by its spoken text, with a capital
// first where the word has one.
std::string SpokenText(std::string_view text, std::span<const Pronunciation> words);

}  // namespace session

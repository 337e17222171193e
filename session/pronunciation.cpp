// The pronunciation list: its line, and a text's words replaced by what speech says for them.
#include "session/pronunciation.h"

#include "ui/console.h"

namespace session {
namespace {

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string SmallLetters(std::string_view word) {
  std::string small(word);
  for (char& c : small) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return small;
}

// The spoken text with its first letter a capital, for a word written with one: an ASCII letter,
// or a letter of Latin Extended-A (č, ć, š, ž, đ), whose capital is the code point before it.
std::string Capitalised(std::string spoken) {
  if (!spoken.empty() && spoken[0] >= 'a' && spoken[0] <= 'z') {
    spoken[0] = static_cast<char>(spoken[0] - 'a' + 'A');
  } else if (spoken.size() >= 2 && (static_cast<unsigned char>(spoken[0]) & 0xE0) == 0xC0) {
    const unsigned point = ((static_cast<unsigned char>(spoken[0]) & 0x1F) << 6) |
                           (static_cast<unsigned char>(spoken[1]) & 0x3F);
    if (point >= 0x100 && point <= 0x17F && point % 2 == 1) {
      spoken[1] = static_cast<char>(0x80 | ((point - 1) & 0x3F));
    }
  }
  return spoken;
}

const Pronunciation* Find(std::span<const Pronunciation> words, std::string_view word) {
  const std::string small = SmallLetters(word);
  for (const Pronunciation& entry : words) {
    if (entry.written == small) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

bool IsPronouncedWord(std::string_view word) {
  if (word.empty()) {
    return false;
  }
  for (char c : word) {
    if (!IsWordCharacter(c)) {
      return false;
    }
  }
  return true;
}

std::optional<Pronunciation> ReadPronunciationLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || !IsPronouncedWord(line.substr(0, equals)) ||
      equals + 1 == line.size()) {
    return std::nullopt;
  }
  return Pronunciation{SmallLetters(line.substr(0, equals)), std::string(line.substr(equals + 1))};
}

std::string PronunciationLine(const Pronunciation& entry) {
  return SmallLetters(entry.written) + "=" + entry.spoken;
}

std::string SpokenText(std::string_view text, std::span<const Pronunciation> words) {
  std::string spoken;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && IsWordCharacter(text[end])) {
      ++end;
    }
    if (end == at) {
      spoken += ui::Cp437ToUtf8(static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    const std::string_view word = text.substr(at, end - at);
    const Pronunciation* entry = Find(words, word);
    if (entry == nullptr) {
      spoken += word;
    } else if (word[0] >= 'A' && word[0] <= 'Z') {
      spoken += Capitalised(entry->spoken);
    } else {
      spoken += entry->spoken;
    }
    at = end;
  }
  return spoken;
}

}  // namespace session

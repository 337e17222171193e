// Cutting word list lines into synonyms and action file lines into alternatives.
#include "engine/word_list.h"

namespace engine {

std::optional<std::string_view> TakeEndedWord(std::string_view& rest) {
  std::size_t end = rest.find(kWordEnd);
  if (end == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view word = rest.substr(0, end);
  // Skips the ';' too: "A;B;" gives "A" and leaves "B;", while ";B" gives an empty word, not
  // nullopt.
  rest.remove_prefix(end + 1);
  return word;
}

std::string_view TakeListWord(std::string_view& rest) {
  if (std::optional<std::string_view> word = TakeEndedWord(rest)) {
    return *word;
  }
  std::string_view last = rest;
  // Emptying the rest is what ends ForEachSynonym's loop.
  rest = {};
  return last;
}

bool HoldsSynonym(std::string_view line, std::string_view word) {
  // The match is exact and case-sensitive.
  return ForEachSynonym(line, [word](std::string_view synonym) { return synonym == word; });
}

Alternatives SplitAlternatives(std::string_view line) {
  Alternatives result;
  // "A;B;C" gives the texts "A" and "B" and the rest "C"; the strings are copies, so the result
  // outlives the line.
  while (std::optional<std::string_view> text = TakeEndedWord(line)) {
    result.texts.emplace_back(*text);
  }
  result.rest = std::string(line);
  return result;
}

}  // namespace engine

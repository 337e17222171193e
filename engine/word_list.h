// The ';' rules of the story's lines: a line of a word list holds synonyms and a line of an
// action file holds alternatives, each ended by ';'. The command parser, the input line's
// completion, the inventory and the story tool all cut lines by these rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

constexpr char kWordEnd = ';';

// The text before the first ';' of REST, taken from REST with its ';'; nothing when REST holds
// no ';', and REST stays as it is.
std::optional<std::string_view> TakeEndedWord(std::string_view& rest);

// The next synonym of a word list's line, taken from REST: as TakeEndedWord, but a last word
// without its ';' is taken whole, so a damaged list cannot stop a scan. An empty line is one
// empty synonym: scan with do { ... } while (!rest.empty()).
std::string_view TakeListWord(std::string_view& rest);

// Calls `take` with each synonym of one word list's line from the left, as the game looks a
// word up; `take` returns true to stop, and so does ForEachSynonym then. An empty line is one
// empty synonym; text after the last ';' counts as a last synonym.
template <typename Take>
bool ForEachSynonym(std::string_view line, Take&& take) {
  do {
    if (take(TakeListWord(line))) {
      return true;
    }
  } while (!line.empty());
  return false;
}

// Whether the word list's line holds WORD as one of its synonyms, as ForEachSynonym finds them.
bool HoldsSynonym(std::string_view line, std::string_view word);

// A line of an action file cut at its ';'s: the alternatives, and what stands after the last
// ';', which the game never runs.
struct Alternatives {
  std::vector<std::string> texts;
  std::string rest;
};
Alternatives SplitAlternatives(std::string_view line);

}  // namespace engine

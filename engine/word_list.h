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

// A line of an action file cut at its ';'s: the alternatives, and what stands after the last
// ';', which the game never runs.
struct Alternatives {
  std::vector<std::string> texts;
  std::string rest;
};
Alternatives SplitAlternatives(std::string_view line);

}  // namespace engine

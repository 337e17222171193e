// The ';' rules: a word list's line scanned synonym by synonym, and an action file's line cut
// into its alternatives and what stands after the last ';'.
#include "engine/word_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Words = std::vector<std::string>;

Words Synonyms(std::string_view line) {
  Words words;
  do {
    words.emplace_back(TakeListWord(line));
  } while (!line.empty());
  return words;
}

TEST(WordListTest, ListLineSynonyms) {
  struct Case {
    const char* line;
    Words synonyms;
  };
  const Case cases[] = {
      {"UZMI;DOHVATI;", {"UZMI", "DOHVATI"}},
      {"UZMI;DOHVATI", {"UZMI", "DOHVATI"}},  // a last synonym without its ';' counts
      {"", {""}},                             // an empty line is one empty synonym
      {";", {""}},
      {";;UZMI;", {"", "", "UZMI"}},
      {"STARI KLJUC;", {"STARI KLJUC"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Synonyms(c.line), c.synonyms) << c.line;
  }
}

TEST(WordListTest, EndedWordNeedsItsSemicolon) {
  std::string_view rest = "S4N7;S4";
  EXPECT_EQ(TakeEndedWord(rest), "S4N7");
  EXPECT_EQ(rest, "S4");
  EXPECT_EQ(TakeEndedWord(rest), std::nullopt);
  EXPECT_EQ(rest, "S4");
}

// The alternatives of a line, each between brackets, then a blank and what stands after the
// last ';'.
std::string Split(std::string_view line) {
  Alternatives alternatives = SplitAlternatives(line);
  std::string text;
  for (const std::string& alternative : alternatives.texts) {
    text += "[" + alternative + "]";
  }
  return text + " " + alternatives.rest;
}

TEST(WordListTest, AlternativesAndTheRestAfterTheLastSemicolon) {
  EXPECT_EQ(Split("S4N7;S4;"), "[S4N7][S4] ");
  EXPECT_EQ(Split("S4N7;S4"), "[S4N7] S4");
  EXPECT_EQ(Split("S4"), " S4");
  EXPECT_EQ(Split(""), " ");
  EXPECT_EQ(Split(";;"), "[][] ");
}

}  // namespace
}  // namespace engine

// The story's condition and action texts as the game runs them: the alternatives of the action
// files and the entries of the script files, cut into items the way the interpreter cuts them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/command_parser.h"
#include "engine/script_items.h"
#include "engine/word_list.h"
#include "tools/avd/core/story_data.h"

namespace avd {

// The items, their letters and dialects, and the alternatives of a line, as the game defines
// them.
using engine::Alternatives;
using engine::Dialect;
using engine::Item;
using engine::ItemText;
using engine::ScanItems;
using engine::SplitAlternatives;

// A condition text with the action text that runs when it holds.
struct Clause {
  std::string file;  // the data file: "12obj.avd", "1spec.avd"
  Dialect dialect = Dialect::kCommand;
  std::string conditions;
  std::string actions;
  Origin conditionOrigin;
  Origin actionOrigin;
  int pair = 0;         // action files: the pair (59: no object); scripts: the entry
  int alternative = 0;  // action files: the alternative in its pair, from 1; scripts: 1
  bool written = true;  // false: the empty alternative the game runs in place of a missing one
};

// Every alternative of pairs 1 to 59 of every action file and every entry of every script
// file, in file order. A pair gives its written alternatives (the longer of its two lines
// decides how many), and one more with empty conditions when its condition line holds no ';'
// or has text after its last one: the game runs such an empty alternative.
std::vector<Clause> StoryClauses(const StoryData& story);

// The script files, in the order the game runs them.
extern const std::vector<std::string> kScriptFiles;

}  // namespace avd

// Fuzz inputs that stand for a folder of files: a head, then sections, each a line "@@ NAME"
// followed by the file's bytes up to the next such line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

struct Section {
  std::string name;
  std::string bytes;
};

struct SectionedInput {
  std::string head;  // what comes before the first section
  std::vector<Section> sections;
};

SectionedInput SplitSections(std::string_view input);

}  // namespace fuzzing

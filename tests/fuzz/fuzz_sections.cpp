// Splitting a fuzz input into its head and its named sections.
#include "tests/fuzz/fuzz_sections.h"

namespace fuzzing {

namespace {

constexpr std::string_view kMarker = "@@ ";

}  // namespace

// An input "a\n@@ X\r\nb" gives the head "a\n" and a section "X" holding "b"; a repeated name
// starts a second section.
SectionedInput SplitSections(std::string_view input) {
  SectionedInput split;
  std::string* current = &split.head;
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    // Counts the line feed in, so copied lines keep their ending.
    const std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
    const std::string_view line = input.substr(at, next - at);
    if (line.starts_with(kMarker)) {
      std::string_view name = line.substr(kMarker.size());
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.remove_suffix(1);
      }
      split.sections.push_back({std::string(name), std::string()});
      // Taken anew after each push_back, which may move the sections and leave an older pointer
      // dangling.
      current = &split.sections.back().bytes;
    } else {
      current->append(line);
    }
    at = next;
  }
  return split;
}

}  // namespace fuzzing

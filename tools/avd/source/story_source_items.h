// The items of a story's alternatives and script entries: `N kljuc` or `X hodnik.opis` in the
// source, "N7" or "X030104" in the data file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/avd/source/story_source_reader.h"

namespace avd {

// The data texts of both sides of an item line.
struct ItemLineTexts {
  std::string conditions;
  std::string actions;
};

// Reads an item line "CONDITIONS -> ACTIONS" (its one arrow outside backquotes) into the data
// text of each side. In an alternative of an action file (ALTERNATIVE) a ";" would split it, so
// none may stand there. Writes the errors of both sides at the line; nothing for a mistake.
std::optional<ItemLineTexts> ReadItemLine(SourceReader& reader, const SourceLine& line,
                                          bool alternative);

}  // namespace avd

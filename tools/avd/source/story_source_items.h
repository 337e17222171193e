// The items of a story's alternatives and script entries: `N kljuc` or `X hodnik.opis` in the
// source, "N7" or "X030104" in the data file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/avd/source/story_source_reader.h"

namespace avd {

// The data text of the items of SIDE (one side of "CONDITIONS -> ACTIONS"). In an alternative
// of an action file (ALTERNATIVE) a ";" would split it, so none may stand there. Writes an error
// at ORIGIN and returns nothing for a mistake.
std::optional<std::string> ItemsText(SourceReader& reader, const Origin& origin,
                                     std::string_view side, bool alternative);

// Splits an item line at its "->" (outside backquotes); writes an error when it has none or two.
bool SplitAtArrow(SourceReader& reader, const SourceLine& line, std::string_view& conditions,
                  std::string_view& actions);

}  // namespace avd

// The name an author most likely meant by a name that names nothing: "sibice.uzet" is
// answered with "did you mean sibice.uzete?".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

// The number of single-character edits (a character added, left out, changed, or two
// neighbours swapped) that turn A into B.
std::size_t EditDistance(std::string_view a, std::string_view b);

// Of NAMES, the one nearest to WORD when it is near enough to be a slip of the keyboard (a
// third of WORD's length, at least one and at most three edits); the first of equally near
// ones in the order given. Nothing when none is that near.
std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& names);

// " (did you mean NAME?)" for the nearest of NAMES, or an empty text.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& names);

}  // namespace avd

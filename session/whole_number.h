// A whole number written alone in a text: the seeds, waits, scores, pixels and numbered rooms,
// flags and objects that avd's command lines and files and the game's recordings give.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace session {

// The number TEXT holds when it is all decimal digits (a "-" first for a signed type) and fits
// NUMBER; nothing for an empty text, any other character or a number out of range.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number value = 0;
  auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace session

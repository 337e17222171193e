// The nearest name by edit distance, for the messages about names that name nothing.
#include "tools/avd/core/nearest_name.h"

#include <algorithm>

namespace avd {

namespace {

constexpr std::size_t kMostEdits = 3;

}  // namespace

// The optimal string alignment distance, over three rows of the usual table.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) {
    previous[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& names) {
  std::size_t allowed = std::clamp<std::size_t>(word.size() / 3, 1, kMostEdits);
  std::optional<std::string> nearest;
  std::size_t best = allowed + 1;
  for (const std::string& name : names) {
    // Names much longer or shorter than the word are never within the allowance.
    std::size_t gap =
        name.size() > word.size() ? name.size() - word.size() : word.size() - name.size();
    if (gap > allowed || name == word) {
      continue;
    }
    std::size_t distance = EditDistance(word, name);
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& names) {
  std::optional<std::string> nearest = NearestName(word, names);
  return nearest ? " (did you mean " + *nearest + "?)" : "";
}

}  // namespace avd

// Cutting a condition or action text into items.
#include "tools/avd/core/story_items.h"

namespace avd {

// Splits text without rejecting anything: "12F3" gives '1' with "2", then 'F' with "3". Joining
// the ItemText of the items in order restores the text.
std::vector<Item> ScanItems(std::string_view text) {
  std::vector<Item> items;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
    }
    items.push_back({text[at], std::string(text.substr(at + 1, end - at - 1))});
    at = end;
  }
  return items;
}

std::string ItemText(const Item& item) {
  return std::string(1, item.letter) + item.digits;
}

}  // namespace avd

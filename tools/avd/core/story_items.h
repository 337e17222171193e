// A condition or action text cut into items the way the game's interpreter cuts it: each item
// is the first character of what is left, whatever it is, and the run of digits behind it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace avd {

struct Item {
  char letter = 0;
  std::string digits;
};

std::vector<Item> ScanItems(std::string_view text);
// The item as written in a data file ("F12").
std::string ItemText(const Item& item);

}  // namespace avd

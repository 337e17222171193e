// Cutting condition and action texts into items, and the number each dialect reads from an
// item's digits.
#include "engine/script_items.h"

namespace engine {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

Item FrontItem(std::string_view text) {
  std::size_t end = 1;
  while (end < text.size() && IsDigit(text[end])) {
    ++end;
  }
  return {text[0], text.substr(1, end - 1)};
}

std::vector<Item> ScanItems(std::string_view text) {
  std::vector<Item> items;
  while (!text.empty()) {
    Item item = FrontItem(text);
    text.remove_prefix(1 + item.digits.size());
    items.push_back(item);
  }
  return items;
}

std::string ItemText(const Item& item) {
  std::string text(1, item.letter);
  text += item.digits;
  return text;
}

// Reading stops adding once the value is too large, so a long run never overflows.
int ItemNumber(std::string_view digits, Dialect dialect) {
  if (dialect == Dialect::kRoom && digits.size() > kRoomDigitLimit) {
    return 0;
  }
  int value = 0;
  for (char digit : digits) {
    value = value * 10 + (digit - '0');
    if (value > kLargestNumber) {
      return 0;
    }
  }
  return value;
}

}  // namespace engine

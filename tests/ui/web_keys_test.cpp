// The web page's key stream as the game's key codes.
#include "ui/web_keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/input.h"

namespace ui {
namespace {

std::vector<std::uint8_t> Codes(const std::string& stream) {
  std::deque<std::uint8_t> keys;
  AppendStreamKeys(stream, keys);
  return {keys.begin(), keys.end()};
}

TEST(WebKeysTest, StreamsBecomeTheGamesCodes) {
  struct Case {
    std::string stream;
    std::vector<std::uint8_t> codes;
  };
  const Case cases[] = {
      {"uzmi", {'u', 'z', 'm', 'i'}},
      {std::string("\0;", 2), {0, kScanF1}},  // F1
      {std::string("\0H\0P", 4), {0, kScanUp, 0, kScanDown}},
      {"\r\x1B\b\t", {13, 27, 8, 9}},
      {"\xC3\xA9t\xC3\xA9", {0x82, 't', 0x82}},  // é is 0x82 in code page 437
      {"\xCE\xB1", {0xE0}},                      // α
      {"\xC4\x8D"
       "a",
       {'a'}},               // č: not in the code page, types nothing
      {"\xE2\x82\xAC", {}},  // €
      {"\x80\xFF"
       "b",
       {'b'}},                         // stray bytes type nothing
      {std::string("x\0", 2), {'x'}},  // an extended key cut off
      {std::string("a\0Ob", 4), {'a', 0, kScanEnd, 'b'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Codes(c.stream), c.codes) << c.stream;
  }
}

TEST(WebKeysTest, KeysAreAppendedAfterThoseWaiting) {
  std::deque<std::uint8_t> keys = {'a'};
  AppendStreamKeys("b\r", keys);
  EXPECT_EQ(std::vector<std::uint8_t>(keys.begin(), keys.end()),
            (std::vector<std::uint8_t>{'a', 'b', 13}));
}

}  // namespace
}  // namespace ui

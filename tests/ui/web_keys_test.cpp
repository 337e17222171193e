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
      {"\x1A", {kUndoKey}},  // Ctrl+Z
      // Letters with diacritics are their base letters; other characters in code page 437.
      {"\xC3\xA9t\xC3\xA9", {'e', 't', 'e'}},  // été
      {"\xCE\xB1", {0xE0}},                    // α
      {"klju\xC4\x8D", {'k', 'l', 'j', 'u', 'c'}},
      {"\xC4\x90\xC4\x91", {'D', 'j', 'd', 'j'}},  // Đđ
      {"\xD0\xB3\xD0\xBB\xD0\xB5\xD0\xB4\xD0\xB0\xD1\x98",
       {'g', 'l', 'e', 'd', 'a', 'j'}},  // гледај
      {"\xE2\x82\xAC", {}},              // €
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

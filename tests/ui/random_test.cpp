// The random generator: repeatable from a seed, always inside its range.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ui/input.h"

namespace ui {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
  SetRandSeed(1234);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) {
    first.push_back(Random(1000));
  }
  SetRandSeed(1234);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Random(1000), first[static_cast<std::size_t>(i)]);
  }
}

TEST(RandomTest, EveryValueOfASmallRangeComesUpAndNoneOutside) {
  SetRandSeed(7);
  std::array<int, 8> seen{};
  for (int i = 0; i < 8000; ++i) {
    int value = Random(8);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 8);
    ++seen[static_cast<std::size_t>(value)];
  }
  for (int count : seen) {
    EXPECT_GT(count, 800);
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(1), 0);
}

}  // namespace
}  // namespace ui

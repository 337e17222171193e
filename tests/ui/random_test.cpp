// The random generator: repeatable from a seed, always inside its range.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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

TEST(RandomTest, NearbySeedsStartUnrelatedSequences) {
  // Unmixed, every seed below about 680 drew 0 first from a range of two.
  int firstIsZero = 0;
  std::array<int, 10> firstOfTen{};
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    SetRandSeed(seed);
    firstIsZero += Random(2) == 0 ? 1 : 0;
    SetRandSeed(seed);
    ++firstOfTen[static_cast<std::size_t>(Random(10))];
  }
  EXPECT_GT(firstIsZero, 420);
  EXPECT_LT(firstIsZero, 580);
  for (int count : firstOfTen) {
    EXPECT_GT(count, 60);
  }
}

}  // namespace
}  // namespace ui

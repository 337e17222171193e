// What the benchmark programs measure alike: the monotonic clock and the time a program was
// started, a process's own CPU time, the median of a run's figures, and the scene the
// presenting benchmarks show.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bench {

// The monotonic clock, in microseconds.
inline std::uint64_t MonotonicMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

// When bench_all started this program, on the monotonic clock in microseconds, as it passes it
// in VRAN_BENCH_EXEC_MICROS; 0 when it is not set.
inline std::uint64_t ExecMicros() {
  const char* text = std::getenv("VRAN_BENCH_EXEC_MICROS");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
}

// The CPU time this process has used, every thread, in nanoseconds.
inline std::uint64_t OwnCpuNanos() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

// The middle figure, or the mean of the two middle ones; 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The scene presented whole: the game's screen of colour indices, in bands with text-sized
// detail, different for each shift.
inline constexpr int kSceneWidth = 640;
inline constexpr int kSceneHeight = 350;

// Draws the scene into `pixels`, whose rows are `pitch` bytes apart.
inline void DrawScene(std::uint8_t* pixels, std::size_t pitch, int shift) {
  for (int y = 0; y < kSceneHeight; ++y) {
    for (int x = 0; x < kSceneWidth; ++x) {
      const bool detail = ((x / 3 + y / 4 + shift) % 5) == 0;
      pixels[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(detail ? 15 : (y / 22 + shift) % 8);
    }
  }
}

}  // namespace bench

// Measures the CPU the real window takes while the game waits at its prompt: key polls that
// sleep 2.5 ms each, and a cursor blinked every 130 polls, for a number of seconds.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <vector>

#include "ui/sdl_backend.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;
constexpr int kPollsPerBlink = 130;
constexpr std::uint64_t kPollSleepMicros = 2'500;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A screen with a text-like band at the bottom, where the cursor blinks.
std::vector<std::uint8_t> Scene() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 1);
  for (int y = 280; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pixels[static_cast<std::size_t>(y) * kWidth + x] = ((x / 2 + y) % 7 == 0) ? 15 : 0;
    }
  }
  return pixels;
}

void DrawCursor(std::vector<std::uint8_t>& pixels, bool shown) {
  for (int y = 306; y < 308; ++y) {
    for (int x = 96; x < 104; ++x) {
      pixels[static_cast<std::size_t>(y) * kWidth + x] = shown ? 15 : 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  ui::SdlBackend backend;
  try {
    backend.OpenScreen(kWidth, kHeight);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "idle_cpu: %s\n", error.what());
    return 1;
  }
  std::vector<std::uint8_t> pixels = Scene();
  ui::Frame frame;
  frame.pixels = pixels.data();
  frame.width = kWidth;
  frame.height = kHeight;
  frame.palette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  backend.Present(frame);

  std::deque<std::uint8_t> keys;
  const double cpuStart = CpuSeconds();
  const std::uint64_t start = backend.NowMicros();
  const std::uint64_t end = start + static_cast<std::uint64_t>(seconds * 1e6);
  long polls = 0;
  long presents = 0;
  bool cursorShown = false;
  bool quit = false;
  while (!quit && backend.NowMicros() < end) {
    cursorShown = !cursorShown;
    DrawCursor(pixels, cursorShown);
    backend.Present(frame);
    ++presents;
    for (int poll = 0; poll < kPollsPerBlink && !quit; ++poll) {
      // As KeyPressed does: look at once, then sleep a poll's worth for a key.
      const std::uint64_t now = backend.NowMicros();
      quit = backend.WaitForKeys(now, keys) == ui::WaitResult::kQuit ||
             (keys.empty() &&
              backend.WaitForKeys(now + kPollSleepMicros, keys) == ui::WaitResult::kQuit);
      keys.clear();
      ++polls;
    }
  }
  const double wallSeconds = static_cast<double>(backend.NowMicros() - start) / 1e6;
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("idle CPU: %.2f%% of one core over %.1f s (%.3f s CPU)\n", 100.0 * cpu / wallSeconds,
              wallSeconds, cpu);
  std::printf("polls: %ld, %.0f us each on average (2500 asked); cursor presents: %ld\n", polls,
              wallSeconds * 1e6 / static_cast<double>(polls), presents);
  std::printf("max resident memory: %ld MB\n", MaxResidentKilobytes() / 1024);
  return 0;
}

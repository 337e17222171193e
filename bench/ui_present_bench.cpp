// Benchmarks of showing a 640x350 frame in a 1280x960 SDL window: the scaling alone, a whole
// new frame, and a frame where only the blinking cursor changed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/picture_scaler.h"
#include "ui/sdl_backend.h"

namespace ui {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 350;

// Something like a screen of the game: bands of colour with text-sized detail.
std::vector<std::uint8_t> ScenePixels(int width, int height, int shift) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool detail = ((x / 3 + y / 4 + shift) % 5) == 0;
      pixels[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint8_t>(detail ? 15 : (y / 22 + shift) % 8);
    }
  }
  return pixels;
}

std::array<std::uint32_t, 16> GamePalette() {
  return {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}

// One window for every benchmark: opening and closing X connections makes Xvfb reset.
SdlBackend* SharedBackend() {
  static std::unique_ptr<SdlBackend> backend = []() -> std::unique_ptr<SdlBackend> {
    try {
      auto opened = std::make_unique<SdlBackend>(SdlOptions{1280, 960});
      opened->OpenScreen(kWidth, kHeight);
      return opened;
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return backend.get();
}

void BM_ScalePictureInMemory(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::vector<std::uint8_t> pixels = ScenePixels(width, height, 0);
  PictureScaler scaler = MakePictureScaler(width, height, 1280, 960);
  std::vector<std::uint32_t> window(1280 * 960);
  const std::array<std::uint32_t, 16> colours = GamePalette();
  for (auto _ : state) {
    ScalePicture(scaler, pixels.data(), colours, window.data(), 1280,
                 PixelRect{0, 0, width, height});
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScalePictureInMemory)
    ->Args({640, 350})
    ->Args({720, 348})
    ->Unit(benchmark::kMicrosecond);

void BM_PresentWholeNewFrame(benchmark::State& state) {
  SdlBackend* backend = SharedBackend();
  if (backend == nullptr) {
    state.SkipWithError("no SDL window can be opened here");
    return;
  }
  const std::vector<std::uint8_t> scenes[2] = {ScenePixels(kWidth, kHeight, 0),
                                               ScenePixels(kWidth, kHeight, 1)};
  Frame frame;
  frame.width = kWidth;
  frame.height = kHeight;
  frame.palette = GamePalette();
  int shown = 0;
  for (auto _ : state) {
    frame.pixels = scenes[shown ^= 1].data();
    backend->Present(frame);
  }
}
BENCHMARK(BM_PresentWholeNewFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentCursorBlink(benchmark::State& state) {
  SdlBackend* backend = SharedBackend();
  if (backend == nullptr) {
    state.SkipWithError("no SDL window can be opened here");
    return;
  }
  std::vector<std::uint8_t> pixels = ScenePixels(kWidth, kHeight, 0);
  Frame frame;
  frame.pixels = pixels.data();
  frame.width = kWidth;
  frame.height = kHeight;
  frame.palette = GamePalette();
  backend->Present(frame);
  std::uint8_t cursor = 15;
  for (auto _ : state) {
    // An underscore cursor of 8x2 pixels at the end of an input line.
    cursor = cursor == 15 ? 1 : 15;
    for (int y = 300; y < 302; ++y) {
      std::fill_n(pixels.begin() + y * kWidth + 200, 8, cursor);
    }
    backend->Present(frame);
  }
}
BENCHMARK(BM_PresentCursorBlink)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ui

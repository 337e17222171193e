// The picture in an SDL window: the last frame kept, drawn sharp-scaled into the window's own
// surface in its 4:3 box between black bars, redrawing only what changed.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/backend.h"
#include "ui/picture_scaler.h"

struct SDL_Surface;
struct SDL_Window;

namespace ui {

class SdlPicture {
 public:
  SdlPicture() = default;
  SdlPicture(const SdlPicture&) = delete;
  SdlPicture& operator=(const SdlPicture&) = delete;
  ~SdlPicture();

  // Keeps a copy of the frame and notes what differs from the one kept before (looking only in
  // the frame's changed area when it gives one).
  void SetFrame(const Frame& frame);
  bool HasFrame() const { return width_ > 0 && height_ > 0; }
  // The next Draw redraws everything (a new, resized or exposed window).
  void Invalidate() { whole_ = true; }
  // Draws what changed (or everything) into the window and shows it.
  void Draw(SDL_Window* window);

 private:
  std::uint32_t* DrawingPixels(SDL_Surface* surface, int& pitch);
  void FillBars(std::uint32_t* pixels, int pitch, std::uint32_t black) const;

  std::vector<std::uint8_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  std::array<std::uint32_t, 16> palette_{};
  bool whole_ = true;
  PixelRect changed_;  // source pixels changed since the last Draw
  PictureScaler scaler_;
  SDL_Surface* drawnSurface_ = nullptr;  // the window surface last drawn into
  SDL_Surface* staging_ = nullptr;       // 32-bit picture for windows of other pixel formats
};

}  // namespace ui

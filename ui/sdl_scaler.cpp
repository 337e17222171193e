// Draws the kept frame into an SDL window's own surface: sharp-scaled, letterboxed, and only
// the part that changed, so a blinking cursor costs a few hundred output pixels, not a frame.
#include "ui/sdl_scaler.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "ui/frame_difference.h"

namespace ui {
namespace {

bool IsEmpty(const PixelRect& rect) {
  return rect.width <= 0 || rect.height <= 0;
}

// The result is the bounding box of both. An empty rectangle has to be skipped, or its origin
// would stretch the box. {2,3,4,5} and {10,1,2,2} give left 2, top 1, right 12, bottom 8:
// {2,1,10,7}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (IsEmpty(a)) {
    return b;
  }
  if (IsEmpty(b)) {
    return a;
  }
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return PixelRect{left, top, right - left, bottom - top};
}

// Surfaces of four bytes with a whole byte per channel take the scaled pixels as they are.
bool TakesPixelsDirectly(const SDL_PixelFormat* format) {
  // Loss is the number of bits a channel drops from eight, and a shift divisible by 8 puts it on a
  // byte boundary. A 16-bit 565 surface already fails on its pixel size.
  return format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 &&
         format->Bloss == 0 && format->Rshift % 8 == 0 && format->Gshift % 8 == 0 &&
         format->Bshift % 8 == 0;
}

// The pitch counts pixels, not bytes. A height of 0 or less writes nothing, so a bar that is
// absent needs no test by the caller.
void FillRows(std::uint32_t* pixels, int pitch, int x, int y, int width, int height,
              std::uint32_t colour) {
  for (int row = y; row < y + height; ++row) {
    std::uint32_t* start = pixels + static_cast<std::ptrdiff_t>(row) * pitch + x;
    std::fill(start, start + width, colour);
  }
}

}  // namespace

SdlPicture::~SdlPicture() {
  // Only the staging surface is owned here; the window's surface belongs to SDL.
  if (staging_ != nullptr) {
    SDL_FreeSurface(staging_);
  }
}

void SdlPicture::SetFrame(const Frame& frame) {
  if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
  // A new palette recolours pixels whose indices stay equal, which a comparison of indices would
  // miss, so it forces a full redraw just as a new size does.
  if (frame.width != width_ || frame.height != height_ || frame.palette != palette_) {
    pixels_.assign(frame.pixels, frame.pixels + count);
    width_ = frame.width;
    height_ = frame.height;
    palette_ = frame.palette;
    whole_ = true;
    return;
  }
  // Only the area the frame says may have changed is compared and kept.
  const PixelRect area = ChangedArea(frame);
  // Compare before copying, or the frame would be compared with itself. The union keeps changes
  // from earlier frames that have not been drawn yet.
  changed_ = Union(changed_, DifferenceIn(pixels_.data(), frame.pixels, width_, area));
  CopyArea(frame.pixels, pixels_.data(), width_, area);
}

void SdlPicture::FillBars(std::uint32_t* pixels, int pitch, std::uint32_t black) const {
  const PixelRect& box = scaler_.box;
  const int width = scaler_.windowWidth;
  const int height = scaler_.windowHeight;
  // The top and bottom bars span the window, the side bars only the box's height. A 1000x750 box
  // at (100, 0) in a 1200x750 window leaves two side bars 100 wide.
  FillRows(pixels, pitch, 0, 0, width, box.y, black);
  FillRows(pixels, pitch, 0, box.y + box.height, width, height - box.y - box.height, black);
  FillRows(pixels, pitch, 0, box.y, box.x, box.height, black);
  FillRows(pixels, pitch, box.x + box.width, box.y, width - box.x - box.width, box.height, black);
}

std::uint32_t* SdlPicture::DrawingPixels(SDL_Surface* surface, int& pitch) {
  SDL_Surface* target = surface;
  if (!TakesPixelsDirectly(surface->format)) {
    if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
      if (staging_ != nullptr) {
        SDL_FreeSurface(staging_);
      }
      staging_ =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
      // A new staging surface holds none of the earlier picture, so a partial redraw would leave
      // the rest of it undrawn.
      whole_ = true;
    }
    target = staging_;
  }
  if (target == nullptr) {
    return nullptr;
  }
  pitch = target->pitch / 4;
  return static_cast<std::uint32_t*>(target->pixels);
}

void SdlPicture::Draw(SDL_Window* window) {
  if (!HasFrame() || window == nullptr) {
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) {
    return;
  }
  // SDL may replace the window's surface, as after a resize, and the new one lacks what was drawn
  // before.
  if (surface != drawnSurface_ || surface->w != scaler_.windowWidth ||
      surface->h != scaler_.windowHeight || width_ != scaler_.sourceWidth ||
      height_ != scaler_.sourceHeight) {
    scaler_ = MakePictureScaler(width_, height_, surface->w, surface->h);
    drawnSurface_ = surface;
    whole_ = true;
  }
  if (!whole_ && IsEmpty(changed_)) {
    return;
  }
  int pitch = 0;
  // This call may set whole_, so it comes before the bars and the source area are chosen.
  std::uint32_t* pixels = DrawingPixels(surface, pitch);
  if (pixels == nullptr) {
    return;
  }
  SDL_Surface* target = surface->pixels == pixels ? surface : staging_;
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t index = 0; index < colours.size(); ++index) {
    const std::uint32_t rgb = palette_[index];
    colours[index] = SDL_MapRGB(target->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  if (SDL_MUSTLOCK(target)) {
    SDL_LockSurface(target);
  }
  if (whole_) {
    FillBars(pixels, pitch, SDL_MapRGB(target->format, 0, 0, 0));
  }
  const PixelRect source = whole_ ? PixelRect{0, 0, width_, height_} : changed_;
  PixelRect drawn = ScalePicture(scaler_, pixels_.data(), colours, pixels, pitch, source);
  if (SDL_MUSTLOCK(target)) {
    SDL_UnlockSurface(target);
  }
  if (whole_) {
    drawn = PixelRect{0, 0, surface->w, surface->h};
  }
  SDL_Rect rect{drawn.x, drawn.y, drawn.width, drawn.height};
  if (target != surface) {
    // The blit may clip the destination rectangle it is given, so a copy keeps rect intact for the
    // window update.
    SDL_Rect destination = rect;
    SDL_BlitSurface(staging_, &rect, surface, &destination);
  }
  if (whole_) {
    SDL_UpdateWindowSurface(window);
  } else if (!IsEmpty(drawn)) {
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  }
  // Cleared only here: the early returns above leave pending changes for the next call.
  whole_ = false;
  changed_ = PixelRect{};
}

}  // namespace ui

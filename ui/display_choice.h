// The display a player chooses in place of the one detected: an adapter, and the phosphor's
// colour of a monochrome display. Detection reports the choice whatever the backend, so every
// backend offers the same choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/backend.h"

namespace ui {

// The colours monochrome monitors were made in.
enum class Phosphor { kWhite, kGreen, kAmber };

// The colours the game's message window is drawn in: the original's, or brighter ones that
// stand out from their background for players who see less well.
enum class Palette { kOriginal, kContrast };

struct DisplayChoice {
  std::optional<Adapter> adapter;  // none: the adapter the backend detects
  Phosphor phosphor = Phosphor::kWhite;
  Palette palette = Palette::kOriginal;
};

// Takes effect at the next detection and the next picture shown; the default choice detects.
void ChooseDisplay(const DisplayChoice& choice);
const DisplayChoice& ChosenDisplay();

// The adapter detection reports: the chosen one where the backend can show pictures at all,
// else what the backend detects (no adapter where it has no display).
Adapter DetectedAdapter(Backend& backend);

// 0xRRGGBB of a monochrome display's lit pixels.
std::uint32_t PhosphorColour(Phosphor phosphor);

// The names a player gives: "vga", "ega", "egamono", "herc"; "white", "green", "amber";
// "original", "contrast".
std::optional<Adapter> AdapterNamed(std::string_view name);
std::optional<Phosphor> PhosphorNamed(std::string_view name);
std::optional<Palette> PaletteNamed(std::string_view name);
// The name of an adapter a player can choose ("" for the others), of a phosphor, of a palette.
std::string_view AdapterName(Adapter adapter);
std::string_view PhosphorName(Phosphor phosphor);
std::string_view PaletteName(Palette palette);

}  // namespace ui

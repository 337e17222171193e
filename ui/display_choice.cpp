// The player's choice of display: adapter names, phosphor colours, palettes, and detection under
// the choice.
#include "ui/display_choice.h"

#include "ui/palette.h"

namespace ui {
namespace {

DisplayChoice chosen;

struct AdapterName {
  std::string_view name;
  Adapter adapter;
};

constexpr AdapterName kAdapterNames[] = {{"vga", Adapter::kVga},
                                         {"ega", Adapter::kEga},
                                         {"egamono", Adapter::kEgaMono},
                                         {"herc", Adapter::kHercules}};

struct PhosphorName {
  std::string_view name;
  Phosphor phosphor;
  std::uint32_t colour;
};

constexpr PhosphorName kPhosphors[] = {{"white", Phosphor::kWhite, kPhosphor},
                                       {"green", Phosphor::kGreen, kGreenPhosphor},
                                       {"amber", Phosphor::kAmber, kAmberPhosphor}};

struct PaletteName {
  std::string_view name;
  Palette palette;
};

constexpr PaletteName kPalettes[] = {{"original", Palette::kOriginal},
                                     {"contrast", Palette::kContrast}};

}  // namespace

void ChooseDisplay(const DisplayChoice& choice) {
  chosen = choice;
}

const DisplayChoice& ChosenDisplay() {
  return chosen;
}

Adapter DetectedAdapter(Backend& backend) {
  const Adapter detected = backend.DetectAdapter();
  if (detected == Adapter::kNone || !chosen.adapter) {
    return detected;
  }
  return *chosen.adapter;
}

std::uint32_t PhosphorColour(Phosphor phosphor) {
  for (const PhosphorName& entry : kPhosphors) {
    if (entry.phosphor == phosphor) {
      return entry.colour;
    }
  }
  return kPhosphors[0].colour;
}

std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (const AdapterName& entry : kAdapterNames) {
    if (entry.name == name) {
      return entry.adapter;
    }
  }
  return std::nullopt;
}

std::optional<Phosphor> PhosphorNamed(std::string_view name) {
  for (const PhosphorName& entry : kPhosphors) {
    if (entry.name == name) {
      return entry.phosphor;
    }
  }
  return std::nullopt;
}

std::optional<Palette> PaletteNamed(std::string_view name) {
  for (const PaletteName& entry : kPalettes) {
    if (entry.name == name) {
      return entry.palette;
    }
  }
  return std::nullopt;
}

}  // namespace ui

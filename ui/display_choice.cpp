// The player's choice of display: adapter names, phosphor colours, palettes, and detection under
// the choice.
#include "ui/display_choice.h"

#include "ui/palette.h"

namespace ui {
namespace {

// One choice for the whole program. Until ChooseDisplay is called it names no adapter, so
// detection passes through unchanged.
DisplayChoice chosen;

struct AdapterEntry {
  std::string_view name;
  Adapter adapter;
};

// AdapterNamed and AdapterName both search this table, so one row serves both directions. An
// adapter without a row, such as kCga, cannot be chosen by name.
constexpr AdapterEntry kAdapterNames[] = {{"vga", Adapter::kVga},
                                          {"ega", Adapter::kEga},
                                          {"egamono", Adapter::kEgaMono},
                                          {"herc", Adapter::kHercules}};

struct PhosphorEntry {
  std::string_view name;
  Phosphor phosphor;
  std::uint32_t colour;
};

// The first row is also the fallback of PhosphorColour and PhosphorName, so white must stay first.
constexpr PhosphorEntry kPhosphors[] = {{"white", Phosphor::kWhite, kPhosphor},
                                        {"green", Phosphor::kGreen, kGreenPhosphor},
                                        {"amber", Phosphor::kAmber, kAmberPhosphor}};

struct PaletteEntry {
  std::string_view name;
  Palette palette;
};

// The first row is also what PaletteName falls back on.
constexpr PaletteEntry kPalettes[] = {{"original", Palette::kOriginal},
                                      {"contrast", Palette::kContrast}};

}  // namespace

void ChooseDisplay(const DisplayChoice& choice) {
  chosen = choice;
}

const DisplayChoice& ChosenDisplay() {
  // A reference to the one stored choice: a caller that keeps it sees later calls of
  // ChooseDisplay.
  return chosen;
}

Adapter DetectedAdapter(Backend& backend) {
  // The backend is asked even when an adapter was chosen, because kNone must win: a choice cannot
  // give a display to a machine that has none.
  const Adapter detected = backend.DetectAdapter();
  if (detected == Adapter::kNone || !chosen.adapter) {
    return detected;
  }
  return *chosen.adapter;
}

std::uint32_t PhosphorColour(Phosphor phosphor) {
  for (const PhosphorEntry& entry : kPhosphors) {
    if (entry.phosphor == phosphor) {
      return entry.colour;
    }
  }
  // Reached only for a value that has no row in the table.
  return kPhosphors[0].colour;
}

std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (const AdapterEntry& entry : kAdapterNames) {
    // The match is exact, case included: "vga" is found, "VGA" is not.
    if (entry.name == name) {
      return entry.adapter;
    }
  }
  return std::nullopt;
}

std::optional<Phosphor> PhosphorNamed(std::string_view name) {
  for (const PhosphorEntry& entry : kPhosphors) {
    if (entry.name == name) {
      return entry.phosphor;
    }
  }
  return std::nullopt;
}

std::string_view AdapterName(Adapter adapter) {
  for (const AdapterEntry& entry : kAdapterNames) {
    if (entry.adapter == adapter) {
      return entry.name;
    }
  }
  return {};
}

std::string_view PhosphorName(Phosphor phosphor) {
  for (const PhosphorEntry& entry : kPhosphors) {
    if (entry.phosphor == phosphor) {
      return entry.name;
    }
  }
  return kPhosphors[0].name;
}

std::optional<Palette> PaletteNamed(std::string_view name) {
  for (const PaletteEntry& entry : kPalettes) {
    if (entry.name == name) {
      return entry.palette;
    }
  }
  return std::nullopt;
}

std::string_view PaletteName(Palette palette) {
  for (const PaletteEntry& entry : kPalettes) {
    if (entry.palette == palette) {
      return entry.name;
    }
  }
  return kPalettes[0].name;
}

}  // namespace ui

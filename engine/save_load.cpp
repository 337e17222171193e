// Placeholder until save and load are built.
#include "engine/save_load.h"

namespace engine {
void SavePosition(Game&, std::string_view) {}
void LoadPosition(Game&, std::string_view) {}
}  // namespace engine

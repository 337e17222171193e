// Placeholder until passages are built.
#include "engine/passage.h"

namespace engine {
void ShowPassage(std::string_view, CommandParser&) {}
}  // namespace engine

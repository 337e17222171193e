// Placeholder until the interpreter is built.
#include "engine/script.h"

namespace engine {
void RunCommandAlternative(Game&, bool& success, CommandParser&) { success = false; }
void RunScriptFile(Game&, std::string_view) {}
}  // namespace engine

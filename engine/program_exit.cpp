// The ends on a failure: the program's own fatal errors and unchecked I/O failures.
#include "engine/program_exit.h"

#include "ui/console.h"
#include "ui/graph.h"
#include "ui/program_end.h"

namespace engine {

void FatalError(std::string_view message) {
  ui::CloseGraph();
  ui::ConsoleWriteLine(message);
  throw ui::ProgramEnd{0};
}

void RuntimeError(int code, IoSite site) {
  ui::CloseGraph();
  ui::ConsoleWriteLine(ui::RuntimeErrorText(code, static_cast<std::uint32_t>(site)));
  throw ui::ProgramEnd{code};
}

}  // namespace engine

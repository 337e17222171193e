// The ends on a failure: the program's own fatal errors and unchecked I/O failures.
#include "ui/program_exit.h"

#include "ui/console.h"
#include "ui/dos_error.h"
#include "ui/graph.h"
#include "ui/program_end.h"

namespace ui {

void FatalError(std::string_view message) {
  CloseGraph();
  ConsoleWriteLine(message);
  throw ProgramEnd{0};
}

void RuntimeError(int code, std::uint32_t location) {
  CloseGraph();
  ConsoleWriteLine(RuntimeErrorText(code, location));
  throw ProgramEnd{code};
}

}  // namespace ui

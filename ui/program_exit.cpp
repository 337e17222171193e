// The ends on a failure: the program's own fatal errors and unchecked I/O failures.
#include "ui/program_exit.h"

#include <string>

#include "ui/console.h"
#include "ui/dos_error.h"
#include "ui/graph.h"
#include "ui/program_end.h"

namespace ui {

void FatalError(std::string_view message) {
  CloseGraph();
  ConsoleWriteLine(message);
  throw ProgramEnd{0, std::string(message)};
}

void RuntimeError(int code, std::uint32_t location) {
  CloseGraph();
  const std::string text = RuntimeErrorText(code, location);
  ConsoleWriteLine(text);
  throw ProgramEnd{code, text};
}

}  // namespace ui

// The exception that ends the program: every way out unwinds to main with its exit code.
#pragma once

namespace ui {

// Thrown wherever the program ends (quit, end of game, fatal errors, a closed window);
// main catches it, so tests can observe the exit code instead of the process dying.
struct ProgramEnd {
  int exitCode = 0;
};

}  // namespace ui

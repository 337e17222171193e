// The exception that ends the program: every way out unwinds to main with its exit code.
#pragma once

#include <string>
#include <utility>

namespace ui {

// Thrown wherever the program ends (quit, end of game, fatal errors, a closed window);
// main catches it, so tests can observe the exit code instead of the process dying.
struct ProgramEnd {
  ProgramEnd(int code = 0, std::string error = {}) : exitCode(code), errorText(std::move(error)) {}

  int exitCode = 0;
  // An error's text as it was written on the console, to be shown to a player who may not see
  // the console (Backend::ShowError); empty after a quit, the end of the story or a closed
  // window.
  std::string errorText;
};

}  // namespace ui

// install: the four questions of the configuration program and the settings they give.
#pragma once

namespace install {

// Asks the questions and writes "config.avd"; ends by returning (exit code 0) or by throwing
// ui::ProgramEnd. Expects ui::StartTerminal to have been called.
void RunInstall();

}  // namespace install

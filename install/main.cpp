// install: asks the player's four settings and writes them to "config.avd".
#include "install/install.h"
#include "install/settings_file.h"
#include "ui/standard_streams.h"
#include "ui/program_end.h"
#include "ui/terminal.h"

int main() {
  ui::OpenStandardStreams();
  ui::StartTerminal(install::RemoveTemporarySettings);
  int code = 0;
  try {
    install::RunInstall();
  } catch (const ui::ProgramEnd& end) {
    code = end.exitCode;
  }
  ui::RestoreTerminal();
  return code;
}

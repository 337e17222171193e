#include "install/install.h"

#include <string>
#include <string_view>

#include "install/settings_file.h"
#include "ui/console.h"
#include "ui/program_end.h"
#include "ui/terminal.h"

namespace install {
namespace {

// The exit code when input ends before the last answer.
constexpr int kInputEndedCode = 1;

char UpCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Writes the question, waits for a key whose upper-case form is `yes` or `no` (any other key is
// passed over without a sign), echoes it as typed and ends the line. Returns the byte to store:
// 1 for `yes`, 0 for `no`.
char AskKey(SettingsFile& file, std::string_view question, char yes, char no) {
  ui::EnterKeyMode();
  ui::ConsoleWrite(question);
  for (;;) {
    const int key = ui::TerminalReadKey();
    if (key < 0) {
      ui::ConsoleWriteLine("");
      AbandonSettingsFile(file);
      throw ui::ProgramEnd{kInputEndedCode};
    }
    const char typed = static_cast<char>(key);
    if (UpCase(typed) == yes || UpCase(typed) == no) {
      ui::ConsoleWriteLine(std::string_view(&typed, 1));
      return UpCase(typed) == yes ? 1 : 0;
    }
  }
}

void AskAndWrite(SettingsFile& file, std::string_view question, char yes, char no) {
  const char answer = AskKey(file, question, yes, no);
  WriteSettingsBytes(file, std::string_view(&answer, 1));
}

}  // namespace

void RunInstall() {
  SettingsFile file;
  CreateSettingsFile(file);
  ui::ConsoleWriteLine("VRAN 4 configuration");
  ui::ConsoleWriteLine("*** begin config ***");
  AskAndWrite(file, "Hoces li da pises malim ili velikim slovima? (m/V)", 'M', 'V');
  AskAndWrite(file, "Hoces li da se komande koje si otkucao vide pored teksta odgovora? (d/n)", 'D',
              'N');
  ui::EnterLineMode();
  ui::ConsoleWrite("Upisi svoj juzernejm (max 12): ");
  WriteSettingsBytes(file, UserNameField(ui::TerminalReadLine()));
  AskAndWrite(file, "Zelis li zvuk? (d/n)", 'D', 'N');
  CloseSettingsFile(file);
  ui::RestoreTerminal();
  ui::ConsoleWriteLine("*** end config ***");
}

}  // namespace install

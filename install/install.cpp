// install's dialogue: the four questions, each answer written to the settings as it comes.
#include "install/install.h"

#include <string>
#include <string_view>

#include "install/settings_file.h"
#include "play/settings_file.h"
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

// Input ended before the last answer: the old settings stay.
[[noreturn]] void EndOfInput(SettingsFile& file) {
  ui::ConsoleWriteLine("");
  AbandonSettingsFile(file);
  throw ui::ProgramEnd{kInputEndedCode};
}

// Writes the question and waits for a key whose upper-case form is `yes` or `no` (any other key
// is passed over without a sign). Its byte (1 for `yes`, 0 for `no`) is written to the file at
// once; then the key is echoed as typed and the line ends.
void AskAndWrite(SettingsFile& file, std::string_view question, char yes, char no) {
  ui::EnterKeyMode();
  ui::ConsoleWrite(question);
  const int key = ui::TerminalReadEitherKey(yes, no);
  if (key < 0) {
    EndOfInput(file);
  }
  const char typed = static_cast<char>(key);
  WriteSettingsBytes(file, play::FlagField(UpCase(typed) == yes));
  ui::ConsoleWriteLine(std::string_view(&typed, 1));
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
  ui::EnterKeyMode();
  ui::ConsoleWrite("Upisi svoj juzernejm (max 12): ");
  std::string name;
  if (!ui::TerminalReadLine(name, play::kUserNameMaxLength)) {
    EndOfInput(file);
  }
  WriteSettingsBytes(file, play::UserNameField(name));
  AskAndWrite(file, "Zelis li zvuk? (d/n)", 'D', 'N');
  CloseSettingsFile(file);
  ui::RestoreTerminal();
  ui::ConsoleWriteLine("*** end config ***");
}

}  // namespace install

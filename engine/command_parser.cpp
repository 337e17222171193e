// Placeholder until the parser is built.
#include "engine/command_parser.h"

#include "engine/game.h"

namespace engine {

void ClearResponses(CommandParser& record) {
  for (Text& line : record.responseLines) {
    line.Clear();
  }
}
void PrintResponses(const CommandParser& record, ui::TextWindow& window) {
  for (int k = 1; k <= kResponseLineCount && !record.responseLines[k].Empty(); ++k) {
    ui::AddLine(window, record.responseLines[k]);
  }
}
void Init(Game&, std::string_view, std::string_view) {}
void FindCommand(CommandParser&) {}
void FindObject(CommandParser&) {}
void RunCommand(Game&) {}
std::int16_t FindWord(std::string_view, std::string_view) { return 0; }
Text TakeAlternative(Text&) { return {}; }

}  // namespace engine

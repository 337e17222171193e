// The command record's two operations on its response lines.
#include "engine/command_record.h"

#include "engine/text_window.h"

namespace engine {

void ClearResponses(CommandParser& record) {
  for (Text& line : record.responseLines) {
    line.Clear();
  }
}

void PrintResponses(const CommandParser& record, TextWindow& window) {
  for (int k = 1; k <= kResponseLineCount && !record.responseLines[k].Empty(); ++k) {
    AddLine(window, record.responseLines[k]);
  }
}

}  // namespace engine

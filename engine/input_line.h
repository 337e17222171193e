// The command input line in the text window's input box: editing until Enter or Esc, the
// function and arrow keys, and Tab completion from the story's word lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text.h"
#include "engine/text_window.h"

namespace engine {

// Edits the input line until Enter or Esc, on the shown page; `lastCommand` is the F3 recall
// and receives the line as it stands at the end.
void EditLine(TextWindow& window, Text& lastCommand);
// The line and the key (13 or 27) that ended it.
void GetInput(const TextWindow& window, Text& line, std::uint8_t& key);
// Empties the line and clears its field on the active page.
void ClearInput(TextWindow& window);
// The line with its verb or noun completed from the story's command or object list.
Text CompleteWord(std::string_view line, bool lowercase);
char ToLower(char c);

}  // namespace engine

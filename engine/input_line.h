// The command input line in the text window's input box: editing until Enter or Esc, the
// function and arrow keys, and Tab completion from the story's word lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/text.h"
#include "engine/text_window.h"

namespace engine {

// Not in the original: an aid beside the line editor (looking back, undo) that sees each key
// before the editor does and may take one of the keys the editor ignores.
struct LineKeyAid {
  virtual ~LineKeyAid() = default;
  // The key read (a character, or an extended key's scan code); true when the aid took it, and
  // the editor then leaves the line as it is. An aid that draws calls ResumeEditing after.
  virtual bool TakeKey(std::uint8_t code, bool extended) = 0;
};

// Edits the input line until Enter or Esc, on the shown page; `lastCommand` is the F3 recall
// and receives the line as it stands at the end. Each key goes to the aid first, when there is
// one.
void EditLine(TextWindow& window, Text& lastCommand, LineKeyAid* aid = nullptr);
// The drawing settings the editor works in (the window's viewport, its text style, the shown
// page active), put back by an aid that drew elsewhere in the middle of an edit.
void ResumeEditing(const TextWindow& window);
// The line and the key (13 or 27) that ended it.
void GetInput(const TextWindow& window, Text& line, std::uint8_t& key);
// Empties the line and clears its field on the active page.
void ClearInput(TextWindow& window);
// The line with its verb or noun completed from the story's command or object list.
Text CompleteWord(std::string_view line, bool lowercase);
char ToLower(char c);

}  // namespace engine

// The command input line: a blinking cursor, the accepted keys, the function and arrow keys that
// put ready-made commands into the line, and Tab completion against the story's word lists.
#include "engine/input_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data_file.h"
#include "engine/function_keys.h"
#include "engine/play_watcher.h"
#include "engine/text_window.h"
#include "engine/word_list.h"
#include "ui/dos_error.h"
#include "ui/graph.h"
#include "ui/input.h"
#include "ui/program_exit.h"

namespace engine {

namespace {

// Where a completion list that cannot be opened ends the program, shown in its runtime-error
// line.
constexpr std::uint32_t kCompletionOpenLocation = 0x0005'0A7E;

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;

constexpr int kFieldColour = 1;
constexpr int kTypedColour = 15;
// A blink phase lasts as long as 130 tests for a waiting key.
constexpr std::uint64_t kCursorPhaseMicros = 130 * ui::kKeyPollMicros;

const FunctionKey* FindFunctionKey(std::uint8_t scanCode) {
  for (const FunctionKey& key : kFunctionKeys) {
    if (key.scanCode == scanCode) {
      return &key;
    }
  }
  return nullptr;
}

char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAccepted(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '/';
}

// Where the typed text starts, and the field cleared before it is redrawn (window coordinates).
int TextX(const TextWindow& window) {
  return window.inputBoxLeft + window.bevelDepth + window.charWidth;
}
int TextY(const TextWindow& window) {
  return window.inputBoxTop + window.inputBoxHeight / 2;
}

int FieldRight(const TextWindow& window) {
  return window.width - window.inputBoxLeft - 2 * window.bevelDepth - window.charWidth - 2;
}

// The part of the line the field shows: all of it while it fits with the cursor's cell after
// it, else its end, so the text never runs over the box and the cursor stays in view.
std::string_view VisibleInput(const TextWindow& window) {
  constexpr int kCellWidth = 8;  // the 8x8 font at size 1
  const int cells = (FieldRight(window) - TextX(window) + 1) / kCellWidth;
  const std::size_t room = static_cast<std::size_t>(std::max(cells - 1, 0));
  const std::string_view line = window.input.View();
  return line.size() > room ? line.substr(line.size() - room) : line;
}

void ClearField(const TextWindow& window) {
  const int d = window.bevelDepth;
  ui::SetFillStyle(ui::kSolidFill, kFieldColour);
  ui::Bar(TextX(window), window.inputBoxTop + d + 1, FieldRight(window),
          window.inputBoxTop + window.inputBoxHeight - d - 2);
}

// Waits one blink phase for a key; true as soon as one is waiting.
bool PollForKey() {
  return ui::KeyPressedWithin(kCursorPhaseMicros);
}

// Blinks "_" at the current position of the page until a key is waiting; the key stays waiting.
void BlinkCursor(int page, bool mono) {
  ui::SetActivePage(page);
  const int x = ui::GetX();
  const int y = ui::GetY();
  ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
  bool waiting = false;
  do {
    ui::SetColor(kTypedColour);
    ui::OutTextXY(x, y, "_");
    PollForKey();
    ui::SetColor(mono ? 0 : kFieldColour);
    ui::OutTextXY(x, y, "_");
    waiting = PollForKey();
  } while (!waiting);
  ui::SetColor(kFieldColour);
  ui::OutTextXY(x, y, "_");
  ui::MoveTo(x, y);
}

// One key as the line editor sees it: a character, or the scan code of an extended key.
struct Key {
  std::uint8_t code = 0;
  bool extended = false;
};

Key ReadEditKey(bool lowercase) {
  Key key;
  key.code = ui::ReadKey();
  if (key.code == 0) {
    key.code = ui::ReadKey();
    key.extended = true;
    return key;
  }
  const char c = static_cast<char>(key.code);
  key.code = static_cast<std::uint8_t>(lowercase ? ToLower(c) : ToUpper(c));
  return key;
}

// Applies one key to the line; true when it ends the line, with `ending` the key that ended it.
bool ApplyKey(const Key& key, Text& line, const Text& lastCommand, bool lowercase,
              std::uint8_t& ending) {
  if (key.extended) {
    const FunctionKey* function = FindFunctionKey(key.code);
    if (function == nullptr) {
      return false;
    }
    line = function->text != nullptr ? Text(function->text) : lastCommand;
    if (function->submit) {
      ending = kEnter;
    }
    return function->submit;
  }
  const char c = static_cast<char>(key.code);
  if (IsAccepted(c)) {
    line.Append(c);
  } else if (key.code == kEsc) {
    line.Clear();
  } else if (key.code == kBackspace) {
    line.PopBack();
  } else if (key.code == kTab) {
    line = CompleteWord(line, lowercase);
  }
  ending = key.code;
  return key.code == kEnter || key.code == kEsc;
}

// The first non-empty name of the list, in file order, that begins with the prefix.
bool FindCompletion(std::string_view listName, std::string_view prefix, std::string& found) {
  DataFile list;
  if (!TryOpenDataFile(listName, list)) {
    ui::RuntimeError(ui::DosErrorFromErrno(errno), kCompletionOpenLocation);
  }
  while (!EndOfDataFile(list)) {
    const Text line = ReadDataLine(list);
    std::string_view rest = line.View();
    while (!rest.empty()) {
      std::string_view name = TakeListWord(rest);
      if (!name.empty() && name.starts_with(prefix)) {
        found.assign(name);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

char ToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

Text CompleteWord(std::string_view line, bool lowercase) {
  std::string upper(line);
  for (char& c : upper) {
    c = ToUpper(c);
  }
  const std::size_t blank = upper.find(' ');
  const bool noun = blank != std::string::npos;
  const std::string_view prefix =
      noun ? std::string_view(upper).substr(blank + 1) : std::string_view(upper);
  std::string name;
  if (!FindCompletion(noun ? "objekti.avd" : "komande.avd", prefix, name)) {
    return Text(line);
  }
  if (lowercase) {
    for (char& c : name) {
      c = ToLower(c);
    }
    for (char& c : upper) {
      c = ToLower(c);
    }
  }
  Text result;
  if (noun) {
    result.Assign(std::string_view(upper).substr(0, blank + 1));
    result.Append(name);
  } else {
    result.Assign(name);
    result.Append(' ');
  }
  return result;
}

void ResumeEditing(const TextWindow& window) {
  ui::SetActivePage(window.visiblePage);
  UseWindowViewport(window);
  ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
}

void EditLine(TextWindow& window, Text& lastCommand, LineKeyAid* aid) {
  UseWindowViewport(window);
  ui::SetFillStyle(ui::kSolidFill, kFieldColour);
  ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  ui::SetColor(kTypedColour);
  ui::MoveTo(TextX(window), TextY(window));
  ui::OutText(VisibleInput(window));
  std::uint8_t ending = 0;
  bool ended = false;
  while (!ended) {
    BlinkCursor(window.visiblePage, window.mono);
    const Key key = ReadEditKey(window.lowercaseInput);
    if (aid == nullptr || !aid->TakeKey(key.code, key.extended)) {
      ended = ApplyKey(key, window.input, lastCommand, window.lowercaseInput, ending);
    }
    Watcher().InputEdited(window.input.View());
    ui::SetColor(window.mono ? 0 : kTypedColour);
    ClearField(window);
    ui::MoveTo(TextX(window), TextY(window));
    ui::OutText(VisibleInput(window));
  }
  window.lastKey = ending;
  UseScreenViewport();
  lastCommand = window.input;
}

void GetInput(const TextWindow& window, Text& line, std::uint8_t& key) {
  line = window.input;
  key = window.lastKey;
}

void ClearInput(TextWindow& window) {
  UseWindowViewport(window);
  window.input.Clear();
  Watcher().InputEdited(window.input.View());
  ClearField(window);
  UseScreenViewport();
}

}  // namespace engine

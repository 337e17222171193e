// The text console: what the programs write outside graphics, in code page 437.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ui {

// Writes bytes of code page 437; a line end is written as "\n".
void ConsoleWrite(std::string_view bytes);
void ConsoleWriteLine(std::string_view bytes);
// The colour of later console text (0..15).
void TextColor(int colour);

// Sends console text to `sink` (already translated to UTF-8, without colour codes) instead of
// standard output; an empty function goes back to standard output. For tests and headless runs.
void SetConsoleSink(std::function<void(std::string_view)> sink);

// Code page 437 byte to UTF-8 text (bytes below 128 stay themselves).
std::string_view Cp437ToUtf8(unsigned char byte);
// Code page 437 text as UTF-8.
std::string Cp437TextToUtf8(std::string_view bytes);
// The characters of UTF-8 text: its bytes but those that continue a character.
std::size_t Utf8CharacterCount(std::string_view utf8);

// UTF-8 text broken into lines of at most `columns` characters at its spaces, for a box that
// does not wrap its text: a line end stays, a word longer than a line stands alone on its own.
std::string WrapText(std::string_view utf8, std::size_t columns);

// Whether the locale's character set (LC_ALL, else LC_CTYPE, else LANG) is UTF-8.
bool LocaleSpeaksUtf8();

}  // namespace ui

// The text console: code page 437 shown as Unicode on UTF-8 terminals, colours on terminals.
#include "ui/console.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ui {
namespace {

// Code page 437's characters 128..255 as UTF-8.
constexpr std::array<const char*, 128> kCp437High = {
    "\xC3\x87",     "\xC3\xBC",     "\xC3\xA9",     "\xC3\xA2",
    "\xC3\xA4",     "\xC3\xA0",     "\xC3\xA5",     "\xC3\xA7",  // 80: Çüéâäàåç
    "\xC3\xAA",     "\xC3\xAB",     "\xC3\xA8",     "\xC3\xAF",
    "\xC3\xAE",     "\xC3\xAC",     "\xC3\x84",     "\xC3\x85",  // 88: êëèïîìÄÅ
    "\xC3\x89",     "\xC3\xA6",     "\xC3\x86",     "\xC3\xB4",
    "\xC3\xB6",     "\xC3\xB2",     "\xC3\xBB",     "\xC3\xB9",  // 90: ÉæÆôöòûù
    "\xC3\xBF",     "\xC3\x96",     "\xC3\x9C",     "\xC2\xA2",
    "\xC2\xA3",     "\xC2\xA5",     "\xE2\x82\xA7", "\xC6\x92",  // 98: ÿÖÜ¢£¥₧ƒ
    "\xC3\xA1",     "\xC3\xAD",     "\xC3\xB3",     "\xC3\xBA",
    "\xC3\xB1",     "\xC3\x91",     "\xC2\xAA",     "\xC2\xBA",  // A0: áíóúñÑªº
    "\xC2\xBF",     "\xE2\x8C\x90", "\xC2\xAC",     "\xC2\xBD",
    "\xC2\xBC",     "\xC2\xA1",     "\xC2\xAB",     "\xC2\xBB",  // A8: ¿⌐¬½¼¡«»
    "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x94\x82",
    "\xE2\x94\xA4", "\xE2\x95\xA1", "\xE2\x95\xA2", "\xE2\x95\x96",  // B0: ░▒▓│┤╡╢╖
    "\xE2\x95\x95", "\xE2\x95\xA3", "\xE2\x95\x91", "\xE2\x95\x97",
    "\xE2\x95\x9D", "\xE2\x95\x9C", "\xE2\x95\x9B", "\xE2\x94\x90",  // B8: ╕╣║╗╝╜╛┐
    "\xE2\x94\x94", "\xE2\x94\xB4", "\xE2\x94\xAC", "\xE2\x94\x9C",
    "\xE2\x94\x80", "\xE2\x94\xBC", "\xE2\x95\x9E", "\xE2\x95\x9F",  // C0: └┴┬├─┼╞╟
    "\xE2\x95\x9A", "\xE2\x95\x94", "\xE2\x95\xA9", "\xE2\x95\xA6",
    "\xE2\x95\xA0", "\xE2\x95\x90", "\xE2\x95\xAC", "\xE2\x95\xA7",  // C8: ╚╔╩╦╠═╬╧
    "\xE2\x95\xA8", "\xE2\x95\xA4", "\xE2\x95\xA5", "\xE2\x95\x99",
    "\xE2\x95\x98", "\xE2\x95\x92", "\xE2\x95\x93", "\xE2\x95\xAB",  // D0: ╨╤╥╙╘╒╓╫
    "\xE2\x95\xAA", "\xE2\x94\x98", "\xE2\x94\x8C", "\xE2\x96\x88",
    "\xE2\x96\x84", "\xE2\x96\x8C", "\xE2\x96\x90", "\xE2\x96\x80",  // D8: ╪┘┌█▄▌▐▀
    "\xCE\xB1",     "\xC3\x9F",     "\xCE\x93",     "\xCF\x80",
    "\xCE\xA3",     "\xCF\x83",     "\xC2\xB5",     "\xCF\x84",  // E0: αßΓπΣσµτ
    "\xCE\xA6",     "\xCE\x98",     "\xCE\xA9",     "\xCE\xB4",
    "\xE2\x88\x9E", "\xCF\x86",     "\xCE\xB5",     "\xE2\x88\xA9",  // E8: ΦΘΩδ∞φε∩
    "\xE2\x89\xA1", "\xC2\xB1",     "\xE2\x89\xA5", "\xE2\x89\xA4",
    "\xE2\x8C\xA0", "\xE2\x8C\xA1", "\xC3\xB7",     "\xE2\x89\x88",  // F0: ≡±≥≤⌠⌡÷≈
    "\xC2\xB0",     "\xE2\x88\x99", "\xC2\xB7",     "\xE2\x88\x9A",
    "\xE2\x81\xBF", "\xC2\xB2",     "\xE2\x96\xA0", "\xC2\xA0",  // F8: °∙·√ⁿ²■nbsp
};

// ANSI colour codes of the sixteen console colours; light grey is the terminal's own colour.
constexpr std::array<const char*, 16> kAnsiColours = {
    "30", "34", "32", "36", "31", "35", "33", "", "90", "94", "92", "96", "91", "95", "93", "97"};

// An empty function means standard output. ConsoleWrite tests it at each call, so a new sink takes
// effect with the next write.
std::function<void(std::string_view)> consoleSink;
// The index into kAnsiColours. TextColor masks it to 0..15, which keeps the unchecked lookup in
// WriteToStdout inside the table.
int textColour = 7;

void WriteToStdout(std::string_view bytes) {
  // Both answers are found at the first write and kept, so a later change of the environment or of
  // where standard output leads goes unnoticed here.
  static const bool utf8 = LocaleSpeaksUtf8();
  static const bool terminal = isatty(STDOUT_FILENO) != 0;
  // Without a UTF-8 locale the code page 437 bytes go out as they are.
  std::string text = utf8 ? Cp437TextToUtf8(bytes) : std::string(bytes);
  const char* colour = kAnsiColours[static_cast<std::size_t>(textColour)];
  // A pipe or file gets no escape codes. On a terminal each write sets its colour and resets it
  // after, so the colour never runs on into text that others print.
  if (terminal && *colour != '\0') {
    text = std::string("\x1b[") + colour + "m" + text + "\x1b[0m";
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Text without a line end, such as a prompt, would otherwise stay in the buffer.
  std::fflush(stdout);
}

}  // namespace

// The view points into static tables, so it stays valid after the call and need not be copied.
std::string_view Cp437ToUtf8(unsigned char byte) {
  // The view needs a byte that outlives the call, which the parameter does not; hence a table in
  // which each entry equals its index.
  static const std::array<char, 128> ascii = [] {
    std::array<char, 128> table{};
    for (int i = 0; i < 128; ++i) {
      table[static_cast<std::size_t>(i)] = static_cast<char>(i);
    }
    return table;
  }();
  if (byte < 128) {
    return std::string_view(&ascii[byte], 1);
  }
  // Byte 0x80 takes entry 0, the two bytes C3 87 of "Ç". The view ends at the literal's
  // terminating zero.
  return kCp437High[byte - 128];
}

std::string Cp437TextToUtf8(std::string_view bytes) {
  std::string text;
  // Only a lower bound: a byte from 128 up becomes two or three bytes, and the string then grows.
  text.reserve(bytes.size());
  for (char c : bytes) {
    text += Cp437ToUtf8(static_cast<unsigned char>(c));
  }
  return text;
}

std::size_t Utf8CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    // Bytes that continue a character have the form 10xxxxxx, so their top two bits give 0x80. Of
    // C3 87 only C3 is counted, which makes one character.
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

namespace {

// One line of text broken at its spaces, appended to `out`.
void WrapLine(std::string_view line, std::size_t columns, std::string& out) {
  // Characters, not bytes, on the output line being filled.
  std::size_t width = 0;
  bool first = true;
  while (!line.empty()) {
    const std::size_t end = line.find(' ');
    // Two spaces in a row give an empty word of length 0, so the spacing inside a line is kept.
    const std::string_view word = line.substr(0, end);
    const std::size_t length = Utf8CharacterCount(word);
    // The 1 is the space before the word. With 10 columns, "hello big world" joins "big" (5 + 1 +
    // 3 = 9) but breaks before "world" (9 + 1 + 5 = 15). The line end takes the place of the
    // space.
    if (!first && width + 1 + length > columns) {
      out += '\n';
      width = 0;
    } else if (!first) {
      out += ' ';
      ++width;
    }
    // The word goes in whole, even when it is longer than `columns`.
    out += word;
    width += length;
    first = false;
    // A single space at the very end leaves nothing to loop over, so it is dropped.
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  }
}

}  // namespace

std::string WrapText(std::string_view utf8, std::size_t columns) {
  std::string out;
  while (true) {
    const std::size_t end = utf8.find('\n');
    // Each line of the input starts again at width 0, so lines are never joined together.
    WrapLine(utf8.substr(0, end), columns, out);
    // Text that ends in a line end comes round once more with an empty rest, which adds nothing,
    // and so keeps its last line end.
    if (end == std::string_view::npos) {
      return out;
    }
    out += '\n';
    utf8 = utf8.substr(end + 1);
  }
}

bool LocaleSpeaksUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // The first variable that is set and not empty decides alone: with LC_ALL=C the answer is
    // false even if LANG names UTF-8.
    if (value != nullptr && *value != '\0') {
      std::string text(value);
      return text.find("UTF-8") != std::string::npos || text.find("utf8") != std::string::npos ||
             text.find("utf-8") != std::string::npos || text.find("UTF8") != std::string::npos;
    }
  }
  return false;
}

void ConsoleWrite(std::string_view bytes) {
  if (consoleSink) {
    consoleSink(Cp437TextToUtf8(bytes));
  } else {
    WriteToStdout(bytes);
  }
}

void ConsoleWriteLine(std::string_view bytes) {
  // A sink is called twice for one line, the second time with the line end alone.
  ConsoleWrite(bytes);
  ConsoleWrite("\n");
}

void TextColor(int colour) {
  // Only the low four bits count, so 16 gives 0 again.
  textColour = colour & 15;
}

void SetConsoleSink(std::function<void(std::string_view)> sink) {
  consoleSink = std::move(sink);
}

}  // namespace ui

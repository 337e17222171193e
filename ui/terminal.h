// The text terminal as a keyboard: single keys without echo, and lines edited as on a console.
// When standard input is not a terminal, keys and lines are plain bytes read from it.
#pragma once

#include <cstddef>
#include <string>

namespace ui {

// Remembers the terminal's state and catches SIGINT, SIGTERM, SIGHUP and SIGQUIT so that the
// state is put back however the program ends. On such a signal the terminal is restored, then
// `onInterrupt` (may be null) runs inside the signal handler, so it may only make
// async-signal-safe calls; then the program ends by that signal. Call once, before reading.
void StartTerminal(void (*onInterrupt)());

// Single keys: no echo, no line editing, each key as soon as it is pressed; Ctrl+C still
// interrupts. Set it before writing a prompt, so that nothing typed after the prompt is echoed.
void EnterKeyMode();
// Puts the terminal back as StartTerminal found it; harmless when nothing was changed.
void RestoreTerminal();

// The next key as a byte of code page 437 (0..255), or -1 when input has ended. Function and
// cursor keys, which a terminal sends as escape sequences, arrive as 0 followed by their PC scan
// code on the next call; a lone Esc is the key 27.
int TerminalReadKey();
// Waits for a key that is one of two letters in either case, as a question answered by a letter
// does: every other key is passed over, and nothing is echoed. The key as typed, or -1 when
// input has ended.
int TerminalReadEitherKey(char one, char other);
// One line without its line end, with the ordinary editing of a console line: what is typed
// echoes, Backspace takes back a character, Ctrl+U the line, Enter ends it (keys typed ahead
// count the same). On a UTF-8 locale it is taken as a player's typed text (TypedTextToCp437:
// letters folded, the rest in code page 437 or '?') of at most `longest` characters; from input
// that is no terminal only as many characters are read (the rest of the line is read past). False
// when the input ended first (Ctrl+D on an empty line, or the end of a pipe); later reads then find
// the end too.
bool TerminalReadLine(std::string& line, std::size_t longest);

}  // namespace ui

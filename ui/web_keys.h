// The keys a web page sends the game: a byte stream that the page's key handler writes and the
// web backend turns into the game's key codes.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

namespace ui {

// Appends the key codes of a stream of keys as the page writes them:
//   stream   = { extended | control | typed }
//   extended = 0 scan                  (a key the game reads as 0, then its scan code)
//   control  = a byte from 1 to 31     (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl+Z 26)
//   typed    = one UTF-8 character     (ASCII as it is, Latin letters with diacritics as their
//                                       base letters, others in code page 437 where it has
//                                       them; characters it lacks type nothing)
// An extended key cut off at the end of the stream is dropped.
void AppendStreamKeys(std::string_view stream, std::deque<std::uint8_t>& keys);

}  // namespace ui

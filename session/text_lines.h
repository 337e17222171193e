// The lines of the texts that the game and avd read (keys files, story sources, settings): each
// ends in LF or CR LF, the last one perhaps in neither.
#pragma once

#include <string_view>

namespace session {

// Takes the first line off TEXT and returns it without its LF or CR LF.
inline std::string_view TakeLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  return line;
}

// TEXT without the byte-order mark that some editors put first.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  return text;
}

}  // namespace session

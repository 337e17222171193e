/*
 * Escapes text in a single pass over the input, so the & of a reference just added is never
 * escaped again.
 */
#include "package/markup_text.h"

namespace package {

std::string EscapedMarkup(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace package

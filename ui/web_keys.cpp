// Decoding of the web page's key stream into the game's key codes.
#include "ui/web_keys.h"

#include "ui/typed_letters.h"

namespace ui {

void AppendStreamKeys(std::string_view stream, std::deque<std::uint8_t>& keys) {
  std::size_t at = 0;
  while (at < stream.size()) {
    const unsigned char lead = static_cast<unsigned char>(stream[at]);
    if (lead == 0) {
      if (at + 1 < stream.size()) {
        keys.push_back(0);
        keys.push_back(static_cast<std::uint8_t>(stream[at + 1]));
      }
      at += 2;
    } else if (lead < 0x20) {
      keys.push_back(lead);
      ++at;
    } else {
      // A run of typed characters: scan codes and control keys are all below 0x20.
      std::size_t end = at;
      while (end < stream.size() && static_cast<unsigned char>(stream[end]) >= 0x20) {
        ++end;
      }
      AppendTypedText(stream.substr(at, end - at), keys);
      at = end;
    }
  }
}

}  // namespace ui

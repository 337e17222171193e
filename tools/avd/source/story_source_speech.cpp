// The story's pronunciation list, izgovor.txt: how speech says the words the story writes
// without their diacritics, built into the data file the game reads only to speak.
//   line = "#" comment | WORD "=" SPOKEN     (blanks around both sides do not count)
#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/text.h"
#include "session/pronunciation.h"
#include "tools/avd/source/story_source_reader.h"

namespace avd {

namespace {

constexpr const char* kPronunciationSource = "izgovor.txt";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

void ReadPronunciations(SourceReader& reader) {
  std::vector<SourceLine> lines;
  if (ReadSourceLines(reader, kPronunciationSource, lines) != SourceRead::kRead) {
    return;  // a story without one: speech says the words as they are written
  }
  DataFile file;
  file.origin = {kPronunciationSource, 0};
  std::set<std::string> written;
  for (const SourceLine& line : lines) {
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    // The line as the data file holds it, "word=spoken" without the blanks, read back as the
    // game reads it: a line it cannot read is no pronunciation.
    const std::string_view text = line.text;
    const std::size_t equals = text.find('=');
    const std::string_view word = Trimmed(text.substr(0, std::min(equals, text.size())));
    std::optional<session::Pronunciation> entry;
    if (equals != std::string_view::npos) {
      entry = session::ReadPronunciationLine(std::string(word) + "=" +
                                             std::string(Trimmed(text.substr(equals + 1))));
    }
    if (!entry) {
      reader.Error(line.origin,
                   "a pronunciation is a word of letters and digits, \"=\" and how it is said, "
                   "such as \"kljuc = ključ\"");
      continue;
    }
    if (!written.insert(entry->written).second) {
      reader.Error(line.origin, "\"" + std::string(word) + "\" is said twice");
      continue;
    }
    const std::string stored = session::PronunciationLine(*entry);
    if (!CheckStorable(reader, line.origin, stored)) {
      continue;
    }
    if (stored.size() > engine::Text::kCapacity) {
      reader.Error(line.origin, "a pronunciation is longer than the 255 bytes a line can hold");
      continue;
    }
    file.lines.push_back({stored, line.origin, {}});
  }
  if (!file.lines.empty()) {
    reader.story.data.files[std::string(session::kPronunciationFile)] = std::move(file);
  }
}

}  // namespace avd

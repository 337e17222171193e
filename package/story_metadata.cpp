// The rules of a story's IFID and of the texts of its record.
#include "package/story_metadata.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace package {

namespace {

bool IsCapitalHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The length of the UTF-8 sequence starting at TEXT[AT], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  // 0x80 to 0xC1 start nothing: they are continuation bytes or would begin overlong two-byte
  // forms. From 0xF5 on, a sequence would pass U+10FFFF. AT must be below the size of TEXT.
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
      return 0;
    }
  }
  if (length < 3) {
    return length;
  }
  // No overlong three- or four-byte forms, no surrogates, nothing past U+10FFFF.
  auto second = static_cast<unsigned char>(text[at + 1]);
  // The second byte is enough to tell: ED A0 80, for example, would be the surrogate U+D800, while
  // ED 9F BF is U+D7FF and passes.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
    return 0;
  }
  return length;
}

}  // namespace

bool IsIfid(std::string_view text) {
  // The dashes split the 36 characters into groups of 8, 4, 4, 4 and 12 digits.
  constexpr std::size_t kDashes[] = {8, 13, 18, 23};
  if (text.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = std::find(std::begin(kDashes), std::end(kDashes), i) != std::end(kDashes);
    if (dash ? text[i] != '-' : !IsCapitalHexDigit(text[i])) {
      return false;
    }
  }
  return true;
}

std::string NewIfid() {
  std::random_device device;
  std::uint8_t bytes[16];
  for (std::uint8_t& byte : bytes) {
    byte = static_cast<std::uint8_t>(device());
  }
  // The masks fix only the version and variant bits: 0xFF becomes 0x4F in byte 6 and 0xBF in byte
  // 8.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string ifid;
  for (int i = 0; i < 16; ++i) {
    // A byte gives two digits, so dashes before bytes 4, 6, 8 and 10 land at positions 8, 13, 18
    // and 23, where IsIfid wants them.
    if (i == 4 || i == 6 || i == 8 || i == 10) {
      ifid += '-';
    }
    ifid += kDigits[bytes[i] >> 4];
    ifid += kDigits[bytes[i] & 0x0F];
  }
  return ifid;
}

bool IsLanguageTag(std::string_view text) {
  std::size_t letters = 0;
  while (letters < text.size() && IsLetter(text[letters])) {
    ++letters;
  }
  if (letters < 2 || letters > 3) {
    return false;
  }
  std::size_t part = 0;  // the length of the part after the last "-"
  for (std::size_t i = letters; i < text.size(); ++i) {
    if (text[i] == '-') {
      // A dash may neither end the tag nor follow another: "en-" and "en--GB" fail. At the first
      // dash part is still 0 by right, so i > letters spares it.
      if (i + 1 == text.size() || (i > letters && part == 0)) {
        return false;
      }
      part = 0;
    } else if (IsLetter(text[i]) || IsDigit(text[i])) {
      // The leading letters stopped at position letters, so a digit there, as in "en1", follows
      // them without a dash. Later parts may have up to eight characters.
      if (i == letters || ++part > 8) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

std::string SpokenLanguage(std::string_view tag) {
  if (!IsLanguageTag(tag)) {
    return "";
  }
  // Without a dash find gives npos, and substr takes the whole tag. "PT-br" ends up as "pt".
  std::string language(tag.substr(0, tag.find('-')));
  for (char& c : language) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return language;
}

bool IsPublicationDate(std::string_view text) {
  auto digits = [&](std::size_t from, std::size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count), IsDigit);
  };
  // The length is settled before digits runs, which itself checks no bounds. Only the shape
  // counts, as in "1998" or "1998-05-20".
  if (text.size() == 4) {
    return digits(0, 4);
  }
  return text.size() == 10 && digits(0, 4) && text[4] == '-' && digits(5, 2) && text[7] == '-' &&
         digits(8, 2);
}

std::string MetadataTextProblem(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = SequenceLength(text, at);
    if (length == 0) {
      return "not UTF-8 text (byte " + std::to_string(at + 1) + ")";
    }
    auto byte = static_cast<unsigned char>(text[at]);
    // A line feed is refused here as well, which is why DescriptionTextProblem hands its text over
    // line by line.
    if (length == 1 && (byte < 32 || byte == 127) && byte != '\t') {
      return "a control character (byte " + std::to_string(byte) + ")";
    }
    at += length;
  }
  return "";
}

std::string DescriptionTextProblem(std::string_view text) {
  for (std::size_t start = 0, line = 1; start < text.size(); ++line) {
    // find gives npos on a last line without a line end; min turns that into the text's size, and
    // start then moves past it and ends the loop.
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view part = text.substr(start, end - start);
    if (part.ends_with('\r')) {
      part.remove_suffix(1);
    }
    if (std::string problem = MetadataTextProblem(part); !problem.empty()) {
      return "line " + std::to_string(line) + ": " + problem;
    }
    start = end + 1;
  }
  return "";
}

std::string NormalSpaces(std::string_view text) {
  std::string normal;
  bool blank = false;
  for (char c : text) {
    if (IsBlank(c)) {
      // A blank is only remembered, and only once something has been written, so leading and
      // trailing blanks vanish and a run becomes one space: " a  b " gives "a b".
      blank = !normal.empty();
      continue;
    }
    if (blank) {
      normal += ' ';
      blank = false;
    }
    normal += c;
  }
  return normal;
}

std::vector<std::string> MissingFields(const StoryMetadata& metadata) {
  std::vector<std::string> missing;
  const std::pair<const char*, bool> fields[] = {
      {"title", metadata.title.empty()},
      {"author", metadata.author.empty()},
      {"language", metadata.language.empty()},
      {"headline", metadata.headline.empty()},
      {"first published", metadata.firstPublished.empty()},
      {"description", metadata.description.empty()},
  };
  for (const auto& [name, empty] : fields) {
    if (empty) {
      missing.emplace_back(name);
    }
  }
  return missing;
}

}  // namespace package

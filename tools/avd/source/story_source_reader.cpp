// The pieces every reader of a story's source files uses: lines, words, names and numbers.
#include "tools/avd/source/story_source_reader.h"

#include "engine/game_state.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/core/text_lines.h"

namespace avd {

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::kRoom:
      return "room";
    case Kind::kFlag:
      return "flag";
    case Kind::kObject:
      return "object";
    case Kind::kCommand:
      return "command";
    case Kind::kPassage:
      return "passage";
  }
  return "name";
}

std::string WithArticle(Kind kind) {
  return (kind == Kind::kObject ? "an " : "a ") + std::string(KindName(kind));
}

// Rooms are the game's signed 16-bit room number; flags and objects the game's tables.
NumberRange RangeOf(Kind kind) {
  switch (kind) {
    case Kind::kRoom:
      return {0, engine::kLargestNumber};
    case Kind::kFlag:
      return {1, engine::kFlagCount};
    case Kind::kObject:
      return {1, engine::kObjectCount};
    default:
      return {1, engine::kLargestNumber};
  }
}

namespace {

void WriteMessage(std::ostream& err, const Origin& origin, std::string_view kind,
                  const std::string& message) {
  err << origin.file;
  if (origin.line > 0) {
    err << ":" << origin.line;
  }
  err << ": " << kind << ": " << message << "\n";
}

}  // namespace

void SourceReader::Error(const Origin& origin, const std::string& message) {
  WriteMessage(err, origin, "error", message);
  failed = true;
}

void SourceReader::Warning(const Origin& origin, const std::string& message) {
  WriteMessage(err, origin, "warning", message);
}

bool CheckStorable(SourceReader& reader, const Origin& origin, std::string_view text) {
  constexpr unsigned char kFirstPlain = 32;
  constexpr unsigned char kTab = 9;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < kFirstPlain) {
      reader.Error(origin, std::string(byte == kTab ? "a tab" : "a control character") + " (byte " +
                               std::to_string(byte) + ") cannot be stored in a data file");
      return false;
    }
  }
  return true;
}

SourceRead ReadSourceLines(SourceReader& reader, const std::string& relative,
                           std::vector<SourceLine>& lines) {
  std::string contents;
  std::string mistake;
  switch (ReadStoryFile(reader.src, relative, contents, mistake)) {
    case StoryFileRead::kRead:
      break;
    case StoryFileRead::kRefused:
      reader.Error({relative, 0}, mistake);
      return SourceRead::kRefused;
    case StoryFileRead::kMissing:
    case StoryFileRead::kFailed:
      return SourceRead::kMissing;
  }
  std::string_view rest = contents;
  int number = 0;
  while (!rest.empty()) {
    lines.push_back({std::string(TakeLine(rest)), {relative, ++number}});
  }
  return SourceRead::kRead;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsCommentOrBlank(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) {
    ++first;
  }
  return first == text.size() || text[first] == '#';
}

bool IsName(std::string_view word) {
  if (word.empty() || word[0] < 'a' || word[0] > 'z') {
    return false;
  }
  for (char c : word) {
    bool allowed =
        (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

bool IsDigits(std::string_view word) {
  if (word.empty()) {
    return false;
  }
  for (char c : word) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

std::vector<Word> SplitWords(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) {
      ++i;
    }
    words.push_back({text.substr(start, i - start), start});
  }
  return words;
}

std::string_view TextAfterWord(std::string_view text, const Word& word) {
  std::size_t end = word.start + word.text.size();
  if (end < text.size()) {
    ++end;  // the one blank that separates the word from the text
  }
  return text.substr(end);
}

bool ParseNumber(SourceReader& reader, const Origin& origin, std::string_view what,
                 std::string_view word, int least, int most, int& number) {
  std::string_view digits = word;
  bool negative = !digits.empty() && digits[0] == '-' && least < 0;
  if (negative) {
    digits.remove_prefix(1);
  }
  if (!IsDigits(digits)) {
    reader.Error(origin,
                 std::string(what) + " must be a number, not \"" + std::string(word) + "\"");
    return false;
  }
  long long value = 0;
  for (char c : digits) {
    value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
  }
  if (negative) {
    value = -value;
  }
  if (value < least || value > most) {
    reader.Error(origin, std::string(what) + " " + std::string(word) + " is out of range " +
                             std::to_string(least) + ".." + std::to_string(most));
    return false;
  }
  number = static_cast<int>(value);
  return true;
}

namespace {

// The kinds other than KIND that have a name WORD, for the message about a wrong kind.
std::string OtherKindsNamed(const SourceReader& reader, Kind kind, std::string_view word) {
  std::string kinds;
  for (Kind other : {Kind::kRoom, Kind::kFlag, Kind::kObject, Kind::kCommand, Kind::kPassage}) {
    bool named = other == Kind::kPassage
                     ? reader.passages.contains(std::string(word))
                     : reader.numbers[static_cast<int>(other)].contains(std::string(word));
    if (other != kind && named) {
      kinds += kinds.empty() ? "" : " and ";
      kinds += WithArticle(other);
    }
  }
  return kinds;
}

}  // namespace

std::optional<std::string> ResolveName(SourceReader& reader, const Origin& origin, Kind kind,
                                       std::string_view word) {
  std::string what(KindName(kind));
  if (kind == Kind::kPassage && IsDigits(word)) {
    if (word.size() != 6) {
      reader.Error(origin, "a passage number has six digits (file, first and last line), not \"" +
                               std::string(word) + "\"");
      return std::nullopt;
    }
    return std::string(word);
  }
  if (IsDigits(word)) {
    NumberRange range = RangeOf(kind);
    int number = 0;
    if (!ParseNumber(reader, origin, what, word, range.least, range.most, number)) {
      return std::nullopt;
    }
    return std::to_string(number);
  }
  if (!IsName(word)) {
    reader.Error(origin,
                 "\"" + std::string(word) + "\" is not " + WithArticle(kind) + " name or number");
    return std::nullopt;
  }
  if (kind == Kind::kPassage) {
    auto found = reader.passages.find(std::string(word));
    if (found != reader.passages.end()) {
      return found->second;
    }
  } else {
    const std::map<std::string, int>& names = reader.numbers[static_cast<int>(kind)];
    auto found = names.find(std::string(word));
    if (found != names.end()) {
      return std::to_string(found->second);
    }
  }
  std::string others = OtherKindsNamed(reader, kind, word);
  if (others.empty()) {
    reader.Error(origin, "no " + what + " is named " + std::string(word));
  } else {
    reader.Error(origin, std::string(word) + " is " + others + ", not " + WithArticle(kind));
  }
  return std::nullopt;
}

std::optional<int> ResolveNumber(SourceReader& reader, const Origin& origin, Kind kind,
                                 std::string_view word) {
  std::optional<std::string> text = ResolveName(reader, origin, kind, word);
  if (!text) {
    return std::nullopt;
  }
  return std::stoi(*text);
}

}  // namespace avd

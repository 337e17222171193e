// The pieces every reader of a story's source files uses: lines, words, names and numbers.
#include "tools/avd/source/story_source_reader.h"

#include "engine/game_state.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/nearest_name.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/core/text_lines.h"

namespace avd {

// Cuts source files into lines, lines into words, and turns words into numbers or the data text of
// declared names. A mistake does not end the reading: it is recorded through SourceReader, and the
// function returns false or nothing so that the caller can go on. Next to the messages,
// story.data.mistakes collects the lines, kinds and things a mistake may have touched. Names are
// looked up in the reader's maps, so declarations must be in place before their uses are resolved.
// CountOtherUses edits messages by index and belongs after the last ResolveName.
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
  // Only rooms may have the number 0; the other kinds count from 1. The default serves commands,
  // since ResolveName handles passage numbers before it asks for a range.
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

// The item letter whose actions make a thing of KIND so ('F' sets a flag), as the mistakes
// record keeps it; 0 for commands, which no action makes.
char KindLetter(Kind kind) {
  switch (kind) {
    case Kind::kRoom:
      return 'S';
    case Kind::kFlag:
      return 'F';
    case Kind::kObject:
      return 'N';
    case Kind::kPassage:
      return 'X';
    case Kind::kCommand:
      break;
  }
  return 0;
}

}  // namespace

void SourceReader::Error(const Origin& origin, const std::string& message) {
  // The flag tells an error (true) from a warning (false). Only an error also marks its line as
  // mistaken and sets failed.
  story.messages.push_back({origin, true, message});
  Doubt(origin);
  failed = true;
}

void SourceReader::Warning(const Origin& origin, const std::string& message) {
  story.messages.push_back({origin, false, message});
}

void SourceReader::Doubt(const Origin& origin) {
  story.data.mistakes.lines.insert({origin.file, origin.line});
}

void SourceReader::Unknown(Kind kind) {
  if (char letter = KindLetter(kind); letter != 0) {
    story.data.mistakes.unknown.insert(letter);
  }
}

void SourceReader::Named(Kind kind, const std::string& name) {
  SourceMistakes& mistakes = story.data.mistakes;
  // Passages must be handled before the lookup below: numbers has four slots, and kPassage would
  // index a fifth.
  if (kind == Kind::kPassage) {
    if (auto found = passages.find(name); found != passages.end()) {
      mistakes.passages.insert(found->second);
    }
    return;
  }
  const std::map<std::string, int>& names = numbers[static_cast<int>(kind)];
  // A name not found is passed over in silence, and so is a command, whose letter is 0.
  if (auto found = names.find(name); found != names.end() && KindLetter(kind) != 0) {
    mistakes.named.insert({KindLetter(kind), found->second});
  }
}

std::vector<std::string> DeclaredNames(const SourceReader& reader, Kind kind) {
  std::vector<std::string> names;
  if (kind == Kind::kPassage) {
    for (const auto& [name, argument] : reader.passages) {
      names.push_back(name);
    }
    return names;
  }
  for (const auto& [name, number] : reader.numbers[static_cast<int>(kind)]) {
    names.push_back(name);
  }
  return names;
}

void NoteNamesOnMistakenLine(SourceReader& reader, const SourceLine& line) {
  reader.Doubt(line.origin);
  for (const Word& word : SplitWords(line.text)) {
    // "Fvrata" (a letter written against its name) names vrata all the same.
    std::string_view text = word.text;
    // A lone capital is left as it is and then fails IsName, so an item letter standing by itself
    // names nothing.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z') {
      text.remove_prefix(1);
    }
    if (IsName(text)) {
      // The same word may be declared in several kinds, and a mistaken line does not tell which
      // was meant, so each match is recorded. Commands are left out because Named keeps nothing
      // for them.
      for (Kind kind : {Kind::kRoom, Kind::kFlag, Kind::kObject, Kind::kPassage}) {
        reader.Named(kind, std::string(text));
      }
    }
  }
}

bool CheckStorable(SourceReader& reader, const Origin& origin, std::string_view text) {
  constexpr unsigned char kFirstPlain = 32;
  constexpr unsigned char kTab = 9;
  for (char c : text) {
    // Without the cast, bytes above 127, as in UTF-8 letters, would be negative where char is
    // signed and would be refused as control characters.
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
      // No error is written here, because some files are optional; ReadNeededSourceLines makes one
      // for those that are not.
      return SourceRead::kMissing;
  }
  std::string_view rest = contents;
  int number = 0;
  while (!rest.empty()) {
    lines.push_back({std::string(TakeLine(rest)), {relative, ++number}});
  }
  return SourceRead::kRead;
}

bool ReadNeededSourceLines(SourceReader& reader, const std::string& relative,
                           std::vector<SourceLine>& lines) {
  SourceRead read = ReadSourceLines(reader, relative, lines);
  // A refused file already got its error from ReadSourceLines, so only a missing one is reported
  // here.
  if (read == SourceRead::kMissing) {
    reader.Error({relative, 0}, "cannot read the file");
  }
  return read == SourceRead::kRead;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsCommentOrBlank(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) {
    ++first;
  }
  // The size test must come first, since a blank line leaves first at the end of the text. A "#"
  // after other text does not make a comment.
  return first == text.size() || text[first] == '#';
}

bool IsName(std::string_view word) {
  // As a name starts with a letter and a number has only digits, no word can be both; ResolveName
  // relies on this when it tries digits first. Only ASCII letters count, so "ključ" is not a name.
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
    // The word is a view into TEXT, so the text must outlive the list. "cover  a.png" gives
    // "cover" at 0 and "a.png" at 7.
    words.push_back({text.substr(start, i - start), start});
  }
  return words;
}

std::string_view TextAfterWord(std::string_view text, const Word& word) {
  std::size_t end = word.start + word.text.size();
  // Only one blank is dropped: after "title", two blanks and "X" leave " X". When the word ends
  // the text, end equals the size and the result is empty.
  if (end < text.size()) {
    ++end;  // the one blank that separates the word from the text
  }
  return text.substr(end);
}

bool ParseNumber(SourceReader& reader, const Origin& origin, std::string_view what,
                 std::string_view word, int least, int most, int& number) {
  std::string_view digits = word;
  // A minus counts as a sign only where the range reaches below zero; elsewhere it stays in digits
  // and the word is refused as no number.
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
    // The cap keeps a long row of digits from overflowing. It lies far above the largest int, so a
    // capped value still fails the range check below, and ten times the cap fits in a long long.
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
  // NUMBER is written only on success; after an error the caller's value is unchanged.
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
    // Six digits are passed on as they stand, leading zeros included, without a look at the
    // declared passages. Numbers of the other kinds are written anew, so "007" becomes "7".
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
      // A number out of range points to no particular thing, so the whole kind is marked as
      // possibly named.
      reader.Unknown(kind);
      return std::nullopt;
    }
    return std::to_string(number);
  }
  if (!IsName(word)) {
    reader.Error(origin,
                 "\"" + std::string(word) + "\" is not " + WithArticle(kind) + " name or number");
    reader.Unknown(kind);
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
  // The test for passages must come first, as brokenNames has no slot for them.
  if (kind != Kind::kPassage &&
      reader.brokenNames[static_cast<int>(kind)].contains(std::string(word))) {
    // Its declaration said the mistake; this line is not said again.
    reader.Doubt(origin);
    return std::nullopt;
  }
  // A word declared only as another kind gets its own message at each use, such as "vrata is an
  // object, not a flag", and does not enter unknownUses.
  std::string others = OtherKindsNamed(reader, kind, word);
  if (!others.empty()) {
    reader.Error(origin, std::string(word) + " is " + others + ", not " + WithArticle(kind));
    reader.Unknown(kind);
    return std::nullopt;
  }
  // The insert finds an earlier use of the same kind and word, or makes a new entry. Since the
  // kind is part of the key, a word missing both as a room and as a flag is reported once for
  // each.
  auto [use, first] = reader.unknownUses.insert({{kind, std::string(word)}, {}});
  if (!first) {
    ++use->second.otherLines;
    reader.Doubt(origin);
    return std::nullopt;
  }
  // Must be taken before the Error call below: the present size is the index its message will get.
  use->second.message = reader.story.messages.size();
  std::optional<std::string> meant = NearestName(word, DeclaredNames(reader, kind));
  if (meant) {
    reader.Error(origin, "no " + what + " is named " + std::string(word) + " (did you mean " +
                             *meant + "?)");
    // With a near name, only that one thing is marked as possibly meant; without one, the whole
    // kind is.
    reader.Named(kind, *meant);
  } else {
    reader.Error(origin, "no " + what + " is named " + std::string(word));
    reader.Unknown(kind);
  }
  return std::nullopt;
}

void CountOtherUses(SourceReader& reader) {
  for (const auto& [name, use] : reader.unknownUses) {
    if (use.otherLines > 0) {
      // The message is found by its index, so nothing may be removed or reordered among the
      // messages before this. A name used on four lines has its error at the first and gets " (3
      // more lines use it)". A second run would add the text again.
      reader.story.messages[use.message].text +=
          " (" + std::to_string(use.otherLines) +
          (use.otherLines == 1 ? " more line uses it)" : " more lines use it)");
    }
  }
}

std::optional<int> ResolveNumber(SourceReader& reader, const Origin& origin, Kind kind,
                                 std::string_view word) {
  std::optional<std::string> text = ResolveName(reader, origin, kind, word);
  if (!text) {
    return std::nullopt;
  }
  // For these four kinds the text comes from std::to_string of an int, so stoi can neither fail
  // nor overflow. A passage must not be asked for here, as its text is an X argument.
  return std::stoi(*text);
}

}  // namespace avd

// What the readers of a story's source files share: the lines of a source file, the words of a
// line, the names declared so far and the error messages.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/avd/source/story_source.h"

namespace avd {

// A line of a source file without its line end.
struct SourceLine {
  std::string text;
  Origin origin;
};

// The kinds of name a story declares. Each kind has its own names.
enum class Kind { kRoom, kFlag, kObject, kCommand, kPassage };

// "room", "flag", "object", "command", "passage".
std::string_view KindName(Kind kind);
// "a room", "an object".
std::string WithArticle(Kind kind);

// The numbers a name of the kind may stand for (not for passages).
struct NumberRange {
  int least = 0;
  int most = 0;
};
NumberRange RangeOf(Kind kind);

// A `lines FILE N` directive of story.txt.
struct LinesDirective {
  int count = 0;
  Origin origin;
};

struct SourceReader {
  SourceReader(std::string folder, StorySource& into) : src(std::move(folder)), story(into) {}

  std::string src;  // the story folder
  StorySource& story;
  bool failed = false;

  // Name to number of rooms, flags, objects and commands (indexed by Kind); passage name to
  // X argument.
  std::map<std::string, int> numbers[4];
  std::map<std::string, std::string> passages;

  // From story.txt: the synonyms line of each command and object, the points of the flags,
  // the points-line and the lines directives.
  std::map<int, SourceLine> commandSynonyms;
  std::map<int, SourceLine> objectSynonyms;
  std::map<int, int> points;
  std::optional<SourceLine> pointsLine;
  std::map<std::string, LinesDirective> linesDirectives;
  // The names of rooms, flags, objects and commands whose declaration had a mistake (indexed
  // by Kind): their uses were said with the declaration and are not said again.
  std::set<std::string> brokenNames[4];
  // Each name that names nothing, by kind and word: the message said at its first use, and the
  // other lines that use it, which get no message of their own.
  struct UnknownUse {
    std::size_t message = 0;  // in the story's messages
    int otherLines = 0;
  };
  std::map<std::pair<Kind, std::string>, UnknownUse> unknownUses;

  // Keeps the error at ORIGIN among the story's messages; the line is a mistaken one.
  void Error(const Origin& origin, const std::string& message);
  // Keeps a warning, which does not stop the build.
  void Warning(const Origin& origin, const std::string& message);
  // The line at ORIGIN lost an item to a mistake said elsewhere.
  void Doubt(const Origin& origin);
  // A mistaken line may name any thing of KIND (a room, flag, object or passage).
  void Unknown(Kind kind);
  // A mistaken line names the thing of KIND called NAME, when there is one.
  void Named(Kind kind, const std::string& name);
};

// The names a story declares of KIND, in the order of their names.
std::vector<std::string> DeclaredNames(const SourceReader& reader, Kind kind);

// Every name on the mistaken LINE that names something, kept as what the line may name: the
// line did not make it into the story, so the check cannot see what it sets, gives or shows.
void NoteNamesOnMistakenLine(SourceReader& reader, const SourceLine& line);

// What came of reading a source file.
enum class SourceRead {
  kRead,
  kMissing,  // not there, or it could not be read
  kRefused,  // not a regular file, or a link out of the story folder: an error at the file
};

// The lines of the source file RELATIVE (to the story folder), each without its LF or CR LF.
// A file that is there but is no regular file inside the folder is refused with an error at it.
SourceRead ReadSourceLines(SourceReader& reader, const std::string& relative,
                           std::vector<SourceLine>& lines);
// The lines of a source file the story names or cannot do without, as ReadSourceLines reads
// them; a file missing or unreadable is an error at it ("cannot read the file"). False unless
// the file was read.
bool ReadNeededSourceLines(SourceReader& reader, const std::string& relative,
                           std::vector<SourceLine>& lines);
// True for a line of story.txt, actions*.txt, scripts.txt and intro.txt that says nothing: a
// blank line or a comment (first non-blank character "#").
bool IsCommentOrBlank(std::string_view text);

bool IsBlank(char c);
// A name: a small letter, then small letters, digits, "_", "." and "-".
bool IsName(std::string_view word);
bool IsDigits(std::string_view word);

// A word of a line and where it starts.
struct Word {
  std::string_view text;
  std::size_t start = 0;
};
// The blank-separated words of TEXT.
std::vector<Word> SplitWords(std::string_view text);
// The text after the first word of TEXT and the one blank after it, as it stands.
std::string_view TextAfterWord(std::string_view text, const Word& word);

// Text that goes into a data file as it stands (a passage line, synonyms, a raw line, text
// between backquotes, the points-line) cannot hold a byte below 32: the game reads such a
// byte back as another character, and CR, LF and byte 26 end the line or the file. Writes an
// error at ORIGIN for the first one and returns false.
bool CheckStorable(SourceReader& reader, const Origin& origin, std::string_view text);

// Reads a decimal number of the kind's range (or LEAST..MOST) into NUMBER; writes an error at
// ORIGIN and returns false when WORD is no such number.
bool ParseNumber(SourceReader& reader, const Origin& origin, std::string_view what,
                 std::string_view word, int least, int most, int& number);

// The data text a name or number of the kind stands for: the number in decimal without leading
// zeros, or for a passage its X argument. Writes an error and returns nothing when WORD names
// nothing of the kind.
std::optional<std::string> ResolveName(SourceReader& reader, const Origin& origin, Kind kind,
                                       std::string_view word);

// The number of a name or number of a room, flag, object or command, checked for its range.
std::optional<int> ResolveNumber(SourceReader& reader, const Origin& origin, Kind kind,
                                 std::string_view word);

// Adds to the message of each name that names nothing how many other lines use it.
void CountOtherUses(SourceReader& reader);

// The parts of the reading, in the order ReadStorySource runs them.
void ReadDeclarations(SourceReader& reader);
void ReadPassageFiles(SourceReader& reader);
void ReadActionFiles(SourceReader& reader);
void ReadScripts(SourceReader& reader);
void ReadIntro(SourceReader& reader);
// izgovor.txt, when the story has one: the pronunciation list of speech.
void ReadPronunciations(SourceReader& reader);

}  // namespace avd

// A story as the game sees it: the plain lines of each of its data files, each line knowing
// where it came from. `avd build` makes one from a story's source folder, `avd unpack` and
// `avd check` read one from a folder of data files.
#pragma once

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace avd {

// A file and a line in it, counted from 1 (0: the file as a whole). For a story read from
// its source this is a source file (relative to the story folder); for one read from data
// files it is the data file itself.
struct Origin {
  std::string file;
  int line = 0;
};

// "FILE:LINE", as messages name a line.
inline std::string Place(const Origin& origin) {
  return origin.file + ":" + std::to_string(origin.line);
}

// ORIGIN's file as the user names it, inside the story folder FOLDER as they gave it
// ("lighthouse/actions.txt"; "actions.txt" for "."), with ":LINE" when it has a line. The
// messages of check, build and test all name their places this way.
std::string PlaceIn(const std::string& folder, const Origin& origin);
// TEXT with each control character written as '?', so that a message quoting a line of a story
// cannot break the line it is printed on.
std::string Printable(std::string text);

// One line of a data file, plain (descrambled).
struct DataLine {
  std::string text;
  Origin origin;
  // For a condition or action line of an action file made from alternative lines: where each
  // of its alternatives was written, in order. Empty for every other line.
  std::vector<Origin> alternatives;
};

struct DataFile {
  std::vector<DataLine> lines;
  Origin origin;  // where the file as a whole was made (a declaration, a text file, itself)
  // False when the stored bytes are not what writing these lines again would give (odd line
  // ends, a byte 26, a line cut at 255 bytes, bytes that are their own plain character).
  bool exact = true;
};

// The story's names, when it was read from its source: number to name and declaration.
struct NamedThing {
  std::string name;
  Origin origin;
};
struct StoryNames {
  std::map<int, NamedThing> rooms;
  std::map<int, NamedThing> flags;
  std::map<int, NamedThing> objects;
  std::map<int, NamedThing> commands;
  std::map<int, std::string> roomTitles;  // what stands after a room's name, for the reader
  // Passages by their X argument (file prefix, first and last line: "030104").
  std::map<std::string, NamedThing> passages;
};

// "12 (vrata)": the number with the name NAMES give it, or "12" alone without one.
std::string NumberAndName(const std::map<int, NamedThing>& names, int number);

// What the mistakes of a story's source leave uncertain, so that `avd check` says each mistake
// once and not also what follows from it: the lines that had a mistake (or lost an item to
// one elsewhere), and what those lines name, which the story may set, give, enter or show
// where the check cannot see it. Kinds are the item letters of their actions: 'F' flags,
// 'N' objects, 'S' rooms, 'X' passages.
struct SourceMistakes {
  std::set<std::pair<std::string, int>> lines;  // file and line
  std::set<std::pair<char, int>> named;         // a flag, object or room by its number
  std::set<std::string> passages;               // a passage by its X argument
  std::set<char> unknown;        // kinds a mistaken line names in a way the check cannot tell
  bool pointsUncertain = false;  // a flag's declaration had a mistake: its points are unknown

  bool OnMistakenLine(const Origin& origin) const {
    return lines.contains({origin.file, origin.line});
  }
  bool MayName(char kind, int number) const {
    return unknown.contains(kind) || named.contains({kind, number});
  }
};

struct StoryData {
  // The scrambled text files by their name in the data folder: "komande.avd", "objekti.avd",
  // "12obj.avd", "1spec.avd", "1room.avd", "03txt.avd", "poeni.avd".
  std::map<std::string, DataFile> files;
  // The intro's files the story provides ("potpis.avd", "pic1.avd", "pic1herc.avd"), with
  // where each is made.
  std::map<std::string, Origin> introFiles;
  StoryNames names;         // empty for a story read from data files
  SourceMistakes mistakes;  // empty for a story read from data files, or without mistakes
};

// The names of the intro's files.
inline const std::set<std::string> kIntroFileNames = {"potpis.avd", "pic1.avd", "pic1herc.avd"};

// Reads every "*.avd" of DIR except "config.avd" into STORY: the intro's files by name only,
// every other file descrambled line by line as the game reads it. Messages go to ERR; false
// when DIR cannot be read.
bool ReadStoryDataFolder(const std::string& dir, StoryData& story, std::ostream& err);

// The bytes of a data file holding LINES: each line scrambled and ended by CR LF.
std::string StoredDataFile(const std::vector<DataLine>& lines);

// The action file of command N: "12obj.avd" gives 12; 0 for any other name.
int ActionFileCommand(std::string_view fileName);
// What a script file is called in the story's source: "every turn" for 1spec.avd, "room
// script N" for Nroom.avd.
std::string ScriptName(std::string_view fileName);
// A passage file: two digits and "txt.avd", the only names an X item can give.
bool IsPassageFileName(std::string_view fileName);

}  // namespace avd

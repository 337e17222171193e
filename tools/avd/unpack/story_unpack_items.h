// The items of a data file's line as unpack writes them: symbolic where the line reads back
// exactly (`N kljuc`), as stored where not (`F012`), and skipped text between backquotes.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace avd {

// The generated names of a story being unpacked, by number (passages by X argument).
struct UnpackNames {
  std::map<int, std::string> rooms;
  std::map<int, std::string> flags;
  std::map<int, std::string> objects;
  std::map<int, std::string> commands;
  std::map<std::string, std::string> passages;
};

// What the items of some lines name in a form that can be written by name.
struct References {
  std::set<int> rooms;
  std::set<int> flags;
  std::set<int> objects;
  std::set<std::string> passages;  // X arguments of six digits
};

// Adds what the items of TEXT name to REFERENCES.
void CollectReferences(std::string_view text, References& references);

// The items of TEXT in the source form, separated by blanks; nothing when the line cannot be
// written so (a backquote in a skipped part). Names not in NAMES are written as stored.
std::optional<std::string> SourceItems(std::string_view text, const UnpackNames& names);

}  // namespace avd

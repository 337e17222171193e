// What a story says of itself: its IFID, which names it wherever it goes, and its
// bibliographic record, as the story's source declares them and a package's story.iFiction
// holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace package {

struct StoryMetadata {
  std::string ifid;  // a UUID in capitals: "0B5E2C2A-..."
  std::string title;
  std::string author;
  std::string language;                  // a language tag: "sr-Latn"
  std::string headline;                  // "Tekstualna avantura"
  std::string firstPublished;            // "2026" or "2026-12-25"
  std::vector<std::string> description;  // its paragraphs
};

// A UUID written in capitals, 8-4-4-4-12 hexadecimal digits, as an IFID of a story package is.
bool IsIfid(std::string_view text);
// A fresh IFID: a random (version 4) UUID in capitals.
std::string NewIfid();

// A language tag of letters, digits and "-" starting with two or three letters: "sr-Latn".
bool IsLanguageTag(std::string_view text);
// The language a story in the language `tag` is spoken in, as speech services name languages:
// the tag's first part in small letters ("sr" for "sr-Latn"; the script does not change how a
// text sounds). Empty for what is no language tag.
std::string SpokenLanguage(std::string_view tag);
// A year, or a day of it: "2026", "2026-12-25".
bool IsPublicationDate(std::string_view text);

// What is wrong with a text of the record, or nothing: it is UTF-8 without control characters.
std::string MetadataTextProblem(std::string_view text);
// The same for a description's text of several lines (LF or CR LF).
std::string DescriptionTextProblem(std::string_view text);
// The text with every run of blanks (spaces, tabs, line ends) made one space, and none at its
// ends, as the record keeps its texts.
std::string NormalSpaces(std::string_view text);

// The names of the bibliographic fields left empty, in the order of the record: "title",
// "author", "language", "headline", "first published", "description".
std::vector<std::string> MissingFields(const StoryMetadata& metadata);

}  // namespace package

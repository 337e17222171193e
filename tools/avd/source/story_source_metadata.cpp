// story.txt's declarations of the story's package: `ifid`, `title`, `author`, `language`,
// `headline`, `first-published`, `description` (one paragraph a line), `cover FILE` and
// `describe picture-N|bus-map TEXT` (one line of the description a line).
#include "tools/avd/source/story_source_metadata.h"

#include <algorithm>

#include "package/package_rules.h"

namespace avd {

// Carries a story's package data between lines of story.txt and the reader's PackagePlan, in both
// directions. Going in, ReadPackageDeclaration picks a reader by the line's first word, and that
// reader either stores the checked value in the plan or records an error at the line. Going out,
// PackageDeclarations turns metadata, cover and descriptions back into such lines. The table
// kFields serves both directions for the fields given once, while the keyword list here is
// separate text that must be kept in step with it by hand.
const char* const kPackageKeywords =
    "ifid, title, author, language, headline, first-published, description, cover or describe";

namespace {

using package::StoryMetadata;

// A field given once, its text after the keyword.
struct Field {
  const char* keyword;
  std::string StoryMetadata::*text;
};

// The order of the rows is also the order in which PackageDeclarations writes the fields.
constexpr Field kFields[] = {
    {"ifid", &StoryMetadata::ifid},         {"title", &StoryMetadata::title},
    {"author", &StoryMetadata::author},     {"language", &StoryMetadata::language},
    {"headline", &StoryMetadata::headline}, {"first-published", &StoryMetadata::firstPublished},
};

// The description's entry of a `describe` line's subject ("picture-1" to "picture-1.txt").
std::string DescriptionEntry(std::string_view subject) {
  // A subject counts only when its name plus ".txt" is one of the package's entries; the empty
  // string means no such entry, which ReadDescribe turns into an error.
  std::string entry = std::string(subject) + ".txt";
  const auto& entries = package::kDescriptionEntries;
  return std::find(entries.begin(), entries.end(), entry) != entries.end() ? entry : "";
}

// What is wrong with the value of a field, or nothing.
std::string FieldProblem(std::string_view keyword, const std::string& value) {
  // Title, author and headline have no form of their own, so they pass every test here and reach
  // the empty result at the end.
  if (keyword == "ifid" && !package::IsIfid(value)) {
    return "ifid takes a UUID in capitals (such as " + package::NewIfid() + ", made just now)";
  }
  if (keyword == "language" && !package::IsLanguageTag(value)) {
    return "language takes a language tag, such as sr-Latn or en";
  }
  if (keyword == "first-published" && !package::IsPublicationDate(value)) {
    return "first-published takes a year or a day, such as 2026 or 2026-12-25";
  }
  return "";
}

bool ReadField(SourceReader& reader, const SourceLine& line, const std::vector<Word>& words,
               const Field& field) {
  PackagePlan& plan = reader.story.packagePlan;
  // A reference into the plan itself, so the assignment to text further down is what stores the
  // field.
  std::string& text = plan.metadata.*field.text;
  std::string value = package::NormalSpaces(TextAfterWord(line.text, words[0]));
  std::string problem = package::MetadataTextProblem(value);
  if (problem.empty()) {
    problem = value.empty() ? std::string(field.keyword) + " needs a text"
                            : FieldProblem(field.keyword, value);
  }
  // This replaces an earlier problem, so a second bad value is reported as a repeat. A refused
  // value is never stored and leaves the text empty: after a bad ifid, a correct one on a later
  // line is still accepted.
  if (!text.empty()) {
    problem = std::string(field.keyword) + " is given twice";
  }
  if (!problem.empty()) {
    reader.Error(line.origin, problem);
    // True means the keyword was recognised, not that its value was good; the mistake travels
    // through reader.Error alone.
    return true;
  }
  text = value;
  if (field.text == &StoryMetadata::ifid) {
    plan.ifidOrigin = line.origin;
  }
  return true;
}

void ReadDescribe(SourceReader& reader, const SourceLine& line, const std::vector<Word>& words) {
  std::string entry = words.size() >= 2 ? DescriptionEntry(words[1].text) : "";
  if (entry.empty()) {
    reader.Error(line.origin,
                 "describe takes picture-1, picture-2, picture-3, picture-4 or bus-map, then a "
                 "line of its description");
    return;
  }
  // The text runs from the third word to the end of the line, keeping the blanks between and after
  // its words. With only two words it is empty, which stands for an empty line in the description.
  std::string text(words.size() >= 3 ? std::string_view(line.text).substr(words[2].start) : "");
  if (std::string problem = package::MetadataTextProblem(text); !problem.empty()) {
    reader.Error(line.origin, problem);
    return;
  }
  // The first line of an entry creates its list, and later ones append, so the order in story.txt
  // is the order of the description.
  reader.story.packagePlan.descriptions[entry].push_back(text);
}

void ReadCover(SourceReader& reader, const SourceLine& line, const std::vector<Word>& words) {
  PackagePlan& plan = reader.story.packagePlan;
  // The path is the whole rest of the line, so a file name may contain blanks. The word count
  // keeps a keyword followed only by blanks from passing as a path.
  std::string path(words.size() >= 2 ? TextAfterWord(line.text, words[0]) : "");
  if (path.empty()) {
    reader.Error(line.origin, "cover takes the path of a PNG image in the story folder");
  } else if (!plan.cover.empty()) {
    reader.Error(line.origin, "cover is given twice (first at " + Place(plan.coverOrigin) + ")");
  } else {
    plan.cover = path;
    plan.coverOrigin = line.origin;
  }
}

// An empty text gives no line at all: a bare keyword such as "title" would be refused when read
// back.
std::string Lines(std::string_view keyword, std::string_view text) {
  return text.empty() ? "" : std::string(keyword) + " " + std::string(text) + "\n";
}

}  // namespace

bool ReadPackageDeclaration(SourceReader& reader, const SourceLine& line,
                            const std::vector<Word>& words) {
  std::string_view keyword = words[0].text;
  for (const Field& field : kFields) {
    if (keyword == field.keyword) {
      return ReadField(reader, line, words, field);
    }
  }
  if (keyword == "description") {
    std::string paragraph = package::NormalSpaces(TextAfterWord(line.text, words[0]));
    std::string problem = package::MetadataTextProblem(paragraph);
    if (!problem.empty() || paragraph.empty()) {
      reader.Error(line.origin, problem.empty() ? "description needs a text" : problem);
    } else {
      reader.story.packagePlan.metadata.description.push_back(paragraph);
    }
    return true;
  }
  if (keyword == "describe") {
    ReadDescribe(reader, line, words);
    return true;
  }
  if (keyword == "cover") {
    ReadCover(reader, line, words);
    return true;
  }
  return false;
}

std::string PackageDeclarations(const package::StoryMetadata& metadata, const std::string& cover,
                                const std::map<std::string, std::string>& descriptions) {
  std::string lines =
      "# ---------------------------------------------------------------- the story package\n"
      "# What `avd pack` writes into the package's story.iFiction. The ifid names the story\n"
      "# wherever it goes: keep it for every version of this story.\n";
  for (const Field& field : kFields) {
    lines += Lines(field.keyword, metadata.*field.text);
  }
  for (const std::string& paragraph : metadata.description) {
    lines += Lines("description", paragraph);
  }
  lines += Lines("cover", cover);
  // Walking the fixed list instead of the map gives the package's own order and passes over map
  // keys that are no description entry.
  for (std::string_view entry : package::kDescriptionEntries) {
    auto found = descriptions.find(std::string(entry));
    if (found == descriptions.end()) {
      continue;
    }
    // Cuts the four characters of ".txt", undoing DescriptionEntry: "picture-1.txt" becomes
    // "picture-1".
    std::string subject(entry.substr(0, entry.size() - 4));
    std::string_view text = found->second;
    // One line of story.txt a line of the description; its last line end is the file's own.
    if (text.ends_with('\n')) {
      text.remove_suffix(1);
    }
    // The "<=" keeps empty lines. "a\n\nb" has size 4 and gives "a" at 0, an empty part at 2 and
    // "b" at 3; start then becomes 5 and the loop ends. An empty text still gives one bare
    // describe line.
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = std::min(text.find('\n', start), text.size());
      std::string part(text.substr(start, end - start));
      if (part.ends_with('\r')) {
        part.pop_back();
      }
      lines += "describe " + subject + (part.empty() ? "" : " " + part) + "\n";
      start = end + 1;
    }
  }
  return lines;
}

}  // namespace avd

// The iFiction record written from a story's metadata and read back into it.
#include "package/ifiction.h"

#include "package/markup_text.h"
#include "package/xml_reader.h"

namespace package {

namespace {

// Written as the record's default namespace. ReadIFiction goes by element names and does not
// compare this value.
constexpr std::string_view kNamespace = "http://babel.ifarchive.org/protocol/iFiction/";

// "      <NAME>TEXT</NAME>\n", or nothing for an empty text.
std::string Field(std::string_view name, std::string_view text) {
  // Leaving the element out loses nothing: FieldText gives an empty text for an absent child, so
  // an empty field reads back as empty.
  if (text.empty()) {
    return "";
  }
  std::string tag(name);
  return "      <" + tag + ">" + EscapedMarkup(text) + "</" + tag + ">\n";
}

// Each paragraph is escaped by itself before joining, so the <br/> between them stays markup while
// the same characters inside a paragraph become text. Empty paragraphs do not survive a round
// trip: "A", "", "B" is written as A<br/><br/>B and read back as "A", "B".
std::string Description(const std::vector<std::string>& paragraphs) {
  std::string joined;
  for (const std::string& paragraph : paragraphs) {
    joined += (joined.empty() ? "" : "<br/>") + EscapedMarkup(paragraph);
  }
  return joined.empty() ? "" : "      <description>" + joined + "</description>\n";
}

// The text of the child NAME of PARENT, its blanks made single spaces; empty when absent.
std::string FieldText(const XmlElement* parent, std::string_view name) {
  // PARENT may be null when its whole section is absent, which lets ReadIFiction pass on the
  // result of Child unchecked.
  const XmlElement* child = parent != nullptr ? parent->Child(name) : nullptr;
  return child != nullptr ? NormalSpaces(child->Text()) : "";
}

// The description's paragraphs, parted by <br/>; empty ones left out.
std::vector<std::string> Paragraphs(const XmlElement* bibliographic) {
  const XmlElement* description =
      bibliographic != nullptr ? bibliographic->Child("description") : nullptr;
  std::vector<std::string> paragraphs;
  if (description == nullptr) {
    return paragraphs;
  }
  for (const std::string& run : description->runs) {
    // Blanks are normalised before the test for emptiness, so a run of only line breaks and
    // indentation between two <br/> is dropped too.
    std::string paragraph = NormalSpaces(run);
    if (!paragraph.empty()) {
      paragraphs.push_back(paragraph);
    }
  }
  return paragraphs;
}

}  // namespace

// Nothing is validated here: the IFID and the texts are only escaped. A record made from metadata
// that breaks the rules is still written, and ReadIFiction then refuses it.
std::string WriteIFiction(const StoryMetadata& metadata, const std::optional<ImageSize>& cover) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<ifindex version=\"1.0\" xmlns=\"" + std::string(kNamespace) + "\">\n";
  xml += "  <story>\n";
  xml += "    <identification>\n";
  xml += "      <ifid>" + EscapedMarkup(metadata.ifid) + "</ifid>\n";
  xml += "      <format>" + std::string(kFormatName) + "</format>\n";
  xml += "    </identification>\n";
  xml += "    <bibliographic>\n";
  // The Treaty's order of the fields.
  xml += Field("title", metadata.title);
  xml += Field("author", metadata.author);
  xml += Field("language", metadata.language);
  xml += Field("headline", metadata.headline);
  xml += Field("firstpublished", metadata.firstPublished);
  xml += Description(metadata.description);
  xml += "    </bibliographic>\n";
  // The cover's section goes one way only: ReadIFiction does not read it, so the size has to come
  // from the image again.
  if (cover) {
    xml += "    <cover>\n";
    xml += "      <format>png</format>\n";
    xml += "      <height>" + std::to_string(cover->height) + "</height>\n";
    xml += "      <width>" + std::to_string(cover->width) + "</width>\n";
    xml += "    </cover>\n";
  }
  xml += "  </story>\n";
  xml += "</ifindex>\n";
  return xml;
}

bool ReadIFiction(std::string_view document, StoryMetadata& metadata, std::string& problem) {
  // Cleared first so that nothing of an earlier record remains in fields this one lacks. After a
  // failure further down it may be partly filled, so it is usable only when the result is true.
  metadata = StoryMetadata{};
  XmlElement root;
  if (!ReadXml(document, root, problem)) {
    return false;
  }
  const XmlElement* story = root.Child("story");
  if (root.name != "ifindex" || story == nullptr) {
    problem = "not an iFiction record (no <ifindex> with a <story>)";
    return false;
  }
  const XmlElement* identification = story->Child("identification");
  metadata.ifid = FieldText(identification, "ifid");
  // A missing <identification>, a missing <ifid> and a blank one all arrive here as an empty text
  // and share the first message; the second quotes what was found.
  if (!IsIfid(metadata.ifid)) {
    problem = metadata.ifid.empty()
                  ? "no <ifid> in <identification>"
                  : "the ifid \"" + metadata.ifid + "\" is not a UUID in capitals";
    return false;
  }
  // Unlike the identification, this section may be absent: the pointer is then null, and the texts
  // and the description stay empty.
  const XmlElement* bibliographic = story->Child("bibliographic");
  metadata.title = FieldText(bibliographic, "title");
  metadata.author = FieldText(bibliographic, "author");
  metadata.language = FieldText(bibliographic, "language");
  metadata.headline = FieldText(bibliographic, "headline");
  metadata.firstPublished = FieldText(bibliographic, "firstpublished");
  metadata.description = Paragraphs(bibliographic);
  // Pairs each element name with a pointer to the text just read, so the check below can name the
  // offending element without copying the texts. The first bad one in this order is reported and
  // ends the reading.
  const std::pair<const char*, const std::string*> texts[] = {
      {"title", &metadata.title},
      {"author", &metadata.author},
      {"language", &metadata.language},
      {"headline", &metadata.headline},
      {"firstpublished", &metadata.firstPublished}};
  for (const auto& [name, text] : texts) {
    if (std::string what = MetadataTextProblem(*text); !what.empty()) {
      problem = std::string("<") + name + ">: " + what;
      return false;
    }
  }
  // The description is checked paragraph by paragraph, after the split at <br/>, so
  // MetadataTextProblem judges each one as a text of its own.
  for (const std::string& paragraph : metadata.description) {
    if (std::string what = MetadataTextProblem(paragraph); !what.empty()) {
      problem = "<description>: " + what;
      return false;
    }
  }
  return true;
}

}  // namespace package

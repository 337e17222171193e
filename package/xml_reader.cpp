// The XML reader: one pass over the document, an element at a time, nested no deeper than a
// record needs.
#include "package/xml_reader.h"

#include <cstdint>

namespace package {

namespace {

// Bounds the recursion between Element and Contents, so a deeply nested document ends in a message
// rather than a full stack. The root is at depth 0, so 33 levels are accepted.
constexpr int kDeepest = 32;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Looser than XML's own rule: a name is whatever runs up to a blank or a markup character, so ":"
// and the bytes of UTF-8 letters belong to it.
bool IsNameCharacter(char c) {
  return !IsSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// The shifts bind before the |. For example, 0xE9 takes the second branch: 0xC0 | 3 gives 0xC3 and
// 0x80 | 0x29 gives 0xA9.
void AppendUtf8(std::uint32_t code, std::string& text) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | code >> 6);
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | code >> 12);
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | code >> 18);
    text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A cursor over the document: the methods move `at` forward past what they accept, and those
// returning bool give false once `problem` is set, which callers pass straight up.
struct XmlReader {
  std::string_view document;
  std::size_t at = 0;
  std::string problem;

  bool Fail(const std::string& what) {
    // The first message is kept, with a byte position counted from 1.
    if (problem.empty()) {
      problem = what + " (at byte " + std::to_string(at + 1) + ")";
    }
    return false;
  }

  // substr throws when `at` lies past the end, so every step must leave `at` no greater than the
  // document's size; at the end itself this is simply false.
  bool Ahead(std::string_view text) const { return document.substr(at).starts_with(text); }

  // Passes over everything up to and including END.
  bool SkipPast(std::string_view end, const char* what) {
    // When the end is not found `at` stays put, so the message points to where the construct
    // starts.
    std::size_t found = document.find(end, at);
    if (found == std::string_view::npos) {
      return Fail(std::string(what) + " that never ends");
    }
    at = found + end.size();
    return true;
  }

  void SkipSpaces() {
    while (at < document.size() && IsSpace(document[at])) {
      ++at;
    }
  }

  // Comments and processing instructions, and the spaces between them.
  bool SkipMisc() {
    for (;;) {
      SkipSpaces();
      if (Ahead("<!--")) {
        if (!SkipPast("-->", "a comment")) {
          return false;
        }
      } else if (Ahead("<?")) {
        if (!SkipPast("?>", "a processing instruction")) {
          return false;
        }
      } else if (Ahead("<!DOCTYPE")) {
        return Fail("a DOCTYPE, which this record has no use for");
      } else {
        return true;
      }
    }
  }

  std::string Name() {
    std::size_t start = at;
    while (at < document.size() && IsNameCharacter(document[at])) {
      ++at;
    }
    return std::string(document.substr(start, at - start));
  }

  // "&lt;", "&#233;", "&#xE9;" and the like, AT on the "&".
  bool Reference(std::string& text) {
    std::size_t end = document.find(';', at);
    // At most 11 characters may stand between the & and the semicolon; otherwise a stray & would
    // pair with a semicolon far along in the text.
    if (end == std::string_view::npos || end - at > 12) {
      return Fail("an & that starts no reference");
    }
    std::string_view name = document.substr(at + 1, end - at - 1);
    // Moved before the name is judged, so the messages below give the position after the
    // semicolon.
    at = end + 1;
    constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [known, character] : kNamed) {
      if (name == known) {
        text += character;
        return true;
      }
    }
    if (name.size() < 2 || name[0] != '#') {
      return Fail("an unknown reference &" + std::string(name) + ";");
    }
    bool hex = name[1] == 'x';
    std::uint32_t code = 0;
    std::string_view digits = name.substr(hex ? 2 : 1);
    for (char c : digits) {
      int value = c >= '0' && c <= '9'          ? c - '0'
                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                : -1;
      if (value < 0) {
        return Fail("a character reference of no number");
      }
      // For "&#xE9;" the digits give 14 and then 14 * 16 + 9 = 233.
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    // "&#x;" gets here with no digits. The range from 0xD800 to 0xDFFF is surrogates, which have
    // no UTF-8 form.
    if (digits.empty() || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      return Fail("a character reference to no character");
    }
    AppendUtf8(code, text);
    return true;
  }

  // The attributes of a start tag, passed over; AT after the name, on the tag's end.
  bool SkipAttributes(bool& empty) {
    for (;;) {
      SkipSpaces();
      if (Ahead("/>")) {
        at += 2;
        empty = true;
        return true;
      }
      if (Ahead(">")) {
        ++at;
        empty = false;
        return true;
      }
      // An empty name means the end of the document or a character no name can start with; going
      // on would loop without moving.
      if (Name().empty()) {
        return Fail("a tag that is not closed");
      }
      SkipSpaces();
      if (!Ahead("=")) {
        return Fail("an attribute without a value");
      }
      ++at;
      SkipSpaces();
      if (at >= document.size() || (document[at] != '"' && document[at] != '\'')) {
        return Fail("an attribute value without quotes");
      }
      char quote = document[at++];
      // Searching for the same quote lets a value hold ">", "/" or the other quote without ending
      // the tag. References inside it are not decoded, as the value is dropped.
      std::size_t end = document.find(quote, at);
      if (end == std::string_view::npos) {
        return Fail("an attribute value that never ends");
      }
      at = end + 1;
    }
  }

  static std::string LocalName(const std::string& name) {
    // "dc:title" becomes "title", and a name without a colon stays whole.
    std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
  }

  // The contents of ELEMENT up to its end tag, whose name is QUALIFIED.
  bool Contents(XmlElement& element, const std::string& qualified, int depth) {
    for (;;) {
      if (at >= document.size()) {
        return Fail("<" + qualified + "> is never closed");
      }
      // The longer openings are tested before the bare "<" further down, which would otherwise
      // take an end tag, a comment or a CDATA section for a child element.
      if (Ahead("</")) {
        at += 2;
        std::string name = Name();
        SkipSpaces();
        // Compared with the prefix included, so "<a:b>" is closed by "</a:b>" and not by "</b>".
        if (name != qualified || !Ahead(">")) {
          return Fail("</" + name + "> where </" + qualified + "> belongs");
        }
        ++at;
        return true;
      }
      if (Ahead("<!--")) {
        if (!SkipPast("-->", "a comment")) {
          return false;
        }
      } else if (Ahead("<![CDATA[")) {
        std::size_t start = at + 9;
        if (!SkipPast("]]>", "a CDATA section")) {
          return false;
        }
        // The 9 is the length of the opening and the 3 that of "]]>". With the opening at 100 and
        // "abc" inside, `start` is 109 and `at` ends at 115, leaving 3 characters. They are taken
        // as they stand, references undecoded.
        element.runs.back() += document.substr(start, at - 3 - start);
      } else if (Ahead("<?")) {
        if (!SkipPast("?>", "a processing instruction")) {
          return false;
        }
      } else if (Ahead("<")) {
        XmlElement child;
        if (!Element(child, depth + 1)) {
          return false;
        }
        // A br is read like any element, then dropped with whatever it held, and a new run begins:
        // "a<br/>b" gives the runs "a" and "b". `runs` starts with one entry and only grows, so
        // back() is valid throughout.
        if (child.name == "br") {
          element.runs.emplace_back();
        } else {
          // The child keeps its own text, and the parent's run continues after it: "a<i>b</i>c"
          // leaves "ac" here.
          element.children.push_back(std::move(child));
        }
      } else if (Ahead("&")) {
        if (!Reference(element.runs.back())) {
          return false;
        }
      } else {
        element.runs.back() += document[at++];
      }
    }
  }

  // An element, AT on its "<".
  bool Element(XmlElement& element, int depth) {
    if (depth > kDeepest) {
      return Fail("elements nested deeper than " + std::to_string(kDeepest));
    }
    ++at;
    std::string qualified = Name();
    if (qualified.empty()) {
      return Fail("a < that starts no element");
    }
    element.name = LocalName(qualified);
    bool empty = false;
    if (!SkipAttributes(empty)) {
      return false;
    }
    // An empty tag has no end tag to look for, so its element keeps no children and one empty run.
    return empty || Contents(element, qualified, depth);
  }
};

}  // namespace

std::string XmlElement::Text() const {
  std::string text;
  for (const std::string& run : runs) {
    // No space is added while the text is still empty, so leading empty runs vanish; a later one
    // still adds its space, and "a", "", "b" become "a  b".
    text += (text.empty() ? "" : " ") + run;
  }
  return text;
}

// The pointer leads into `children` and is good only while that vector is unchanged.
const XmlElement* XmlElement::Child(std::string_view childName) const {
  for (const XmlElement& child : children) {
    if (child.name == childName) {
      return &child;
    }
  }
  return nullptr;
}

bool ReadXml(std::string_view document, XmlElement& root, std::string& problem) {
  XmlReader reader{document, 0, {}};
  if (reader.Ahead("\xEF\xBB\xBF")) {
    // The byte order mark is passed over but still counted in the positions messages give.
    reader.at = 3;
  }
  root = XmlElement{};
  // The chain stops at the first failure, and ROOT may then be partly filled. The first SkipMisc
  // also passes the XML declaration, which looks like a processing instruction.
  bool read = reader.SkipMisc() && (reader.Ahead("<") || reader.Fail("no element")) &&
              reader.Element(root, 0) && reader.SkipMisc() &&
              (reader.at == document.size() || reader.Fail("more after the root element"));
  problem = reader.problem;
  return read;
}

}  // namespace package

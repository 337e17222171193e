// A small reader of XML documents such as an iFiction record: elements (their attributes are
// passed over), character data with the predefined and numeric references, CDATA sections,
// comments and processing instructions. A DOCTYPE is refused, so no entity is ever expanded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace package {

struct XmlElement {
  std::string name;  // the local name, without a namespace prefix
  std::vector<XmlElement> children;
  // The character data directly inside, in runs parted by the <br/> among it (one run when
  // there is none).
  std::vector<std::string> runs{std::string()};

  // The runs one after the other, a space between two.
  std::string Text() const;
  // The first child of this name, or null.
  const XmlElement* Child(std::string_view childName) const;
};

// Reads DOCUMENT's root element into ROOT; false with what is wrong (and where) in PROBLEM.
bool ReadXml(std::string_view document, XmlElement& root, std::string& problem);

}  // namespace package

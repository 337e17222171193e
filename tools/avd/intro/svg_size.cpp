// The root element of an SVG file, read far enough for its size: the prolog (declaration,
// comments, document type) skipped, the attributes of the first element taken as written.
#include "tools/avd/intro/svg_size.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "tools/avd/intro/picture_png.h"

namespace avd {

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void SkipSpaces(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsSpace(text[at])) {
    ++at;
  }
}

// Moves past what starts at AT when it is prolog ("<?...?>", "<!--...-->", "<!DOCTYPE ...>"
// with its internal subset in brackets); false at the first element or the text's end.
bool SkipPrologItem(std::string_view text, std::size_t& at) {
  std::string_view rest = text.substr(at);
  std::size_t end = std::string_view::npos;
  if (rest.starts_with("<?")) {
    end = rest.find("?>");
    end = end == std::string_view::npos ? end : end + 2;
  } else if (rest.starts_with("<!--")) {
    end = rest.find("-->");
    end = end == std::string_view::npos ? end : end + 3;
  } else if (rest.starts_with("<!")) {
    int depth = 0;
    for (std::size_t i = 2; i < rest.size() && end == std::string_view::npos; ++i) {
      depth += rest[i] == '[' ? 1 : rest[i] == ']' ? -1 : 0;
      end = rest[i] == '>' && depth <= 0 ? i + 1 : end;
    }
  } else {
    return false;
  }
  at = end == std::string_view::npos ? text.size() : at + end;
  return true;
}

// The attributes of the first element, when it is an <svg> (with or without a prefix).
std::optional<std::map<std::string, std::string>> RootAttributes(std::string_view text) {
  std::size_t at = 0;
  do {
    SkipSpaces(text, at);
  } while (at < text.size() && SkipPrologItem(text, at));
  if (at >= text.size() || text[at] != '<') {
    return std::nullopt;
  }
  const std::size_t nameStart = ++at;
  while (at < text.size() && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/') {
    ++at;
  }
  const std::string_view name = text.substr(nameStart, at - nameStart);
  if (name != "svg" && !name.ends_with(":svg")) {
    return std::nullopt;
  }
  std::map<std::string, std::string> attributes;
  while (true) {
    SkipSpaces(text, at);
    if (at >= text.size() || text[at] == '>' || text[at] == '/') {
      return attributes;
    }
    const std::size_t keyStart = at;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>') {
      ++at;
    }
    std::string key(text.substr(keyStart, at - keyStart));
    SkipSpaces(text, at);
    if (at >= text.size() || text[at] != '=') {
      return attributes;
    }
    ++at;
    SkipSpaces(text, at);
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) {
      return attributes;
    }
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos) {
      return attributes;
    }
    attributes[key] = std::string(text.substr(at + 1, close - at - 1));
    at = close + 1;
  }
}

// A number as SVG writes one, and where it ends.
std::optional<double> ReadNumber(const std::string& text, std::size_t& at) {
  const char* start = text.c_str() + at;
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start || !std::isfinite(value)) {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(end - start);
  return value;
}

// A length in pixels; nothing when it is in percent, missing or not a length.
std::optional<double> AbsoluteLength(const std::string& text) {
  struct Unit {
    std::string_view name;
    double pixels;
  };
  static constexpr Unit kUnits[] = {{"", 1},    {"px", 1},           {"pt", 96.0 / 72},
                                    {"pc", 16}, {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
                                    {"in", 96}, {"em", 12},          {"ex", 6}};
  std::size_t at = 0;
  SkipSpaces(text, at);
  std::optional<double> number = ReadNumber(text, at);
  if (!number || *number <= 0) {
    return std::nullopt;
  }
  std::string unit = text.substr(at);
  unit.erase(std::find_if(unit.begin(), unit.end(), IsSpace), unit.end());
  for (const Unit& known : kUnits) {
    if (known.name == unit) {
      return *number * known.pixels;
    }
  }
  return std::nullopt;
}

// The viewBox's width and height: four numbers apart by blanks or commas, the last two above 0.
std::optional<SvgSize> ViewBoxSize(const std::string& text) {
  std::vector<double> numbers;
  std::size_t at = 0;
  while (numbers.size() < 4) {
    while (at < text.size() && (IsSpace(text[at]) || text[at] == ',')) {
      ++at;
    }
    std::optional<double> number = ReadNumber(text, at);
    if (!number) {
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  if (numbers[2] <= 0 || numbers[3] <= 0) {
    return std::nullopt;
  }
  return SvgSize{numbers[2], numbers[3]};
}

std::optional<double> Attribute(const std::map<std::string, std::string>& attributes,
                                const std::string& name) {
  auto found = attributes.find(name);
  return found == attributes.end() ? std::nullopt : AbsoluteLength(found->second);
}

// A side in whole pixels for the message, held below what a number of pixels can be.
long long WholePixels(double side) {
  return static_cast<long long>(std::ceil(std::min(side, 1e15)));
}

}  // namespace

std::optional<SvgSize> DeclaredSvgSize(std::string_view svg) {
  std::optional<std::map<std::string, std::string>> attributes = RootAttributes(svg);
  if (!attributes) {
    return std::nullopt;
  }
  std::optional<double> width = Attribute(*attributes, "width");
  std::optional<double> height = Attribute(*attributes, "height");
  if (width && height) {
    return SvgSize{*width, *height};
  }
  auto viewBox = attributes->find("viewBox");
  std::optional<SvgSize> box =
      viewBox == attributes->end() ? std::nullopt : ViewBoxSize(viewBox->second);
  if (!box) {
    return std::nullopt;
  }
  if (width) {
    return SvgSize{*width, *width * box->height / box->width};
  }
  if (height) {
    return SvgSize{*height * box->width / box->height, *height};
  }
  return box;
}

std::optional<std::string> SvgSizeMistake(std::string_view svg) {
  if (!RootAttributes(svg)) {
    return "not an SVG picture (its first element is no <svg>)";
  }
  std::optional<SvgSize> size = DeclaredSvgSize(svg);
  if (!size) {
    return "the picture declares no size: give its <svg> a width and a height, or a viewBox";
  }
  const long long width = WholePixels(size->width);
  const long long height = WholePixels(size->height);
  const auto side = static_cast<long long>(kLargestImageSide);
  if (width > side || height > side ||
      static_cast<double>(width) * static_cast<double>(height) >
          static_cast<double>(kLargestImagePixels)) {
    return "the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the " + std::to_string(kLargestImageSide) + " a side and " +
           std::to_string(kLargestImagePixels) + " in all that avd reads";
  }
  return std::nullopt;
}

}  // namespace avd

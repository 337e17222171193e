// The tool's name, kept once for the whole run.
#include "tools/avd/core/tool_name.h"

namespace avd {

namespace {

constexpr std::string_view kBuiltName = "avd";

// Made at the first call, so the name is there even for code that asks before main starts.
std::string& Name() {
  static std::string name(kBuiltName);
  return name;
}

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '/';
}

}  // namespace

void SetToolName(std::string_view programPath) {
  // Without a slash the search gives npos, and adding 1 wraps it to 0: the whole path is the name.
  std::string_view base = programPath.substr(programPath.find_last_of('/') + 1);
  Name() = base.empty() ? std::string(kBuiltName) : std::string(base);
}

const std::string& ToolName() {
  return Name();
}

std::string WithToolName(std::string_view text) {
  std::string named;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t found = text.find(kBuiltName, at);
    if (found == std::string_view::npos) {
      break;
    }
    std::size_t end = found + kBuiltName.size();
    // "avd check" is changed, but "config.avd" and "avd-test" stay.
    bool word = (found == 0 || !IsWordCharacter(text[found - 1])) &&
                (end == text.size() || !IsWordCharacter(text[end]));
    named.append(text.substr(at, found - at));
    named.append(word ? ToolName() : std::string(kBuiltName));
    // The search goes on in TEXT behind the match, so a new name that itself holds "avd" is not
    // replaced again.
    at = end;
  }
  named.append(text.substr(at));
  return named;
}

}  // namespace avd

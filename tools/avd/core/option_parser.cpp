// Splits a command's arguments into its known options and the rest.
#include "tools/avd/core/option_parser.h"

#include <algorithm>

namespace avd {

// Walks the arguments once from left to right, sorting each into options or positional ones. It
// stops at the first problem, leaving in parsed whatever was collected before it.
std::optional<std::string> ParseArguments(const std::vector<std::string>& arguments,
                                          std::span<const OptionSpec> known,
                                          ParsedArguments& parsed) {
  parsed = ParsedArguments{};
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A single dash, as in "-x", does not make an option, so it lands here too.
    if (optionsEnded || !argument.starts_with("--")) {
      parsed.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    auto spec = std::find_if(known.begin(), known.end(),
                             [&](const OptionSpec& option) { return option.name == argument; });
    if (spec == known.end()) {
      return "unknown option " + argument;
    }
    if (!spec->takesValue) {
      parsed.options.push_back({argument, ""});
      continue;
    }
    if (i + 1 == arguments.size()) {
      return argument + " needs a value";
    }
    // Advancing i consumes the value, so it is not examined itself: "--dir" followed by "--"
    // stores "--" as the value and options continue.
    parsed.options.push_back({argument, arguments[++i]});
  }
  return std::nullopt;
}

}  // namespace avd

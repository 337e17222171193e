// The command line of one avd command: its options, each named by "--" and a word and perhaps
// followed by a value, and the other arguments in their order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

// An option a command knows: its name with the dashes ("--dir") and whether the argument after
// it is its value.
struct OptionSpec {
  std::string_view name;
  bool takesValue = false;
};

// An option as given: its name and its value (empty for one that takes none).
struct GivenOption {
  std::string name;
  std::string value;
};

struct ParsedArguments {
  std::vector<GivenOption> options;     // in the order given
  std::vector<std::string> positional;  // the other arguments, in the order given
};

// Options may stand before, between and after the other arguments. An argument starting with
// "--" is an option, whatever follows it; "--" alone ends the options, so that every argument
// after it is positional. An option's value is the next argument, whatever it is. Returns the
// first problem ("unknown option --x", "--x needs a value"), or nothing.
std::optional<std::string> ParseArguments(const std::vector<std::string>& arguments,
                                          std::span<const OptionSpec> known,
                                          ParsedArguments& parsed);

}  // namespace avd

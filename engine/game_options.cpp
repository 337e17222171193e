// Reading the game's command line.
#include "engine/game_options.h"

#include <algorithm>

namespace engine {

// Turns the game's arguments into a GameOptions and back again. ParseGameOptions walks the list
// once, asks GameOptionTakesValue whether an option needs a value, has TakeValue fetch it, then
// stores it or fails with a message for the player. GameArguments goes the other way and writes
// what differs from the defaults, so that parsing its result gives the same options. A new option
// therefore needs its place in the usage text, the parser and GameArguments alike.
const std::string_view kGameUsage =
    "usage: game [--adapter vga|ega|egamono|herc] [--phosphor white|green|amber]\n"
    "            [--palette original|contrast] [--fullscreen] [--record FILE]\n"
    "            [--transcript FILE] [--speak]\n"
    "\n"
    "Plays the story in the current directory; its settings are in \"config.avd\" (made by\n"
    "install).\n"
    "\n"
    "  --adapter NAME    the display to play on, instead of the one detected (VGA in a window):\n"
    "                    vga and ega in 16 colours at 640x350, egamono (an EGA with a\n"
    "                    monochrome monitor) at 640x350, herc (Hercules) at 720x348\n"
    "  --phosphor NAME   the colour of a monochrome display: white (the default), green or\n"
    "                    amber\n"
    "  --palette NAME    the colours of the message window on a colour display: original\n"
    "                    (the default) or contrast (white, yellow and light cyan on blue,\n"
    "                    easier to read); a monochrome display is dark on lit either way\n"
    "  --fullscreen      starts in fullscreen; Alt+Enter switches back and forth\n"
    "  --record FILE     writes the session into FILE as a keys file, written anew at each\n"
    "                    prompt: its seed, settings and keys and where it ended, which avd run\n"
    "                    plays again and avd test checks\n"
    "  --transcript FILE appends every line of the message window to FILE as UTF-8 text, at\n"
    "                    each prompt (a heading marked #, the echo and notices $)\n"
    "  --speak           speaks the window's new lines, the gauge and the pauses through\n"
    "                    speech-dispatcher (SPEECHD_ADDRESS, as for every client); F11 says the\n"
    "                    last answer again, F12 stops speaking\n"
    "  --help            prints this and ends\n"
    "\n"
    "Keys the original did not have: PgUp and PgDn look back through the window's earlier\n"
    "lines and forward again (any other key comes back and does what it does); Ctrl+Z takes back\n"
    "the last command that changed the game, as far back as the start or the last load.\n";

namespace {

// An option's value: after "=" in the same argument, or the next argument.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& at,
               std::string_view inlineValue, bool hasInline, std::string& value,
               std::string& error) {
  // An empty inline value counts as given: "--record=" succeeds here with "", and the caller
  // judges it.
  if (hasInline) {
    value = inlineValue;
    return true;
  }
  if (at + 1 >= arguments.size()) {
    error = arguments[at] + " needs a value";
    return false;
  }
  // Moves the caller's index too, so its loop goes on after the value and does not read it as an
  // option. The next argument is taken whatever it looks like, leading dashes included.
  value = arguments[++at];
  return true;
}

}  // namespace

bool GameOptionTakesValue(std::string_view name) {
  return std::find(kGameOptionsWithValue.begin(), kGameOptionsWithValue.end(), name) !=
         kGameOptionsWithValue.end();
}

bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options,
                      std::string& error) {
  // Starting from the defaults drops whatever the caller had in options. A repeated option
  // overwrites the earlier one, and a failure leaves in place what was read before it.
  options = GameOptions{};
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    const std::size_t equals = argument.find('=');
    // The first "=" splits: "--record=a=b" gives the name "--record" and the value "a=b". Without
    // one, equals is npos and the name is the whole argument.
    const std::string_view name = argument.substr(0, equals);
    const bool hasInline = equals != std::string_view::npos;
    const std::string_view inlineValue = hasInline ? argument.substr(equals + 1) : "";
    std::string value;
    // The value is fetched before the option is told apart below. The name still views the option
    // after the index has moved, since the list itself is not changed.
    if (GameOptionTakesValue(name) &&
        !TakeValue(arguments, at, inlineValue, hasInline, value, error)) {
      return false;
    }
    if (name == "--adapter") {
      // The field is itself an optional, so the lookup's result goes straight in; empty means that
      // no adapter was chosen.
      options.display.adapter = ui::AdapterNamed(value);
      if (!options.display.adapter) {
        error = "unknown adapter \"" + value + "\" (vga, ega, egamono or herc)";
        return false;
      }
    } else if (name == "--phosphor") {
      std::optional<ui::Phosphor> phosphor = ui::PhosphorNamed(value);
      if (!phosphor) {
        error = "unknown phosphor \"" + value + "\" (white, green or amber)";
        return false;
      }
      options.display.phosphor = *phosphor;
    } else if (name == "--record" || name == "--transcript") {
      // An empty string in options means no file, so an empty name, from "--record=" or an empty
      // next argument, is refused rather than silently recording nothing.
      if (value.empty()) {
        error = std::string(name) + " needs a file name";
        return false;
      }
      (name == "--record" ? options.record : options.transcript) = value;
    } else if (argument == "--speak") {
      options.speak = true;
    } else if (name == "--palette") {
      std::optional<ui::Palette> palette = ui::PaletteNamed(value);
      if (!palette) {
        error = "unknown palette \"" + value + "\" (original or contrast)";
        return false;
      }
      options.display.palette = *palette;
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--help") {
      options.help = true;
    } else {
      // The options without a value are compared with the whole argument, so "--speak=1" ends here
      // as well as a misspelt name.
      error = "unknown argument " + std::string(argument);
      return false;
    }
  }
  return true;
}

std::vector<std::string> GameArguments(const GameOptions& options) {
  std::vector<std::string> arguments;
  const auto add = [&arguments](std::string_view name, std::string_view value) {
    arguments.emplace_back(name);
    arguments.emplace_back(value);
  };
  // Tested for presence, not against a default: an adapter named by the player is passed on even
  // if detection would have picked the same one.
  if (options.display.adapter) {
    add("--adapter", ui::AdapterName(*options.display.adapter));
  }
  // The values compared here and for the palette must stay the defaults of GameOptions, because an
  // option left out is read back as its default.
  if (options.display.phosphor != ui::Phosphor::kWhite) {
    add("--phosphor", ui::PhosphorName(options.display.phosphor));
  }
  if (options.display.palette != ui::Palette::kOriginal) {
    add("--palette", ui::PaletteName(options.display.palette));
  }
  if (options.fullscreen) {
    arguments.emplace_back("--fullscreen");
  }
  if (!options.record.empty()) {
    add("--record", options.record);
  }
  if (!options.transcript.empty()) {
    add("--transcript", options.transcript);
  }
  if (options.speak) {
    arguments.emplace_back("--speak");
  }
  if (options.help) {
    arguments.emplace_back("--help");
  }
  return arguments;
}

}  // namespace engine

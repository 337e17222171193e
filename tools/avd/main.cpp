// avd: the story tools. Scrambles and descrambles data files, writes settings files, makes the
// intro's signature and picture files and runs a story headless from a file of keys.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/check/story_check.h"
#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/scramble_tool.h"
#include "tools/avd/intro/picture_tool.h"
#include "tools/avd/intro/signature_tool.h"
#include "tools/avd/run/run_tool.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/unpack/story_unpack.h"

namespace {

constexpr std::string_view kUsage =
    "usage:\n"
    "  avd scramble IN OUT      plain text file to a scrambled data file (.avd)\n"
    "  avd descramble IN OUT    scrambled data file to plain text\n"
    "  avd config IN OUT        settings file config.avd from a description with the lines\n"
    "                           lowercaseInput 0|1, echoCommands 0|1, userName NAME, soundOn 0|1\n";

constexpr std::string_view kRunUsage =
    "  avd run [--dir DIR] [--adapter vga|egamono|herc|none] [--seed N] [--tones]\n"
    "          [--screenshot FILE.png] KEYS\n"
    "                           plays the story in DIR (default: here) headless, typing the\n"
    "                           lines of KEYS; {F1}..{F10}, {Up}, {Down}, {Left}, {Right},\n"
    "                           {Home}, {End}, {PgUp}, {PgDn}, {Ins}, {Del}, {Esc}, {Tab},\n"
    "                           {Bksp}, {Enter}, {Space} name keys; {Wait MS} lets MS of game\n"
    "                           time pass before the keys and shots after it; {Shot FILE.png}\n"
    "                           photographs the screen when the game next waits for a key, or\n"
    "                           as soon as the waits before it have passed\n"
    "\n"
    "Keys files: each line is typed, then Enter; a line of nothing but {...} tokens sends just\n"
    "them (no Enter); an empty line is Enter alone; a line starting with # is a comment. Key\n"
    "names are written as above, with capitals. Paths are relative to where avd is started.\n"
    "The clock is virtual; the random generator starts from --seed (default 1).\n"
    "\n"
    "Output of run: \"| LINE\" for each line added to the message window, \"> LINE\" for the\n"
    "console after the game, \"~ HZ MS\" for each tone (with --tones), then \"= end: exit N\" or\n"
    "\"= end: out of keys\", \"= room R\", \"= flags ...\", \"= carried ...\" and \"= score S\"\n"
    "(\"none\" without poeni.avd), and when the finale ran, \"= finale LINE\" for each of its\n"
    "texts. Exit status: 0 when the run happened, 1 when a file could not be written, 2 for a\n"
    "bad command line or keys file.\n";

void PrintUsage(std::ostream& out) {
  out << kUsage << avd::kBuildUsage << avd::kUnpackUsage << avd::kCheckUsage << avd::kSignatureUsage
      << avd::kPicturesUsage << kRunUsage;
}

int BadCommandLine(std::string_view message) {
  std::cerr << "avd: " << message << "\n";
  PrintUsage(std::cerr);
  return 2;
}

// The commands that turn one file into another.
int RunFileCommand(std::string_view command, const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) {
    return BadCommandLine(std::string(command) + " takes IN and OUT");
  }
  if (command == "scramble") {
    return avd::ScrambleFile(arguments[0], arguments[1], std::cerr);
  }
  if (command == "descramble") {
    return avd::DescrambleFile(arguments[0], arguments[1], std::cerr);
  }
  return avd::ConfigFile(arguments[0], arguments[1], std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return BadCommandLine("no command given");
  }
  std::string_view command = argv[1];
  std::vector<std::string> arguments(argv + 2, argv + argc);
  if (command == "scramble" || command == "descramble" || command == "config") {
    return RunFileCommand(command, arguments);
  }
  if (command == "signature") {
    return avd::SignatureCommand(arguments, std::cerr);
  }
  if (command == "pictures") {
    return avd::PicturesCommand(arguments, std::cerr);
  }
  if (command == "show-pictures") {
    return avd::ShowPicturesCommand(arguments, std::cerr);
  }
  if (command == "build" || command == "unpack") {
    if (arguments.size() != 2) {
      return BadCommandLine(std::string(command) + " takes two folders");
    }
    return command == "build" ? avd::BuildStory(arguments[0], arguments[1], std::cerr)
                              : avd::UnpackStory(arguments[0], arguments[1], std::cerr);
  }
  if (command == "check") {
    if (arguments.size() != 1) {
      return BadCommandLine("check takes one folder");
    }
    return avd::CheckStory(arguments[0], std::cout);
  }
  if (command == "run") {
    avd::RunOptions options;
    std::string error;
    if (!avd::ParseRunArguments(arguments, options, error)) {
      return BadCommandLine(error);
    }
    return avd::RunStory(options, std::cout, std::cerr);
  }
  if (command == "help" || command == "--help" || command == "-h") {
    PrintUsage(std::cout);
    return 0;
  }
  return BadCommandLine("unknown command \"" + std::string(command) + "\"");
}

// avd: the story tools. Scrambles and descrambles data files, writes settings files, builds,
// unpacks, packs, checks, tests and maps stories, makes the intro's signature and picture files,
// runs a story headless from a file of keys, plays a story's source in the game's window and
// makes a story and the web page one HTML file.
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/check/story_check.h"
#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/scramble_tool.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/intro/picture_tool.h"
#include "tools/avd/intro/signature_tool.h"
#include "tools/avd/launch/play_tool.h"
#include "tools/avd/map/map_tool.h"
#include "tools/avd/new/new_story.h"
#include "tools/avd/pack/pack_tool.h"
#include "tools/avd/pack/package_unpack.h"
#include "tools/avd/page/page_tool.h"
#include "tools/avd/run/run_tool.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/test/test_tool.h"
#include "tools/avd/unpack/story_unpack.h"
#include "ui/standard_streams.h"

namespace {

using Arguments = std::vector<std::string>;

// A command of avd: its name, its lines in the help (empty for the help's own names) and what
// runs it with the arguments after its name, returning the exit status.
struct Command {
  std::string_view name;
  std::string_view usage;
  int (*run)(const Arguments& arguments);
};

int Scramble(const Arguments& arguments);
int Descramble(const Arguments& arguments);
int Config(const Arguments& arguments);
int Build(const Arguments& arguments);
int Unpack(const Arguments& arguments);
int Check(const Arguments& arguments);
int Signature(const Arguments& arguments);
int Pictures(const Arguments& arguments);
int ShowPictures(const Arguments& arguments);
int New(const Arguments& arguments);
int Map(const Arguments& arguments);
int Run(const Arguments& arguments);
int Test(const Arguments& arguments);
int Pack(const Arguments& arguments);
int Page(const Arguments& arguments);
int Play(const Arguments& arguments);
int Help(const Arguments& arguments);
int Version(const Arguments& arguments);

// The help's own lines.
constexpr std::string_view kHelpUsage =
    "  avd help                 this help (also --help); avd --version the version\n";

// In the order of the help. The usage texts are defined next to each command's code.
const Command kCommands[] = {
    {"scramble", avd::kScrambleUsage, Scramble},
    {"descramble", avd::kDescrambleUsage, Descramble},
    {"config", avd::kConfigUsage, Config},
    {"new", avd::kNewUsage, New},
    {"build", avd::kBuildUsage, Build},
    {"unpack", avd::kUnpackUsage, Unpack},
    {"pack", avd::kPackUsage, Pack},
    {"page", avd::kPageUsage, Page},
    {"check", avd::kCheckUsage, Check},
    {"map", avd::kMapUsage, Map},
    {"signature", avd::kSignatureUsage, Signature},
    {"pictures", avd::kPicturesUsage, Pictures},
    {"show-pictures", avd::kShowPicturesUsage, ShowPictures},
    {"run", avd::kRunUsage, Run},
    {"test", avd::kTestUsage, Test},
    {"play", avd::kPlayUsage, Play},
    {"help", kHelpUsage, Help},
    {"--help", "", Help},
    {"-h", "", Help},
    {"--version", "", Version},
};

void PrintUsage(std::ostream& out) {
  out << "usage:\n";
  for (const Command& command : kCommands) {
    out << avd::WithToolName(command.usage);
  }
}

int BadCommandLine(std::string_view message) {
  std::cerr << avd::ToolName() << ": " << message << "\n";
  PrintUsage(std::cerr);
  return 2;
}

// The commands that turn the file IN into the file OUT.
int FileCommand(std::string_view name, const Arguments& arguments,
                int (*convert)(const std::string& in, const std::string& out, std::ostream& err)) {
  if (arguments.size() != 2) {
    return BadCommandLine(std::string(name) + " takes IN and OUT");
  }
  return convert(arguments[0], arguments[1], std::cerr);
}

// The commands that read one folder and write another.
int FolderCommand(std::string_view name, const Arguments& arguments,
                  int (*convert)(const std::string& from, const std::string& to,
                                 std::ostream& err)) {
  if (arguments.size() != 2) {
    return BadCommandLine(std::string(name) + " takes two folders");
  }
  return convert(arguments[0], arguments[1], std::cerr);
}

int Scramble(const Arguments& arguments) {
  return FileCommand("scramble", arguments, avd::ScrambleFile);
}

int Descramble(const Arguments& arguments) {
  return FileCommand("descramble", arguments, avd::DescrambleFile);
}

int Config(const Arguments& arguments) {
  return FileCommand("config", arguments, avd::ConfigFile);
}

int Build(const Arguments& arguments) {
  return FolderCommand("build", arguments, avd::BuildStory);
}

int Unpack(const Arguments& arguments) {
  return FolderCommand("unpack", arguments, avd::UnpackStoryOrPackage);
}

int Check(const Arguments& arguments) {
  return avd::CheckCommand(arguments, std::cout, std::cerr);
}

int Pack(const Arguments& arguments) {
  return avd::PackCommand(arguments, std::cerr);
}

int Page(const Arguments& arguments) {
  return avd::PageCommand(arguments, std::cerr);
}

int Signature(const Arguments& arguments) {
  return avd::SignatureCommand(arguments, std::cerr);
}

int Pictures(const Arguments& arguments) {
  return avd::PicturesCommand(arguments, std::cerr);
}

int ShowPictures(const Arguments& arguments) {
  return avd::ShowPicturesCommand(arguments, std::cerr);
}

int Run(const Arguments& arguments) {
  avd::RunOptions options;
  std::string error;
  if (!avd::ParseRunArguments(arguments, options, error)) {
    return BadCommandLine(error);
  }
  return avd::RunStory(options, std::cout, std::cerr);
}

int New(const Arguments& arguments) {
  return avd::NewCommand(arguments, std::cout, std::cerr);
}

int Map(const Arguments& arguments) {
  return avd::MapCommand(arguments, std::cout, std::cerr);
}

int Test(const Arguments& arguments) {
  return avd::TestCommand(arguments, std::cout, std::cerr);
}

int Play(const Arguments& arguments) {
  return avd::PlayCommand(arguments, std::cout, std::cerr);
}

int Help(const Arguments&) {
  PrintUsage(std::cout);
  return 0;
}

int Version(const Arguments&) {
  std::cout << avd::ToolName() << " " << VRAN_VERSION << "\n";
  return 0;
}

// Runs the command; an input past avd's limits, or memory that ran out, ends it with a message
// and exit status 1 instead of an abort.
int RunCommand(const Command& command, const Arguments& arguments) {
  try {
    return command.run(arguments);
  } catch (const avd::InputTooLarge& error) {
    std::cerr << avd::ToolName() << ": " << error.what() << "\n";
  } catch (const std::bad_alloc&) {
    std::cerr << avd::ToolName() << ": " << command.name << ": out of memory\n";
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ui::OpenStandardStreams();
  avd::SetToolName(argc > 0 ? argv[0] : "");
  if (argc < 2) {
    return BadCommandLine("no command given");
  }
  std::string_view name = argv[1];
  Arguments arguments(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (command.name != name) {
      continue;
    }
    // "avd check --help" asks for the command's help, whatever its arguments would be.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h") &&
        !command.usage.empty()) {
      std::cout << "usage:\n" << avd::WithToolName(command.usage);
      return 0;
    }
    return RunCommand(command, arguments);
  }
  return BadCommandLine("unknown command \"" + std::string(name) + "\"");
}

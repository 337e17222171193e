// `avd test`: the story built (or taken as it is) into a temporary folder, each keys file
// played in a fresh copy of it, and the outcome held against its "# expect" lines.
#include "tools/avd/test/test_tool.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/run/recorded_play.h"
#include "tools/avd/run/story_run.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/source/story_source.h"
#include "tools/avd/test/expectations.h"

namespace avd {

const std::string_view kTestUsage =
    "  avd test [--shots SHOTS] DIR [KEYS ...]\n"
    "                           plays each keys file (default: DIR/walkthroughs/*.keys) headless\n"
    "                           and checks its comments \"# expect score N\", \"# expect line\n"
    "                           TEXT\", \"# expect end exit N\", \"# expect room ROOM\", \"# "
    "expect\n"
    "                           flag FLAG\", \"# expect not flag FLAG\", \"# expect carried\n"
    "                           OBJECT\"; a story folder (story.txt) is built first, a folder of\n"
    "                           data files or a story package (.vran, KEYS named) is played as\n"
    "                           it is; each keys file plays in a fresh copy; one line\n"
    "                           KEYS:LINE: ... per failure; exit status 1 when one failed. A\n"
    "                           play writes only inside the test's temporary\n"
    "                           folder: its positions in its copy, its {Shot FILE.png} into\n"
    "                           SHOTS (default: the temporary folder); a path that leads out\n"
    "                           fails the keys file at its line; a recording (game --record)\n"
    "                           plays with its own seed, settings and display, with a warning\n"
    "                           when the story is not the one it was recorded on\n";

namespace {

namespace fs = std::filesystem;

constexpr OptionSpec kTestOptions[] = {{"--shots", true}};

// Where the plays of one test may write: the copy of the story each plays in, and the shots.
struct TestFolders {
  fs::path data;
  fs::path play;
  std::string shots;
};

// The files of a folder of data files, its config.avd included.
bool CopyDataFiles(const std::string& dir, const fs::path& data, std::ostream& err) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    err << "avd: no story folder " << dir << "\n";
    return false;
  }
  fs::create_directories(data, error);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    // Folders are no data files; a FIFO or a device is no file to copy.
    if (!entry.is_regular_file(error) && !entry.is_directory(error)) {
      err << "avd: " << entry.path().string() << " is not a regular file\n";
      return false;
    }
    if (entry.is_regular_file(error)) {
      fs::copy_file(entry.path(), data / entry.path().filename(), error);
      if (error) {
        err << "avd: cannot copy " << entry.path().string() << "\n";
        return false;
      }
    }
  }
  if (error) {
    err << "avd: cannot read the folder " << dir << "\n";
    return false;
  }
  return true;
}

// The data folder to play: the story built into DATA, or DIR's data files copied there. NAMES
// learns the story's names when DIR is a source folder.
bool PrepareData(const std::string& dir, const fs::path& data, StoryNames& names,
                 std::ostream& err) {
  std::error_code error;
  if (IsStorySourceFolder(dir)) {
    StorySource source;
    if (!ReadStorySource(dir, source, err)) {
      return false;
    }
    names = source.data.names;
    if (BuildStory(source, dir, data.string(), err) != 0) {
      return false;
    }
  } else if (!CopyDataFiles(dir, data, err)) {
    return false;
  }
  if (!fs::exists(data / "config.avd", error)) {
    Conversion settings = SettingsFromDescription(kAuthorSettings);
    if (!WriteWholeFile((data / "config.avd").string(), settings.output)) {
      err << "avd: cannot write the settings of the play\n";
      return false;
    }
  }
  return true;
}

// A keys file of the story folder, read only as a regular file inside it; one named on the
// command line may be anything that can be read, a pipe too.
struct KeysFile {
  std::string path;
  std::optional<std::string> storyFile;  // its path in the story folder, when it is the story's
};

std::vector<KeysFile> DefaultKeysFiles(const std::string& dir) {
  std::vector<KeysFile> found;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(dir) / "walkthroughs", error)) {
    if (entry.path().extension() == ".keys") {
      found.push_back({entry.path().string(), "walkthroughs/" + entry.path().filename().string()});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const KeysFile& a, const KeysFile& b) { return a.path < b.path; });
  return found;
}

// A fresh copy of the data folder for one play.
bool FreshPlayFolder(const fs::path& data, const fs::path& play) {
  std::error_code error;
  fs::remove_all(play, error);
  fs::copy(data, play, fs::copy_options::recursive, error);
  return !error;
}

// ISSUES as "KEYS:LINE: MESSAGE" lines in the order of their lines, those of the keys file as
// a whole first, as "KEYS: MESSAGE".
std::vector<std::string> FailureLines(const std::string& keysFile, std::vector<LineIssue> issues) {
  std::stable_sort(issues.begin(), issues.end(),
                   [](const LineIssue& a, const LineIssue& b) { return a.line < b.line; });
  std::vector<std::string> failures;
  for (const LineIssue& issue : issues) {
    failures.push_back(keysFile + (issue.line > 0 ? ":" + std::to_string(issue.line) : "") + ": " +
                       issue.message);
  }
  return failures;
}

// The writes a play was kept from, as failures at the lines that asked for them.
void AddRefusedWrites(const PlayOutcome& outcome, std::vector<LineIssue>& issues) {
  for (const RefusedWrite& write : outcome.refusedWrites) {
    issues.push_back({write.line, "writes " + write.path +
                                      " outside the test's folders; a play under avd test saves "
                                      "its positions in its own copy of the story"});
  }
}

// The failures of one keys file, in the order of its lines (those of the file as a whole
// first), as "KEYS:LINE: MESSAGE" or "KEYS: MESSAGE" lines.
std::vector<std::string> TestKeysFile(const std::string& dir, const KeysFile& file,
                                      const TestFolders& folders, const StoryNames& names,
                                      std::ostream& err) {
  const std::string& keysFile = file.path;
  if (file.storyFile) {
    if (std::optional<std::string> mistake = StoryFileMistake(dir, *file.storyFile)) {
      return {keysFile + ": " + *mistake};
    }
  }
  std::string text;
  KeysScript keys;
  std::string problem;
  if (!LoadKeysFile(keysFile, text, keys, problem, folders.shots)) {
    return {problem};
  }
  std::vector<LineIssue> issues;
  std::vector<Expectation> expectations = ReadExpectations(text, issues);
  if (expectations.empty() && issues.empty()) {
    issues.push_back({0, "no \"# expect\" line: the play would check nothing"});
  }
  if (!FreshPlayFolder(folders.data, folders.play)) {
    issues.push_back({0, "cannot copy the story into a play folder"});
    return FailureLines(keysFile, issues);
  }
  PlayOptions options;
  options.writableFolders = {folders.play.string(), folders.shots};
  if (!ResolveKeysStates(keys, keysFile, names, options.keysStates, problem)) {
    return {problem};
  }
  // A recording plays with its own seed, settings and display.
  const session::RecordedPlay recorded = session::ReadRecordedPlay(text);
  UseRecordedPlay(recorded, {}, options);
  if (std::optional<std::string> warning = OtherStoryWarning(recorded, folders.data.string())) {
    err << "avd: warning: " << keysFile << ": " << *warning << "\n";
  }
  PlayOutcome outcome;
  std::ostringstream said;
  auto playKeys = [&] { outcome = PlayStory(options, keys, said, said); };
  if (!InDirectory(folders.play.string(), playKeys, problem)) {
    issues.push_back({0, problem});
    return FailureLines(keysFile, issues);
  }
  if (outcome.untakenKeys > 0) {
    issues.push_back({0, "the game ended with " + std::to_string(outcome.untakenKeys) +
                             " typed key codes not taken"});
  }
  if (outcome.firstUnplayedLine) {
    issues.push_back({*outcome.firstUnplayedLine, "the game ended before this line"});
  }
  AddRefusedWrites(outcome, issues);
  for (const LineIssue& unmet : UnmetExpectations(expectations, outcome, names)) {
    issues.push_back(unmet);
  }
  return FailureLines(keysFile, issues);
}

std::string KeysFiles(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " keys file" : " keys files");
}

}  // namespace

int TestCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kTestOptions, parsed)) {
    err << "avd: " << *problem << "\n" << kTestUsage;
    return 2;
  }
  if (parsed.positional.empty()) {
    err << "avd: test takes a story folder and keys files\n" << kTestUsage;
    return 2;
  }
  // A package is played from its files unpacked; it holds no walkthroughs.
  const std::string& named = parsed.positional.front();
  if (parsed.positional.size() == 1 && IsPackagePath(named)) {
    err << "avd: " << named << " is a package, which holds no walkthroughs: name the keys files "
        << "to play\n";
    return 1;
  }
  OpenedStory story;
  if (!OpenStory(named, story, err)) {
    return 1;
  }
  const std::string& dir = story.dir;
  std::vector<KeysFile> keysFiles;
  for (auto named = parsed.positional.begin() + 1; named != parsed.positional.end(); ++named) {
    keysFiles.push_back({*named, std::nullopt});
  }
  if (keysFiles.empty()) {
    keysFiles = DefaultKeysFiles(dir);
    if (keysFiles.empty()) {
      err << "avd: " << dir << " has no walkthroughs/*.keys; name the keys files to play\n";
      return 1;
    }
  }
  TemporaryFolder scratch("test");
  if (!scratch.Made() || !scratch.RemoveWhenKilled()) {
    err << "avd: cannot make a temporary folder\n";
    return 1;
  }
  // Absolute: the plays run in their own folder.
  std::error_code error;
  const fs::path temporary = fs::absolute(scratch.Path(), error);
  TestFolders folders{temporary / "data", temporary / "play", (temporary / "shots").string()};
  for (const GivenOption& option : parsed.options) {
    folders.shots = fs::absolute(option.value, error).string();
  }
  fs::create_directories(folders.shots, error);
  if (!fs::is_directory(folders.shots, error)) {
    err << "avd: cannot make the folder of the shots " << folders.shots << "\n";
    return 1;
  }
  StoryNames names;
  if (!PrepareData(dir, folders.data, names, err)) {
    return 1;
  }
  int failed = 0;
  for (const KeysFile& keysFile : keysFiles) {
    std::vector<std::string> failures = TestKeysFile(dir, keysFile, folders, names, err);
    for (const std::string& failure : failures) {
      out << failure << "\n";
    }
    failed += failures.empty() ? 0 : 1;
  }
  if (failed > 0) {
    out << "avd test: " << failed << " of " << KeysFiles(keysFiles.size()) << " failed\n";
    return 1;
  }
  out << "avd test: " << KeysFiles(keysFiles.size()) << " passed\n";
  return 0;
}

}  // namespace avd

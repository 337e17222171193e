// `avd test`: the story checked, then built (or taken as it is) into a temporary folder, each
// keys file played in a fresh copy of it, and the outcome held against its "# expect" lines.
#include "tools/avd/test/test_tool.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "tools/avd/check/story_check.h"
#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/run/recorded_play.h"
#include "tools/avd/run/story_run.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/source/story_source.h"
#include "tools/avd/test/expectations.h"
#include "tools/avd/test/play_report.h"

namespace avd {

const std::string_view kTestUsage =
    "  avd test [--transcript] [--shots SHOTS] DIR [KEYS ...]\n"
    "                           checks the story in DIR as avd check does, then plays each\n"
    "                           keys file (default: DIR/walkthroughs/*.keys) headless and\n"
    "                           checks its comments \"# expect score N\", \"# expect line TEXT\",\n"
    "                           \"# expect end exit N\", \"# expect room ROOM\", \"# expect flag\n"
    "                           FLAG\", \"# expect not flag FLAG\", \"# expect carried OBJECT\";\n"
    "                           a story folder (story.txt) is built first, a folder of data\n"
    "                           files or a story package (.vran, KEYS named) is played as it\n"
    "                           is; each keys file plays in a fresh copy; one line KEYS:LINE:\n"
    "                           ... per failure, then where the play went wrong and the\n"
    "                           window's last lines; --transcript prints each play whole, as\n"
    "                           avd run does; exit status 1 when the check found an error or a\n"
    "                           keys file failed. A play writes only inside the test's\n"
    "                           temporary folder: its positions in its copy, its\n"
    "                           {Shot FILE.png} into SHOTS (default: the temporary folder); a\n"
    "                           path that leads out fails the keys file at its line; a\n"
    "                           recording (game --record) plays with its own seed, settings and\n"
    "                           display, with a warning when the story is not the one it was\n"
    "                           recorded on\n";

namespace {

namespace fs = std::filesystem;

constexpr OptionSpec kTestOptions[] = {{"--shots", true}, {"--transcript", false}};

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
    err << ToolName() << ": no story folder " << dir << "\n";
    return false;
  }
  fs::create_directories(data, error);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    // Folders are no data files; a FIFO or a device is no file to copy.
    if (!entry.is_regular_file(error) && !entry.is_directory(error)) {
      err << ToolName() << ": " << entry.path().string() << " is not a regular file\n";
      return false;
    }
    if (entry.is_regular_file(error)) {
      fs::copy_file(entry.path(), data / entry.path().filename(), error);
      if (error) {
        err << ToolName() << ": cannot copy " << entry.path().string() << "\n";
        return false;
      }
    }
  }
  if (error) {
    err << ToolName() << ": cannot read the folder " << dir << "\n";
    return false;
  }
  return true;
}

// A source folder's story, read once for the check and the build.
struct ReadSource {
  StorySource source;
  bool whole = false;  // read without a mistake
};

// The data folder to play: the story of SOURCE (when DIR is a source folder) built into DATA,
// or DIR's data files copied there. NAMES learns the story's names from the source. The
// source's mistakes were said by the check; a story that has one is not built.
bool PrepareData(const std::string& dir, const std::optional<ReadSource>& source,
                 const fs::path& data, StoryNames& names, std::ostream& err) {
  if (source) {
    if (!source->whole) {
      return false;
    }
    names = source->source.data.names;
    if (BuildStory(source->source, dir, data.string(), err) != 0) {
      return false;
    }
  } else if (!CopyDataFiles(dir, data, err)) {
    return false;
  }
  return GiveAuthorSettings(data.string(), err);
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
std::vector<std::string> IssueLines(const std::string& keysFile, std::vector<LineIssue> issues) {
  std::stable_sort(issues.begin(), issues.end(),
                   [](const LineIssue& a, const LineIssue& b) { return a.line < b.line; });
  std::vector<std::string> lines;
  for (const LineIssue& issue : issues) {
    lines.push_back(keysFile + (issue.line > 0 ? ":" + std::to_string(issue.line) : "") + ": " +
                    issue.message);
  }
  return lines;
}

// The writes a play was kept from, as failures at the lines that asked for them.
void AddRefusedWrites(const PlayOutcome& outcome, std::vector<LineIssue>& issues) {
  for (const RefusedWrite& write : outcome.refusedWrites) {
    issues.push_back({write.line, "writes " + write.path +
                                      " outside the test's folders; a play under avd test saves "
                                      "its positions in its own copy of the story"});
  }
}

// What one keys file came to: its failures (none: it passed), its warnings, and what is shown
// after the failures to say where the play went wrong.
struct KeysFileResult {
  std::vector<std::string> failures;
  std::vector<std::string> warnings;
  std::vector<std::string> whereItWentWrong;
  std::string transcript;  // the play as avd run writes it
};

// The failures of one keys file, in the order of its lines (those of the file as a whole
// first), as "KEYS:LINE: MESSAGE" or "KEYS: MESSAGE" lines, and what goes with them.
KeysFileResult TestKeysFile(const std::string& dir, const KeysFile& file,
                            const TestFolders& folders, const StoryNames& names,
                            std::ostream& err) {
  KeysFileResult result;
  const std::string& keysFile = file.path;
  if (file.storyFile) {
    if (std::optional<std::string> mistake = StoryFileMistake(dir, *file.storyFile)) {
      result.failures = {keysFile + ": " + *mistake};
      return result;
    }
  }
  std::string text;
  KeysScript keys;
  std::string problem;
  if (!LoadKeysFile(keysFile, text, keys, problem, folders.shots)) {
    result.failures = {problem};
    return result;
  }
  std::vector<LineIssue> issues;
  std::vector<LineIssue> warnings;
  std::vector<Expectation> expectations = ReadExpectations(text, issues, warnings);
  result.warnings = IssueLines(keysFile, warnings);
  if (expectations.empty() && issues.empty()) {
    issues.push_back({0, "no \"# expect\" line: the play would check nothing"});
  }
  if (!FreshPlayFolder(folders.data, folders.play)) {
    issues.push_back({0, "cannot copy the story into a play folder"});
    result.failures = IssueLines(keysFile, issues);
    return result;
  }
  PlayOptions options;
  options.writableFolders = {folders.play.string(), folders.shots};
  if (!ResolveKeysStates(keys, keysFile, names, options.keysStates, problem)) {
    result.failures = {problem};
    return result;
  }
  // A recording plays with its own seed, settings and display.
  const session::RecordedPlay recorded = session::ReadRecordedPlay(text);
  UseRecordedPlay(recorded, {}, options);
  if (std::optional<std::string> warning = OtherStoryWarning(recorded, folders.data.string())) {
    err << ToolName() << ": warning: " << keysFile << ": " << *warning << "\n";
  }
  PlayOutcome outcome;
  std::ostringstream said;
  auto playKeys = [&] { outcome = PlayStory(options, keys, said, said); };
  if (!InDirectory(folders.play.string(), playKeys, problem)) {
    issues.push_back({0, problem});
    result.failures = IssueLines(keysFile, issues);
    return result;
  }
  WriteOutcome(outcome, said);
  result.transcript = said.str();
  if (outcome.untakenKeys > 0) {
    issues.push_back({0, "the game ended with " + std::to_string(outcome.untakenKeys) +
                             " typed key codes not taken"});
  }
  if (outcome.firstUnplayedLine) {
    issues.push_back({*outcome.firstUnplayedLine, "the game ended before this line"});
  }
  AddRefusedWrites(outcome, issues);
  PlayReport report{text, outcome, names};
  for (const LineIssue& unmet : UnmetExpectations(expectations, outcome, names)) {
    issues.push_back(
        {unmet.line, unmet.message + WhenItStoppedHolding(report, expectations, unmet.line)});
  }
  result.failures = IssueLines(keysFile, issues);
  if (!result.failures.empty()) {
    result.whereItWentWrong = IssueLines(keysFile, FirstUnanswered(report));
    for (const std::string& line : LastWindowLines(keysFile, outcome)) {
      result.whereItWentWrong.push_back(line);
    }
  }
  return result;
}

std::string KeysFiles(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " keys file" : " keys files");
}

std::string Errors(int count) {
  return std::to_string(count) + (count == 1 ? " error" : " errors");
}

// The check's findings, as avd check prints them (places in SHOWN, the story as named), of
// SOURCE when DIR is a source folder; the number of its errors.
int PrintCheck(const std::string& dir, const std::optional<ReadSource>& source,
               const std::string& shown, std::ostream& out, std::ostream& err, bool& readable) {
  std::vector<Finding> findings;
  if (source) {
    findings = CheckStorySource(dir, source->source);
    readable = true;
  } else {
    readable = CheckStoryFolder(dir, {}, findings, err);
  }
  return PrintFindings(shown, findings, out);
}

}  // namespace

int TestCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kTestOptions, parsed)) {
    err << ToolName() << ": " << *problem << "\n" << WithToolName(kTestUsage);
    return 2;
  }
  if (parsed.positional.empty()) {
    err << ToolName() << ": test takes a story folder and keys files\n" << WithToolName(kTestUsage);
    return 2;
  }
  bool transcript = false;
  std::optional<std::string> shots;
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--transcript") {
      transcript = true;
    } else {
      shots = option.value;
    }
  }
  // A package is played from its files unpacked; it holds no walkthroughs.
  const std::string& named = parsed.positional.front();
  if (parsed.positional.size() == 1 && IsPackagePath(named)) {
    err << ToolName() << ": " << named
        << " is a package, which holds no walkthroughs: name the keys files "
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
      err << ToolName() << ": " << dir
          << " has no walkthroughs/*.keys; name the keys files to play\n";
      return 1;
    }
  }
  std::optional<ReadSource> source;
  if (IsStorySourceFolder(dir)) {
    source.emplace();
    std::ostringstream saidByTheCheck;
    source->whole = ReadStorySource(dir, source->source, saidByTheCheck);
  }
  bool readable = false;
  int checkErrors = PrintCheck(dir, source, story.unpacked ? named : dir, out, err, readable);
  if (!readable) {
    return 1;
  }
  TemporaryFolder scratch("test");
  if (!MadeAndWatched(scratch, err)) {
    return 1;
  }
  // Absolute: the plays run in their own folder.
  std::error_code error;
  const fs::path temporary = fs::absolute(scratch.Path(), error);
  TestFolders folders{temporary / "data", temporary / "play", (temporary / "shots").string()};
  if (shots) {
    folders.shots = fs::absolute(*shots, error).string();
  }
  fs::create_directories(folders.shots, error);
  if (!fs::is_directory(folders.shots, error)) {
    err << ToolName() << ": cannot make the folder of the shots " << folders.shots << "\n";
    return 1;
  }
  StoryNames names;
  if (!PrepareData(dir, source, folders.data, names, err)) {
    out << ToolName() << " test: the story cannot be built"
        << (checkErrors > 0 ? " (the check found " + Errors(checkErrors) + ")" : "") << "\n";
    return 1;
  }
  int failed = 0;
  for (const KeysFile& keysFile : keysFiles) {
    KeysFileResult result = TestKeysFile(dir, keysFile, folders, names, err);
    if (transcript && !result.transcript.empty()) {
      out << "== " << keysFile.path << "\n" << result.transcript;
    }
    for (const std::vector<std::string>* lines :
         {&result.warnings, &result.failures, &result.whereItWentWrong}) {
      for (const std::string& line : *lines) {
        out << line << "\n";
      }
    }
    failed += result.failures.empty() ? 0 : 1;
  }
  std::string played =
      failed > 0 ? std::to_string(failed) + " of " + KeysFiles(keysFiles.size()) + " failed"
                 : KeysFiles(keysFiles.size()) + " passed";
  if (checkErrors > 0) {
    out << ToolName() << " test: the check found " << Errors(checkErrors) << "; " << played << "\n";
    return 1;
  }
  out << ToolName() << " test: " << played << "\n";
  return failed > 0 ? 1 : 0;
}

}  // namespace avd

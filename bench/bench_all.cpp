// Runs every benchmark of the performance goals side by side, in interleaved rounds, and prints
// the table: the game idle at its prompt against the SDL floor, the cursor's blink phase, a turn
// headless and in the window, a turn at the format's limits against one on the bundled story,
// memory, start-up and presenting a whole frame. Run it under one X server (scripts/bench.sh).
//
//   bench_all --story BUILT_STORY --after BUILD_DIR [--before BUILD_DIR] [--rounds N]
//             [--idle-seconds S]
//
// BUILD_DIR is a build folder holding bench/idle_probe and bench/game_bench; the floor is the
// after build's bench/idle_floor. Figures are medians over the rounds; CPU comes from
// /proc/PID/task/*/schedstat, which counts nanoseconds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_story.h"
#include "bench/measure.h"
#include "tools/avd/core/temporary_folder.h"

namespace {

// Each round starts the programs under test as child processes through Run, reads the "NAME VALUE"
// lines they print, and adds every value to a list kept per subject and figure name. Idle CPU and
// memory are read from outside, while the child runs, and the headless turns come from CSV rows
// instead. After the last round GoalRows takes the medians and sets each against an anchor, and
// PrintTable judges the ratios. The figure names tie these steps together: a name that no run
// delivered is not an error but ends as "-" in the table.
constexpr double kSettleSeconds = 2.0;
constexpr int kPresentCount = 200;
constexpr int kWindowTurns = 12;
// Start-up figures gain up to five values a round, so three rounds give a median over up to 15
// starts.
constexpr int kStartsPerRound = 5;

// What one program is measured as.
struct Subject {
  // Serves as the key into the collected figures and also decides which program is started.
  std::string name;  // "floor", "after", "before"
  std::filesystem::path build;
};

// Every figure of one subject, each a list with one value per round.
using Figures = std::map<std::string, std::vector<double>>;

// The CPU time of every thread of the process so far, in nanoseconds.
std::uint64_t ProcessCpuNanos(pid_t pid) {
  std::uint64_t total = 0;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  // With the error code passed in, a pid whose task folder can't be opened gives an empty walk and
  // a total of 0 instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "schedstat");
    std::uint64_t onCpu = 0;
    // The first field is the time spent on a CPU. A thread that ended since the listing fails to
    // read and is left out.
    if (stat >> onCpu) {
      total += onCpu;
    }
  }
  return total;
}

double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // The kernel gives the value in kB after the six characters of "VmRSS:"; atof skips the
      // blanks and stops at the unit, so "VmRSS: 51200 kB" gives 50.
      return std::atof(line.c_str() + 6) / 1024.0;
    }
  }
  return 0;
}

// Starts the program with its output into a pipe; `whileRunning` is called with its pid; the
// "NAME VALUE" lines it printed come back.
std::map<std::string, double> Run(const std::vector<std::string>& argv,
                                  const std::function<void(pid_t)>& whileRunning = {}) {
  int output[2];
  if (pipe(output) != 0) {
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Once standard output is the pipe, both original descriptors are closed, so the write end
    // lasts just as long as the program's own output.
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    // Stamped in the child right before the exec, so the start-up figures leave out the fork. The
    // program subtracts it from its own reading of the same clock.
    setenv("VRAN_BENCH_EXEC_MICROS", std::to_string(bench::MonotonicMicros()).c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // Returns only on failure. _exit then leaves without flushing the stdio buffers copied from
    // the parent, and 127 is reported below as a failed run.
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent has to give up its write end, or the read loop would never see the end of the
  // output.
  close(output[1]);
  if (whileRunning) {
    // Runs to its end before anything is read. What the child prints meanwhile waits in the pipe,
    // so a program run this way may print only as much as the pipe holds.
    whileRunning(pid);
  }
  std::string text;
  char buffer[4096];
  for (ssize_t got = read(output[0], buffer, sizeof buffer); got > 0;
       got = read(output[0], buffer, sizeof buffer)) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A failure is only reported: values printed before it are still returned.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_all: %s failed\n", argv[0].c_str());
  }
  std::map<std::string, double> values;
  std::istringstream lines(text);
  std::string name;
  double value = 0;
  // Stops at the first pair whose second word is not a number; a name printed twice keeps its last
  // value.
  while (lines >> name >> value) {
    values[name] = value;
  }
  return values;
}

std::string Program(const Subject& subject) {
  return (subject.build / "bench" / (subject.name == "floor" ? "idle_floor" : "idle_probe"))
      .string();
}

void Keep(Figures& figures, const std::map<std::string, double>& values) {
  for (const auto& [name, value] : values) {
    // A figure absent from this run adds nothing, so the lists of one subject can differ in
    // length.
    figures[name].push_back(value);
  }
}

// The program started idle for `length` seconds; the floor plays no folder.
std::vector<std::string> IdleRun(const Subject& subject, const std::string& length,
                                 const std::string& folder) {
  std::vector<std::string> argv = {Program(subject), "idle", length};
  // idle_floor accepts exactly a mode and a number, and would end with its usage text if given a
  // folder too.
  if (subject.name != "floor") {
    argv.push_back(folder);
  }
  return argv;
}

void MeasureIdle(const Subject& subject, const std::string& folder, double seconds,
                 Figures& figures) {
  // The program must outlive both sleeps below and the reading of its memory: with 10 seconds
  // asked it runs for 2 + 10 + 0.5 = 12.5.
  const std::vector<std::string> argv =
      IdleRun(subject, std::to_string(kSettleSeconds + seconds + 0.5), folder);
  double idle = 0;
  double resident = 0;
  // Run returns after the callback has filled `idle` and `resident`. Keep also stores what the
  // program printed itself, such as blink_phase_ms.
  Keep(figures, Run(argv, [&](pid_t pid) {
         std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
         const std::uint64_t cpuStart = ProcessCpuNanos(pid);
         const std::uint64_t start = bench::MonotonicMicros();
         std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
         const std::uint64_t cpu = ProcessCpuNanos(pid) - cpuStart;
         // Nanoseconds over 1000 are microseconds, the unit of the elapsed time: 50,000,000 ns in
         // 10,000,000 us is 0.5 %. 100 stands for one full core, so several busy threads can
         // exceed it.
         idle = 100.0 * static_cast<double>(cpu) / 1000.0 /
                static_cast<double>(bench::MonotonicMicros() - start);
         resident = ResidentMegabytes(pid);
       }));
  figures["idle_percent"].push_back(idle);
  figures["resident_mb"].push_back(resident);
}

// Exec to first present, a few starts of the subjects in turn (each quits half a second later).
void MeasureStartUps(const std::vector<Subject>& subjects, const std::string& folder,
                     std::map<std::string, Figures>& all) {
  for (int start = 0; start < kStartsPerRound; ++start) {
    for (const Subject& subject : subjects) {
      // Not handed to Keep: the two figures get a "start_" prefix, which holds them apart from
      // those of the same names that MeasureIdle stores from its longer run.
      const std::map<std::string, double> values = Run(IdleRun(subject, "0.5", folder));
      for (const char* figure : {"window_shown_ms", "first_present_ms"}) {
        if (auto found = values.find(figure); found != values.end()) {
          all[subject.name][std::string("start_") + figure].push_back(found->second);
        }
      }
    }
  }
}

void MeasurePresent(const Subject& subject, Figures& figures) {
  Keep(figures, Run({Program(subject), "present", std::to_string(kPresentCount)}));
}

void MeasureWindowTurn(const Subject& subject, const std::string& folder, Figures& figures) {
  Keep(figures, Run({Program(subject), "turns", std::to_string(kWindowTurns), "gledaj", folder}));
}

// The headless turns of game_bench, CPU microseconds per turn, from its CSV rows.
void MeasureHeadlessTurns(const Subject& subject, const std::string& story, Figures& figures) {
  const std::string command =
      (subject.build / "bench" / "game_bench").string() + " --story " + story +
      " --benchmark_format=csv --benchmark_min_time=0.1 --benchmark_repetitions=5"
      " --benchmark_report_aggregates_only=true 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return;
  }
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // The header and the other aggregates, such as the mean, fail one of the two tests below.
    std::string row(line);
    // The median of the repetitions: "BM_Look_median",iterations,real_time,cpu_time,...
    if (row.rfind("\"BM_", 0) != 0 || row.find("_median\"") == std::string::npos) {
      continue;
    }
    // "BM_Look",iterations,real_time,cpu_time,time_unit,...
    std::vector<std::string> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) {
      cells.push_back(cell);
    }
    if (cells.size() >= 4) {
      // Cuts the quote and "BM_" in front and "_median" behind: in "BM_Look_median" with its
      // quotes the suffix starts at 8, so 8 - 4 = 4 characters, "Look", remain.
      const std::string name = cells[0].substr(4, cells[0].find("_median") - 4);
      // The fourth cell is CPU time, in microseconds because game_bench registers its benchmarks
      // with that unit.
      figures["turn_us_" + name].push_back(std::atof(cells[3].c_str()));
    }
  }
  pclose(pipe);
}

struct Row {
  std::string what;
  std::string goal;
  std::optional<double> before;
  std::optional<double> after;
  std::optional<double> anchor;
  std::string anchorName;
  double limit = 0;        // the ratio after / anchor must not exceed this
  double lowerLimit = -1;  // nor fall below this, when set
};

// Empty when the subject was not measured, as without --before, or never delivered the figure.
std::optional<double> MedianOf(const std::map<std::string, Figures>& all, const std::string& who,
                               const std::string& figure) {
  auto subject = all.find(who);
  if (subject == all.end()) {
    return std::nullopt;
  }
  auto values = subject->second.find(figure);
  if (values == subject->second.end() || values->second.empty()) {
    return std::nullopt;
  }
  return bench::Median(values->second);
}

std::string Cell(std::optional<double> value) {
  if (!value) {
    return "-";
  }
  char text[32];
  // Keeps about three digits without an exponent for large values: 1234 prints as "1234", 12.34 as
  // "12.3" and 0.01234 as "0.0123".
  std::snprintf(text, sizeof text, *value >= 100 ? "%.0f" : (*value >= 10 ? "%.1f" : "%.3g"),
                *value);
  return text;
}

void PrintTable(const std::vector<Row>& rows) {
  std::printf("| what | goal | before | after | anchor | after / anchor | met |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::string ratio = "-";
    std::string met = "-";
    if (row.after && row.anchor && *row.anchor > 0) {
      const double value = *row.after / *row.anchor;
      char text[32];
      std::snprintf(text, sizeof text, "%.3g", value);
      ratio = text;
      // The unrounded ratio decides: 3.001 against a limit of 3 prints as "3" but is not met. The
      // default lower limit of -1 lets every ratio of non-negative figures through.
      met = value <= row.limit && value >= row.lowerLimit ? "yes" : "NO";
    }
    std::printf("| %s | %s | %s | %s | %s %s | %s | %s |\n", row.what.c_str(), row.goal.c_str(),
                Cell(row.before).c_str(), Cell(row.after).c_str(), Cell(row.anchor).c_str(),
                row.anchorName.c_str(), ratio.c_str(), met.c_str());
  }
}

std::optional<double> Quotient(std::optional<double> a, std::optional<double> b) {
  // A missing operand carries through as missing, so a derived figure also ends as "-".
  if (!a || !b || *b == 0) {
    return std::nullopt;
  }
  return *a / *b;
}

std::vector<Row> GoalRows(const std::map<std::string, Figures>& all) {
  auto before = [&](const std::string& figure) { return MedianOf(all, "before", figure); };
  auto after = [&](const std::string& figure) { return MedianOf(all, "after", figure); };
  auto floor = [&](const std::string& figure) { return MedianOf(all, "floor", figure); };
  std::vector<Row> rows;
  rows.push_back({"idle at the prompt, real window, % of a core", "<= 3x the floor",
                  before("idle_percent"), after("idle_percent"), floor("idle_percent"), "(floor)",
                  3.0});
  // The tolerance becomes two ratios, about 0.985 and 1.015: a phase of 327 ms gives 1.006 and is
  // met, 331 ms gives 1.018 and is not.
  rows.push_back({"cursor blink phase, ms", "325 +- 5", before("blink_phase_ms"),
                  after("blink_phase_ms"), 325.0, "(130 x 2.5 ms)", 330.0 / 325.0, 320.0 / 325.0});
  // The anchor is the before build itself, so without --before this row has no ratio and no
  // verdict.
  rows.push_back({"one headless turn, bundled story (gledaj), us", "<= 1/3 of before",
                  before("turn_us_Look"), after("turn_us_Look"), before("turn_us_Look"), "(before)",
                  1.0 / 3.0});
  // No goal here: the limit of 1e9 is beyond any real ratio, so the row just shows the comparison.
  rows.push_back({"one headless turn, a move (istok/zapad), us", "", before("turn_us_Move"),
                  after("turn_us_Move"), before("turn_us_Move"), "(before)", 1e9});
  rows.push_back({"one headless turn, the inventory, us", "", before("turn_us_Inventory"),
                  after("turn_us_Inventory"), before("turn_us_Inventory"), "(before)", 1e9});
  // Microseconds are turned to milliseconds, and with an anchor of 1 the ratio equals the after
  // figure.
  rows.push_back({"one turn in the real window (gledaj), CPU ms", "<= 1.0 ms",
                  Quotient(before("turn_cpu_us"), 1000.0), Quotient(after("turn_cpu_us"), 1000.0),
                  1.0, "(1 ms)", 1.0});
  // The figure is already a ratio, of two medians from the same build, so the anchor is 1 and the
  // limit applies to it directly.
  rows.push_back({"turn at 32,767 commands / turn on the bundled story", "<= 2",
                  Quotient(before("turn_us_LimitsWalk"), before("turn_us_Look")),
                  Quotient(after("turn_us_LimitsWalk"), after("turn_us_Look")), 1.0,
                  "(the bundled turn)", 2.0});
  rows.push_back({"resident memory at the prompt, MB", "<= 1.1x the floor", before("resident_mb"),
                  after("resident_mb"), floor("resident_mb"), "(floor)", 1.1});
  rows.push_back({"exec to the window's first picture, ms", "<= 1.1x the floor",
                  before("start_window_shown_ms"), after("start_window_shown_ms"),
                  floor("start_window_shown_ms"), "(floor)", 1.1});
  rows.push_back({"exec to the intro's first picture, ms", "", before("start_first_present_ms"),
                  after("start_first_present_ms"), floor("start_first_present_ms"), "(floor)",
                  1e9});
  rows.push_back({"whole new frame presented, ms", "<= 1.1x the floor", before("present_ms"),
                  after("present_ms"), floor("present_ms"), "(floor)", 1.1});
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  std::string story;
  std::vector<Subject> subjects;
  int rounds = 3;
  double idleSeconds = 10;
  // Options are taken in pairs with their value; a last option without one is not looked at.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--story") {
      story = argv[i + 1];
    } else if (option == "--after" || option == "--before") {
      // Dropping the two dashes leaves "after" or "before", the names GoalRows looks up.
      subjects.push_back({option.substr(2), argv[i + 1]});
    } else if (option == "--rounds") {
      // Text that is no number reads as 0 and is raised to one round.
      rounds = std::max(1, std::atoi(argv[i + 1]));
    } else if (option == "--idle-seconds") {
      idleSeconds = std::atof(argv[i + 1]);
    }
  }
  auto afterBuild = std::find_if(subjects.begin(), subjects.end(),
                                 [](const Subject& s) { return s.name == "after"; });
  if (story.empty() || afterBuild == subjects.end()) {
    std::fprintf(stderr,
                 "usage: bench_all --story BUILT_STORY --after BUILD_DIR [--before BUILD_DIR] "
                 "[--rounds N] [--idle-seconds S]\n");
    return 2;
  }
  // The new Subject copies the build path before the insertion, which invalidates `afterBuild`;
  // the iterator must not be used after this line.
  subjects.insert(subjects.begin(), Subject{"floor", afterBuild->build});
  const avd::TemporaryFolder scratch("bench");
  if (!scratch.Made()) {
    std::fprintf(stderr, "bench_all: no scratch folder\n");
    return 1;
  }
  const std::filesystem::path& folder = scratch.Path();
  // Done once, before any measuring, since it also waits for the files to settle. `folder` refers
  // into `scratch`, which has to live until the last round.
  bench::CopyStory(story, folder);

  std::map<std::string, Figures> all;
  for (int round = 0; round < rounds; ++round) {
    std::fprintf(stderr, "round %d of %d\n", round + 1, rounds);
    std::vector<Subject> order = subjects;
    // Each round begins with the next subject, so a drift of the machine doesn't keep falling on
    // the same one: floor, after, before is followed by after, before, floor.
    std::rotate(order.begin(), order.begin() + round % order.size(), order.end());
    MeasureStartUps(order, folder.string(), all);
    for (const Subject& subject : order) {
      MeasureIdle(subject, folder.string(), idleSeconds, all[subject.name]);
      MeasurePresent(subject, all[subject.name]);
      // The floor only idles and presents; it has no game to play turns in.
      if (subject.name != "floor") {
        MeasureWindowTurn(subject, folder.string(), all[subject.name]);
        // Gets the built story rather than the scratch folder, because game_bench makes its own
        // copy.
        MeasureHeadlessTurns(subject, story, all[subject.name]);
      }
    }
  }
  std::printf("Medians of %d interleaved rounds, idle over %.0f s each:\n\n", rounds, idleSeconds);
  PrintTable(GoalRows(all));
  return 0;
}

// install: the configuration program run as it is, on a pseudo-terminal, in a directory of its
// own; the test types the keys and reads the screen and "config.avd".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "install/settings_file.h"
#include "ui/dos_error.h"

// Runs the configuration program as a child process on a pseudo-terminal and checks what it shows,
// how it ends and what it leaves on disk. The fixture makes a temporary directory, forks the
// program into it, then alternates between waiting for a question on the screen and sending the
// keys that answer it. Output read from the terminal gathers in one string, which both the waiting
// and the final comparison use. The run must be finished, its output drained and the process
// reaped, before its wait status and settings bytes are judged. Teardown kills a program that is
// still running and removes the directory.
extern char** environ;

namespace install {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// How long the program may take to show what a test waits for before the test fails.
constexpr auto kPatience = std::chrono::seconds(10);

// These texts are compared as the master side of the terminal delivers them, so a line ends in
// \r\n. The questions carry no line end because the echoed key follows on the same line.
const std::string kTitles = "VRAN 4 configuration\r\n*** begin config ***\r\n";
const std::string kCaseQuestion = "Hoces li da pises malim ili velikim slovima? (m/V)";
const std::string kEchoQuestion =
    "Hoces li da se komande koje si otkucao vide pored teksta odgovora? (d/n)";
const std::string kNamePrompt = "Upisi svoj juzernejm (max 12): ";
const std::string kSoundQuestion = "Zelis li zvuk? (d/n)";
const std::string kEndLine = "*** end config ***\r\n";

// The screen of a complete run: the keys echoed after the questions and the name as typed.
std::string CompleteScreen(const std::string& caseKey, const std::string& echoKey,
                           const std::string& name, const std::string& soundKey) {
  // Holds for runs on the terminal, where the typed name is echoed. With piped input nothing
  // echoes the name, so that test puts its expected screen together itself.
  return kTitles + kCaseQuestion + caseKey + "\r\n" + kEchoQuestion + echoKey + "\r\n" +
         kNamePrompt + name + "\r\n" + kSoundQuestion + soundKey + "\r\n" + kEndLine;
}

std::string RuntimeErrorLine(int code, IoSite site) {
  return ui::RuntimeErrorText(code, static_cast<std::uint32_t>(site)) + "\r\n";
}

// What the program's process gets besides its terminal.
struct Launch {
  bool removeDirectory = false;  // its current directory is removed before it starts
  long fileSizeLimit = -1;       // the largest file it may write, -1 for no limit
  bool pipeInput = false;        // standard input is a pipe instead of the terminal
  bool unprivileged = false;     // runs as a user who may write only where the modes allow it
  bool closeOutput = false;      // starts with standard output and error closed
};

// Owns the temporary directory, the child process, the terminal's master descriptor and, for piped
// runs, the write end of the pipe. `input` is either that pipe end or the same number as
// `terminal`, so whoever closes it must tell the two apart.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so the pattern has to be a
    // modifiable string. `directory` is set only once that has worked; until then it stays empty
    // and teardown has nothing to remove.
    std::string pattern = (fs::temp_directory_path() / "install_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }

  void TearDown() override {
    // The test for a positive pid matters: after the program is reaped `child` is -1, and kill(-1,
    // SIGKILL) would go to every process this user may signal.
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    CloseInput();
    if (terminal >= 0) {
      close(terminal);
    }
    // The overload with an error code keeps a failed removal from throwing out of teardown, for
    // instance when the program's directory is already gone.
    std::error_code ignored;
    fs::remove_all(directory, ignored);
  }

  void Start(Launch launch = {}) {
    // The terminal starts as a new pseudo-terminal is; the program must leave it so.
    int probeMaster = -1;
    int probeSlave = -1;
    // This first pair is opened just to read the modes of a new terminal. The same modes are
    // handed to forkpty below, so `startState` is exactly what the program finds and what
    // ExpectTerminalRestored compares with.
    ASSERT_EQ(openpty(&probeMaster, &probeSlave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(probeSlave, &startState), 0);
    close(probeMaster);
    close(probeSlave);
    int pipeEnds[2] = {-1, -1};
    if (launch.pipeInput) {
      ASSERT_EQ(pipe(pipeEnds), 0);
    }
    // The locale is fixed and an inherited LC_ALL is left out, so the decoding of non-ASCII names
    // does not depend on the machine that runs the tests.
    std::vector<std::string> variables{"LC_ALL=C.UTF-8"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::string(*variable).rfind("LC_ALL=", 0) != 0) {
        variables.emplace_back(*variable);
      }
    }
    // The pointers lead into the strings of `variables`, so they are taken after that vector is
    // complete; a later insertion could move the strings and leave the pointers dangling.
    std::vector<char*> environment;
    for (std::string& variable : variables) {
      environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    const std::string where = directory.string();
    char programName[] = "install";
    char* arguments[] = {programName, nullptr};
    winsize size{25, 80, 0, 0};
    // The child gets the new terminal as its standard input, output and error, and the parent gets
    // the master side in `terminal`.
    child = forkpty(&terminal, nullptr, &startState, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The directory is entered first and then removed, which leaves the process in a place
      // without a name. Exit code 126 marks a failed preparation, 127 further down a program that
      // could not be executed.
      if (chdir(where.c_str()) != 0 || (launch.removeDirectory && rmdir(where.c_str()) != 0)) {
        _exit(126);
      }
      if (launch.fileSizeLimit >= 0) {
        // Soft and hard limit are set alike. Both the limit and the ignored signal stay in force
        // across execve, so they reach the program itself.
        rlimit limit{static_cast<rlim_t>(launch.fileSizeLimit),
                     static_cast<rlim_t>(launch.fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
      }
      if (launch.pipeInput) {
        // Once the read end is standard input, both original descriptors are closed. If the child
        // kept the write end, its own copy would hold the pipe open and it would not see the end
        // of input after CloseInput.
        dup2(pipeEnds[0], STDIN_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
      }
      // The group is changed before the user, because after giving up root the process may no
      // longer change its group.
      if (launch.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(126);
      }
      if (launch.closeOutput) {
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
      }
      execve(VRAN_INSTALL_PROGRAM, arguments, environment.data());
      _exit(127);
    }
    // Without the read end here the pipe belongs to the program on that side. The screen still
    // comes through `terminal`; a piped launch replaces just the keyboard.
    if (launch.pipeInput) {
      close(pipeEnds[0]);
      input = pipeEnds[1];
    } else {
      input = terminal;
    }
  }

  // Types keys (or feeds them to the pipe).
  void Send(const std::string& keys) {
    // The write must take the whole string. On a pipe it blocks while the pipe is full, so a text
    // larger than the pipe goes through as the program reads it.
    ASSERT_EQ(write(input, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Closing the pipe is how the program gets its end of input. The terminal is left open, since
  // its output is still to be read, and -1 makes a second call harmless.
  void CloseInput() {
    if (input >= 0 && input != terminal) {
      close(input);
    }
    input = -1;
  }

  // Adds what the program wrote to `screen`; false when nothing came within the time or the
  // program has closed the terminal.
  bool ReadOne(int timeoutMilliseconds) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, timeoutMilliseconds) <= 0) {
      return false;
    }
    char buffer[512];
    const ssize_t count = read(terminal, buffer, sizeof buffer);
    // On Linux, reading the master fails with an error once the program's side is closed. That
    // counts the same as no output, so callers ask ProgramEnded to tell a quiet program from a
    // finished one.
    if (count <= 0) {
      return false;
    }
    screen.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  // Reads the screen until it holds `text`.
  void WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The search covers the whole screen so far, so a text that has already appeared is found
    // without reading more.
    while (screen.find(text) == std::string::npos) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waiting for: " << text;
      // The program may have written the text just before it ended, so what is left in the
      // terminal is read before its absence counts as a failure.
      if (!ReadOne(100) && ProgramEnded()) {
        while (ReadOne(0)) {
        }
        ASSERT_NE(screen.find(text), std::string::npos) << "ended without: " << text;
      }
    }
  }

  bool ProgramEnded() {
    int status = 0;
    // The kernel hands out the wait status once, so it is stored here and `child` becomes -1.
    // Later calls then answer true without waiting again, and teardown knows there is nothing to
    // kill.
    if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
      endStatus = status;
      child = -1;
    }
    return child < 0;
  }

  // Reads the screen to its end and waits for the program; returns its wait status.
  int Finish() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Reading comes first in the condition, so a program with much to write is not blocked by a
    // full terminal buffer. The loop ends when 50 ms bring no output and the process has been
    // reaped.
    while (ReadOne(50) || !ProgramEnded()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end";
        // A status of -1 does not decode as a normal exit, so ExitCode gives -1 as well. The
        // process keeps running until teardown kills it.
        return -1;
      }
    }
    // Collects output written between the last empty read and the end of the process.
    while (ReadOne(0)) {
    }
    return endStatus;
  }

  // Answers the four questions, each once its question is on the screen.
  void Answer(const std::string& caseKeys, const std::string& echoKeys, const std::string& line,
              const std::string& soundKeys) {
    WaitFor(kCaseQuestion);
    Send(caseKeys);
    WaitFor(kEchoQuestion);
    Send(echoKeys);
    WaitFor(kNamePrompt);
    Send(line);
    WaitFor(kSoundQuestion);
    Send(soundKeys);
  }

  std::string Settings() const {
    // A settings file that cannot be opened reads as an empty string, which differs from every
    // fifteen-byte record.
    std::ifstream file(directory / kSettingsFileName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  void WriteSettings(const std::string& bytes) const {
    std::ofstream(directory / kSettingsFileName, std::ios::binary) << bytes;
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    // The order of directory entries is unspecified, so the tests compare the result with one name
    // or with none.
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  void ExpectTerminalRestored() {
    termios now{};
    // The master side is asked because it is still open after the program has ended and reports
    // the modes of the pair.
    ASSERT_EQ(tcgetattr(terminal, &now), 0);
    EXPECT_EQ(now.c_lflag, startState.c_lflag);
    EXPECT_EQ(now.c_iflag, startState.c_iflag);
    EXPECT_EQ(now.c_oflag, startState.c_oflag);
    for (int slot : {VMIN, VTIME, VSUSP, VINTR, VERASE}) {
      EXPECT_EQ(now.c_cc[slot], startState.c_cc[slot]) << "control character " << slot;
    }
  }

  fs::path directory;
  pid_t child = -1;
  int terminal = -1;
  int input = -1;
  // The raw wait status, not an exit code; ExitCode or the WIF macros must decode it.
  int endStatus = -1;
  termios startState{};
  std::string screen;
};

// A program ended by a signal gives -1, which no exit code from 0 to 255 can equal.
int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The record has fifteen bytes: 1 for small letters or 0 for capitals, 1 or 0 for the echo, the
// name's length, eleven name bytes padded with zeros, and 1 or 0 for the sound. The s suffix keeps
// the embedded zeros, where a plain literal would end at the first one.
const std::string kOldSettings = "\0\1\4Anna\0\0\0\0\0\0\0\1"s;

TEST_F(InstallTest, ExampleAnswersGiveFifteenBytesAndTheScreenLineByLine) {
  Start();
  Answer("m", "d", "igrac\r", "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(screen, CompleteScreen("m", "d", "igrac", "n"));
  // m and d store 1 and 1, "igrac" stores length 5 and five letters, six zeros fill the name field
  // to eleven, and the last zero is the n for the sound.
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
  ExpectTerminalRestored();
}

struct AnswerCase {
  const char* what;
  std::string keys[4];   // typed at the two questions, the name prompt and the sound question
  std::string echo[4];   // shown after them
  std::string settings;  // the bytes of "config.avd"
};

// GoogleTest finds this by the argument's type and prints the short label in messages instead of a
// dump of the object's bytes.
void PrintTo(const AnswerCase& answer, std::ostream* out) {
  *out << answer.what;
}

class InstallAnswerTest : public InstallTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(InstallAnswerTest, StoresTheAnswersAndEchoesTheKeysAsPressed) {
  const AnswerCase& answer = GetParam();
  Start();
  Answer(answer.keys[0], answer.keys[1], answer.keys[2], answer.keys[3]);
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(screen, CompleteScreen(answer.echo[0], answer.echo[1], answer.echo[2], answer.echo[3]));
  EXPECT_EQ(Settings(), answer.settings);
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, InstallAnswerTest,
    ::testing::Values(AnswerCase{"capitals",
                                 {"M", "D", "IGRAC\r", "D"},
                                 {"M", "D", "IGRAC", "D"},
                                 "\1\1\5IGRAC\0\0\0\0\0\0\1"s},
                      AnswerCase{"the other answers",
                                 {"v", "N", "x\r", "N"},
                                 {"v", "N", "x", "N"},
                                 "\0\0\1x\0\0\0\0\0\0\0\0\0\0\0"s},
                      AnswerCase{"other keys are passed over",
                                 {"\r \x1b"
                                  "x5qv",
                                  "\r \tmvxd", "a\r",
                                  "\x1b"
                                  "\x7fM"
                                  "y"
                                  "d"},
                                 {"v", "d", "a", "d"},
                                 "\0\1\1a\0\0\0\0\0\0\0\0\0\0\1"s},
                      AnswerCase{"twelve characters keep eleven",
                                 {"m", "d", "Igrac Veliki\r", "n"},
                                 {"m", "d", "Igrac Veliki", "n"},
                                 "\1\1\x0BIgrac Velik\0"s},
                      AnswerCase{"blanks and case stay in the name",
                                 {"m", "d", " a B \r", "n"},
                                 {"m", "d", " a B ", "n"},
                                 "\1\1\5 a B \0\0\0\0\0\0\0"s},
                      AnswerCase{"an empty name",
                                 {"m", "d", "\r", "n"},
                                 {"m", "d", "", "n"},
                                 "\1\1\0\0\0\0\0\0\0\0\0\0\0\0\0"s},
                      // Letters folded as the game folds typed commands, the rest in code
                      // page 437 where it is there: e acute and c acute are e and c, alpha
                      // 0xE0, the euro sign '?'.
                      AnswerCase{"a UTF-8 name in code page 437",
                                 {"m", "d", "\xC3\xA9t\xC4\x87\xCE\xB1\xE2\x82\xAC\r", "n"},
                                 {"m", "d", "\xC3\xA9t\xC4\x87\xCE\xB1\xE2\x82\xAC", "n"},
                                 "\1\1\5etc\xE0?\0\0\0\0\0\0\0"s},
                      // "Igrač Šćepan" is twelve letters and keeps eleven.
                      AnswerCase{"a Serbian name",
                                 {"m", "d",
                                  "Igra\xC4\x8D \xC5\xA0\xC4\x87"
                                  "epan\r",
                                  "n"},
                                 {"m", "d",
                                  "Igra\xC4\x8D \xC5\xA0\xC4\x87"
                                  "epan",
                                  "n"},
                                 "\1\1\x0BIgrac Scepa\0"s},
                      // Đorđe in Cyrillic: the pairs of letters count as two.
                      AnswerCase{"a Cyrillic name",
                                 {"m", "d", "\xD0\x82\xD0\xBE\xD1\x80\xD1\x92\xD0\xB5\r", "n"},
                                 {"m", "d", "\xD0\x82\xD0\xBE\xD1\x80\xD1\x92\xD0\xB5", "n"},
                                 "\1\1\7Djordje\0\0\0\0\0"s}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      }
      return name;
    });

// Terminals send function and cursor keys as escape sequences; the program sees 0 and the PC
// scan code, and a scan code that is an accepted letter counts as that letter.
struct ExtendedKeyCase {
  const char* sequence;
  int question;  // 0: m/V, 1: the echo question (d/n), 3: the sound question (d/n)
  char taken;    // the letter it answers with
};

void PrintTo(const ExtendedKeyCase& key, std::ostream* out) {
  *out << testing::PrintToString(std::string(key.sequence)) << " at question " << key.question;
}

class InstallExtendedKeyTest : public InstallTest,
                               public ::testing::WithParamInterface<ExtendedKeyCase> {};

TEST_P(InstallExtendedKeyTest, ScanCodeOfAnAcceptedLetterAnswers) {
  const ExtendedKeyCase& key = GetParam();
  std::string keys[4] = {"m", "d", "\r", "n"};
  std::string echo[4] = {"m", "d", "", "n"};
  // The sequence replaces one answer and the others stay plain keys, so a wrong screen or byte
  // points to the key under test.
  keys[key.question] = key.sequence;
  echo[key.question] = std::string(1, key.taken);
  Start();
  Answer(keys[0], keys[1], keys[2], keys[3]);
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(screen, CompleteScreen(echo[0], echo[1], echo[2], echo[3]));
  const char upper = static_cast<char>(std::toupper(key.taken));
  // Questions 0 and 1 are stored at their own index. The sound is at 14, because the length byte
  // and the eleven name bytes (2 to 13) come before it.
  const std::size_t offset = key.question == 3 ? 14 : static_cast<std::size_t>(key.question);
  EXPECT_EQ(Settings()[offset], upper == 'M' || upper == 'D' ? 1 : 0);
}

// The number after the semicolon is the modifier: 2 for Shift, 3 for Alt, 5 for Ctrl. The scan
// code also fixes the letter's case: 77 is M and 109 is m, and the echo must show exactly that
// letter.
INSTANTIATE_TEST_SUITE_P(
    Keys, InstallExtendedKeyTest,
    ::testing::Values(ExtendedKeyCase{"\x1b[C", 0, 'M'},      // Right, 77
                      ExtendedKeyCase{"\x1bOC", 0, 'M'},      // Right, application mode
                      ExtendedKeyCase{"\x1b[1;2R", 0, 'V'},   // Shift+F3, 86
                      ExtendedKeyCase{"\x1b[13;2~", 0, 'V'},  // Shift+F3, VT220 form
                      ExtendedKeyCase{"\x1b[17;3~", 0, 'm'},  // Alt+F6, 109
                      ExtendedKeyCase{"\x1b[6;5~", 0, 'v'},   // Ctrl+PgDn, 118
                      ExtendedKeyCase{"\x1b[21~", 1, 'D'},    // F10, 68
                      ExtendedKeyCase{"\x1b[18;5~", 1, 'd'},  // Ctrl+F7, 100
                      ExtendedKeyCase{"\x1b[18;3~", 3, 'n'},  // Alt+F7, 110
                      ExtendedKeyCase{"\x1b[21~", 3, 'D'}));  // F10 again

TEST_F(InstallTest, OtherFunctionAndCursorKeysArePassedOver) {
  // Up, Down (80 is P), Left, Home, End, PgUp, PgDn, Ins, Del, F1-F9 in their usual forms, the
  // Linux console's F1, unknown sequences (numbers too long for any key among them) and F10 (68
  // is D, not a case answer).
  const std::string passedOver =
      "\x1b[A\x1b[B\x1b[D\x1bOA\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~"
      "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[[A\x1b[99~"
      "\x1b[99999999999~\x1b[3;99999999999~\x1b[21~";
  Start();
  // F10 counts as D, which would answer both d/n questions, so its five bytes (Esc, [, 2, 1, ~)
  // are cut off for them. At the first question D is no answer, and the full list is used.
  const std::string withoutF10 = passedOver.substr(0, passedOver.size() - 5);
  Answer(passedOver + "V", withoutF10 + "N", "\r", withoutF10 + "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(screen, CompleteScreen("V", "N", "", "n"));
  EXPECT_EQ(Settings(), "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s);
}

TEST_F(InstallTest, LoneEscapeIsPassedOver) {
  Start();
  WaitFor(kCaseQuestion);
  // Nothing is due on the screen after this key, so the read that follows serves as a pause in
  // which the Esc stays without a successor.
  Send("\x1b");
  // Far longer than a key sequence may take, even on a busy machine: the Esc stands alone.
  ReadOne(1500);
  Send("[C");  // now plain keys, not the Right arrow
  ReadOne(100);
  Send("v");
  WaitFor(kEchoQuestion);
  // Comparing the whole screen shows that Esc, [ and C left no trace and that v alone was echoed.
  EXPECT_EQ(screen, kTitles + kCaseQuestion + "v\r\n" + kEchoQuestion);
}

TEST_F(InstallTest, KeysTypedAheadCountAsIfTypedAtTheirQuestion) {
  Start();
  // The first question must be up before the keys are sent: earlier, the terminal could still echo
  // them by itself and they would show in the wrong place.
  WaitFor(kCaseQuestion);
  Send("mdigrac\rn");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(screen, CompleteScreen("m", "d", "igrac", "n"));
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
}

TEST_F(InstallTest, CtrlSAndCtrlQAreKeysLikeAnyOther) {
  Start();
  WaitFor(kCaseQuestion);
  // With the terminal's flow control on, 0x13 would stop the output, and the wait for the next
  // question would run out of time.
  Send("\x13m");
  WaitFor(kEchoQuestion);
  Send(
      "\x11"
      "d");
  // The first two questions are already on the screen, so their waits return at once and the empty
  // strings send nothing. Of the name's three characters the control key is dropped, which leaves
  // "ab" with length 2.
  Answer("", "",
         "a\x13"
         "b\r",
         "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\1\1\2ab\0\0\0\0\0\0\0\0\0\0"s);
}

TEST_F(InstallTest, CtrlDOnAnEmptyNameEndsTheInputAndKeepsTheOldSettings) {
  WriteSettings(kOldSettings);
  Start();
  WaitFor(kCaseQuestion);
  Send("md");
  WaitFor(kNamePrompt);
  // On an empty line the terminal turns Ctrl+D into an end of input. The program must then exit
  // with 1 and leave neither a changed record nor a second file.
  Send("\x04");
  EXPECT_EQ(ExitCode(Finish()), 1);
  EXPECT_EQ(Settings(), kOldSettings);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
}

TEST_F(InstallTest, NameLineHasTheTerminalsEditing) {
  Start();
  // DEL turns "igrx" into "igr" and "ac" makes it "igrac"; 0x15 erases the line; then the same is
  // typed with backspace as the erasing key. The screen is not compared, because erasing writes
  // characters of its own.
  Answer("m", "d",
         "igrx\x7f"
         "ac\x15igrx\b"
         "ac\r",
         "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
}

TEST_F(InstallTest, SecondRunReplacesTheSettingsCompletely) {
  // The old content is longer than a record, so bytes left behind by an overwrite without
  // truncation would show.
  WriteSettings("older settings, longer than fifteen bytes");
  Start();
  Answer("V", "N", "Anna\r", "D");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\0\0\4Anna\0\0\0\0\0\0\0\1"s);
  // With the first run's text still there, the waits of the second run would succeed at once and
  // the keys would go out before their questions.
  screen.clear();
  // Start overwrites `terminal`, so the first master descriptor is closed here; the first process
  // was already reaped by Finish.
  close(terminal);
  Start();
  Answer("m", "d", "igrac\r", "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
}

struct InterruptCase {
  const char* what;
  int answersGiven;  // questions answered before the interrupt
  int signalNumber;  // sent to the program; 0 types Ctrl+C instead
};

void PrintTo(const InterruptCase& interrupt, std::ostream* out) {
  *out << interrupt.what;
}

class InstallInterruptTest : public InstallTest,
                             public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InstallInterruptTest, LeavesTheOldSettingsAndTheTerminalAsTheyWere) {
  const InterruptCase& interrupt = GetParam();
  WriteSettings(kOldSettings);
  Start();
  const std::string keys[3] = {"m", "d", "igrac\r"};
  const std::string prompts[4] = {kCaseQuestion, kEchoQuestion, kNamePrompt, kSoundQuestion};
  for (int answer = 0; answer < interrupt.answersGiven; ++answer) {
    WaitFor(prompts[answer]);
    Send(keys[answer]);
  }
  // The interrupt is sent when its question is on the screen. With answersGiven 2, m and d have
  // been typed and the program stands at the name prompt.
  WaitFor(prompts[interrupt.answersGiven]);
  if (interrupt.signalNumber == 0) {
    Send("\x03");
  } else {
    kill(child, interrupt.signalNumber);
  }
  const int status = Finish();
  // The program has to die of the signal itself, not exit with a code, and still put the terminal
  // back first.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), interrupt.signalNumber == 0 ? SIGINT : interrupt.signalNumber);
  EXPECT_EQ(Settings(), kOldSettings);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
  ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Interrupts, InstallInterruptTest,
                         ::testing::Values(InterruptCase{"CtrlCAtTheSecondQuestion", 1, 0},
                                           InterruptCase{"CtrlCAtTheName", 2, 0},
                                           InterruptCase{"CtrlCAtTheLastQuestion", 3, 0},
                                           InterruptCase{"TermAtTheFirstQuestion", 0, SIGTERM},
                                           InterruptCase{"HangupAtTheName", 2, SIGHUP}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                           return std::string(info.param.what);
                         });

// The folder's modes let others read and enter it, and write nothing there.
void WriteProtectFolder(const fs::path& folder) {
  // mkdtemp makes the directory for its owner alone. Without these modes the unprivileged program
  // could not reach the files in it at all, and the test would see a different failure.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

TEST_F(InstallTest, WriteProtectedFolderWithoutSettingsEndsBeforeAnyQuestion) {
  WriteProtectFolder(directory);
  Start({.unprivileged = true});
  EXPECT_EQ(ExitCode(Finish()), ui::kDosAccessDenied);
  // The error line is the whole screen, so the file is tried before the titles are written and
  // nobody answers questions in vain.
  EXPECT_EQ(screen, RuntimeErrorLine(ui::kDosAccessDenied, IoSite::kCreate));
  EXPECT_TRUE(Files().empty());
  ExpectTerminalRestored();
}

TEST_F(InstallTest, WriteProtectedFolderWithWritableSettingsWritesThemOver) {
  WriteSettings(kOldSettings);
  // The file may be written by anyone while the folder takes no new entries, so the settings can
  // be saved only by writing into the existing file.
  fs::permissions(directory / kSettingsFileName, fs::perms::all);
  WriteProtectFolder(directory);
  Start({.unprivileged = true});
  Answer("m", "d", "igrac\r", "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
}

TEST_F(InstallTest, LeftoverTemporaryNameOfEarlierRunsIsLeftAlone) {
  WriteSettings(kOldSettings);
  std::ofstream(directory / "elsewhere", std::ios::binary) << "other";
  // A program that wrote to this fixed temporary name would follow the link and change
  // "elsewhere", whose content is checked at the end.
  fs::create_symlink("elsewhere", directory / "config.avd.tmp");
  Start();
  Answer("m", "d", "igrac\r", "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
  std::ifstream other(directory / "elsewhere", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(other), {}), "other");
}

TEST_F(InstallTest, SettingsLinkIsWrittenThroughAsSavesAre) {
  fs::create_directory(directory / "shared");
  std::ofstream(directory / "shared" / "settings", std::ios::binary) << kOldSettings;
  fs::create_symlink("shared/settings", directory / kSettingsFileName);
  Start();
  Answer("m", "d", "igrac\r", "n");
  EXPECT_EQ(ExitCode(Finish()), 0);
  // Renaming a new file over the settings name would replace the link with a plain file. The link
  // must survive, and Settings reads the new record through it.
  EXPECT_TRUE(fs::is_symlink(directory / kSettingsFileName));
  EXPECT_EQ(Settings(), "\1\1\5igrac\0\0\0\0\0\0\0"s);
}

TEST_F(InstallTest, ClosedOutputNeverGoesIntoTheSettings) {
  Start({.pipeInput = true, .closeOutput = true});
  // With descriptors 1 and 2 closed, a file opened next could get one of those numbers and receive
  // the screen texts. No question can be waited for here, so the answers are sent together.
  Send("VdIgrac\nn");
  CloseInput();
  EXPECT_EQ(ExitCode(Finish()), 0);
  EXPECT_EQ(Settings(), "\0\1\5Igrac\0\0\0\0\0\0\0"s);
}

TEST_F(InstallTest, RemovedDirectoryEndsBeforeAnyQuestion) {
  Start({.removeDirectory = true});
  EXPECT_EQ(ExitCode(Finish()), ui::kDosFileNotFound);
  EXPECT_EQ(screen, RuntimeErrorLine(ui::kDosFileNotFound, IoSite::kCreate));
}

TEST_F(InstallTest, FailedWriteEndsAtThatAnswerAndKeepsTheOldSettings) {
  WriteSettings(kOldSettings);
  Start({.fileSizeLimit = 2});  // room for the first two answers only
  WaitFor(kCaseQuestion);
  Send("m");
  WaitFor(kEchoQuestion);
  Send("d");
  WaitFor(kNamePrompt);
  Send("igrac\r");
  EXPECT_EQ(ExitCode(Finish()), ui::kDosDiskWriteFailure);
  // The two answer bytes fit into the limit of 2 and the name does not, so the error follows the
  // name line and the sound question is not asked.
  EXPECT_EQ(screen, kTitles + kCaseQuestion + "m\r\n" + kEchoQuestion + "d\r\n" + kNamePrompt +
                        "igrac\r\n" + RuntimeErrorLine(ui::kDosDiskWriteFailure, IoSite::kWrite));
  EXPECT_EQ(Settings(), kOldSettings);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
  ExpectTerminalRestored();
}

TEST_F(InstallTest, SettingsThatCannotBeWrittenOverEndBeforeAnyQuestion) {
  // A directory that is not empty can be neither opened for writing nor replaced by a file, so
  // both ways of saving are closed.
  fs::create_directories(directory / kSettingsFileName / "inside");
  Start();
  EXPECT_EQ(ExitCode(Finish()), ui::kDosAccessDenied);
  EXPECT_EQ(screen, RuntimeErrorLine(ui::kDosAccessDenied, IoSite::kCreate));
  EXPECT_TRUE(fs::is_directory(directory / kSettingsFileName / "inside"));
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
  ExpectTerminalRestored();
}

TEST_F(InstallTest, InputFromAPipeIsReadAsPlainBytes) {
  Start({.pipeInput = true});
  // No escape sequences there: Esc [ C are three keys passed over, not the Right arrow.
  Send("\x1b[CvNigrac\nd");
  CloseInput();
  EXPECT_EQ(ExitCode(Finish()), 0);
  // The single keys v, N and d are shown by the program itself. The name and its line end are
  // missing, because on a pipe no terminal echoes them.
  EXPECT_EQ(screen, kTitles + kCaseQuestion + "v\r\n" + kEchoQuestion + "N\r\n" + kNamePrompt +
                        kSoundQuestion + "d\r\n" + kEndLine);
  EXPECT_EQ(Settings(), "\0\0\5igrac\0\0\0\0\0\0\1"s);
}

TEST_F(InstallTest, PipedNameFarLongerThanTheFieldKeepsItsFirstCharacters) {
  Start({.pipeInput = true});
  Send("md");
  // Sent while the program reads: far more than a pipe holds.
  const std::string name = "Dugackoime" + std::string(4 * 1024 * 1024, 'x') + "\n";
  // The program must read on to the line end after the field is full; otherwise the surplus would
  // still be waiting at the sound question.
  Send(name);
  Send("d");
  CloseInput();
  EXPECT_EQ(ExitCode(Finish()), 0);
  // Ten letters and the first x make eleven, hence the length byte 0xb. The literal is split after
  // it because D is a hex digit and would join the escape.
  EXPECT_EQ(Settings(),
            "\1\1\xb"
            "Dugackoimex\1"s);
}

TEST_F(InstallTest, InputEndingBeforeTheLastAnswerKeepsTheOldSettings) {
  WriteSettings(kOldSettings);
  Start({.pipeInput = true});
  Send("md");
  // The input ends where the name is expected, with two answers given. This counts like Ctrl+D at
  // the terminal: exit code 1, and no partial record.
  CloseInput();
  EXPECT_EQ(ExitCode(Finish()), 1);
  EXPECT_EQ(Settings(), kOldSettings);
  EXPECT_EQ(Files(), std::vector<std::string>{kSettingsFileName});
}

}  // namespace
}  // namespace install

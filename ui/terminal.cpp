// The text terminal as a keyboard: raw and cooked modes, escape sequences as PC scan codes, and
// the terminal's state put back on every way out.
#include "ui/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "ui/console.h"
#include "ui/input.h"
#include "ui/typed_letters.h"

namespace ui {
namespace {

// How long the rest of an escape sequence may take to follow its Esc. A terminal sends a
// sequence in one go; a person cannot type Esc and the next key this fast.
constexpr int kEscapeWaitMilliseconds = 100;
constexpr int kEscape = 27;
// Keys of the name's line editing.
constexpr int kEndOfText = 4;  // Ctrl+D
constexpr int kBackspace = 8;
constexpr int kKillLine = 21;  // Ctrl+U
constexpr int kDelete = 127;

enum class Mode { kFound, kKeys };

bool isTerminal = false;
termios foundState{};
// Set once the terminal's state was changed; read by the signal handler.
volatile std::sig_atomic_t stateChanged = 0;
Mode mode = Mode::kFound;
void (*interruptHook)() = nullptr;
// The scan code of an extended key whose 0 was handed out, or -1.
int waitingScanCode = -1;
// A byte that followed an Esc without continuing a sequence, read again next, or -1.
int unreadByte = -1;
// Set when the player ended the input (Ctrl+D on an empty name): every later read finds its end.
bool inputEnded = false;

extern "C" void OnEndingSignal(int signalNumber) {
  if (stateChanged != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &foundState);
  }
  if (interruptHook != nullptr) {
    interruptHook();
  }
  // The handler was reset to the default action on entry: the signal, blocked while the handler
  // runs, ends the program as soon as the handler returns.
  std::raise(signalNumber);
}

void SetMode(Mode wanted) {
  if (!isTerminal || mode == wanted) {
    return;
  }
  termios state = foundState;
  if (wanted == Mode::kKeys) {
    state.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    // Enter is the key 13, as on the PC; Ctrl+Z is a key, since nothing here can be suspended;
    // Ctrl+S and Ctrl+Q are keys too, never a pause of the output.
    state.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    state.c_cc[VSUSP] = _POSIX_VDISABLE;
    state.c_cc[VMIN] = 1;
    state.c_cc[VTIME] = 0;
  }
  stateChanged = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &state);
  mode = wanted;
}

// Input that is no terminal (a pipe, a file) is read in blocks: nothing waits on its timing, and
// a long line goes by in a moment instead of a system call a byte.
int ReadPipedByte() {
  static std::array<unsigned char, 65536> block;
  static std::size_t next = 0;
  static std::size_t filled = 0;
  while (next == filled) {
    const ssize_t count = read(STDIN_FILENO, block.data(), block.size());
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      return -1;
    }
    next = 0;
    filled = static_cast<std::size_t>(count);
  }
  return block[next++];
}

// One byte of standard input; -1 at its end or when it cannot be read any more.
int ReadByte() {
  if (inputEnded) {
    return -1;
  }
  if (unreadByte >= 0) {
    const int byte = unreadByte;
    unreadByte = -1;
    return byte;
  }
  if (!isTerminal) {
    return ReadPipedByte();
  }
  unsigned char byte = 0;
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, &byte, 1);
    if (count == 1) {
      return byte;
    }
    if (count < 0 && errno == EINTR) {
      continue;
    }
    return -1;
  }
}

// The next byte if it comes within the escape wait, else -1.
int ReadByteSoon() {
  if (unreadByte >= 0) {
    return ReadByte();
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&input, 1, kEscapeWaitMilliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0 ? ReadByte() : -1;
}

// The PC scan codes of one key: alone, with Shift, with Ctrl and with Alt.
struct PcKey {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<PcKey, 12> kFunctionKeys = {{{59, 84, 94, 104},
                                                  {60, 85, 95, 105},
                                                  {61, 86, 96, 106},
                                                  {62, 87, 97, 107},
                                                  {63, 88, 98, 108},
                                                  {64, 89, 99, 109},
                                                  {65, 90, 100, 110},
                                                  {66, 91, 101, 111},
                                                  {67, 92, 102, 112},
                                                  {68, 93, 103, 113},
                                                  {133, 135, 137, 139},
                                                  {134, 136, 138, 140}}};
constexpr PcKey kUp{kScanUp, kScanUp, 141, 152};
constexpr PcKey kDown{kScanDown, kScanDown, 145, 160};
constexpr PcKey kLeft{kScanLeft, kScanLeft, 115, 155};
constexpr PcKey kRight{kScanRight, kScanRight, 116, 157};
constexpr PcKey kHome{kScanHome, kScanHome, 119, 151};
constexpr PcKey kEnd{kScanEnd, kScanEnd, 117, 159};
constexpr PcKey kPgUp{kScanPgUp, kScanPgUp, 132, 153};
constexpr PcKey kPgDn{kScanPgDn, kScanPgDn, 118, 161};
constexpr PcKey kIns{kScanIns, kScanIns, 146, 162};
constexpr PcKey kDel{kScanDel, kScanDel, 147, 163};
constexpr PcKey kNoKey{0, 0, 0, 0};

// The key of "Esc [ n ~" (VT220 style: editing keys and F1-F12).
PcKey KeyOfNumber(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kFunctionKeys[static_cast<std::size_t>(number - 11)];
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kFunctionKeys[static_cast<std::size_t>(number - 12)];
    case 23:
    case 24:
      return kFunctionKeys[static_cast<std::size_t>(number - 13)];
    default:
      return kNoKey;
  }
}

// The key of a sequence ending in a letter: "Esc [ A", "Esc O A" (cursor keys), "Esc O P"
// (F1-F4), "Esc [ 1 ; 5 C" (with modifiers).
PcKey KeyOfLetter(char letter) {
  switch (letter) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kFunctionKeys[static_cast<std::size_t>(letter - 'P')];
    default:
      return kNoKey;
  }
}

// The scan code of a key with an xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, Meta 8);
// as on the PC, Alt goes before Ctrl and Ctrl before Shift.
int ScanCodeWithModifier(PcKey key, int modifier) {
  const int bits = modifier > 0 ? modifier - 1 : 0;
  if ((bits & (2 | 8)) != 0) {
    return key.alt;
  }
  if ((bits & 4) != 0) {
    return key.ctrl;
  }
  return (bits & 1) != 0 ? key.shift : key.plain;
}

// A parameter past every key number and modifier: longer digit runs stay at it, never overflow.
constexpr int kLargestParameter = 99999;

// The numbers of a sequence's parameters ("1;5" gives 1 and 5; an empty one counts as 0).
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers{0};
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), kLargestParameter);
    }
  }
  return numbers;
}

// The scan code of a whole sequence after its Esc, 0 for sequences of no known key.
// `introducer` is '[' (CSI) or 'O' (SS3).
int ScanCodeOf(char introducer, std::string_view parameters, char final) {
  const std::vector<int> numbers = Parameters(parameters);
  if (introducer == '[' && final == '~') {
    return ScanCodeWithModifier(KeyOfNumber(numbers[0]), numbers.size() > 1 ? numbers[1] : 1);
  }
  // "Esc [ 1 ; 2 P" and "Esc O 2 P" both carry the modifier last.
  const int modifier = parameters.empty() ? 1 : numbers.back();
  return ScanCodeWithModifier(KeyOfLetter(final), modifier);
}

// Reads the rest of a sequence that began with Esc. Returns 27 for a lone Esc, 0 for a known
// key (its scan code follows on the next call), -1 when the sequence stood for no known key.
int ReadEscape() {
  const int introducer = ReadByteSoon();
  if (introducer < 0) {
    return kEscape;
  }
  if (introducer != '[' && introducer != 'O') {
    unreadByte = introducer;
    return kEscape;
  }
  // Parameter bytes, intermediate bytes, then one final byte.
  std::string parameters;
  int byte = ReadByteSoon();
  while (byte >= 0x20 && byte <= 0x3F) {
    parameters += static_cast<char>(byte);
    byte = ReadByteSoon();
  }
  if (byte < 0x40 || byte > 0x7E) {
    if (byte >= 0) {
      unreadByte = byte;
    }
    return -1;
  }
  int scanCode = 0;
  if (introducer == '[' && byte == '[' && parameters.empty()) {
    // The Linux console's F1-F5: "Esc [ [ A" to "Esc [ [ E".
    const int letter = ReadByteSoon();
    if (letter >= 'A' && letter <= 'E') {
      scanCode = kFunctionKeys[static_cast<std::size_t>(letter - 'A')].plain;
    }
  } else {
    scanCode = ScanCodeOf(static_cast<char>(introducer), parameters, static_cast<char>(byte));
  }
  if (scanCode == 0) {
    return -1;
  }
  waitingScanCode = scanCode;
  return 0;
}

}  // namespace

void StartTerminal(void (*onInterrupt)()) {
  interruptHook = onInterrupt;
  isTerminal = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &foundState) == 0;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaddset(&action.sa_mask, signalNumber);
  }
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // A signal the starting program chose to ignore (a background job, nohup) stays ignored.
    struct sigaction found {};
    if (sigaction(signalNumber, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) {
      continue;
    }
    sigaction(signalNumber, &action, nullptr);
  }
}

void EnterKeyMode() {
  SetMode(Mode::kKeys);
}

void RestoreTerminal() {
  if (stateChanged != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &foundState);
    stateChanged = 0;
  }
  mode = Mode::kFound;
}

int TerminalReadKey() {
  EnterKeyMode();
  for (;;) {
    if (waitingScanCode >= 0) {
      const int key = waitingScanCode;
      waitingScanCode = -1;
      return key;
    }
    const int byte = ReadByte();
    if (byte != kEscape || !isTerminal) {
      return byte;
    }
    if (const int key = ReadEscape(); key >= 0) {
      return key;
    }
  }
}

int TerminalReadEitherKey(char one, char other) {
  const auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  for (;;) {
    const int key = TerminalReadKey();
    if (key < 0 || upper(key) == upper(one) || upper(key) == upper(other)) {
      return key;
    }
  }
}

namespace {

// Echo of what the player types, as the bytes came (a UTF-8 character echoes as itself), after
// whatever the console has written before.
void ConsoleEcho(std::string_view bytes) {
  std::fflush(stdout);
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The characters of UTF-8 text (bytes that do not continue a character).
std::size_t CountCharacters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

}  // namespace

bool TerminalReadLine(std::string& line, std::size_t longest) {
  line.clear();
  waitingScanCode = -1;
  if (!isTerminal) {
    // Enough bytes for `longest` characters of UTF-8; the rest of the line is read and dropped.
    const std::size_t kept = 4 * longest;
    int byte = ReadByte();
    for (; byte >= 0 && byte != '\n'; byte = ReadByte()) {
      if (line.size() < kept) {
        line += static_cast<char>(byte);
      }
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    line = LocaleSpeaksUtf8() ? TypedTextToCp437(line, longest) : line;
    return byte >= 0;
  }
  // The line is edited here, in key mode, so that keys typed ahead of the prompt are read the
  // same way as those typed after it: characters echo, Backspace takes back the last one (all
  // bytes of a UTF-8 character), Ctrl+U the whole line, Enter ends it, Ctrl+D on an empty line
  // ends the input.
  EnterKeyMode();
  for (;;) {
    const int byte = ReadByte();
    if (byte < 0 || (byte == kEndOfText && line.empty())) {
      inputEnded = true;
      return false;
    }
    if (byte == '\r' || byte == '\n') {
      ConsoleEcho("\n");
      break;
    }
    if (byte == kBackspace || byte == kDelete) {
      if (!line.empty()) {
        while (line.size() > 1 && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) {
          line.pop_back();
        }
        line.pop_back();
        ConsoleEcho("\b \b");
      }
    } else if (byte == kKillLine) {
      for (std::size_t shown = CountCharacters(line); shown > 0; --shown) {
        ConsoleEcho("\b \b");
      }
      line.clear();
    } else if (byte >= 32 && byte != kEscape) {
      line += static_cast<char>(byte);
      const char echoed = static_cast<char>(byte);
      ConsoleEcho(std::string_view(&echoed, 1));
    }
  }
  line = LocaleSpeaksUtf8() ? TypedTextToCp437(line, longest) : line;
  return true;
}

}  // namespace ui

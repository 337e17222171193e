// Parsing of the keys file of `avd run` into steps of key codes, waits and shots.
#include "tools/avd/run/keys_file.h"

#include <deque>
#include <optional>

#include "tools/avd/core/text_lines.h"
#include "tools/avd/core/whole_number.h"
#include "ui/input.h"
#include "ui/typed_letters.h"

namespace avd {

namespace {

constexpr std::uint8_t kEnter = 13;

// A named key: a plain code, or (extended) 0 followed by a scan code.
struct NamedKey {
  std::string_view name;
  bool extended;
  std::uint8_t code;
};

constexpr NamedKey kNamedKeys[] = {
    {"F1", true, ui::kScanF1},
    {"F2", true, ui::kScanF1 + 1},
    {"F3", true, ui::kScanF1 + 2},
    {"F4", true, ui::kScanF1 + 3},
    {"F5", true, ui::kScanF1 + 4},
    {"F6", true, ui::kScanF1 + 5},
    {"F7", true, ui::kScanF1 + 6},
    {"F8", true, ui::kScanF1 + 7},
    {"F9", true, ui::kScanF1 + 8},
    {"F10", true, ui::kScanF1 + 9},
    {"Up", true, ui::kScanUp},
    {"Down", true, ui::kScanDown},
    {"Left", true, ui::kScanLeft},
    {"Right", true, ui::kScanRight},
    {"Home", true, ui::kScanHome},
    {"End", true, ui::kScanEnd},
    {"PgUp", true, ui::kScanPgUp},
    {"PgDn", true, ui::kScanPgDn},
    {"Ins", true, ui::kScanIns},
    {"Del", true, ui::kScanDel},
    {"Esc", false, 27},
    {"Tab", false, 9},
    {"Bksp", false, 8},
    {"Enter", false, kEnter},
    {"Space", false, 32},
};

// Collects the steps, merging key codes that follow each other into one step.
struct StepBuilder {
  KeysScript& script;

  void AddCodes(int line, std::initializer_list<std::uint8_t> codes) {
    Append(line, codes.begin(), codes.end());
  }
  // Typed characters as the window takes them: UTF-8, its letters folded (ui/typed_letters.h).
  void AddTyped(int line, std::string_view utf8) {
    std::deque<std::uint8_t> codes;
    ui::AppendTypedText(utf8, codes);
    Append(line, codes.begin(), codes.end());
  }
  // Codes of this line at the end of the keys step, each with its line.
  template <typename Iterator>
  void Append(int line, Iterator first, Iterator last) {
    KeyStep& step = KeysStep(line);
    const std::size_t before = step.codes.size();
    step.codes.insert(step.codes.end(), first, last);
    step.codeLines.insert(step.codeLines.end(), step.codes.size() - before, line);
  }
  void AddWait(int line, std::uint64_t millis) {
    AddStep(line, KeyStep::Kind::kWait).waitMillis = millis;
  }
  void AddState(int line, std::string_view state) {
    AddStep(line, KeyStep::Kind::kState).state = state;
  }
  void AddShot(int line, std::string_view path) {
    AddStep(line, KeyStep::Kind::kShot).shotPath = path;
  }

  // The keys step at the end, started on this line unless the last step is one already.
  KeyStep& KeysStep(int line) {
    if (script.steps.empty() || script.steps.back().kind != KeyStep::Kind::kKeys) {
      AddStep(line, KeyStep::Kind::kKeys);
    }
    return script.steps.back();
  }

  // A step of its own, never merged with the one before.
  KeyStep& AddStep(int line, KeyStep::Kind kind) {
    KeyStep& step = script.steps.emplace_back();
    step.kind = kind;
    step.line = line;
    return step;
  }
};

// One token's inside (between the braces).
struct Token {
  enum class Kind { kKey, kWait, kShot, kState };
  Kind kind = Kind::kKey;
  const NamedKey* key = nullptr;
  std::uint64_t millis = 0;
  std::string_view text;  // a shot's file, a state
};

// The longest wait a keys file may ask for: an hour of game time. Longer ones are mistakes, and
// the game's polling would spend real time on every millisecond of them.
constexpr std::uint64_t kLongestWaitMillis = 3'600'000;

std::optional<std::uint64_t> ParseMillis(std::string_view digits) {
  std::optional<std::uint64_t> value = WholeNumber<std::uint64_t>(digits);
  if (value && *value > kLongestWaitMillis) {
    return std::nullopt;
  }
  return value;
}

// Reads the token starting at `text[at]` (a "{"); sets `at` past its "}".
bool ReadToken(std::string_view text, std::size_t& at, Token& token, std::string& message) {
  std::size_t close = text.find('}', at);
  if (close == std::string_view::npos) {
    message = "\"{\" without \"}\"";
    return false;
  }
  std::string_view inside = text.substr(at + 1, close - at - 1);
  at = close + 1;
  if (inside.starts_with("Wait ")) {
    std::optional<std::uint64_t> millis = ParseMillis(inside.substr(5));
    if (!millis) {
      message = "{Wait MS} needs a whole number of milliseconds up to 3600000: {" +
                std::string(inside) + "}";
      return false;
    }
    token.kind = Token::Kind::kWait;
    token.millis = *millis;
    return true;
  }
  if (inside.starts_with("State ")) {
    token.kind = Token::Kind::kState;
    token.text = inside.substr(6);
    return true;
  }
  if (inside.starts_with("Shot ")) {
    token.kind = Token::Kind::kShot;
    token.text = inside.substr(5);
    if (token.text.empty()) {
      message = "{Shot FILE.png} needs a file name";
      return false;
    }
    return true;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == inside) {
      token.kind = Token::Kind::kKey;
      token.key = &key;
      return true;
    }
  }
  message = "unknown key {" + std::string(inside) + "} (the keys are";
  for (const NamedKey& key : kNamedKeys) {
    message += " {" + std::string(key.name) + "}";
  }
  message += ", {Wait MS}, {Shot FILE.png} and {State ...})";
  return false;
}

void AddToken(StepBuilder& builder, int line, const Token& token) {
  switch (token.kind) {
    case Token::Kind::kKey:
      if (token.key->extended) {
        builder.AddCodes(line, {0, token.key->code});
      } else {
        builder.AddCodes(line, {token.key->code});
      }
      break;
    case Token::Kind::kWait:
      builder.AddWait(line, token.millis);
      break;
    case Token::Kind::kState:
      builder.AddState(line, token.text);
      break;
    case Token::Kind::kShot:
      builder.AddShot(line, token.text);
      break;
  }
}

// A line that is all tokens sends just them; any other character makes it a typed line,
// whose characters and tokens go in order and Enter after.
bool ParseLine(std::string_view text, int line, StepBuilder& builder, KeysError& error) {
  bool onlyTokens = !text.empty();
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 32 || text[at] == 127) {
      error.line = line;
      error.message = "control character " + std::to_string(static_cast<unsigned char>(text[at])) +
                      " in a typed line (name keys as {Tab}, {Esc}, {Enter} ...)";
      return false;
    }
    if (text[at] != '{') {
      onlyTokens = false;
      std::size_t end = at;
      while (end < text.size() && text[end] != '{' && static_cast<unsigned char>(text[end]) >= 32 &&
             text[end] != 127) {
        ++end;
      }
      builder.AddTyped(line, text.substr(at, end - at));
      at = end;
      continue;
    }
    Token token;
    if (!ReadToken(text, at, token, error.message)) {
      error.line = line;
      return false;
    }
    AddToken(builder, line, token);
  }
  if (!onlyTokens) {
    builder.AddCodes(line, {kEnter});
  }
  return true;
}

}  // namespace

bool ParseKeysFile(std::string_view text, KeysScript& script, KeysError& error) {
  script.steps.clear();
  StepBuilder builder{script};
  // A byte-order mark is no key.
  text = WithoutByteOrderMark(text);
  int line = 0;
  while (!text.empty()) {
    ++line;
    std::string_view content = TakeLine(text);
    if (content.starts_with('#')) {
      continue;
    }
    if (!ParseLine(content, line, builder, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace avd

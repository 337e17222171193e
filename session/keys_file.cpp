// The keys file: parsed into steps of key codes, waits, shots and states, and written from the
// runs of keys a recording keeps.
#include "session/keys_file.h"

#include <deque>
#include <optional>

#include "session/text_lines.h"
#include "session/whole_number.h"
#include "ui/input.h"
#include "ui/typed_letters.h"

namespace session {

namespace {

constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kSpace = 32;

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
    {"Space", false, kSpace},
    {"Undo", false, ui::kUndoKey},
};

const NamedKey* FindNamedKey(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) {
      return &key;
    }
  }
  return nullptr;
}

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
  enum class Kind { kKey, kCode, kWait, kShot, kState };
  Kind kind = Kind::kKey;
  const NamedKey* key = nullptr;
  std::uint8_t code = 0;  // kCode
  std::uint64_t millis = 0;
  std::string_view text;  // a shot's file, a state
};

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
  if (inside.starts_with("Code ")) {
    std::optional<std::uint8_t> code = WholeNumber<std::uint8_t>(inside.substr(5));
    if (!code) {
      message = "{Code N} needs a key code from 0 to 255: {" + std::string(inside) + "}";
      return false;
    }
    token.kind = Token::Kind::kCode;
    token.code = *code;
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
  if (const NamedKey* key = FindNamedKey(inside)) {
    token.kind = Token::Kind::kKey;
    token.key = key;
    return true;
  }
  message = "unknown key {" + std::string(inside) + "} (the keys are";
  for (const NamedKey& key : kNamedKeys) {
    message += " {" + std::string(key.name) + "}";
  }
  message += ", {Code N}, {Wait MS}, {Shot FILE.png} and {State ...})";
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
    case Token::Kind::kCode:
      builder.AddCodes(line, {token.code});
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

std::optional<std::vector<std::uint8_t>> NamedKeyCodes(std::string_view name) {
  const NamedKey* key = FindNamedKey(name);
  if (key == nullptr) {
    return std::nullopt;
  }
  if (key->extended) {
    return std::vector<std::uint8_t>{0, key->code};
  }
  return std::vector<std::uint8_t>{key->code};
}

namespace {

// One key of a run: a plain code, or an extended key's scan code.
struct RecordedKey {
  bool extended = false;
  std::uint8_t code = 0;
};

std::vector<RecordedKey> KeysOfCodes(const std::vector<std::uint8_t>& codes) {
  std::vector<RecordedKey> keys;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == 0 && i + 1 < codes.size()) {
      keys.push_back({true, codes[++i]});
    } else {
      keys.push_back({false, codes[i]});
    }
  }
  return keys;
}

// A code that a typed line holds as it is: a printable ASCII character but "{", which opens a
// token.
bool TypedAsItIs(std::uint8_t code) {
  return code >= kSpace && code < 127 && code != '{';
}

std::string TokenOf(const RecordedKey& key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.extended == key.extended && named.code == key.code) {
      return "{" + std::string(named.name) + "}";
    }
  }
  std::string code = "{Code " + std::to_string(key.code) + "}";
  return key.extended ? "{Code 0}" + code : code;
}

// The keys of one line as a typed line (raw characters and tokens, Enter implied) or, when
// `typed` is false or nothing would be typed, as tokens alone, with {Enter} when `entered`.
std::string LineOfKeys(std::string_view prefix, const std::vector<RecordedKey>& keys,
                       bool entered) {
  if (entered) {
    std::string line(prefix);
    bool typedSome = false;
    for (const RecordedKey& key : keys) {
      // A "#" first would make the line a comment.
      if (!key.extended && TypedAsItIs(key.code) && !(line.empty() && key.code == '#')) {
        line += static_cast<char>(key.code);
        typedSome = true;
      } else {
        line += TokenOf(key);
      }
    }
    if (typedSome || line.empty()) {
      return line + "\n";
    }
  }
  std::string line(prefix);
  for (const RecordedKey& key : keys) {
    line += TokenOf(key);
  }
  return line + (entered ? "{Enter}\n" : "\n");
}

}  // namespace

std::string KeysFileText(const std::vector<KeyRun>& runs) {
  std::string text;
  for (const KeyRun& run : runs) {
    std::string prefix =
        run.waitMillis > 0 ? "{Wait " + std::to_string(run.waitMillis) + "}" : std::string();
    std::vector<RecordedKey> line;
    bool wrote = false;
    for (const RecordedKey& key : KeysOfCodes(run.codes)) {
      if (!key.extended && key.code == kEnter) {
        text += LineOfKeys(prefix, line, true);
        prefix.clear();
        line.clear();
        wrote = true;
      } else {
        line.push_back(key);
      }
    }
    // A wait with no key after it still stands on a line of its own.
    if (!line.empty() || (!wrote && !prefix.empty())) {
      text += LineOfKeys(prefix, line, false);
    }
  }
  return text;
}

}  // namespace session

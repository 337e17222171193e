// Items from their source form to the text the game reads: a letter and its number, written
// without separators.
#include "tools/avd/source/story_source_items.h"

#include <cstdio>
#include <vector>

#include "engine/script_items.h"
#include "engine/word_list.h"

namespace avd {

namespace {

constexpr char kBackquote = '`';
// R takes flags by two digits each, so up to 99.
constexpr int kMostRandomFlag = 99;
static_assert(engine::kRandomFlagDigits == 2, "R's flags are written with %02d");

// A word of an item side, or the text between two backquotes.
struct ItemToken {
  std::string_view text;
  bool literal = false;
};

bool SplitItemTokens(SourceReader& reader, const Origin& origin, std::string_view side,
                     std::vector<ItemToken>& tokens) {
  std::size_t i = 0;
  while (i < side.size()) {
    if (IsBlank(side[i])) {
      ++i;
      continue;
    }
    if (side[i] == kBackquote) {
      std::size_t end = side.find(kBackquote, i + 1);
      if (end == std::string_view::npos) {
        reader.Error(origin, "a backquote is not closed");
        return false;
      }
      tokens.push_back({side.substr(i + 1, end - i - 1), true});
      i = end + 1;
      continue;
    }
    std::size_t start = i;
    while (i < side.size() && !IsBlank(side[i]) && side[i] != kBackquote) {
      ++i;
    }
    tokens.push_back({side.substr(start, i - start), false});
  }
  return true;
}

// The kind of name an item letter works on; nothing for P, C and E, which stand alone.
std::optional<Kind> OperandKind(const engine::ItemLetter& letter) {
  switch (letter.operand) {
    case engine::Operand::kFlag:
    case engine::Operand::kRandomFlags:
      return Kind::kFlag;
    case engine::Operand::kObject:
      return Kind::kObject;
    case engine::Operand::kRoom:
      return Kind::kRoom;
    case engine::Operand::kPassage:
      return Kind::kPassage;
    case engine::Operand::kNone:
      break;
  }
  return std::nullopt;
}

bool IsOperand(const ItemToken& token) {
  return !token.literal && !token.text.empty() && !(token.text[0] >= 'A' && token.text[0] <= 'Z');
}

// One flag of an R item, as two digits.
std::optional<std::string> RandomFlag(SourceReader& reader, const Origin& origin,
                                      std::string_view word) {
  int number = 0;
  if (IsDigits(word)) {
    if (!ParseNumber(reader, origin, "R's flag", word, 1, kMostRandomFlag, number)) {
      return std::nullopt;
    }
  } else {
    std::optional<int> flag = ResolveNumber(reader, origin, Kind::kFlag, word);
    if (!flag) {
      return std::nullopt;
    }
    number = *flag;
  }
  char digits[4];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string(digits);
}

// A word that starts with a capital letter: an item letter alone (which takes the operands
// after it) or a letter with its digits as the game stores them.
bool AppendItem(SourceReader& reader, const Origin& origin, const std::vector<ItemToken>& tokens,
                std::size_t& next, std::string& text) {
  std::string_view word = tokens[next++].text;
  char letter = word[0];
  const engine::ItemLetter* entry = engine::FindItemLetter(letter);
  if (entry == nullptr) {
    reader.Error(origin, "no item starts with " + std::string(1, letter) + " (" +
                             std::string(word) + "); write `" + std::string(word) +
                             "` for text the game skips");
    return false;
  }
  if (word.size() > 1) {
    if (!IsDigits(word.substr(1))) {
      reader.Error(origin, "\"" + std::string(word) + "\" is not an item: write the letter, a " +
                               "blank and the name (" + std::string(1, letter) + " " +
                               std::string(word.substr(1)) + ")");
      return false;
    }
    text += word;
    return true;
  }
  text += letter;
  std::optional<Kind> kind = OperandKind(*entry);
  if (!kind) {
    return true;
  }
  if (next == tokens.size() || !IsOperand(tokens[next])) {
    reader.Error(origin, std::string(1, letter) + " needs " + WithArticle(*kind));
    reader.Unknown(*kind);
    return false;
  }
  do {
    std::optional<std::string> operand =
        entry->operand == engine::Operand::kRandomFlags
            ? RandomFlag(reader, origin, tokens[next].text)
            : ResolveName(reader, origin, *kind, tokens[next].text);
    if (!operand) {
      return false;
    }
    text += *operand;
    ++next;
  } while (entry->operand == engine::Operand::kRandomFlags && next < tokens.size() &&
           IsOperand(tokens[next]));
  return true;
}

// The data text of the items of SIDE (one side of "CONDITIONS -> ACTIONS"). In an alternative
// of an action file (ALTERNATIVE) a ";" would split it, so none may stand there. Writes an error
// at ORIGIN and returns nothing for a mistake.
std::optional<std::string> ItemsText(SourceReader& reader, const Origin& origin,
                                     std::string_view side, bool alternative) {
  std::vector<ItemToken> tokens;
  if (!SplitItemTokens(reader, origin, side, tokens)) {
    return std::nullopt;
  }
  std::string text;
  std::size_t next = 0;
  while (next < tokens.size()) {
    const ItemToken& token = tokens[next];
    if (alternative && token.text.find(engine::kWordEnd) != std::string_view::npos) {
      reader.Error(origin, "a ; has no place in an alternative (use raw-conditions and " +
                               std::string("raw-actions for the lines as they stand)"));
      return std::nullopt;
    }
    if (token.literal) {
      if (!CheckStorable(reader, origin, token.text)) {
        return std::nullopt;
      }
      text += token.text;
      ++next;
    } else if (token.text[0] >= 'A' && token.text[0] <= 'Z') {
      if (!AppendItem(reader, origin, tokens, next, text)) {
        return std::nullopt;
      }
    } else {
      reader.Error(origin, "\"" + std::string(token.text) + "\" is not an item (an item starts " +
                               "with a capital letter)");
      return std::nullopt;
    }
  }
  return text;
}

// Splits an item line at its "->" (outside backquotes); writes an error when it has none or two.
bool SplitAtArrow(SourceReader& reader, const SourceLine& line, std::string_view& conditions,
                  std::string_view& actions) {
  std::string_view text = line.text;
  std::optional<std::size_t> arrow;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kBackquote) {
      quoted = !quoted;
    } else if (!quoted && text.substr(i, 2) == "->") {
      if (arrow) {
        reader.Error(line.origin, "a line holds one ->");
        return false;
      }
      arrow = i;
      ++i;
    }
  }
  if (!arrow) {
    reader.Error(line.origin, "missing -> between the conditions and the actions");
    return false;
  }
  conditions = text.substr(0, *arrow);
  actions = text.substr(*arrow + 2);
  return true;
}

}  // namespace

std::optional<ItemLineTexts> ReadItemLine(SourceReader& reader, const SourceLine& line,
                                          bool alternative) {
  std::string_view conditions;
  std::string_view actions;
  if (!SplitAtArrow(reader, line, conditions, actions)) {
    return std::nullopt;
  }
  std::optional<std::string> conditionText =
      ItemsText(reader, line.origin, conditions, alternative);
  std::optional<std::string> actionText = ItemsText(reader, line.origin, actions, alternative);
  if (!conditionText || !actionText) {
    return std::nullopt;
  }
  return ItemLineTexts{*conditionText, *actionText};
}

}  // namespace avd

// Where a failed play went wrong, from the turns it recorded and its window lines.
#include "tools/avd/test/play_report.h"

#include <algorithm>

#include "tools/avd/core/text_lines.h"

namespace avd {

namespace {

// Line NUMBER (from 1) of the keys file, as written.
std::string KeysLineText(std::string_view text, int number) {
  text = WithoutByteOrderMark(text);
  std::string_view line;
  for (int k = 0; k < number && !text.empty(); ++k) {
    line = TakeLine(text);
  }
  return std::string(line);
}

// "line 12: sever", or "line 12" for a line of keys alone.
std::string LineAndText(const PlayReport& report, int line) {
  std::string text = KeysLineText(report.keysText, line);
  return "line " + std::to_string(line) + (text.empty() ? "" : ": " + text);
}

}  // namespace

std::string WhenItStoppedHolding(const PlayReport& report,
                                 const std::vector<Expectation>& expectations, int line) {
  auto expected = std::find_if(expectations.begin(), expectations.end(),
                               [&](const Expectation& e) { return e.line == line; });
  if (expected == expectations.end()) {
    return "";
  }
  // The states the turns began with, and the one the play ended with; the keys line whose
  // command led to each.
  const std::vector<TurnStart>& turns = report.outcome.turns;
  std::optional<std::size_t> lastHeld;
  for (std::size_t k = 0; k < turns.size(); ++k) {
    if (HoldsIn(*expected, turns[k].state, report.names).value_or(false)) {
      lastHeld = k;
    }
  }
  if (!lastHeld) {
    return "";
  }
  int broke =
      *lastHeld + 1 < turns.size() ? turns[*lastHeld + 1].keysLine : report.outcome.lastKeysLine;
  if (broke == 0) {
    return "";
  }
  return " (it stopped holding at " + LineAndText(report, broke) + ")";
}

std::vector<LineIssue> FirstUnanswered(const PlayReport& report) {
  const std::optional<UnansweredCommand>& command = report.outcome.firstUnanswered;
  if (!command || command->keysLine == 0) {
    return {};
  }
  std::string typed = KeysLineText(report.keysText, command->keysLine);
  return {{command->keysLine, "note: the first command the story did not answer itself: \"" +
                                  typed + "\" (the game said \"" + command->answer + "\")"}};
}

std::vector<std::string> LastWindowLines(const std::string& keysFile, const PlayOutcome& outcome) {
  const std::vector<std::string>& window = outcome.window;
  std::size_t count = std::min(window.size(), kWindowLinesShown);
  if (count == 0) {
    return {keysFile + ": the window showed no line"};
  }
  std::vector<std::string> lines = {keysFile + ": the window's last " + std::to_string(count) +
                                    (count == 1 ? " line:" : " lines:")};
  for (std::size_t k = window.size() - count; k < window.size(); ++k) {
    lines.push_back("| " + window[k]);
  }
  return lines;
}

}  // namespace avd

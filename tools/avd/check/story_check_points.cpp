// The points line of poeni.avd: its shape, its total, and points on flags nothing sets.
#include <algorithm>
#include <set>

#include "engine/game_state.h"
#include "engine/score_gauge.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

constexpr std::size_t kPointsLineLength = 2 * engine::kFlagCount;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The pairs a reader takes for what they mean: two blanks, or a digit behind a blank, a sign
// or another digit. Anything else ("5 ", "$A") reads in a way the author hardly meant.
bool ReadsPlainly(char first, char second) {
  if (first == ' ' && second == ' ') {
    return true;
  }
  return IsDigit(second) && (first == ' ' || first == '+' || first == '-' || IsDigit(first));
}

// The points the game gives flag FLAG (from 1) from the line: a pair cut short by the line's
// end reads what it has, a missing pair 0.
int FlagPoints(std::string_view line, int flag) {
  auto start = static_cast<std::size_t>(2 * flag - 2);
  if (start + 1 < line.size()) {
    return engine::PairPoints(line[start], line[start + 1]);
  }
  if (start < line.size()) {
    return engine::PairPoints(' ', line[start]);
  }
  return 0;
}

// The flags some action sets: F items and the groups of R items, and the start flag.
std::set<int> SetFlags(const std::vector<Clause>& clauses) {
  std::set<int> flags = {engine::kStartFlag};
  for (const Clause& clause : clauses) {
    for (const Item& item : ScanItems(clause.actions)) {
      if (item.letter == 'F') {
        flags.insert(engine::ItemNumber(item.digits, clause.dialect));
      } else if (item.letter == 'R' && engine::IsAction('R', clause.dialect)) {
        for (std::size_t k = 0; k < engine::RandomFlagCount(item.digits); ++k) {
          flags.insert(engine::RandomFlag(item.digits, k));
        }
      }
    }
  }
  return flags;
}

Origin FlagOrigin(const StoryData& story, int flag, const Origin& pointsOrigin) {
  auto found = story.names.flags.find(flag);
  if (found != story.names.flags.end() && !found->second.origin.file.empty()) {
    return found->second.origin;
  }
  return pointsOrigin;
}

void CheckPairs(const StoryData& story, std::string_view line, const Origin& origin,
                std::vector<Finding>& findings) {
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    auto start = static_cast<std::size_t>(2 * flag - 2);
    if (start + 1 < line.size() && !ReadsPlainly(line[start], line[start + 1])) {
      AddError(findings, origin,
               FlagText(story.names, flag) + ": its points \"" +
                   std::string(line.substr(start, 2)) + "\" read as " +
                   std::to_string(FlagPoints(line, flag)));
    }
  }
}

}  // namespace

void CheckPoints(const StoryData& story, const std::vector<Clause>& clauses,
                 std::vector<Finding>& findings) {
  const DataFile* file = FindDataFile(story, "poeni.avd");
  if (file == nullptr) {
    return;
  }
  std::string line = file->lines.empty() ? std::string() : file->lines.front().text;
  Origin origin = LineOrigin("poeni.avd", *file, 0);
  if (line.size() != kPointsLineLength) {
    AddError(findings, origin,
             "the points line has " + std::to_string(line.size()) + " characters; it needs " +
                 std::to_string(kPointsLineLength) + ", two for each of the " +
                 std::to_string(engine::kFlagCount) + " flags");
  }
  CheckPairs(story, line, origin, findings);
  // Negative points are penalties that a full playthrough avoids.
  int total = 0;
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    total += std::max(FlagPoints(line, flag), 0);
  }
  if (total != engine::kFullScore && !story.mistakes.pointsUncertain) {
    AddError(findings, origin,
             "the positive points of the flags add up to " + std::to_string(total) +
                 "; a full score is " + std::to_string(engine::kFullScore) +
                 " (negative points are penalties a full playthrough avoids)");
  }
  std::set<int> set = SetFlags(clauses);
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    int points = FlagPoints(line, flag);
    if (points != 0 && set.count(flag) == 0 && !story.mistakes.MayName('F', flag)) {
      AddError(findings, FlagOrigin(story, flag, origin),
               FlagText(story.names, flag) + " has " + std::to_string(points) +
                   (points == 1 ? " point" : " points") + ", but no action sets it");
    }
  }
}

}  // namespace avd

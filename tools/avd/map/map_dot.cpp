// Writing the story map as DOT: one node per room, one edge per move.
#include "tools/avd/map/map_dot.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace avd {

namespace {

// A list of conditions is cut after this many characters, and of the conditions of several
// alternatives making one move only the first is shown.
constexpr std::size_t kLongestConditions = 28;

constexpr std::string_view kEveryTurn = "every turn";

// The title's second line: how to read the map.
constexpr std::string_view kLegend =
    "sever, jug, istok and zapad go up, down, right and left; a word stands at the room where "
    "it is typed; [conditions]; dashed: moves made by the scripts (the every-turn script "
    "unless named)";

// The distance between two places of the grid, in inches: room for a box and the words at the
// ends of the line between two boxes.
constexpr double kColumnWidth = 2.7;
constexpr double kRowHeight = 1.5;

// Lines go around the boxes up to this many rooms; on a larger map Graphviz's routing of them
// takes minutes, and they are drawn straight.
constexpr std::size_t kMostRoutedRooms = 100;

// A room's title is broken into lines of about this many characters, so that boxes stay
// narrower than a column.
constexpr std::size_t kTitleLine = 22;

// Whether TEXT[at..] starts a well-formed UTF-8 sequence; its length, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(at);
  std::size_t length = first < 0x80         ? 1
                       : (first >> 5) == 6  ? 2
                       : (first >> 4) == 14 ? 3
                       : (first >> 3) == 30 ? 4
                                            : 0;
  if (length == 0 || at + length > text.size()) {
    return 0;
  }
  for (std::size_t i = at + 1; i < at + length; ++i) {
    if ((byte(i) >> 6) != 2) {
      return 0;
    }
  }
  return length;
}

// TEXT as a DOT string: quotes and backslashes escaped (so Graphviz's own escapes such as \N
// never apply), control characters and bytes that are no UTF-8 written as '?'.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8Length(text, at);
    if (length == 0 || static_cast<unsigned char>(text[at]) < 32 || text[at] == 127) {
      quoted += '?';
      ++at;
      continue;
    }
    if (text[at] == '"' || text[at] == '\\') {
      quoted += '\\';
    }
    quoted.append(text.substr(at, length));
    at += length;
  }
  return quoted + "\"";
}

// A label of several lines: each quoted, joined by Graphviz's line break.
std::string Label(const std::vector<std::string>& lines) {
  std::string label;
  for (const std::string& line : lines) {
    std::string quoted = Quoted(line);
    label += label.empty() ? quoted.substr(0, quoted.size() - 1)
                           : "\\n" + quoted.substr(1, quoted.size() - 2);
  }
  return label.empty() ? "\"\"" : label + "\"";
}

std::string NodeId(int room) {
  if (room == kAnyRoom) {
    return "anywhere";
  }
  if (room == kTheEnd) {
    return "end";
  }
  return "room" + std::to_string(room);
}

std::string Cut(const std::string& text) {
  return text.size() <= kLongestConditions ? text : text.substr(0, kLongestConditions - 3) + "...";
}

// The conditions of the alternatives making the moves: nothing when one holds with the room
// alone.
std::string ConditionsText(const std::vector<std::string>& conditions) {
  if (conditions.empty() ||
      std::find(conditions.begin(), conditions.end(), "") != conditions.end()) {
    return "";
  }
  return Cut(conditions.front()) + (conditions.size() > 1 ? " | ..." : "");
}

// The moves of one command (or script) along an arrow, in a few words: "sever", "udji
// autobus", "cekaj (autobus)" for CEKAJ alone or with AUTOBUS, then their conditions; the
// every-turn script's by their conditions alone ("[ceka_bus]").
std::string WordText(const std::vector<const MapMove*>& moves) {
  std::vector<std::string> objects;
  std::vector<std::string> conditions;
  bool alone = false;
  for (const MapMove* move : moves) {
    alone = alone || move->object.empty();
    if (!move->object.empty() &&
        std::find(objects.begin(), objects.end(), move->object) == objects.end()) {
      objects.push_back(move->object);
    }
    for (const std::string& condition : move->conditions) {
      if (std::find(conditions.begin(), conditions.end(), condition) == conditions.end()) {
        conditions.push_back(condition);
      }
    }
  }
  std::string conditionsText = ConditionsText(conditions);
  // The every-turn script's moves are drawn dashed and named by their conditions alone.
  if (moves.front()->word == kEveryTurn && !conditionsText.empty()) {
    return "[" + conditionsText + "]";
  }
  std::string text = moves.front()->word;
  std::string named;
  for (const std::string& object : objects) {
    named += (named.empty() ? "" : ", ") + object;
  }
  if (!named.empty()) {
    text += alone ? " (" + named + ")" : " " + named;
  }
  return conditionsText.empty() ? text : text + " [" + conditionsText + "]";
}

// The lines of an arrow's label: one for each command or script making its moves.
std::vector<std::string> WordLines(const std::vector<const MapMove*>& moves) {
  std::vector<std::string> lines;
  std::vector<bool> done(moves.size(), false);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (done[i]) {
      continue;
    }
    std::vector<const MapMove*> same;
    for (std::size_t j = i; j < moves.size(); ++j) {
      if (!done[j] && moves[j]->word == moves[i]->word) {
        same.push_back(moves[j]);
        done[j] = true;
      }
    }
    lines.push_back(WordText(same));
  }
  return lines;
}

// One line of the picture between two rooms: the words of the moves along it, and when it is
// a way both ways the words of the moves back.
struct Arrow {
  int from = 0;
  int to = 0;
  std::vector<const MapMove*> forward;
  std::vector<const MapMove*> back;
};

std::vector<Arrow> Arrows(const StoryMap& map) {
  std::vector<Arrow> arrows;
  std::map<std::pair<int, int>, std::size_t> between;  // (from, to) of each arrow
  for (const MapMove& move : map.moves) {
    if (auto along = between.find({move.from, move.to}); along != between.end()) {
      arrows[along->second].forward.push_back(&move);
      continue;
    }
    if (auto back = between.find({move.to, move.from}); back != between.end()) {
      arrows[back->second].back.push_back(&move);
      continue;
    }
    between[{move.from, move.to}] = arrows.size();
    arrows.push_back({move.from, move.to, {&move}, {}});
  }
  return arrows;
}

bool ByScripts(const Arrow& arrow) {
  auto script = [](const MapMove* move) { return move->byScript; };
  return std::all_of(arrow.forward.begin(), arrow.forward.end(), script) &&
         std::all_of(arrow.back.begin(), arrow.back.end(), script);
}

// TEXT broken at blanks into lines of about kTitleLine characters.
std::vector<std::string> Broken(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? end : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > kTitleLine) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

// "pos=\"5.40,-3.00!\"": the place, pinned.
std::string Pinned(const MapLayout& layout, int node) {
  auto place = layout.places.find(node);
  if (place == layout.places.end()) {
    return "";
  }
  char text[64];
  std::snprintf(text, sizeof text, " pos=\"%.2f,%.2f!\"", place->second.x * kColumnWidth,
                place->second.y * kRowHeight);
  return text;
}

void WriteRoom(const MapRoom& room, const MapLayout& layout, std::string& dot) {
  std::vector<std::string> lines = {room.name};
  for (const std::string& line : Broken(room.title)) {
    lines.push_back(line);
  }
  std::string style = "rounded,filled";
  std::string colours = "fillcolor=\"#f2f2f2\" color=\"#444444\"";
  if (room.number == engine::kStartRoom) {
    lines.push_back("(the start)");
    colours = "fillcolor=\"#d8f0d0\" color=\"#2a7a2a\" penwidth=2";
  } else if (!room.reached) {
    lines.push_back("NEVER REACHED");
    colours = "fillcolor=\"#ffd6d6\" color=\"#c00000\" fontcolor=\"#900000\" penwidth=2";
  }
  if (layout.apart.contains(room.number)) {
    lines.push_back("(off the compass)");
    colours += " color=\"#c07000\" penwidth=2";
  }
  if (!room.declared) {
    style += ",dashed";
  }
  dot += "  " + NodeId(room.number) + " [label=" + Label(lines) + " style=\"" + style + "\" " +
         colours + Pinned(layout, room.number) + "];\n";
}

}  // namespace

std::string MapDot(const StoryMap& map, const MapLayout& layout, const std::string& story) {
  std::string dot = "digraph " + Quoted(story) + " {\n";
  std::string splines = map.rooms.size() <= kMostRoutedRooms ? "true" : "line";
  dot += "  graph [layout=neato overlap=true splines=" + splines +
         " fontname=\"Helvetica\" labelloc=t fontsize=14 label=" +
         Label({story, std::string(kLegend)}) + "];\n";
  dot += "  node [shape=box fontname=\"Helvetica\" fontsize=11 margin=\"0.12,0.05\"];\n";
  dot +=
      "  edge [fontname=\"Helvetica\" fontsize=9 labeldistance=1.6 color=\"#606060\" "
      "arrowsize=0.6];\n";
  for (const MapRoom& room : map.rooms) {
    WriteRoom(room, layout, dot);
  }
  std::set<int> used;
  for (const MapMove& move : map.moves) {
    used.insert(move.from);
    used.insert(move.to);
  }
  if (used.contains(kAnyRoom)) {
    dot += "  anywhere [label=\"any room\" shape=ellipse style=dashed" + Pinned(layout, kAnyRoom) +
           "];\n";
  }
  if (used.contains(kTheEnd)) {
    dot += "  end [label=\"the end (E)\" shape=doubleoctagon style=filled fillcolor=\"#fff0c0\"" +
           Pinned(layout, kTheEnd) + "];\n";
  }
  // All the moves from one room to another are one arrow, their words one under the other; a
  // way back is the same line with two heads, each end labelled with what is typed in the
  // room at that end.
  std::vector<Arrow> arrows = Arrows(map);
  for (const Arrow& arrow : arrows) {
    dot += "  " + NodeId(arrow.from) + " -> " + NodeId(arrow.to);
    std::string style = ByScripts(arrow) ? " style=dashed" : "";
    if (arrow.back.empty()) {
      dot += " [label=" + Label(WordLines(arrow.forward)) + style + "];\n";
    } else {
      dot += " [dir=both taillabel=" + Label(WordLines(arrow.forward)) +
             " headlabel=" + Label(WordLines(arrow.back)) + style + "];\n";
    }
  }
  dot += "}\n";
  return dot;
}

}  // namespace avd

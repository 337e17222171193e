// Writing the story map as DOT: one node per room, one edge per move.
#include "tools/avd/map/map_dot.h"

#include <algorithm>
#include <set>

namespace avd {

namespace {

// A list of conditions is cut after this many characters, and of the conditions of several
// alternatives making one move only the first is shown.
constexpr std::size_t kLongestConditions = 28;

constexpr std::string_view kEveryTurn = "every turn";

// The title's second line: how to read the map.
constexpr std::string_view kLegend =
    "a word stands at the room where it is typed; [conditions]; dashed: moves made by the "
    "scripts (the every-turn script unless named)";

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
  for (const MapMove& move : map.moves) {
    auto along = std::find_if(arrows.begin(), arrows.end(), [&](const Arrow& arrow) {
      return arrow.from == move.from && arrow.to == move.to;
    });
    if (along != arrows.end()) {
      along->forward.push_back(&move);
      continue;
    }
    auto back = std::find_if(arrows.begin(), arrows.end(), [&](const Arrow& arrow) {
      return arrow.from == move.to && arrow.to == move.from;
    });
    if (back != arrows.end()) {
      back->back.push_back(&move);
      continue;
    }
    arrows.push_back({move.from, move.to, {&move}, {}});
  }
  return arrows;
}

bool ByScripts(const Arrow& arrow) {
  auto script = [](const MapMove* move) { return move->byScript; };
  return std::all_of(arrow.forward.begin(), arrow.forward.end(), script) &&
         std::all_of(arrow.back.begin(), arrow.back.end(), script);
}

void WriteRoom(const MapRoom& room, std::string& dot) {
  std::vector<std::string> lines = {room.name};
  if (!room.title.empty()) {
    lines.push_back(room.title);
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
  if (!room.declared) {
    style += ",dashed";
  }
  dot += "  " + NodeId(room.number) + " [label=" + Label(lines) + " style=\"" + style + "\" " +
         colours + "];\n";
}

}  // namespace

std::string MapDot(const StoryMap& map, const std::string& story) {
  std::string dot = "digraph " + Quoted(story) + " {\n";
  dot +=
      "  graph [layout=fdp K=1.4 overlap=prism splines=true sep=\"+16\" fontname=\"Helvetica\" "
      "labelloc=t fontsize=14 label=" +
      Label({story, std::string(kLegend)}) + "];\n";
  dot += "  node [shape=box fontname=\"Helvetica\" fontsize=11 margin=\"0.12,0.05\"];\n";
  dot +=
      "  edge [fontname=\"Helvetica\" fontsize=9 labeldistance=1.6 color=\"#606060\" "
      "arrowsize=0.6];\n";
  for (const MapRoom& room : map.rooms) {
    WriteRoom(room, dot);
  }
  std::set<int> used;
  for (const MapMove& move : map.moves) {
    used.insert(move.from);
    used.insert(move.to);
  }
  if (used.contains(kAnyRoom)) {
    dot += "  anywhere [label=\"any room\" shape=ellipse style=dashed];\n";
  }
  if (used.contains(kTheEnd)) {
    dot +=
        "  end [label=\"the end (E)\" shape=doubleoctagon style=filled fillcolor=\"#fff0c0\"];\n";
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

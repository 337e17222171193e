// The compass layout in two steps: each set of rooms joined by compass moves gets its places
// relative to one of them, breadth first; then the sets, and the rooms of no set, are put down
// on one grid from the start room's on, the one with the most moves to those already down
// first, each as near as it fits to where those moves wish it.
#include "tools/avd/map/compass_layout.h"

#include <algorithm>
#include <optional>
#include <queue>

namespace avd {

namespace {

// How far from its wished place a set of rooms is tried before it goes to the right of all.
constexpr int kSearchRadius = 6;

// A room reached from another by a move that is no compass move is wished one place up and to
// the right of it (gore, the usual one, then goes up).
constexpr GridPoint kBeside = {1, 1};

GridPoint Plus(GridPoint a, GridPoint b) {
  return {a.x + b.x, a.y + b.y};
}

GridPoint Minus(GridPoint a, GridPoint b) {
  return {a.x - b.x, a.y - b.y};
}

GridPoint Offset(Compass compass) {
  return Step({0, 0}, compass);
}

bool IsRoom(int number) {
  return number != kAnyRoom && number != kTheEnd;
}

// A neighbour of a room and where the move between them wishes it, relative to the room.
struct Neighbour {
  int room = 0;
  GridPoint offset;
  bool compass = false;
  const MapMove* move = nullptr;
};

struct Graph {
  std::map<int, std::vector<Neighbour>> all;      // every move, both ways
  std::map<int, std::vector<Neighbour>> compass;  // compass moves, both ways
  std::map<int, std::string> names;
};

Graph ReadGraph(const StoryMap& map) {
  Graph graph;
  for (const MapRoom& room : map.rooms) {
    graph.names[room.number] = room.name;
    graph.all[room.number];
  }
  for (const MapMove& move : map.moves) {
    if (!IsRoom(move.from) || !IsRoom(move.to) || move.from == move.to) {
      continue;
    }
    GridPoint offset = move.compass ? Offset(*move.compass) : kBeside;
    GridPoint back = {-offset.x, -offset.y};
    bool compass = move.compass.has_value();
    graph.all[move.from].push_back({move.to, offset, compass, &move});
    graph.all[move.to].push_back({move.from, back, compass, &move});
    if (compass) {
      graph.compass[move.from].push_back({move.to, offset, true, &move});
      graph.compass[move.to].push_back({move.from, back, true, &move});
    }
  }
  return graph;
}

// The rooms one set of compass moves joins, with their places relative to its first room.
struct CompassSet {
  std::vector<int> rooms;
  std::map<int, GridPoint> relative;
};

struct Sets {
  std::vector<CompassSet> sets;
  std::map<int, std::size_t> setOf;  // room to its set
};

std::string MoveWords(const Graph& graph, const MapMove& move) {
  return move.word + " from " + graph.names.at(move.from) + " to " + graph.names.at(move.to);
}

// "istok from a to b and zapad from b to a do not fit the other compass moves: ...".
std::string Disagreement(const Graph& graph, const std::vector<const MapMove*>& moves) {
  std::string text;
  for (std::size_t k = 0; k < moves.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == moves.size() ? " and " : ", ") + MoveWords(graph, *moves[k]);
  }
  return text +
         (moves.size() == 1 ? " does not fit the other compass moves: it is"
                            : " do not fit the other compass moves: they are") +
         " drawn as a line across";
}

// Lays out the set that START belongs to. A room is placed where most of its neighbours placed
// so far wish it, the room with the most such neighbours first (the fewest number first), so
// that one move that contradicts the others is outvoted by them rather than taken first. A
// move that disagrees with the places given is said once; a room whose place another room
// holds already is set apart.
CompassSet LayOutSet(const Graph& graph, int start, MapLayout& layout, std::set<int>& visited) {
  CompassSet set;
  std::map<GridPoint, int> taken;
  std::map<int, int> votes;                       // placed neighbours of each room not yet placed
  std::priority_queue<std::pair<int, int>> next;  // (votes, -room), kept lazily
  std::set<std::pair<int, int>> said;             // the rooms of each disagreeing move
  auto place = [&](int room, GridPoint at) {
    set.relative[room] = at;
    set.rooms.push_back(room);
    taken[at] = room;
    for (const Neighbour& neighbour : graph.compass.at(room)) {
      if (!visited.contains(neighbour.room)) {
        next.push({++votes[neighbour.room], -neighbour.room});
      }
    }
  };
  visited.insert(start);
  place(start, {0, 0});
  while (!next.empty()) {
    auto [count, negative] = next.top();
    next.pop();
    int room = -negative;
    if (visited.contains(room) || count != votes[room]) {
      continue;
    }
    visited.insert(room);
    // The wishes of the placed neighbours: a neighbour at P by a move of offset O back to it
    // wishes this room at P - O.
    std::map<GridPoint, int> wishes;
    std::optional<GridPoint> chosen;
    for (const Neighbour& neighbour : graph.compass.at(room)) {
      if (auto placed = set.relative.find(neighbour.room); placed != set.relative.end()) {
        GridPoint wish = Minus(placed->second, neighbour.offset);
        if (++wishes[wish] > (chosen ? wishes[*chosen] : 0)) {
          chosen = wish;
        }
      }
    }
    if (auto other = taken.find(*chosen); other != taken.end()) {
      layout.apart.insert(room);
      layout.contradictions.push_back("the compass moves put " + graph.names.at(room) +
                                      " where they put " + graph.names.at(other->second) + ": " +
                                      graph.names.at(room) + " is drawn apart");
      continue;
    }
    // The moves between this room and each placed neighbour that wish it elsewhere.
    std::map<int, std::vector<const MapMove*>> disagreeing;
    for (const Neighbour& neighbour : graph.compass.at(room)) {
      auto placed = set.relative.find(neighbour.room);
      if (placed != set.relative.end() && Minus(placed->second, neighbour.offset) != *chosen) {
        disagreeing[neighbour.room].push_back(neighbour.move);
      }
    }
    for (const auto& [other, moves] : disagreeing) {
      if (said.insert(std::minmax(room, other)).second) {
        layout.contradictions.push_back(Disagreement(graph, moves));
      }
    }
    place(room, *chosen);
  }
  return set;
}

// The rooms are taken from the start room on, then in the order of their numbers.
std::vector<int> RoomOrder(const StoryMap& map) {
  std::vector<int> order = {engine::kStartRoom};
  for (const MapRoom& room : map.rooms) {
    if (room.number != engine::kStartRoom) {
      order.push_back(room.number);
    }
  }
  return order;
}

Sets LayOutSets(const StoryMap& map, const Graph& graph, MapLayout& layout) {
  Sets sets;
  std::set<int> visited;
  for (int room : RoomOrder(map)) {
    if (visited.contains(room) || graph.compass.find(room) == graph.compass.end()) {
      continue;
    }
    sets.sets.push_back(LayOutSet(graph, room, layout, visited));
  }
  for (std::size_t k = 0; k < sets.sets.size(); ++k) {
    for (int room : sets.sets[k].rooms) {
      sets.setOf[room] = k;
    }
  }
  return sets;
}

// The grid as it fills: the places taken, and the box around them.
struct Grid {
  std::map<GridPoint, int> taken;
  GridPoint least{0, 0};
  GridPoint most{0, 0};

  bool Free(GridPoint point) const { return !taken.contains(point); }
  void Put(int room, GridPoint point, MapLayout& layout) {
    if (taken.empty()) {
      least = most = point;
    }
    taken[point] = room;
    layout.places[room] = point;
    least = {std::min(least.x, point.x), std::min(least.y, point.y)};
    most = {std::max(most.x, point.x), std::max(most.y, point.y)};
  }
};

// The rooms put down together: a set of compass moves, or one room of none.
struct Group {
  std::vector<std::pair<int, GridPoint>> members;  // each room and its place relative to the first
};

std::vector<Group> Groups(const StoryMap& map, const Graph& graph, const Sets& sets,
                          std::map<int, std::size_t>& groupOf) {
  std::vector<Group> groups;
  for (const CompassSet& set : sets.sets) {
    if (set.rooms.empty()) {
      continue;
    }
    Group group;
    GridPoint origin = set.relative.at(set.rooms.front());
    for (int room : set.rooms) {
      group.members.emplace_back(room, Minus(set.relative.at(room), origin));
      groupOf[room] = groups.size();
    }
    groups.push_back(std::move(group));
  }
  for (int room : RoomOrder(map)) {
    if (!groupOf.contains(room) && graph.all.contains(room)) {
      groupOf[room] = groups.size();
      groups.push_back({{{room, {0, 0}}}});
    }
  }
  return groups;
}

bool Fits(const Grid& grid, const Group& group, GridPoint at) {
  return std::all_of(group.members.begin(), group.members.end(),
                     [&](const auto& member) { return grid.Free(Plus(at, member.second)); });
}

// The place for the group's first room nearest WISHED where the whole group fits: the rings
// around it up to kSearchRadius, else to the right of everything placed.
GridPoint PlaceFor(const Grid& grid, const Group& group, GridPoint wished) {
  for (int radius = 0; radius <= kSearchRadius; ++radius) {
    for (int dy = radius; dy >= -radius; --dy) {
      for (int dx = -radius; dx <= radius; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != radius) {
          continue;
        }
        GridPoint at = Plus(wished, {dx, dy});
        if (Fits(grid, group, at)) {
          return at;
        }
      }
    }
  }
  int least = 0;
  for (const auto& member : group.members) {
    least = std::min(least, member.second.x);
  }
  return {grid.most.x + 2 - least, wished.y};
}

// Where the moves between a group and the rooms placed so far wish its first room: the mean of
// what each such move wishes.
std::optional<GridPoint> Wished(const Graph& graph, const Group& group, const MapLayout& layout) {
  long long x = 0;
  long long y = 0;
  long long count = 0;
  for (const auto& [room, offset] : group.members) {
    for (const Neighbour& neighbour : graph.all.at(room)) {
      auto placed = layout.places.find(neighbour.room);
      if (placed == layout.places.end()) {
        continue;
      }
      // The neighbour wishes this room at its own place less the move's offset back to it.
      GridPoint here = Minus(placed->second, neighbour.offset);
      x += here.x - offset.x;
      y += here.y - offset.y;
      ++count;
    }
  }
  if (count == 0) {
    return std::nullopt;
  }
  auto mean = [&](long long sum) {
    return static_cast<int>(sum >= 0 ? (sum + count / 2) / count : -((-sum + count / 2) / count));
  };
  return GridPoint{mean(x), mean(y)};
}

// Puts the groups down: the start room's first, then always the group with the most moves to
// those already down (the fewest of its rooms number first), near where those moves wish it;
// a group no move reaches goes to the right of everything.
void PutGroups(const StoryMap& map, const Graph& graph, const Sets& sets, Grid& grid,
               MapLayout& layout) {
  std::map<int, std::size_t> groupOf;
  std::vector<Group> groups = Groups(map, graph, sets, groupOf);
  std::vector<int> links(groups.size(), 0);
  std::vector<bool> down(groups.size(), false);
  // Lazily kept: an entry whose count is no longer the group's own is passed over.
  std::priority_queue<std::pair<int, long long>> next;
  auto put = [&](std::size_t index, GridPoint wished) {
    const Group& group = groups[index];
    GridPoint place = PlaceFor(grid, group, wished);
    down[index] = true;
    for (const auto& [room, offset] : group.members) {
      grid.Put(room, Plus(place, offset), layout);
    }
    for (const auto& [room, offset] : group.members) {
      for (const Neighbour& neighbour : graph.all.at(room)) {
        std::size_t other = groupOf.at(neighbour.room);
        if (!down[other]) {
          next.push({++links[other], -static_cast<long long>(other)});
        }
      }
    }
  };
  for (int room : RoomOrder(map)) {
    auto found = groupOf.find(room);
    if (found == groupOf.end() || down[found->second]) {
      continue;
    }
    GridPoint wished =
        grid.taken.empty() ? GridPoint{0, 0} : GridPoint{grid.most.x + 2, grid.most.y};
    const Group& group = groups[found->second];
    auto member = std::find_if(group.members.begin(), group.members.end(),
                               [&](const auto& m) { return m.first == room; });
    put(found->second, Minus(wished, member->second));
    while (!next.empty()) {
      auto [count, negative] = next.top();
      next.pop();
      auto index = static_cast<std::size_t>(-negative);
      if (down[index] || count != links[index]) {
        continue;
      }
      put(index, Wished(graph, groups[index], layout).value_or(grid.most));
    }
  }
}

// "any room" above the left of the rooms, "the end" beside the first room that leads there.
void PlaceTheOthers(const StoryMap& map, Grid& grid, MapLayout& layout) {
  bool anywhere = false;
  std::optional<int> toTheEnd;
  for (const MapMove& move : map.moves) {
    anywhere = anywhere || move.from == kAnyRoom;
    if (move.to == kTheEnd && !toTheEnd) {
      toTheEnd = move.from;
    }
  }
  if (anywhere) {
    GridPoint wished = {grid.least.x - 1, grid.most.y + 1};
    grid.Put(kAnyRoom, PlaceFor(grid, Group{{{kAnyRoom, {0, 0}}}}, wished), layout);
  }
  if (toTheEnd) {
    GridPoint wished = Plus(layout.places.at(*toTheEnd), kBeside);
    grid.Put(kTheEnd, PlaceFor(grid, Group{{{kTheEnd, {0, 0}}}}, wished), layout);
  }
}

}  // namespace

GridPoint Step(GridPoint from, Compass compass) {
  switch (compass) {
    case Compass::kNorth:
      return {from.x, from.y + 1};
    case Compass::kSouth:
      return {from.x, from.y - 1};
    case Compass::kEast:
      return {from.x + 1, from.y};
    case Compass::kWest:
      return {from.x - 1, from.y};
  }
  return from;
}

MapLayout LayOutMap(const StoryMap& map) {
  MapLayout layout;
  Graph graph = ReadGraph(map);
  Sets sets = LayOutSets(map, graph, layout);
  Grid grid;
  PutGroups(map, graph, sets, grid, layout);
  PlaceTheOthers(map, grid, layout);
  return layout;
}

}  // namespace avd

// The map of a story: the starter story's moves against a list written by hand, every room of
// the bundled story on it, rooms never reached marked, conditions shortened, story texts that
// cannot change the graph.
#include "tools/avd/map/story_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "tests/tools/avd/numbered_data_file.h"
#include "tools/avd/map/compass_layout.h"
#include "tools/avd/map/map_dot.h"
#include "tools/avd/source/story_source.h"

namespace avd {
namespace {

// The tests build a StoryMap either from a story's source folder, read by SourceStory, or from the
// small StoryData that SmallStory makes in memory. They then compare the map's rooms and moves, or
// the DOT text that MapDot writes from the map, with lists written out by hand. Moves reduces the
// map's moves to tuples so that one comparison covers both their content and their order. A folder
// that fails to read marks the test failed but does not stop it, so later checks then run on
// whatever was read.
StoryData SourceStory(const std::string& folder) {
  StorySource source;
  std::ostringstream errors;
  EXPECT_TRUE(ReadStorySource(folder, source, errors)) << errors.str();
  return source.data;
}

using avd_test::NumberedDataFile;

using Move = std::tuple<int, int, std::string, std::string>;  // from, to, word, object

// Leaves out the conditions and the byScript mark, which the tests check by index on map.moves,
// and keeps the map's order, so a reordered map fails the comparison too.
std::vector<Move> Moves(const StoryMap& map) {
  std::vector<Move> moves;
  for (const MapMove& move : map.moves) {
    moves.emplace_back(move.from, move.to, move.word, move.object);
  }
  return moves;
}

TEST(StoryMapTest, TheStarterStoryHasTheMovesWrittenInIt) {
  StoryMap map = BuildStoryMap(SourceStory(VRAN_STARTER_DIR));
  // An ASSERT, since rooms[0] is indexed below.
  ASSERT_EQ(map.rooms.size(), 3u);
  std::vector<std::string> names;
  for (const MapRoom& room : map.rooms) {
    names.push_back(room.name);
    EXPECT_TRUE(room.reached) << room.name;
    EXPECT_TRUE(room.declared) << room.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"obala", "kula", "vrh"}));
  EXPECT_EQ(map.rooms[0].title, "Obala pod svetionikom");
  EXPECT_EQ(Moves(map), (std::vector<Move>{{1, 2, "sever", ""},
                                           {2, 1, "jug", ""},
                                           {2, 3, "gore", ""},
                                           {3, 2, "dole", ""},
                                           {kAnyRoom, kTheEnd, "every turn", ""}}));
  // The script's move comes last in the list above, so back() picks it.
  EXPECT_EQ(map.moves.back().conditions, (std::vector<std::string>{"kraj"}));
  EXPECT_TRUE(map.moves.back().byScript);
  // A move without conditions still has one entry, an empty text. The list itself is not empty.
  EXPECT_EQ(map.moves.front().conditions, (std::vector<std::string>{""}));
}

TEST(StoryMapTest, EveryRoomOfTheBundledStoryIsOnItsMapAndReached) {
  StoryData story = SourceStory(VRAN_STORY_SOURCE_DIR);
  StoryMap map = BuildStoryMap(story);
  std::string dot = MapDot(map, LayOutMap(map), "vran4");
  EXPECT_EQ(map.rooms.size(), story.names.rooms.size());
  for (const auto& [number, room] : story.names.rooms) {
    EXPECT_NE(dot.find("room" + std::to_string(number) + " [label=\"" + room.name + "\\n"),
              std::string::npos)
        << room.name;
  }
  for (const MapRoom& room : map.rooms) {
    EXPECT_TRUE(room.reached) << room.name;
  }
  EXPECT_EQ(dot.find("NEVER REACHED"), std::string::npos);
}

// Rooms 1 and 2 and the moves between them; room 3 has a way out but none in, room 4 nothing.
StoryData SmallStory() {
  StoryData story;
  story.files["komande.avd"] = NumberedDataFile("komande.avd", {"SEVER;", "UDJI;"});
  story.files["objekti.avd"] = NumberedDataFile("objekti.avd", {"KARTA;", "AUTOBUS;"});
  story.files["1obj.avd"] = NumberedDataFile("1obj.avd", std::vector<std::string>(116, ""));
  story.files["1obj.avd"].lines.push_back({"S1F3N1;S3;", {"1obj.avd", 117}, {}});
  story.files["1obj.avd"].lines.push_back({"S2;S1;", {"1obj.avd", 118}, {}});
  story.files["2obj.avd"] =
      NumberedDataFile("2obj.avd", {"", "", "S2G5;S1S2;", "X010101S1S4E;S2;"});
  // The script has its conditions on one line and its action on the next: when not in room 2 and
  // without object 2, go to room 2.
  story.files["1spec.avd"] = NumberedDataFile("1spec.avd", {"T2M2", "S2"});
  // Only rooms 1 and 4 are declared. Rooms 2 and 3 are known from the data lines alone, so the map
  // has to name them by number.
  story.names.rooms[1] = {"soba", {"story.txt", 1}};
  story.names.rooms[4] = {"podrum", {"story.txt", 2}};
  // The quotes would end a DOT label early, and Graphviz replaces \N in a label with the node's
  // name, so both need escaping.
  story.names.roomTitles[4] = "Podrum \"Kod \\N\"";
  story.names.flags[5] = {"vrata", {"story.txt", 3}};
  return story;
}

TEST(StoryMapTest, MovesTheirConditionsAndTheRoomsNeverReached) {
  StoryMap map = BuildStoryMap(SmallStory());
  // The moves come in the order 1obj, 2obj, 1spec. S1S2 would need the player in two rooms at
  // once, so its S2 gives no move.
  EXPECT_EQ(Moves(map), (std::vector<Move>{{1, 2, "sever", ""},
                                           {3, 1, "sever", ""},
                                           {2, kTheEnd, "udji", "autobus"},
                                           {kAnyRoom, 2, "every turn", ""}}));
  // The S conditions say where a move starts; the others are shortened. "S1S2" never holds.
  EXPECT_EQ(map.moves[0].conditions, (std::vector<std::string>{"flag 3, has karta"}));
  // G5 is the negation of flag 5, which has the name vrata. Flag 3 above has no name and appears
  // by its number.
  EXPECT_EQ(map.moves[2].conditions, (std::vector<std::string>{"not vrata"}));
  EXPECT_EQ(map.moves[3].conditions, (std::vector<std::string>{"not in room 2, no autobus"}));
  std::vector<std::tuple<int, std::string, bool, bool>> rooms;
  for (const MapRoom& room : map.rooms) {
    rooms.emplace_back(room.number, room.name, room.declared, room.reached);
  }
  // Room 3 leads to room 1, but nothing leads to room 3, so a way out does not make it reached.
  // Room 4 is on the map only because it is declared.
  EXPECT_EQ(rooms,
            (std::vector<std::tuple<int, std::string, bool, bool>>{{1, "soba", true, true},
                                                                   {2, "room 2", false, true},
                                                                   {3, "room 3", false, false},
                                                                   {4, "podrum", true, false}}));
}

// The arrow key's word is found on its command's line as the game finds it: a last synonym
// without its ';' counts.
TEST(StoryMapTest, TheArrowKeysCommandIsFoundAsTheGameFindsItsWord) {
  const std::pair<std::string, std::optional<Compass>> cases[] = {
      {"SEVER;S;", Compass::kNorth},
      {"S;SEVER", Compass::kNorth},
      {"S;SEVERNO", std::nullopt},
  };
  for (const auto& [line, compass] : cases) {
    StoryData story;
    story.files["komande.avd"] = NumberedDataFile("komande.avd", {line});
    story.files["1obj.avd"] = NumberedDataFile("1obj.avd", std::vector<std::string>(116, ""));
    story.files["1obj.avd"].lines.push_back({"S1;", {"1obj.avd", 117}, {}});
    story.files["1obj.avd"].lines.push_back({"S2;", {"1obj.avd", 118}, {}});
    StoryMap map = BuildStoryMap(story);
    ASSERT_EQ(map.moves.size(), 1u) << line;
    EXPECT_EQ(map.moves[0].compass, compass) << line;
  }
}

TEST(StoryMapTest, TheDotTextMarksRoomsAndQuotesTheStorysTexts) {
  StoryMap small = BuildStoryMap(SmallStory());
  std::string dot = MapDot(small, LayOutMap(small), "mala \"prica\"");
  EXPECT_TRUE(dot.starts_with("digraph \"mala \\\"prica\\\"\" {\n")) << dot;
  EXPECT_NE(dot.find("room4 [label=\"podrum\\nPodrum \\\"Kod \\\\N\\\"\\nNEVER REACHED\""),
            std::string::npos)
      << dot;
  EXPECT_NE(dot.find("room3 [label=\"room 3\\nNEVER REACHED\" style=\"rounded,filled,dashed\""),
            std::string::npos)
      << dot;
  EXPECT_NE(dot.find("room1 [label=\"soba\\n(the start)\""), std::string::npos) << dot;
  // 1 -> 2 and 3 -> 1 by SEVER; from room 2 UDJI AUTOBUS ends the game; the every-turn script
  // moves to room 2 from anywhere, drawn dashed.
  EXPECT_NE(dot.find("room1 -> room2 [label=\"sever [flag 3, has karta]\"];"), std::string::npos)
      << dot;
  EXPECT_NE(dot.find("room3 -> room1 [label=\"sever\"];"), std::string::npos) << dot;
  EXPECT_NE(dot.find("room2 -> end [label=\"udji autobus [not vrata]\"];"), std::string::npos)
      << dot;
  EXPECT_NE(dot.find("anywhere -> room2 [label=\"[not in room 2, no autobus]\" style=dashed];"),
            std::string::npos)
      << dot;
}

TEST(StoryMapTest, AWayBackIsOneLineLabelledAtBothEnds) {
  StoryMap map = BuildStoryMap(SourceStory(VRAN_STARTER_DIR));
  std::string dot = MapDot(map, LayOutMap(map), "starter");
  EXPECT_NE(dot.find("room1 -> room2 [dir=both taillabel=\"sever\" headlabel=\"jug\"];"),
            std::string::npos)
      << dot;
  EXPECT_NE(dot.find("room2 -> room3 [dir=both taillabel=\"gore\" headlabel=\"dole\"];"),
            std::string::npos)
      << dot;
  EXPECT_NE(dot.find("anywhere -> end [label=\"[kraj]\" style=dashed];"), std::string::npos) << dot;
}

// A story of rooms hodnik (1), soba, kuhinja, podrum and tavan, read from its source: the
// commands the arrow keys type, and the moves of ACTIONS.
StoryData CompassStory(const std::string& actions) {
  engine::testing::ScratchDir scratch;
  std::ofstream("story.txt") << "room 1 hodnik\nroom 2 soba\nroom 3 kuhinja\nroom 4 podrum\n"
                                "room 5 tavan\nflag 1 vrata\nflag 2 svetlo\n"
                                "command 3 sever = SEVER;S;\ncommand 4 jug = JUG;\n"
                                "command 5 istok = ISTOK;\ncommand 6 zapad = ZAPAD;\n"
                                "command 7 gore = GORE;\n";
  std::ofstream("actions.txt") << actions;
  return SourceStory(".");
}

// Where each room stands, by name.
std::map<std::string, GridPoint> Places(const StoryMap& map, const MapLayout& layout) {
  std::map<std::string, GridPoint> places;
  for (const MapRoom& room : map.rooms) {
    places[room.name] = layout.places.at(room.number);
  }
  return places;
}

TEST(CompassLayoutTest, TheStarterStorysMovesGoTheirWayOnThePage) {
  StoryMap map = BuildStoryMap(SourceStory(VRAN_STARTER_DIR));
  MapLayout layout = LayOutMap(map);
  std::map<std::string, GridPoint> places = Places(map, layout);
  EXPECT_EQ(places["kula"], Step(places["obala"], Compass::kNorth));
  EXPECT_NE(places["vrh"], places["kula"]);
  EXPECT_TRUE(layout.contradictions.empty());
  EXPECT_TRUE(layout.apart.empty());
  EXPECT_TRUE(layout.places.contains(kAnyRoom));
  EXPECT_TRUE(layout.places.contains(kTheEnd));
}

// Every compass move of the bundled story between two rooms on the compass goes one place its
// way, but for the few its geography contradicts, each of which is said.
TEST(CompassLayoutTest, TheBundledStorysCompassMovesGoTheirWayOrAreSaid) {
  StoryMap map = BuildStoryMap(SourceStory(VRAN_STORY_SOURCE_DIR));
  MapLayout layout = LayOutMap(map);
  std::set<GridPoint> places;
  for (const auto& [room, place] : layout.places) {
    EXPECT_TRUE(places.insert(place).second) << "two rooms in one place, one of them " << room;
  }
  std::map<int, std::string> names;
  for (const MapRoom& room : map.rooms) {
    names[room.number] = room.name;
  }
  int compassMoves = 0;
  for (const MapMove& move : map.moves) {
    if (!move.compass || move.from == kAnyRoom || move.to == kTheEnd ||
        layout.apart.contains(move.from) || layout.apart.contains(move.to)) {
      continue;
    }
    ++compassMoves;
    if (Step(layout.places.at(move.from), *move.compass) == layout.places.at(move.to)) {
      continue;
    }
    std::string said = move.word + " from " + names[move.from] + " to " + names[move.to];
    bool reported =
        std::any_of(layout.contradictions.begin(), layout.contradictions.end(),
                    [&](const std::string& text) { return text.find(said) != std::string::npos; });
    EXPECT_TRUE(reported) << said;
  }
  EXPECT_GT(compassMoves, 50);
  EXPECT_LE(layout.contradictions.size(), 4u);
}

struct GeographyCase {
  const char* what;
  std::string actions;
  std::vector<std::string> contradictions;
  std::set<std::string> apart;
};

// A geography that contradicts itself is said, and the rooms it cannot place fall back.
TEST(CompassLayoutTest, AGeographyThatContradictsItselfIsSaid) {
  const GeographyCase cases[] = {
      {"both ways agree", "on sever\n  S hodnik -> S soba\non jug\n  S soba -> S hodnik\n", {}, {}},
      // The one move against three others is outvoted, and drawn as a line across.
      {"a way round that does not close",
       "on istok\n  S hodnik -> S soba\n  S soba -> S kuhinja\non zapad\n"
       "  S soba -> S hodnik\n  S kuhinja -> S hodnik\n",
       {"zapad from kuhinja to hodnik does not fit the other compass moves: it is drawn as a line "
        "across"},
       {}},
      // Two rooms north of one: the second has no place of its own.
      {"two rooms in one place",
       "on sever\n  S hodnik F vrata -> S soba\n  S hodnik -> S kuhinja\n",
       {"the compass moves put kuhinja where they put soba: kuhinja is drawn apart"},
       {"kuhinja"}},
  };
  for (const GeographyCase& c : cases) {
    StoryMap map = BuildStoryMap(CompassStory(c.actions));
    MapLayout layout = LayOutMap(map);
    EXPECT_EQ(layout.contradictions, c.contradictions) << c.what;
    std::set<std::string> apart;
    for (const MapRoom& room : map.rooms) {
      if (layout.apart.contains(room.number)) {
        apart.insert(room.name);
      }
    }
    EXPECT_EQ(apart, c.apart) << c.what;
    std::string dot = MapDot(map, layout, "geography");
    EXPECT_EQ(dot.find("(off the compass)") != std::string::npos, !c.apart.empty()) << c.what;
  }
}

struct DoorCase {
  const char* what;
  std::string actions;
  std::vector<std::vector<std::string>> conditions;  // of each move from hodnik to soba
};

// An alternative before a move in the same room that does not lead there is a door: the move
// runs only when it does not hold, and says so; one that always holds there leaves no move.
TEST(StoryMapTest, AnEarlierAlternativeOfTheRoomIsADoorOnTheMove) {
  const DoorCase cases[] = {
      {"a closed door",
       "on sever\n  S hodnik G vrata -> X 010101\n  S hodnik -> S soba\n",
       {{"vrata"}}},
      {"a door of two conditions",
       "on sever\n  S hodnik G vrata F svetlo -> X 010101\n  S hodnik -> S soba\n",
       {{"unless not vrata, svetlo"}}},
      {"a wall", "on sever\n  S hodnik -> X 010101\n  S hodnik -> S soba\n", {}},
      {"a door the move's own condition opens",
       "on sever\n  S hodnik G vrata -> X 010101\n  S hodnik F vrata -> S soba\n",
       {{"vrata"}}},
      {"another room's door",
       "on sever\n  S kuhinja G vrata -> X 010101\n  S hodnik -> S soba\n",
       {{""}}},
      {"a door of any room, such as being on a bus",
       "on sever\n  F svetlo -> X 010101\n  S hodnik -> S soba\n",
       {{""}}},
  };
  for (const DoorCase& c : cases) {
    StoryMap map = BuildStoryMap(CompassStory(c.actions));
    std::vector<std::vector<std::string>> conditions;
    for (const MapMove& move : map.moves) {
      if (move.from == 1 && move.to == 2) {
        conditions.push_back(move.conditions);
        EXPECT_EQ(move.compass, Compass::kNorth) << c.what;
      }
    }
    EXPECT_EQ(conditions, c.conditions) << c.what;
  }
}

}  // namespace
}  // namespace avd

// The map of a story: its rooms and the moves between them, read from the alternatives and
// script entries that set the room (an S action) and the S conditions that say where they
// hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "tools/avd/core/story_data.h"

namespace avd {

// A move's start when it holds in any room (no S condition), and a move that ends the game
// (an E action).
constexpr int kAnyRoom = -100000;
constexpr int kTheEnd = -100001;

struct MapRoom {
  int number = 0;
  std::string name;   // the story's name, or "room N"
  std::string title;  // the title after the name in story.txt, or empty
  bool declared = false;
  bool reached = false;  // reached from the start room by the moves, whatever their conditions
};

// The four ways the arrow keys walk, and where a move by each goes on the page.
enum class Compass { kNorth, kSouth, kEast, kWest };

struct MapMove {
  int from = 0;  // a room, or kAnyRoom
  int to = 0;    // a room, or kTheEnd
  // What makes the move: a command ("sever", "udji") and the object named with it ("autobus",
  // or empty), or the script that makes it ("every turn", "room script 2", no object).
  std::string word;
  std::string object;
  bool byScript = false;  // made by a script, not typed
  // The other conditions of each alternative or entry that makes it, shortened ("kljuc",
  // "not u_busu", "has karta"), with what the alternatives before it in its pair leave to it
  // ("unless vrata_zatvorena"); an empty one when some holds with the room alone.
  std::vector<std::string> conditions;
  // The way it goes when the command is one the arrow keys type (sever, jug, istok, zapad).
  std::optional<Compass> compass;
};

struct StoryMap {
  std::vector<MapRoom> rooms;  // by number
  std::vector<MapMove> moves;  // in the order of the story's files
};

StoryMap BuildStoryMap(const StoryData& story);

}  // namespace avd

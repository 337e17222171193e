// The small story the session's aids are tried on, in a fresh directory: room 1 (its heading
// "#Tvoja soba") and room 2 ("Soba dva", SEVER); UZMI KLJUC takes the key for 5 points; CEKAJ
// raises flag 10 and the next turn's every-turn script brings the bus (flag 11, 2 points, "Stize
// bus."); IDI ends the story; MAPA shows the bus map; KRAJ quits. The words "kljuc" and "soba"
// have pronunciations.
#pragma once

#include <string>
#include <vector>

#include "engine/game_state.h"
#include "session/pronunciation.h"
#include "tests/engine/story_dir.h"

namespace engine::testing {

class SessionStoryTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    // Commands 3 to 6 are among those that run without an object.
    WriteDataFile("komande.avd", {"UZMI;", "KRAJ;", "SEVER;", "CEKAJ;", "IDI;", "MAPA;"});
    // Every object named: an empty line would be an empty name, which a command without a noun
    // finds.
    std::vector<std::string> objects;
    for (int i = 1; i <= kObjectCount; ++i) {
      objects.push_back(i == 4 ? "KLJUC;" : "STVAR" + std::to_string(i) + ";");
    }
    WriteDataFile("objekti.avd", objects);
    WriteDataFile("1obj.avd", Pairs(4, ";", "N4F3X010303;"));
    WriteDataFile("2obj.avd", Pairs(59, ";", ";"));
    WriteDataFile("3obj.avd", Pairs(59, "S1;", "S2;"));
    WriteDataFile("4obj.avd", Pairs(59, ";", "F10;"));
    WriteDataFile("5obj.avd", Pairs(59, ";", "E;"));
    WriteDataFile("6obj.avd", Pairs(59, "S1;", "PX010202;"));
    WriteDataFile("01txt.avd", {"#Tvoja soba", "Soba dva", "Uzeo si kljuc.", "Stize bus."});
    WriteDataFile("1spec.avd", {"F10", "G10F11X010404"});
    WriteDataFile("1room.avd", {"S1", "X010101", "S2", "X010202"});
    WriteDataFile("2room.avd", {});
    WriteDataFile("3room.avd", {});
    std::string points(122, ' ');
    points.replace(4, 2, " 5");   // flag 3
    points.replace(20, 2, " 2");  // flag 11
    WriteDataFile("poeni.avd", {points});
    WriteDataFile(std::string(session::kPronunciationFile), {"kljuc=ključ", "soba=sȍba"});
    WriteSettings(false);
    ScratchDir::WriteBlankIntroFiles();
  }

  // Small letters, echo on, the name "igrac", the sound as given.
  static void WriteSettings(bool sound) {
    WriteBytes("config.avd", std::string{1, 1, 5, 'i', 'g', 'r', 'a', 'c', 0, 0, 0, 0, 0, 0,
                                         static_cast<char>(sound)});
  }

  // An action file of 118 lines with one pair filled in.
  static std::vector<std::string> Pairs(int pair, const std::string& conditions,
                                        const std::string& actions) {
    std::vector<std::string> lines(118, "");
    lines[static_cast<std::size_t>(2 * pair - 2)] = conditions;
    lines[static_cast<std::size_t>(2 * pair - 1)] = actions;
    return lines;
  }
};

}  // namespace engine::testing

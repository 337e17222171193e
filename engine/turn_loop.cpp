// The game's start-up, its turn loop and the built-in commands the loop answers itself.
#include "engine/turn_loop.h"

#include <string>

#include "engine/command_parser.h"
#include "engine/data_file.h"
#include "engine/input_line.h"
#include "engine/play_watcher.h"
#include "engine/save_load.h"
#include "engine/score_gauge.h"
#include "engine/script.h"
#include "engine/title.h"
#include "engine/word_list.h"
#include "screens/intro.h"
#include "ui/backend.h"
#include "ui/console.h"
#include "ui/display_choice.h"
#include "ui/graph.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace engine {

namespace {

constexpr std::uint8_t kEnterKey = 13;

// Writes the piece's label and the graphics layer's text for the error; exit code 1.
[[noreturn]] void ReportGraphicsError(std::string_view label, int error) {
  std::string line(label);
  line += ": ";
  line += ui::GraphErrorMsg(error);
  ui::ConsoleWriteLine(line);
  throw ui::ProgramEnd{1, line};
}

void RegisterPieces() {
  struct Piece {
    ui::BuiltIn piece;
    const char* label;
  };
  constexpr Piece kPieces[] = {{ui::BuiltIn::kEgaVgaDriver, "EGA/VGA"},
                               {ui::BuiltIn::kHerculesDriver, "Herc"},
                               {ui::BuiltIn::kSmallFont, "Small"},
                               {ui::BuiltIn::kTriplexFont, "Triplex"}};
  for (const Piece& piece : kPieces) {
    int result = ui::RegisterBuiltIn(piece.piece);
    if (result < 0) {
      ReportGraphicsError(piece.label, result);
    }
  }
}

// A screen that the platform could not open after it detected the adapter (a window the display
// refuses) ends the program as a driver error does, instead of playing on without a screen.
void CheckGraphicsStarted(bool hercules) {
  if (const int result = ui::GraphResult(); result != ui::kGrOk) {
    ReportGraphicsError(hercules ? "Herc" : "EGA/VGA", result);
  }
}

// Detects the adapter and starts graphics in the mode chosen for it.
void StartGraphics(Game& game) {
  game.monoDisplay = false;
  int driver = ui::kDetect;
  int mode = 0;
  ui::DetectGraph(driver, mode);
  switch (driver) {
    case ui::kVga:
      mode = ui::kVgaMed;
      break;
    case ui::kEga:
      mode = ui::kEgaHi;
      break;
    case ui::kEgaMono:
      mode = 0;
      game.monoDisplay = true;  // a monochrome display: the colour screens would be lit blocks
      break;
    case ui::kHercMono:
      mode = ui::kHercMonoHi;
      game.monoDisplay = true;
      break;
    default: {
      const std::string sorry = "Sorry, you need a Hercules, EGA or VGA to run VRAN 4.";
      ui::ConsoleWriteLine(sorry);
      throw ui::ProgramEnd{0, sorry};
    }
  }
  // The drivers are built in; this directory is only where a loader would look otherwise.
  ui::InitGraph(driver, mode, "C:\\VRAN\\BGI");
  CheckGraphicsStarted(game.monoDisplay);
}

void ClearBothPages() {
  ui::SetActivePage(0);
  ui::ClearDevice();
  ui::SetActivePage(1);
  ui::ClearDevice();
  ui::SetVisualPage(0);
  ui::SetActivePage(0);
  ui::SetBkColor(7);
  ui::SetActivePage(1);
  ui::SetBkColor(7);
  ui::SetActivePage(0);
}

}  // namespace

void StartUp(Game& game) {
  game.lastScore = 0;
  game.lastCommand.Clear();
  RegisterPieces();
  StartGraphics(game);
  Watcher().PauseStarts(KeyPause::kIntro);
  screens::RunIntro(game.monoDisplay);
  Watcher().PauseEnds(KeyPause::kIntro);
  game.settings = ReadSettings();
  if (game.observer != nullptr) {
    game.observer->SettingsRead(game);
  }
  // The intro's last picture stays until the game's screen is complete: the window, the gauge,
  // the title and the status line are built on both pages out of sight.
  ui::HoldDisplay(true);
  ClearBothPages();
  Init(game.window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, game.settings.lowercaseInput,
       game.monoDisplay);
  UsePalette(game.window, ui::ChosenDisplay().palette);
  SetTitle(game.window, game.settings.userName);
  Show(game.window);
  ui::Randomize();
  game.roomChanged = true;
  SetStartValues(game.state);
  game.lastRoom = game.state.room;
  for (int page = 0; page <= 1; ++page) {
    ui::SetActivePage(page);
    DrawScoreGauge(game);
    DrawGameTitle();
    DrawStatusLine(game.monoDisplay);
  }
  ui::HoldDisplay(false);
}

namespace {

// Pads a name to 31 characters when it has at most 30.
void PadInventoryName(Text& pending) {
  if (pending.Size() <= 30) {
    while (pending.Size() < 31) {
      pending.Append(' ');
    }
  }
}

void ShowInventory(Game& game) {
  DataFile file = OpenDataFile("objekti.avd");
  AddLine(game.window, "#Sa sobom nosis: ");
  Text pending;
  for (int i = 1; i <= kObjectCount; ++i) {
    Text line = ReadDataLine(file);
    if (game.state.carried[i] == 0) {
      continue;
    }
    // A line without ';' shows no name.
    std::string_view rest = line.View();
    std::string_view name = TakeEndedWord(rest).value_or(std::string_view());
    if (pending.Empty()) {
      pending = name;
    } else {
      PadInventoryName(pending);
      pending.Append(name);
      AddLine(game.window, pending);
      pending.Clear();
    }
  }
  if (!pending.Empty()) {
    PadInventoryName(pending);
    AddLine(game.window, pending);
  }
  file.Close();
}

void ShowHint(Game& game) {
  static constexpr const char* kEndings[] = {
      "na jug.", "na istok.",    "na sever.",    "na zapad.",
      "gore.",   "kod obucara.", "na fakultet.", "do druga u zatvoru."};
  int k = ui::Random(8);
  std::string line = "Probaj da ides ";
  line += kEndings[k];
  AddLine(game.window, line);
}

// The typed word, "/" and all, as the actions of an alternative without conditions; its answer
// lines are not printed.
void RunRawAction(Game& game, const Text& verb) {
  game.command.conditionAlternative.Clear();
  game.command.actionAlternative = verb;
  RunCommandAlternative(game);
}

[[noreturn]] void Quit() {
  ui::CloseGraph();
  ui::TextColor(7);
  ui::ConsoleWriteLine("\xE0\x20\x7E\x86\xDD");
  ui::ConsoleWriteLine("NO CARRIER");
  ui::ConsoleWriteLine("");
  ui::ConsoleWriteLine("+++ ATH0");
  ui::ConsoleWriteLine("OK");
  ui::ConsoleWriteLine("");
  ui::ConsoleWriteLine(" Play VRAN 4!");
  ui::ConsoleWriteLine("");
  throw ui::ProgramEnd{0};
}

// Shows the score gauge on the hidden page, then draws it into the other one too.
void RefreshScoreGauge(Game& game) {
  int hidden = 1 - game.window.visiblePage;
  ui::SetActivePage(hidden);
  DrawScoreGauge(game);
  ui::SetVisualPage(hidden);
  game.window.visiblePage = static_cast<std::uint8_t>(hidden);
  ui::SetActivePage(1 - hidden);
  DrawScoreGauge(game);
}

// The built-in commands; the function keys that type them and the status line that names the
// keys must agree with these (function_keys.h).
void Dispatch(Game& game, const Text& verb, const Text& noun) {
  std::string_view word = verb.View();
  if (!word.empty() && word[0] == '/') {
    RunRawAction(game, verb);
  } else if (word.empty()) {
    // An empty line is a whole turn with its echo and nothing more.
  } else if (word == "INVENTAR") {
    ShowInventory(game);
  } else if (word == "SNIMI" || word == "UCITAJ") {
    if (noun.Empty()) {
      AddLine(game.window, "$Fali ime fajla.");
    } else if (word == "SNIMI") {
      SavePosition(game, noun);
    } else {
      LoadPosition(game, noun);
    }
  } else if (word == "ARRRGHHHH") {
    ShowHint(game);
  } else if (word == "HELP" || word == "POMOC") {
    AddLine(game.window, "Cemu ti sluzi help kada imas statusnu liniju? :)");
  } else {
    Init(game, noun, verb);
  }
}

}  // namespace

Text UpperCase(std::string_view text) {
  Text result(text);
  for (std::size_t i = 0; i < result.Size(); ++i) {
    if (result[i] >= 'a' && result[i] <= 'z') {
      result[i] = static_cast<char>(result[i] - 'a' + 'A');
    }
  }
  return result;
}

void SplitCommand(std::string_view commandLine, Text& verb, Text& noun) {
  std::size_t blank = commandLine.find(' ');
  verb = commandLine.substr(0, blank);
  noun = blank == std::string_view::npos ? std::string_view() : commandLine.substr(blank + 1);
}

void RunTurn(Game& game) {
  if (game.observer != nullptr) {
    game.observer->TurnStarts(game);
  }
  RunScriptFile(game, "1spec.avd");
  if (game.state.room != game.lastRoom) {
    game.lastRoom = game.state.room;
    game.roomChanged = true;
  }
  if (game.roomChanged) {
    RunScriptFile(game, "1room.avd");
    RunScriptFile(game, "2room.avd");
    RunScriptFile(game, "3room.avd");
  }
  game.roomChanged = false;
  RedrawLines(game.window);
  RefreshScoreGauge(game);
  if (game.session != nullptr) {
    game.session->PromptReached(game);
  }

  Text line;
  std::uint8_t key = 0;
  do {
    EditLine(game.window, game.lastCommand, game.session);
    GetInput(game.window, line, key);
  } while (key != kEnterKey);
  ClearInput(game.window);

  Text commandLine = UpperCase(line);
  std::string_view view = commandLine.View();
  Text verb;
  Text noun;
  SplitCommand(view, verb, noun);
  if (game.session != nullptr) {
    game.session->CommandRead(game);
  }

  Watcher().CommandTaken(view);
  if (game.settings.echoCommands) {
    std::string echo = "$ <";
    echo += view;
    echo += ">";
    AddLine(game.window, echo);
  } else {
    AddLine(game.window, "$ ---");
  }
  Dispatch(game, verb, noun);
  if (verb == "KRAJ") {
    Quit();
  }
}

void RunGame(Game& game) {
  StartUp(game);
  while (true) {
    RunTurn(game);
  }
}

int GameMain(Game& game) {
  try {
    RunGame(game);
  } catch (const ui::ProgramEnd& end) {
    ui::NoSound();
    ui::CloseGraph();
    if (game.session != nullptr) {
      game.session->SessionEnds(game, SessionEnd{end.exitCode});
    }
    // Errors reach a player who started the game from the desktop; the farewell of a quit
    // carries no error text and stays on the console.
    if (!end.errorText.empty() && ui::AttachedBackend() != nullptr) {
      ui::AttachedBackend()->ShowError(end.errorText);
    }
    return end.exitCode;
  }
}

}  // namespace engine

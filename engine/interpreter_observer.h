// A seam for tools that follow the story as it runs (avd run --trace, {State}): the turn loop,
// the parser and the script interpreter tell it what they run and what writes the answer. The
// game itself has none.
#pragma once

#include <string_view>

#include "engine/command_record.h"

namespace engine {

struct Game;

struct InterpreterObserver {
  virtual ~InterpreterObserver() = default;
  // The settings were read from "config.avd"; the observer may put others in their place.
  virtual void SettingsRead(Game& /*game*/) {}
  // A turn begins, before the every-turn script; the observer may change the game's state.
  virtual void TurnStarts(Game& game) = 0;
  // An alternative of an action file ("12obj.avd", its pair from 1, 59 for no object, the
  // alternative from 1) or an entry of a script file ("1spec.avd", the entry from 1,
  // alternative 0) is evaluated next.
  virtual void ClauseStarts(std::string_view file, int pair, int alternative) = 0;
  // The clause's X item copied the passage of these digits into the response lines.
  virtual void PassageShown(std::string_view digits) = 0;
  // The clause has no conditions: its dialect's default answer is in response line 1.
  virtual void DefaultAnswer() = 0;
  // No alternative of the command held (or none ran): the parser's fallback is in line 1.
  virtual void FallbackAnswer(const CommandParser& record) = 0;
  // The record's response lines are added to the window next.
  virtual void AnswerPrinting(const CommandParser& record) = 0;
};

}  // namespace engine

// The function and arrow keys: the commands they put into the input line, and the status line
// that names them along the bottom of the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/input.h"

namespace engine {

// An extended key that puts a ready-made command into the line; `submit` ends the line as Enter
// would. The texts are small letters whatever the lowercase setting says.
struct FunctionKey {
  std::uint8_t scanCode;
  const char* text;  // nullptr: the last command (F3)
  bool submit;
};

// Three tables must agree: these keys, the status line below that names them, and the built-in
// commands of the turn loop (Dispatch in game.cpp), which answer "help", "inventar",
// "arrrghhhh", "snimi", "ucitaj" and "kraj" themselves; the other texts are the story's commands.
inline constexpr FunctionKey kFunctionKeys[] = {
    {59, "help", true},            // F1 HELP
    {60, "ispitaj mapu", true},    // F2 MAPA
    {61, nullptr, false},          // F3 L.KOM
    {62, "inventar", true},        // F4 INVENTAR
    {63, "arrrghhhh", true},       // F5 ARGH
    {64, "cekaj autobus", true},   // F6 BUS
    {65, "pricaj", true},          // F7 PRICAJ
    {66, "snimi ", false},         // F8 SNIMI: the name is typed next
    {67, "ucitaj ", false},        // F9 UCITAJ: the name is typed next
    {68, "kraj", true},            // F10 KRAJ
    {ui::kScanUp, "sever", true},  // the arrow keys walk
    {ui::kScanLeft, "zapad", true},
    {ui::kScanRight, "istok", true},
    {ui::kScanDown, "jug", true},
};

// The status line: one entry for each function key above, in the same order.
inline constexpr std::string_view kStatusLineText =
    "F1 HELP | F2 MAPA | F3 L.KOM | F4 INVENTAR | F5 ARGH | F6 BUS | F7 PRICAJ | F8 SNIMI | "
    "F9 UCITAJ | F10 KRAJ";

}  // namespace engine

// Keyboard, speaker, delays and the random generator, as the game calls them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

// How long KeyPressed sleeps when it finds no key.
constexpr std::uint64_t kKeyPollMicros = 2'500;

// True when a key is waiting; takes nothing. Finding none takes about 2.5 ms of sleep.
bool KeyPressed();
// True when a key is waiting or arrives within `micros`: what KeyPressed called again and again
// for that long would find, in one sleep that a key ends instead of a test every 2.5 ms.
bool KeyPressedWithin(std::uint64_t micros);
// The same test without the pause: for loops that pace themselves with delays or page flips.
bool KeyPressedNow();
// Waits for a key; an extended key yields 0, then its scan code on the next call.
std::uint8_t ReadKey();
// Forgets every key that arrived and was not read (a new run starts with none).
void DiscardWaitingKeys();
// How many codes of keys that arrived are waiting unread (an extended key counts two).
std::size_t WaitingKeyCodes();

// Waits this many milliseconds; keys typed meanwhile stay waiting.
void Delay(int milliseconds);

// Starts a square-wave tone that lasts until the next Sound or NoSound.
void Sound(int hertz);
void NoSound();

// Seeds the random generator from the time of day.
void Randomize();
void SetRandSeed(std::uint32_t seed);
// A whole number from 0 to range - 1 (0 when range is not positive).
int Random(int range);

// Extended keys arrive as 0 followed by one of these scan codes.
constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kScanHome = 71;
constexpr std::uint8_t kScanUp = 72;
constexpr std::uint8_t kScanPgUp = 73;
constexpr std::uint8_t kScanLeft = 75;
constexpr std::uint8_t kScanRight = 77;
constexpr std::uint8_t kScanEnd = 79;
constexpr std::uint8_t kScanDown = 80;
constexpr std::uint8_t kScanPgDn = 81;
constexpr std::uint8_t kScanIns = 82;
constexpr std::uint8_t kScanDel = 83;
// F11 and F12 as the keyboards of their time sent them; the game never reads them (speech
// takes them, when it speaks).
constexpr std::uint8_t kScanF11 = 133;
constexpr std::uint8_t kScanF12 = 134;

// Ctrl+Z arrives as the plain code 26, as it did on DOS; the game's own keys never use it.
constexpr std::uint8_t kUndoKey = 26;

}  // namespace ui

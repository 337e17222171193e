// The outlines of the four block letters of the word VRAN, which the ending's animation extrudes.
#pragma once

#include <array>

namespace screens {

// The most vertices a letter outline may have (both loops together).
constexpr int kMaxLetterVertices = 16;
constexpr int kWordLetters = 4;

// Letter i stands with its left edge at x = kLetterPitch * i.
constexpr double kLetterPitch = 60;

// A vertex of an outline: a to the right of the letter's left edge, b up from the base line.
struct LetterVertex {
  double a = 0;
  double b = 0;
};

// One letter: the outer loop from vertex 0, then, from innerStart on, the counter (inner loop);
// innerStart equals vertexCount when the letter has no counter.
struct LetterOutline {
  int vertexCount = 0;
  int innerStart = 0;
  std::array<LetterVertex, kMaxLetterVertices> vertices{};
};

// V, R, A and N, left to right: 50 units high, on a 10-unit grid.
extern const std::array<LetterOutline, kWordLetters> kWordOutlines;

}  // namespace screens

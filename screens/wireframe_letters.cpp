// The letter outlines of VRAN: block letters with strokes 10 units thick, all 50 units wide so
// that the word spans x 0 to 230.
#include "screens/wireframe_letters.h"

namespace screens {

const std::array<LetterOutline, kWordLetters> kWordOutlines = {{
    // V: two slanted strokes meeting on a flat foot 10 wide.
    {8, 8, {{{0, 50}, {10, 50}, {20, 10}, {30, 10}, {40, 50}, {50, 50}, {30, 0}, {20, 0}}}},
    // R: stem, bowl with cut corners, slanted leg; the counter above the middle bar.
    {15,
     11,
     {{{0, 0},
       {0, 50},
       {40, 50},
       {50, 40},
       {50, 30},
       {40, 20},
       {50, 0},
       {40, 0},
       {30, 20},
       {10, 20},
       {10, 0},
       {10, 30},
       {10, 40},
       {40, 40},
       {40, 30}}}},
    // A: two legs under a bevelled roof, a crossbar; the counter between roof and crossbar.
    {14,
     10,
     {{{0, 0},
       {0, 30},
       {20, 50},
       {30, 50},
       {50, 30},
       {50, 0},
       {40, 0},
       {40, 20},
       {10, 20},
       {10, 0},
       {10, 30},
       {20, 40},
       {30, 40},
       {40, 30}}}},
    // N: two stems joined by a diagonal from the top left to the bottom right.
    {10,
     10,
     {{{0, 0},
       {0, 50},
       {10, 50},
       {40, 20},
       {40, 50},
       {50, 50},
       {50, 0},
       {40, 0},
       {10, 30},
       {10, 0}}}},
}};

}  // namespace screens

// CIconZuvToResource: tree images of component kinds.
#include "viewer/fields/CIconZuvToResource.h"

namespace
{

// Image of kinds 0 .. 59; 0 where a kind has none (0 and 52).
// clang-format off
constexpr int kImages[] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, // 0 .. 14: the same number
    24, 4,  26,                                                 // 15, 16, 17
    15, 16, 17, 18, 19, 20, 21, 22, 23,                         // 18 .. 26: k - 3
    27,                                                         // 27
    33, 34, 35,                                                 // 28, 29, 30
    43, 36, 37, 42,                                             // 31 .. 34
    44, 45, 46, 47, 48, 49, 50, 51, 52,                         // 35 .. 43: k + 9
    60,                                                         // 44
    53, 54, 55, 56, 57, 58, 59,                                 // 45 .. 51: k + 8
    0,                                                          // 52: none
    61, 62, 67, 70, 71, 74, 6,                                  // 53 .. 59
};
// clang-format on
static_assert(sizeof(kImages) / sizeof(kImages[0]) == 60);

} // namespace

int CIconZuvToResource::Lookup(int kind)
{
    return kind >= 0 && kind < 60 ? kImages[kind] : 0;
}

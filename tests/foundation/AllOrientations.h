// The 48 axis orientations (every permutation of the axes with every choice of signs), for
// tests that must hold for each of them; AllRotations keeps the 24 without mirroring.
#pragma once

#include "foundation/TAxesOrientation.h"

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<TAxesOrientation> AllOrientations()
{
    std::vector<TAxesOrientation> all;
    int axes[3] = {0, 1, 2};
    do
    {
        for (int signs = 0; signs < 8; ++signs)
        {
            TAxesOrientation o;
            for (int i = 0; i < 3; ++i)
                o.entry[i] = {axes[i], (signs >> i) & 1 ? -1 : 1};
            all.push_back(o);
        }
    } while (std::next_permutation(axes, axes + 3));
    return all;
}

/// +1 for a rotation, -1 for an orientation that mirrors.
inline int Handedness(const TAxesOrientation& o)
{
    // Parity of the permutation times the product of the signs.
    int inversions = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            inversions += o.entry[i].axis > o.entry[j].axis ? 1 : 0;
    const int parity = inversions % 2 == 0 ? 1 : -1;
    return parity * o.entry[0].sign * o.entry[1].sign * o.entry[2].sign;
}

inline std::vector<TAxesOrientation> AllRotations()
{
    std::vector<TAxesOrientation> rotations;
    for (const TAxesOrientation& o : AllOrientations())
    {
        if (Handedness(o) == 1)
            rotations.push_back(o);
    }
    return rotations;
}

/// "{1,-1} {0,+1} {2,+1}", for trace messages.
inline std::string Describe(const TAxesOrientation& o)
{
    std::string text;
    for (int i = 0; i < 3; ++i)
    {
        text += (i ? " {" : "{") + std::to_string(o.entry[i].axis) +
                (o.entry[i].sign < 0 ? ",-1}" : ",+1}");
    }
    return text;
}

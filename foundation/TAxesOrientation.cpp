// TAxesOrientation: application, composition and inversion of signed axis permutations, the
// quarter-turn table and the packing of the stored word.
#include "foundation/TAxesOrientation.h"

#include <stdexcept>

namespace
{
using TEntry = TAxesOrientation::TEntry;

// The right-handed turn by k × 90° about axis a, entries 0, 1, 2.
constexpr TEntry kQuarterTurns[3][4][3] = {
    {
        {{0, 1}, {1, 1}, {2, 1}},
        {{0, 1}, {2, -1}, {1, 1}},
        {{0, 1}, {1, -1}, {2, -1}},
        {{0, 1}, {2, 1}, {1, -1}},
    },
    {
        {{0, 1}, {1, 1}, {2, 1}},
        {{2, 1}, {1, 1}, {0, -1}},
        {{0, -1}, {1, 1}, {2, -1}},
        {{2, -1}, {1, 1}, {0, 1}},
    },
    {
        {{0, 1}, {1, 1}, {2, 1}},
        {{1, -1}, {0, 1}, {2, 1}},
        {{0, -1}, {1, -1}, {2, 1}},
        {{1, 1}, {0, -1}, {2, 1}},
    },
};

// Bit position of each entry's field in the stored word.
constexpr int kWordShift[3] = {8, 4, 0};
} // namespace

void TAxesOrientation::SetIdentity()
{
    entry[0] = {0, 1};
    entry[1] = {1, 1};
    entry[2] = {2, 1};
}

bool TAxesOrientation::IsValid() const
{
    bool seen[3] = {false, false, false};
    for (const TEntry& e : entry)
    {
        // The range test must come before seen[e.axis], which it keeps in bounds. Three different
        // axes within 0..2 can only be a permutation, so no final check is needed.
        if (e.axis < 0 || e.axis > 2 || seen[e.axis] || (e.sign != 1 && e.sign != -1))
            return false;
        seen[e.axis] = true;
    }
    return true;
}

void TAxesOrientation::Apply(const TPoint3D& v, TPoint3D& out) const
{
    // The result is collected in w because out may be v. With entries {1,-1}, {0,1}, {2,1}, (5, 7,
    // 9) becomes (-7, 5, 9); written in place, the second step would read -7 instead of 5.
    TPoint3D w;
    for (int i = 0; i < 3; ++i)
        w[i] = entry[i].sign * v[entry[i].axis];
    out = w;
}

void TAxesOrientation::ApplyInverse(const TPoint3D& v, TPoint3D& out) const
{
    TPoint3D w;
    // Scatters where Apply gathers: (-7, 5, 9) with the entries {1,-1}, {0,1}, {2,1} goes back to
    // (5, 7, 9). The same sign serves both ways, since +1 and -1 are their own inverses.
    for (int i = 0; i < 3; ++i)
        w[entry[i].axis] = entry[i].sign * v[i];
    out = w;
}

TAxesOrientation TAxesOrientation::Compose(const TAxesOrientation& a, const TAxesOrientation& b)
{
    TAxesOrientation r;
    for (int i = 0; i < 3; ++i)
    {
        // Entry i of a reads one coordinate of b's result, so b's entry for that coordinate names
        // the source axis and the signs multiply. Two quarter turns about z: {1,-1} leads to b's
        // {0,1}, giving {0,-1}, as in the half-turn row.
        const TEntry& through = b.entry[a.entry[i].axis];
        r.entry[i] = {through.axis, a.entry[i].sign * through.sign};
    }
    return r;
}

TAxesOrientation TAxesOrientation::Inverse() const
{
    TAxesOrientation r;
    for (int i = 0; i < 3; ++i)
        r.entry[entry[i].axis] = {i, entry[i].sign};
    return r;
}

TAxesOrientation TAxesOrientation::QuarterTurn(int a, int k)
{
    if (a < 0 || a > 2)
        throw std::out_of_range("quarter turn about an axis other than x, y or z");
    // The remainder of a negative k is negative, hence the added 4: k = -1 gives -1, then 3, the
    // turn that undoes k = 1.
    const int turns = ((k % 4) + 4) % 4;
    TAxesOrientation r;
    for (int i = 0; i < 3; ++i)
        r.entry[i] = kQuarterTurns[a][turns][i];
    return r;
}

std::uint16_t TAxesOrientation::ToArchiveWord() const
{
    unsigned word = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The identity packs to 0x012, and the quarter turn about z to 0x502: its entry 0, {1,-1},
        // becomes 1 | 4 = 5.
        const unsigned field =
            (static_cast<unsigned>(entry[i].axis) & 3u) | (entry[i].sign < 0 ? 4u : 0u);
        word |= field << kWordShift[i];
    }
    return static_cast<std::uint16_t>(word);
}

bool TAxesOrientation::FromArchiveWord(std::uint16_t word, TAxesOrientation& out)
{
    TAxesOrientation read;
    for (int i = 0; i < 3; ++i)
    {
        const unsigned field = (word >> kWordShift[i]) & 7u;
        read.entry[i] = {static_cast<std::int32_t>(field & 3u), (field & 4u) ? -1 : 1};
    }
    // Two bits can also hold axis 3, and axes can repeat, as in word 0, where all three fields
    // name axis 0; both are refused here before out is touched.
    if (!read.IsValid())
        return false;
    out = read;
    return true;
}

bool TAxesOrientation::FromMatrix(const int matrix[3][3])
{
    TEntry read[3];
    bool used[3] = {false, false, false};
    for (int i = 0; i < 3; ++i)
    {
        int column = -1;
        for (int c = 0; c < 3; ++c)
        {
            const int value = matrix[i][c];
            if (value == 0)
                continue;
            // A column already found means a second non-zero element in this row.
            if ((value != 1 && value != -1) || column >= 0)
                return false;
            column = c;
        }
        if (column < 0 || used[column])
            return false;
        used[column] = true;
        read[i] = {column, matrix[i][column]};
    }
    // Copied only after all rows have passed, so a refused matrix leaves the orientation intact.
    for (int i = 0; i < 3; ++i)
        entry[i] = read[i];
    return true;
}

int TAxesOrientation::GetLocalAxis(int g) const
{
    for (int i = 0; i < 3; ++i)
        if (entry[i].axis == g)
            return i;
    return -1;
}

void TAxesOrientation::ApplyInverse(const double in[3], double out[3]) const
{
    // The temporary points let in and out be the same array.
    TPoint3D result;
    ApplyInverse(TPoint3D{in[0], in[1], in[2]}, result);
    out[0] = result.x;
    out[1] = result.y;
    out[2] = result.z;
}

bool TAxesOrientation::OriginCorner(const double* min, const double* max, double* out) const
{
    if (!min || !max || !out)
        return false;
    // The bounds are indexed by i, not by the entry's axis: signs -, +, + with bounds (0, 0, 0)
    // and (4, 2, 3) give (4, 0, 0).
    for (int i = 0; i < 3; ++i)
        out[i] = entry[i].sign > 0 ? min[i] : max[i];
    return true;
}

void TAxesOrientation::GetGLMatrix(double out[16], const double* translation) const
{
    for (int k = 0; k < 16; ++k)
        out[k] = 0;
    // Column-major, so the index is 4 × column + row: the quarter turn about z sets out[4] to -1,
    // out[1] to 1 and out[10] to 1. The other cells rely on the zeroing above.
    for (int i = 0; i < 3; ++i)
        out[4 * entry[i].axis + i] = entry[i].sign;
    for (int r = 0; r < 3; ++r)
        out[12 + r] = translation ? translation[r] : 0.0;
    out[15] = 1;
}

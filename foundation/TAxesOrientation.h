// TAxesOrientation: the orientation of a placed object as a signed permutation of the axes.
// Objects stay axis-aligned, so an orientation is one of the 48 maps of axes onto axes and
// composes exactly, without a matrix. Also the quarter-turn table and the 16-bit stored form.
#pragma once

#include "foundation/TPoint3D.h"

#include <cstdint>

struct TAxesOrientation
{
    /// One parent axis: the local axis lying along it and whether it points the same way.
    struct TEntry
    {
        std::int32_t axis;
        std::int32_t sign;

        bool operator==(const TEntry& other) const = default;
    };

    /// Entry i belongs to parent axis i (x, y, z). Starts as the identity.
    TEntry entry[3] = {{0, 1}, {1, 1}, {2, 1}};

    bool operator==(const TAxesOrientation& other) const = default;

    void SetIdentity();
    /// True when the axes form a permutation of 0, 1, 2 and every sign is +1 or -1. Every
    /// other operation assumes this.
    bool IsValid() const;

    /// Local vector to parent vector: out_i = sign_i × v[axis_i]. out may be v.
    void Apply(const TPoint3D& v, TPoint3D& out) const;
    /// Parent vector to local vector: out[axis_i] = sign_i × v_i. out may be v.
    void ApplyInverse(const TPoint3D& v, TPoint3D& out) const;

    /// The orientation that applies b first and then a.
    static TAxesOrientation Compose(const TAxesOrientation& a, const TAxesOrientation& b);
    /// The orientation that undoes this one.
    TAxesOrientation Inverse() const;

    /// The right-handed turn by k quarter turns about axis a (0..2); k is taken modulo 4.
    static TAxesOrientation QuarterTurn(int a, int k);

    /// The 16-bit stored form: entry 2 in bits 0-2, entry 1 in bits 4-6, entry 0 in bits 8-10,
    /// each as the axis in its two low bits and the sign above them (1 = negative).
    std::uint16_t ToArchiveWord() const;
    /// Reads the stored form. A word whose axes are no permutation (a damaged file) gives
    /// false and leaves out unchanged; the unused bits are ignored.
    [[nodiscard]] static bool FromArchiveWord(std::uint16_t word, TAxesOrientation& out);
};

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

    // The viewer's operations, written on the entries alone (entry i: axis_i, sign_i).

    /// From a matrix of -1, 0 and +1 whose row i is entry i: the row's one non-zero element
    /// gives the axis (its column) and the sign. False, and nothing changed, unless every row
    /// holds exactly one non-zero element, +1 or -1, and the rows use three different columns.
    [[nodiscard]] bool FromMatrix(const int matrix[3][3]);
    /// The i whose entry names axis g; -1 when none does.
    int GetLocalAxis(int g) const;
    /// out[axis_i] = sign_i × in[i] on plain arrays (the form the plot file's readers hold).
    void ApplyInverse(const double in[3], double out[3]) const;
    /// out[i] = min[i] where sign_i is positive, else max[i]: the box corner that entry-wise
    /// orientation puts at the origin. False, nothing written, when a pointer is null.
    bool OriginCorner(const double* min, const double* max, double* out) const;
    /// The column-major (OpenGL) matrix with sign_i at row i, column axis_i, the translation
    /// (none: 0) in the fourth column and 1 in the corner: multiplied onto GL's matrix it
    /// applies the orientation, out_i = sign_i × v[axis_i], then the translation.
    void GetGLMatrix(double out[16], const double* translation = nullptr) const;

    /// The 16-bit stored form: entry 2 in bits 0-2, entry 1 in bits 4-6, entry 0 in bits 8-10,
    /// each as the axis in its two low bits and the sign above them (1 = negative).
    std::uint16_t ToArchiveWord() const;
    /// Reads the stored form. A word whose axes are no permutation (a damaged file) gives
    /// false and leaves out unchanged; the unused bits are ignored.
    [[nodiscard]] static bool FromArchiveWord(std::uint16_t word, TAxesOrientation& out);
};

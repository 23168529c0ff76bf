// TMatrix3x3: a 3×3 matrix of doubles, row-major, used for rotation matrices handed to callers
// and for the small linear systems of the geometry code.
#pragma once

struct TMatrix3x3
{
    double m[3][3] = {};

    bool operator==(const TMatrix3x3& other) const;

    /// Inverts in place by cofactors and returns the determinant. When the determinant is
    /// exactly 0 the matrix is left as it was.
    double Invert();
};

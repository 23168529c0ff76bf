// TMatrix3x3: comparison and inversion by cofactors.
#include "foundation/TMatrix3x3.h"

bool TMatrix3x3::operator==(const TMatrix3x3& other) const
{
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            if (!(m[i][j] == other.m[i][j]))
                return false;
        }
    }
    return true;
}

double TMatrix3x3::Invert()
{
    // c[i][j] is the cofactor of element (i, j).
    double c[3][3];
    c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    c[0][1] = -(m[1][0] * m[2][2] - m[2][0] * m[1][2]);
    c[0][2] = m[1][0] * m[2][1] - m[2][0] * m[1][1];
    const double det = m[0][0] * c[0][0] + m[0][1] * c[0][1] + m[0][2] * c[0][2];
    if (det == 0.0)
        return det;

    c[1][0] = -(m[0][1] * m[2][2] - m[0][2] * m[2][1]);
    c[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    c[1][2] = -(m[0][0] * m[2][1] - m[0][1] * m[2][0]);
    c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    c[2][1] = -(m[0][0] * m[1][2] - m[0][2] * m[1][0]);
    c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // The inverse is the adjugate (the transposed cofactors) divided by the determinant.
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            m[i][j] = c[j][i] / det;
    }
    return det;
}

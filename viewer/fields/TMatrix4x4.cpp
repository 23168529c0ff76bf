// The scene matrix, rotations and rounding to significant digits.
#include "viewer/fields/TMatrix4x4.h"

#include <cmath>

// Applies, composes and builds transforms, and rounds numbers to significant digits. Two storage
// orders meet here: TMatrix4x4 keeps row r, column c at 4 r + c, while the free functions on
// double[16] keep it at 4 c + r, so a matrix passed from one to the other must be transposed. The
// box mappings only work out a scale and a shift per axis and leave the product to TranslateScale,
// which multiplies on the right, so the newest mapping acts on a point first.
void TMatrix4x4::TransformPoint(const double p[3], double out[3]) const
{
    double r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = m[4 * row] * p[0] + m[4 * row + 1] * p[1] + m[4 * row + 2] * p[2] + m[4 * row + 3];
    const double w = m[12] * p[0] + m[13] * p[1] + m[14] * p[2] + m[15];
    for (int i = 0; i < 3; ++i)
        out[i] = w != 1.0 ? r[i] / w : r[i];
}

void TMatrix4x4::TranslateScale(const double s[3], const double t[3])
{
    // The shift must use the columns before they are scaled: a point p then goes to M(s p + t).
    // Scaling first would give M(s (p + t)).
    for (int row = 0; row < 4; ++row)
        m[4 * row + 3] = m[4 * row] * t[0] + m[4 * row + 1] * t[1] + m[4 * row + 2] * t[2] +
                         m[4 * row + 3];
    for (int column = 0; column < 3; ++column)
        if (s[column] != 0.0)
            for (int row = 0; row < 4; ++row)
                m[4 * row + column] *= s[column];
}

void TMatrix4x4::MapBoxToUnitCube(const double box[6])
{
    double s[3];
    double t[3];
    for (int i = 0; i < 3; ++i)
    {
        const double extent = box[3 + i] - box[i];
        // For an axis from 2 to 6 the scale is 2 / 4 = 0.5 and the shift -8 / 4 = -2, so 2 goes to
        // -1 and 6 to 1. A flat axis gets scale 0, which TranslateScale skips, leaving the shift
        // alone.
        s[i] = extent != 0.0 ? 2.0 / extent : 0.0;
        t[i] = extent != 0.0 ? -(box[i] + box[3 + i]) / extent : -box[i];
    }
    TranslateScale(s, t);
}

void TMatrix4x4::MapUnitCubeToBox(const double box[6])
{
    double s[3];
    double t[3];
    for (int i = 0; i < 3; ++i)
    {
        // The inverse of MapBoxToUnitCube: for 2 to 6 the scale is 2 and the shift 4, so -1 goes
        // to 2 and 1 to 6.
        s[i] = 0.5 * (box[3 + i] - box[i]);
        t[i] = 0.5 * (box[3 + i] + box[i]);
    }
    TranslateScale(s, t);
}

void TMatrix4x4::MapBoxToBox(const double a[3], const double b[3], const double c[3],
                             const double d[3])
{
    double s[3];
    double t[3];
    for (int i = 0; i < 3; ++i)
    {
        const double extent = b[i] - a[i];
        s[i] = extent != 0.0 ? (d[i] - c[i]) / extent : 0.0;
        // The shift makes the centres meet: 0..10 onto 20..40 has scale 2 and shift (60 - 10 * 2)
        // / 2 = 20. A flat source axis stays unscaled and is shifted by the target's centre.
        t[i] = extent != 0.0 ? (c[i] + d[i] - (a[i] + b[i]) * s[i]) / 2.0 : (c[i] + d[i]) / 2.0;
    }
    TranslateScale(s, t);
}

void TMatrix4x4::Transpose()
{
    // Only the elements above the diagonal are visited; going over all of them would swap each
    // pair back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            const double v = m[4 * r + c];
            m[4 * r + c] = m[4 * c + r];
            m[4 * c + r] = v;
        }
}

void MultiplyMatrix3(TMatrix3x3& out, const TMatrix3x3& a, const TMatrix3x3& b)
{
    // Built apart from the operands, so out may be a or b.
    TMatrix3x3 product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    out = product;
}

void RotationMatrixAxisAngle(TMatrix3x3& out, double angle, const double axis[3])
{
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (!(length > 0))
    {
        // No direction to turn about (or none that is a number): no turn, rather than NaNs
        // that would poison every matrix built on this one.
        out = TMatrix3x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        return;
    }
    const double x = axis[0] / length;
    const double y = axis[1] / length;
    const double z = axis[2] / length;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Rodrigues' formula: a quarter turn about +z gives m[0][1] = -1 and m[1][0] = 1, which takes
    // +x to +y.
    const double t = 1.0 - c;
    out.m[0][0] = c + x * x * t;
    out.m[0][1] = x * y * t - z * s;
    out.m[0][2] = x * z * t + y * s;
    out.m[1][0] = x * y * t + z * s;
    out.m[1][1] = c + y * y * t;
    out.m[1][2] = y * z * t - x * s;
    out.m[2][0] = x * z * t - y * s;
    out.m[2][1] = y * z * t + x * s;
    out.m[2][2] = c + z * z * t;
}

double DirectionFrame(TMatrix3x3& out, double a, double b, double c)
{
    const double length = std::sqrt(a * a + b * b + c * c);
    out = TMatrix3x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // A zero or NaN length leaves with the identity already in place.
    if (!(length > 0.0))
        return length;
    const double ux = a / length;
    const double uy = b / length;
    const double uz = c / length;
    // The sine of the angle between +z and the direction; 0 means the direction lies on the z
    // axis, where no turning axis can be derived from it.
    const double f = std::sqrt(a * a + b * b) / length;
    if (f > 0.0)
    {
        // (sy, cx, 0) is the unit axis perpendicular to both +z and the direction, and uz is the
        // cosine of the turn. The third column ends up as the direction itself, the image of +z.
        const double cx = ux / f;
        const double sy = -uy / f;
        const double h = 1.0 - uz;
        out.m[0][0] = sy * sy * h + uz;
        out.m[0][1] = cx * sy * h;
        out.m[0][2] = ux;
        out.m[1][0] = cx * sy * h;
        out.m[1][1] = cx * cx * h + uz;
        out.m[1][2] = uy;
        out.m[2][0] = -ux;
        out.m[2][1] = -uy;
        out.m[2][2] = uz;
    }
    else if (c < 0.0)
    {
        // Straight down, a half turn about x serves; straight up, the identity stands.
        out.m[1][1] = -1.0;
        out.m[2][2] = -1.0;
    }
    return length;
}

void RotateMatrixAboutAxis(double out[16], const double matrix[16], double angle,
                           const double axis[3])
{
    TMatrix3x3 r;
    RotationMatrixAxisAngle(r, angle, axis);
    double result[16];
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 4; ++k)
        {
            double sum = 0.0;
            // Column j of the result is M's first three columns weighted by column j of the
            // rotation.
            for (int i = 0; i < 3; ++i)
                sum += r.m[i][j] * matrix[4 * i + k];
            result[4 * j + k] = sum;
        }
    // The kept fourth column means the turn is about the local origin, whose image does not move.
    for (int k = 0; k < 4; ++k)
        result[12 + k] = matrix[12 + k];
    for (int i = 0; i < 16; ++i)
        out[i] = result[i];
}

void Matrix4Multiply(double out[16], const double a[16], const double b[16])
{
    double result[16];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
        {
            double sum = 0.0;
            // Row r of a times column c of b, both column-major; b therefore acts on a point
            // first.
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            result[4 * c + r] = sum;
        }
    for (int i = 0; i < 16; ++i)
        out[i] = result[i];
}

void Matrix4Translate(double out[16], const double matrix[16], const double v[3])
{
    double column[4];
    // Computed before out is written, so out may be the same array as matrix.
    for (int r = 0; r < 4; ++r)
        column[r] = matrix[r] * v[0] + matrix[4 + r] * v[1] + matrix[8 + r] * v[2] + matrix[12 + r];
    for (int i = 0; i < 12; ++i)
        out[i] = matrix[i];
    for (int r = 0; r < 4; ++r)
        out[12 + r] = column[r];
}

void Matrix4Rotation(double out[16], double angle, const double axis[3])
{
    // Multiples of 5 are the diagonal. The identity comes first so that a zero axis can return at
    // once and the fourth row and column need no more work; axis is read afterwards and must not
    // overlap out.
    for (int i = 0; i < 16; ++i)
        out[i] = i % 5 == 0 ? 1.0 : 0.0;
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (length == 0)
        return;
    const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // The same rotation as RotationMatrixAxisAngle, stored by columns: out[1] is row 1, column 0.
    out[0] = x * x * t + c;
    out[1] = y * x * t + z * s;
    out[2] = x * z * t - y * s;
    out[4] = x * y * t - z * s;
    out[5] = y * y * t + c;
    out[6] = y * z * t + x * s;
    out[8] = x * z * t + y * s;
    out[9] = y * z * t - x * s;
    out[10] = z * z * t + c;
}

namespace
{

double SignificantStep(double x, int n)
{
    // The value of one unit in the n-th digit: for 1234 and n = 2 it is 10^(1 - 2 + 3) = 100. x
    // must not be 0, whose logarithm is minus infinity; both callers return before that.
    return std::pow(10.0, 1 - n + std::floor(std::log10(std::fabs(x))));
}

} // namespace

double RoundDownToSignificant(double x, int n)
{
    if (x == 0.0)
        return 0.0;
    const double k = SignificantStep(x, n);
    // With n = 2, 1234 becomes 12 * 100 = 1200, and -1234 becomes -1300, since floor moves away
    // from zero there.
    return std::floor(x / k) * k;
}

double RoundUpToSignificant(double x, int n)
{
    if (x == 0.0)
        return 0.0;
    const double k = SignificantStep(x, n);
    // With n = 2, 1234 becomes 1300 and -1234 becomes -1200.
    return std::ceil(x / k) * k;
}

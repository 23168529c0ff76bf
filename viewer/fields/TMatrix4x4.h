// TMatrix4x4 and the rotation helpers of the viewer: a row-major 4 x 4 matrix that maps boxes
// onto boxes (the 3-D view's scene matrix), rotations about an axis, the frame that turns +z
// onto a direction (arrowheads), and a rotation step for a column-major OpenGL matrix.
#pragma once

#include "foundation/TMatrix3x3.h"

struct TMatrix4x4
{
    /// m[4 r + c] is row r, column c. The identity to start with.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    /// The point through the matrix, divided by w only when w is not exactly 1.
    void TransformPoint(const double p[3], double out[3]) const;
    /// M = M T(t) S(s); a scale of exactly 0 leaves its column unchanged.
    void TranslateScale(const double s[3], const double t[3]);
    /// The box (x0, y0, z0, x1, y1, z1) onto [-1, 1]^3; a flat axis is only shifted by -x0.
    void MapBoxToUnitCube(const double box[6]);
    /// [-1, 1]^3 onto the box.
    void MapUnitCubeToBox(const double box[6]);
    /// The box with corners a, b onto the box with corners c, d.
    void MapBoxToBox(const double a[3], const double b[3], const double c[3], const double d[3]);
    void Transpose();
};

/// out = a b.
void MultiplyMatrix3(TMatrix3x3& out, const TMatrix3x3& a, const TMatrix3x3& b);
/// The right-handed rotation by `angle` radians about the (normalised) axis; the identity for
/// a zero axis.
void RotationMatrixAxisAngle(TMatrix3x3& out, double angle, const double axis[3]);
/// The smallest rotation taking +z onto the direction of (a, b, c) (diag(1, -1, -1) for -z,
/// the identity for a zero vector); returns the vector's length.
double DirectionFrame(TMatrix3x3& out, double a, double b, double c);
/// out = M R for a column-major OpenGL matrix M and the rotation R about `axis`; M's fourth
/// column is copied.
void RotateMatrixAboutAxis(double out[16], const double matrix[16], double angle,
                           const double axis[3]);

/// out = a b for column-major 4 x 4 matrices; out may be a or b.
void Matrix4Multiply(double out[16], const double a[16], const double b[16]);
/// out = M T(v): M's first three columns copied, the fourth becomes M applied to the point v.
void Matrix4Translate(double out[16], const double matrix[16], const double v[3]);
/// The column-major matrix of GL's rotation by `angle` radians about the normalised axis
/// (right-handed); the identity for a zero axis.
void Matrix4Rotation(double out[16], double angle, const double axis[3]);

/// x rounded down (towards minus infinity) to n significant digits; 0 for 0.
double RoundDownToSignificant(double x, int n);
/// x rounded up (towards plus infinity) to n significant digits; 0 for 0.
double RoundUpToSignificant(double x, int n);

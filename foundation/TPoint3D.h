// TPoint3D: a point or vector of three doubles, the coordinate type of all model geometry,
// with the tolerant comparisons, axis queries and ray test the geometry code relies on.
// Comparisons are written in a fixed direction, so NaN input gives a defined answer.
#pragma once

class TBox3D;

struct TPoint3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    /// Coordinate by axis index 0..2 (x, y, z).
    double& operator[](int axis) { return this->*kAxes[axis]; }
    double operator[](int axis) const { return this->*kAxes[axis]; }

    bool operator==(const TPoint3D& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    bool IsZero() const { return x == 0.0 && y == 0.0 && z == 0.0; }

    /// True when every coordinate of a and b differs by at most t.
    static bool IsNear(const TPoint3D& a, const TPoint3D& b, double t);
    /// True when every coordinate lies within [-t, t].
    bool IsNearZero(double t) const;

    /// Axis of the largest absolute coordinate; ties go to the lower axis.
    int GetMajorAxis() const;
    /// Axis of the smallest absolute coordinate; ties go to the lower axis.
    int GetMinorAxis() const;

    /// Scales the vector to unit length and returns its former length. A zero vector is not
    /// guarded against: callers never pass one.
    double Normalize();

    /// Whether the ray from this point along d reaches the box. From outside the box two face
    /// crossings are needed (entry and exit, or one point counted on two faces at an edge)
    /// unless `single` is set; from inside, one. A face the origin lies on is never counted.
    bool RayHitsBox(const TPoint3D& d, const TBox3D& box, bool single) const;

    TPoint3D operator+(const TPoint3D& o) const { return {x + o.x, y + o.y, z + o.z}; }
    TPoint3D operator-(const TPoint3D& o) const { return {x - o.x, y - o.y, z - o.z}; }
    TPoint3D operator-() const { return {-x, -y, -z}; }
    TPoint3D operator*(double s) const { return {x * s, y * s, z * s}; }
    TPoint3D& operator+=(const TPoint3D& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    TPoint3D& operator-=(const TPoint3D& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }

private:
    static constexpr double TPoint3D::*kAxes[3] = {&TPoint3D::x, &TPoint3D::y, &TPoint3D::z};
};

/// a.x·b.x + a.y·b.y + a.z·b.z, summed in that order.
inline double DotProduct(const TPoint3D& a, const TPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TPoint3D CrossProduct(const TPoint3D& a, const TPoint3D& b);

/// Lexicographic comparison (x, then y, then z) with a fixed tolerance of 1e-6: -1, 0 or +1.
int CompareNear3(const TPoint3D& a, const TPoint3D& b);

/// Per coordinate: lo when lo > v, otherwise min(hi, v). With lo above hi, values below lo
/// become lo and all others hi.
void ClampPoint3D(TPoint3D& v, const TPoint3D& lo, const TPoint3D& hi);

/// x rounded to n significant decimal digits, halves upwards (-2.5 to one digit is -2).
double RoundToSignificant(double x, int n);

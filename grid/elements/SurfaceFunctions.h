// Height functions over the plane of two grid axes, which the cut-cell builders of caps,
// pyramids and tetrahedra evaluate to find how far a shape reaches above each column.
#pragma once

class SurfaceFunction
{
public:
    virtual ~SurfaceFunction() = default;
    /// The height over the point (a, b); false where the surface has none.
    virtual bool Evaluate(double a, double b, double& out) const = 0;
};

/// The upper half of an ellipsoid. Points just outside the rim (within 1e-7 of the squared
/// radius) count as on it.
class EllipsoidFunction : public SurfaceFunction
{
public:
    EllipsoidFunction(double rx, double ry, double rz, double cx, double cy, double cz)
        : m_rx(rx), m_ry(ry), m_rz(rz), m_cx(cx), m_cy(cy), m_cz(cz)
    {
    }
    bool Evaluate(double a, double b, double& out) const override;

private:
    double m_rx, m_ry, m_rz, m_cx, m_cy, m_cz;
};

/// A roof of two planes, s1 = k1·a + d1 and s2 = k2·b + d2: the lower of the two for a
/// positive sign, the higher for a negative one.
class PyramidSurfaceFunction : public SurfaceFunction
{
public:
    PyramidSurfaceFunction(double k1, double d1, double k2, double d2, double extra, double sign)
        : m_k1(k1), m_d1(d1), m_k2(k2), m_d2(d2), m_extra(extra), m_sign(sign)
    {
    }
    bool Evaluate(double a, double b, double& out) const override;
    /// A value the builder keeps with the function.
    double GetExtra() const { return m_extra; }

private:
    double m_k1, m_d1, m_k2, m_d2, m_extra, m_sign;
};

/// The plane s = k1·a + k2·b + d where it lies on the sign's side of the limit.
class TetrahedronSurfaceFunction : public SurfaceFunction
{
public:
    TetrahedronSurfaceFunction(double k1, double k2, double d, double limit, double sign)
        : m_k1(k1), m_k2(k2), m_d(d), m_limit(limit), m_sign(sign)
    {
    }
    bool Evaluate(double a, double b, double& out) const override;

private:
    double m_k1, m_k2, m_d, m_limit, m_sign;
};

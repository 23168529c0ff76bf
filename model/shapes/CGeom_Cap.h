// CGeom_Cap: a dome, the upper half of the ellipsoid standing on the ellipse inscribed in x by
// y at z = 0, with its top at (x/2, y/2, z); semi-axes x/2, y/2 and z. Its solid is a faceted
// half ellipsoid of five rings of 20 points under a top point. Also the ellipsoid's area.
#pragma once

#include "model/shapes/CCompGeom.h"

class CGeom_Cap : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Cap)

public:
    CGeom_Cap() = default;
    ~CGeom_Cap() override = default;

    /// Tag, then the size as three doubles.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Cap* Clone() const override { return new CGeom_Cap(*this); }
    int GetGeomCode() const override { return GEOM_CAP; }
    /// The base ellipse and half the ellipsoid's area.
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// x above GetMinObjectSize, y and z not negative.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 6; }
    /// The base centre, the top, then the four ends of the base ellipse's axes (towards -y,
    /// -x, +x, +y).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Cap(const CGeom_Cap&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    TPoint3D m_size;
};

/// The surface area of the ellipsoid with semi-axes a, b and c (their signs do not matter):
/// Legendre's formula with the incomplete elliptic integrals taken by the midpoint rule over
/// 1000 intervals; 0 when a semi-axis is 0.
double GetEllipsoidArea(double a, double b, double c);

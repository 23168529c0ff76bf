// CGeom_Point: a single point at the local origin, the shape of monitor points (probes). It has
// no size and no solid; it keeps one stored point, which only widens its bounding box.
#pragma once

#include "model/shapes/CCompGeom.h"

class CGeom_Point : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Point)

public:
    CGeom_Point() = default;
    ~CGeom_Point() override = default;

    /// Tag, then the stored point as three doubles. Loading asks for no object schema first,
    /// so the schema handed to this object is left in the archive.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Point* Clone() const override { return new CGeom_Point(*this); }
    int GetGeomCode() const override { return GEOM_POINT; }
    /// The placed origin and stored point.
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    /// Ignored: a point has no size.
    void SetSize(const TPoint3D& /*size*/) override {}
    int GetReferencePointCount() const override { return 1; }
    /// The origin.
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

    const TPoint3D& GetStoredPoint() const { return m_point; }

protected:
    CGeom_Point(const CGeom_Point&) = default;

private:
    TPoint3D m_point;
};

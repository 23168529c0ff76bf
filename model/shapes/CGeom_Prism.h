// CGeom_Prism: the half of the box from the local origin to its size on one side of its
// diagonal plane through the edges along x at (y = 0, z = 0) and (y = y, z = z): the half
// holding the edge at (y = 0, z = z). Its cross-section is the right triangle (0, 0), (0, z),
// (y, z) of the y-z plane, extruded along x.
#pragma once

#include "model/shapes/CCompGeom.h"

#include <array>

class CGeom_Prism : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Prism)

public:
    CGeom_Prism() = default;
    ~CGeom_Prism() override = default;

    /// Tag, then the size as three doubles.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Prism* Clone() const override { return new CGeom_Prism(*this); }
    int GetGeomCode() const override { return GEOM_PRISM; }
    /// The two triangles, the two rectangles on the box's faces and the sloping face.
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// x above GetMinObjectSize, y and z not negative.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 6; }
    /// The corners (0,0,0), (x,0,0), (0,0,z), (x,0,z), (0,y,z), (x,y,z).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Prism(const CGeom_Prism&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 6> GetCorners() const;

    TPoint3D m_size;
};

// CGeom_Tetrahedron: the corner tetrahedron with one vertex at the local origin and one on
// each axis, at x, y and z.
#pragma once

#include "model/shapes/CCompGeom.h"

#include <array>

class CGeom_Tetrahedron : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Tetrahedron)

public:
    CGeom_Tetrahedron() = default;
    ~CGeom_Tetrahedron() override = default;

    /// Tag, then the size as three doubles.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Tetrahedron* Clone() const override { return new CGeom_Tetrahedron(*this); }
    int GetGeomCode() const override { return GEOM_TETRAHEDRON; }
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// x above GetMinObjectSize, y and z not negative.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 4; }
    /// The vertices (0,0,0), (x,0,0), (0,y,0), (0,0,z).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Tetrahedron(const CGeom_Tetrahedron&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 4> GetCorners() const;

    TPoint3D m_size;
};

// CGeom_Pyramid: the rectangle x by y at z = 0 as base and the apex at (0, 0, z), straight
// above the base corner at the local origin.
#pragma once

#include "model/shapes/CCompGeom.h"

#include <array>

class CGeom_Pyramid : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Pyramid)

public:
    CGeom_Pyramid() = default;
    ~CGeom_Pyramid() override = default;

    /// Tag, then the size as three doubles.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Pyramid* Clone() const override { return new CGeom_Pyramid(*this); }
    int GetGeomCode() const override { return GEOM_PYRAMID; }
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// x above GetMinObjectSize, y and z not negative.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 5; }
    /// The base corners (0,0,0), (x,0,0), (0,y,0), (x,y,0), then the apex (0,0,z).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Pyramid(const CGeom_Pyramid&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 5> GetCorners() const;

    TPoint3D m_size;
};

// CGeom_Baffle: a flat plate inclined inside the box from the local origin to its size. It runs
// from the edge along x at y = 0, z = 0 to the opposite edge at y = y, z = z, and lies flat
// when z is 0: the shape of tilted fans and inclined plates.
#pragma once

#include "model/shapes/CCompGeom.h"

#include <array>

class CGeom_Baffle : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Baffle)

public:
    CGeom_Baffle() = default;
    ~CGeom_Baffle() override = default;

    /// Tag, then the size as three doubles; schema 0 has no tag.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Baffle* Clone() const override { return new CGeom_Baffle(*this); }
    int GetGeomCode() const override { return GEOM_BAFFLE; }
    /// Flat when z is below DBL_EPSILON.
    bool IsPlanar() const override;
    /// Both sides.
    double GetSurfaceArea() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    /// The plate once for each side.
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// x above GetMinObjectSize, y and z not negative.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 4; }
    /// The corners (0,0,0), (x,0,0), (0,y,z), (x,y,z).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

    /// The four corners of GetReferencePoint, placed.
    void GetCornerPoints(TPoint3D (&corners)[4], const CTransform& placement) const;
    /// The plate's plane in the placement's frame as (nx, ny, nz, d) with n·p + d = 0 on it;
    /// n is the placed (0, z, -y), not normalised.
    void GetPlane(double (&plane)[4], const CTransform& placement) const;

protected:
    CGeom_Baffle(const CGeom_Baffle&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 4> GetCorners() const;

    TPoint3D m_size;
};

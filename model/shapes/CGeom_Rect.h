// CGeom_Rect: the flat rectangle from the local origin to (x, y, 0), the shape of plates,
// vents, fans and the other two-sided components.
#pragma once

#include "model/shapes/CCompGeom.h"

#include "foundation/TPoint2D.h"

#include <array>

class CGeom_Rect : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Rect)

public:
    CGeom_Rect() = default;
    ~CGeom_Rect() override = default;

    /// Tag, then x and y as two doubles. Older forms: schema 1 without the tag; schema 0
    /// without the tag and with a 32-bit integer after the size, which is dropped.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Rect* Clone() const override { return new CGeom_Rect(*this); }
    int GetGeomCode() const override { return GEOM_RECT; }
    bool IsPlanar() const override { return true; }
    /// Both sides.
    double GetSurfaceArea() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    /// The rectangle once for each side.
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Takes x and y; z is ignored.
    void SetSize(const TPoint3D& size) override { m_size = {size.x, size.y}; }
    void GetSize(TPoint3D& size) const override { size = {m_size.x, m_size.y, 0.0}; }
    int GetReferencePointCount() const override { return 4; }
    /// The corners (0,0,0), (x,0,0), (0,y,0), (x,y,0).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Rect(const CGeom_Rect&) = default;
    int GetSizeParamCount() const override { return 2; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 4> GetCorners() const;

    TPoint2D m_size;
};

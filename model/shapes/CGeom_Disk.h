// CGeom_Disk: the flat ellipse inscribed in the rectangle x by y at z = 0, the shape of round
// plates. Its solid is the inscribed 16-sided polygon, once for each side.
#pragma once

#include "model/shapes/CCompGeom.h"

#include "foundation/TPoint2D.h"

class CGeom_Disk : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Disk)

public:
    CGeom_Disk() = default;
    ~CGeom_Disk() override = default;

    /// Tag, then x and y as two doubles.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Disk* Clone() const override { return new CGeom_Disk(*this); }
    int GetGeomCode() const override { return GEOM_DISK; }
    bool IsPlanar() const override { return true; }
    /// Both sides.
    double GetSurfaceArea() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Takes x and y; z is ignored.
    void SetSize(const TPoint3D& size) override { m_size = {size.x, size.y}; }
    void GetSize(TPoint3D& size) const override { size = {m_size.x, m_size.y, 0.0}; }
    int GetReferencePointCount() const override { return 5; }
    /// The centre, then the four ends of the ellipse's axes (towards -y, -x, +x, +y).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Disk(const CGeom_Disk&) = default;
    int GetSizeParamCount() const override { return 2; }

private:
    TPoint2D m_size;
};

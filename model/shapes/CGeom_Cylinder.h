// CGeom_Cylinder: an upright cylinder along the local z axis whose cross-section is the ellipse
// inscribed in the rectangle x by y (x and y are its two diameters), from z = 0 to z = z. Its
// solid is the 16-sided prism inscribed in it.
#pragma once

#include "model/shapes/CCompGeom.h"

class CGeom_Cylinder : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Cylinder)

public:
    /// Corners of the polygon that stands for an ellipse in solids.
    static constexpr int kEllipsePoints = 16;

    CGeom_Cylinder() = default;
    ~CGeom_Cylinder() override = default;

    /// Tag, then the size as three doubles; schema 0 has no tag.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Cylinder* Clone() const override { return new CGeom_Cylinder(*this); }
    int GetGeomCode() const override { return GEOM_CYLINDER; }
    /// The mantle, with the ellipse's perimeter taken as π sqrt((x² + y²) / 2), and both ends.
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// Every size non-zero (the sign does not matter), also below GetMinObjectSize.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 10; }
    /// The centres of the bottom and the top, then the four ends of the ellipse's axes at the
    /// bottom (towards -y, -x, +x, +y), then the same at the top.
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

    /// Corner i (0-15) of the polygon inscribed in the ellipse inscribed in x by y, at z = 0:
    /// (x (cos a + 1) / 2, y (sin a + 1) / 2) with a = i π / 8.
    static TPoint3D GetEllipsePoint(int i, double x, double y);
    /// The 16-sided prism inscribed in the box from `origin` to `origin + size`, unplaced.
    static std::unique_ptr<CShapeMesh> BuildEllipticPrism(const TPoint3D& origin,
                                                          const TPoint3D& size);

protected:
    CGeom_Cylinder(const CGeom_Cylinder&) = default;
    int GetSizeParamCount() const override { return 3; }

private:
    TPoint3D m_size;
};

// CGeom_IBlock: the inclined block, a slab of vertical thickness t that follows the plane of a
// baffle: its lower face runs from the edge along x at y = 0, z = 0 to the edge at y = y,
// z = z - t, and its upper face lies t higher, so the slab fills the box from the origin to
// its size.
#pragma once

#include "model/shapes/CCompGeom.h"

#include <array>

class CGeom_IBlock : public CCompGeom
{
    DECLARE_SERIAL(CGeom_IBlock)

public:
    /// The thickness of a new block.
    static constexpr double kDefaultThickness = 0.04;

    CGeom_IBlock() = default;
    ~CGeom_IBlock() override = default;

    /// Tag, the size as three doubles, then the thickness as a double.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_IBlock* Clone() const override { return new CGeom_IBlock(*this); }
    int GetGeomCode() const override { return GEOM_IBLOCK; }
    /// The two slab faces.
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// x above GetMinObjectSize, y not negative, z not below the thickness.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Resizes; the thickness stays as it is.
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 8; }
    /// The lower face's corners (0,0,0), (x,0,0), (0,y,z-t), (x,y,z-t), then the upper face's
    /// (0,0,t), (x,0,t), (0,y,z), (x,y,z).
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

    double GetThickness() const { return m_thickness; }
    /// Takes the smaller of the value and z.
    void SetThickness(double thickness);
    /// The lower face's four corners (the first four reference points), placed.
    void GetCornerPoints(TPoint3D (&corners)[4], const CTransform& placement) const;

protected:
    CGeom_IBlock(const CGeom_IBlock&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 8> GetCorners() const;

    TPoint3D m_size;
    double m_thickness = kDefaultThickness;
};

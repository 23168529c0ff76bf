// CGeom_Arbitrary: the shape of a body whose real form is held by the object that owns the
// component (an imported triangulated body, the generated parts of racks, cooling units and
// blowers). It keeps only the body's box, as the offset of its lower corner from the local
// origin and its size, and the body's volume.
#pragma once

#include "model/shapes/CCompGeom.h"

class CGeom_Arbitrary : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Arbitrary)

public:
    CGeom_Arbitrary() = default;
    ~CGeom_Arbitrary() override = default;

    /// Tag, the size as three doubles, the volume as a double, the offset as three doubles.
    /// Older forms: schema 1 without the offset, schema 0 also without the volume; both then
    /// read as 0.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Arbitrary* Clone() const override { return new CGeom_Arbitrary(*this); }
    int GetGeomCode() const override { return GEOM_ARBITRARY; }
    /// Flat when the size's z is exactly 0.
    bool IsPlanar() const override { return m_size.z == 0.0; }
    /// The area of the body's box.
    double GetSurfaceArea() const override;
    /// The stored volume.
    double GetVolume() const override { return m_volume; }
    /// The placed box from the offset to the offset plus the size.
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    /// The 16-sided prism inscribed in the body's box.
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// Every size non-zero (the sign does not matter).
    bool IsSizeValid(const TPoint3D& size) const override;
    /// The box's size; offset and volume stay as they are.
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 8; }
    /// The box's corners: the offset plus x when bit 0 of the index is set, y for bit 1, z for
    /// bit 2.
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

    const TPoint3D& GetOffset() const { return m_offset; }
    void SetOffset(const TPoint3D& offset) { m_offset = offset; }
    void SetVolume(double volume) { m_volume = volume; }

protected:
    CGeom_Arbitrary(const CGeom_Arbitrary&) = default;

private:
    TPoint3D m_offset;
    TPoint3D m_size;
    double m_volume = 0.0;
};

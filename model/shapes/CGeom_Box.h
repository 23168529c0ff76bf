// CGeom_Box: the solid box from the local origin to its size. One class serves two geometry
// codes: 1, the ordinary box, and 4, the box of a cut-out component, which may be flat.
#pragma once

#include "model/shapes/CCompGeom.h"

#include <array>

class CGeom_Box : public CCompGeom
{
    DECLARE_SERIAL(CGeom_Box)

public:
    /// A box of code 1 (as the archive makes it) or 4; every size 0.
    explicit CGeom_Box(int code = GEOM_BOX) : m_nCode(code) {}
    ~CGeom_Box() override = default;

    /// Tag, size as three doubles, code as a 32-bit integer. Older forms: schema 1 without the
    /// tag; schema 0 without the tag and with a flag (non-zero for code 1) in place of the code.
    void Serialize(CArchive& ar) override;

    [[nodiscard]] CGeom_Box* Clone() const override { return new CGeom_Box(*this); }
    int GetGeomCode() const override { return m_nCode; }
    double GetSurfaceArea() const override;
    double GetVolume() const override;
    TBox3D& GetBoundingBox(TBox3D& box, const CTransform& placement) const override;
    bool GetVertices(std::unique_ptr<CShapeMesh>& mesh, const CTransform& placement) const override;
    /// Code 1: every side at least GetMinObjectSize; code 4: no side negative.
    bool IsSizeValid(const TPoint3D& size) const override;
    void SetSize(const TPoint3D& size) override { m_size = size; }
    void GetSize(TPoint3D& size) const override { size = m_size; }
    int GetReferencePointCount() const override { return 8; }
    /// The corners: bit 0 of the index takes x, bit 1 y, bit 2 z.
    bool GetReferencePoint(unsigned int index, TRefPoint& ref) const override;

protected:
    CGeom_Box(const CGeom_Box&) = default;
    int GetSizeParamCount() const override { return 3; }
    bool KeepsSizeParamsAboveMin() const override { return true; }

private:
    std::array<TPoint3D, 8> GetCorners() const;

    TPoint3D m_size;
    int m_nCode;
};

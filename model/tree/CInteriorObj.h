// CInteriorObj: the second fixed child of the model root, the group that holds the model's free
// components. Its inner box follows the enclosure's size; groups below it are clipped to the
// enclosure's inner space.
#pragma once

#include "model/tree/CGroupObj.h"

#include "foundation/TBox3D.h"

class CInteriorObj : public CGroupObj
{
    DECLARE_SERIAL(CInteriorObj)

public:
    /// The interior's fixed protections; an all-zero inner box.
    CInteriorObj();
    /// The group copy; the inner box of the copy is all zero until its size is set.
    CInteriorObj(const CInteriorObj& other);

    CNodeObj* Clone() const override;
    CInteriorObj* AsInteriorObj() override { return this; }
    const CInteriorObj* AsInteriorObj() const override { return this; }

    bool IsSizeValid(const TPoint3D& size) const override;
    /// The inner box becomes [0, size].
    void SetSize(const TPoint3D& size) override;
    /// The extent of the inner box.
    TPoint3D GetSize() const override;
    bool IsSelectable() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override;
    /// The model root's enclosure clips (the interior lies at the enclosure's origin).
    void ClipToInnerSpace(TBox3D& box, const CTransform& transform) const override;

    // IParamProperty: nothing is offered.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Removes the children, zeroes the inner box and names the interior.
    void Reset();
    const TBox3D& GetInnerBox() const { return m_innerBox; }

    /// Schema 1: the group part under its class tag (schema 0 without it). The inner box is
    /// not stored: it is zero after loading until the size is set again.
    void Serialize(CArchive& ar) override;

private:
    TBox3D m_innerBox{TPoint3D(), TPoint3D()};
};

/// The flags of sides and the interior at creation: size and position locked, no delete,
/// rename, disassembly, dragging, copying or disabling, drops go inside.
inline constexpr std::uint32_t kEnclosurePartFlags = 0x77E0;

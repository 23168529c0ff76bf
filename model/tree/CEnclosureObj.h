// CEnclosureObj: the first fixed child of the model root, the box that bounds the model. Its six
// faces are CESideObj groups in a fixed order (x min, x max, y min, y max, z min, z max), placed
// and sized from the enclosure's size. A submodel's enclosure also holds the boundary data of
// the model it was cut from, whose box fixes the enclosure's size.
#pragma once

#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"

#include <array>

class CESideObj;
class CSmBoundaryData;

class CEnclosureObj : public CGroupObj
{
    DECLARE_SERIAL(CEnclosureObj)

public:
    static constexpr int kSideCount = 6;

    /// The root's fixed protections, zero size, no sides (BuildSides makes them).
    CEnclosureObj();
    /// The group copy with the size; the copy has no boundary data.
    CEnclosureObj(const CEnclosureObj& other);
    ~CEnclosureObj() override;

    CNodeObj* Clone() const override;
    CEnclosureObj* AsEnclosureObj() override { return this; }
    const CEnclosureObj* AsEnclosureObj() const override { return this; }

    /// True when all three components are above 0.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Stores the size, places the six sides on the faces of [0, size] and sizes their
    /// components.
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override { return m_size; }
    bool IsSelectable() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override;

    // The properties dialog is the model root's.
    bool HasPropertiesDialog() const override;
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    /// Narrows the box to [0, size] in the box's frame; coordinates within the document's
    /// length tolerance of 0 count as 0.
    void ClipToInnerSpace(TBox3D& box, const CTransform& transform) const override;

    // IParamProperty: nothing is offered.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    /// Side 0 to 5; null for another index (or a side missing in a damaged tree).
    CESideObj* GetSide(int index) const;
    /// The side at the `end` (0 min, 1 max) of `axis` (0 x, 1 y, 2 z).
    CESideObj* GetAxisSide(int axis, int end) const;
    /// The name of side 0 to 5 ("X min" .. "Z max"); empty for another index.
    static const char* GetSideName(int index);

    /// Replaces every child by six new sides in side order and sets the size.
    void BuildSides(const TPoint3D& size);
    /// Side pointers from children 0 to 5; true when all six are sides.
    bool CacheSides();

    CSmBoundaryData* GetBoundaryData() const { return m_boundary.Get(); }
    /// Holds the data (null for none), giving back the old. With data the sides are rebuilt at
    /// the size of the data's box and the size unlocked; without, the sides stay and the size
    /// is locked.
    void SetBoundaryData(CSmBoundaryData* data);

    /// "Size" and "Sides" (six elements, each side by its typed form or null); the node and
    /// group members are not part of it.
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// Schema 1: the group part under its class tag, the size, the boundary data as an
    /// object. Schema 0: the group part without tag and the size.
    void Serialize(CArchive& ar) override;

private:
    TPoint3D m_size;
    /// Not references: the children hold the sides.
    std::array<CESideObj*, kSideCount> m_sides{};
    ObjRefHolder<CSmBoundaryData> m_boundary;
};

/// The flags of the enclosure and the model root at creation: position locked, no delete,
/// rename, disassembly, dragging, inserting, copying or disabling, drops go inside.
inline constexpr std::uint32_t kEnclosureRootFlags = 0x7FC0;

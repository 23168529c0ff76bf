// CDocHistory: the document's memory of last-used values: where the last object went on an
// enclosure side, inside the model and in the components tree, the sizes new objects get
// there, the base name of new objects and one last-used property set per component kind. It is
// stored with the project. The placement operations of the insert commands build on it.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <array>

class CModelProps;

class CDocHistory : public CObject
{
    DECLARE_SERIAL(CDocHistory)

public:
    /// Number of property slots: one per props code 0..28.
    static constexpr int kPropsSlotCount = 29;
    /// The slot count of schema-0 histories, which have no count field.
    static constexpr int kSchema0SlotCount = 14;

    CDocHistory();
    ~CDocHistory() override;
    CDocHistory(const CDocHistory&) = delete;
    CDocHistory& operator=(const CDocHistory&) = delete;

    /// The defaults: each size one tenth of `enclosureSize`, side 0, identity placements, the
    /// room flag cleared, every property slot empty, the name "Comp-1" (string 1065).
    void Reset(const TPoint3D& enclosureSize);

    void Serialize(CArchive& ar) override;

    int GetSide() const { return m_nSide; }
    const CTransform& GetSideTransform() const { return m_sideTransform; }
    const TPoint3D& GetSideSize() const { return m_sideSize; }
    const CTransform& GetInteriorTransform() const { return m_interiorTransform; }
    const TPoint3D& GetInteriorSize() const { return m_interiorSize; }
    const CTransform& GetComponentsTransform() const { return m_componentsTransform; }
    const TPoint3D& GetComponentsSize() const { return m_componentsSize; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    bool GetLastWasRoomObject() const { return m_bLastWasRoomObject; }
    /// The last-used property set of a props code; null for an empty slot or another code.
    CModelProps* GetProps(int code) const;
    /// Keeps a reference to `props` in the slot of `code` (ignored for codes outside 0..28).
    void SetProps(int code, CModelProps* props);

private:
    void ReleaseAllProps();

    int m_nSide = 0;
    CTransform m_sideTransform;
    TPoint3D m_sideSize;
    CTransform m_interiorTransform;
    bool m_bLastWasRoomObject = false;
    TPoint3D m_interiorSize;
    CTransform m_componentsTransform;
    TPoint3D m_componentsSize;
    CString m_strName;
    std::array<ObjRefHolder<CModelProps>, kPropsSlotCount> m_defaultProps;
};

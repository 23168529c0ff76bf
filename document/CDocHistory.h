// CDocHistory: the document's memory of last-used values: where the last object went on an
// enclosure side, inside the model and in the components tree, the sizes new objects get
// there, the base name of new objects and one last-used property set per component kind. It is
// stored with the project (not with undo snapshots). It places, sizes, fills and names new and
// pasted objects, so that a series of inserts lies side by side instead of on one spot.
#pragma once

#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include "platform/CObject.h"
#include "platform/CString.h"

#include <array>

class CGroupObj;
class CModelProps;
class CNodeObj;
class CSorvikDoc;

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

    /// Binds the history to its document and empties every property slot.
    void Init(CSorvikDoc* document);
    CSorvikDoc* GetDocument() const { return m_pDoc; }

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
    /// The node's name becomes the base name of new objects.
    void SetName(const CNodeObj& node);
    bool GetLastWasRoomObject() const { return m_bLastWasRoomObject; }
    /// The height, in the model root's frame, at which the room puts a piece of data-centre
    /// equipment by its placement mode: on the floor, in the ceiling plane or hanging from
    /// it. False for any other node, for a mode that leaves the height alone, and without
    /// room settings.
    bool GetRoomLevel(const CNodeObj& node, double& y) const;
    /// The last-used property set of a props code; null for an empty slot or another code.
    CModelProps* GetProps(int code) const;
    /// Keeps a reference to `props` in the slot of `code` (ignored for codes outside 0..28).
    void SetProps(int code, CModelProps* props);

    // ---- Placement of new objects ---------------------------------------------------------
    // Each returns 1 when the object was placed and 0 when it cannot be (the caller then drops
    // its undoable edit). The caller keeps its own reference; the new parent takes one.

    /// A new component of the insert commands: leaves any parent; in components mode it gets
    /// the components size and goes into the components tree, otherwise it gets the side or
    /// the interior size and goes onto an enclosure side or into the interior (which advances
    /// the interior position); then the last-used property set of its kind (made with the
    /// document's defaults on first use) is copied into it, the sizes and flags of a few kinds
    /// are applied, and the base name, made unique in the new parent, names it.
    [[nodiscard]] int InsertNewComponent(CNodeObj* node);
    /// A new parametric object (also IC packages and PCB objects): placed as a pasted object
    /// without a target and with the history's placement, then named from the base name.
    [[nodiscard]] int PlaceNewParametricObject(CNodeObj* node);
    /// A new grid zone: only in package mode. The group gets an object grid (the HTC kind with
    /// `htc`), the identity placement and the model interior as its parent, and is named as a
    /// new component is.
    [[nodiscard]] int PlaceNewGridZone(CGroupObj* group, bool htc);
    /// A pasted object, keeping its own placement, into the group that `targetPath` names below
    /// the shown root (null or empty for none, as for a path that names nothing). It is named
    /// from the base name, and that name becomes the base name of later inserts.
    [[nodiscard]] int PlacePastedObject(CNodeObj* node, const char* targetPath);

    // ---- Recording after an edit ----------------------------------------------------------
    /// Remembers where the node now lies: on its enclosure side, inside the model (then the
    /// interior position is advanced past it) or in the components tree.
    void RecordPosition(const CNodeObj& node);
    /// Remembers the node's size for its placement context; groups and monitor probes are not
    /// recorded, planar objects give only their x and y.
    void RecordSize(const CNodeObj& node);
    /// A copy of the component's property set becomes the last-used set of its kind.
    void RecordProps(const CNodeObj& node);

private:
    void ReleaseAllProps();
    /// Whether the node belongs on an enclosure side: it holds side kinds as the enclosure does.
    bool BelongsOnSide(const CNodeObj& node) const;
    /// Puts a node without parent where the mode and its kinds say; with `keepTransform` its own
    /// placement is the start, else the history's. `target` is a group the caller named.
    bool PlaceByContext(CNodeObj& node, bool keepTransform, CGroupObj* target);
    bool PlaceOnSide(CNodeObj& node, bool keepTransform);
    bool PlaceInInterior(CNodeObj& node, bool keepTransform, CGroupObj* target);
    bool PlaceInComponents(CNodeObj& node, bool keepTransform);
    /// Moves the next interior position past the node (by its size in its parent's axes).
    void AdvancePosition(const CNodeObj& node);
    /// Places by context and names the node from the base name ("PCB-1" for a PCB object),
    /// leaving the base name itself unchanged.
    bool PlaceNewObject(CNodeObj& node, bool keepTransform, CGroupObj* target);
    /// For a piece of data-centre equipment: its placement (in the model root's frame) put on
    /// the floor, into the ceiling or below it by its placement mode, a tile onto the room's
    /// tile raster, and a new one's axes reset unless the last placed object was equipment
    /// too. Other nodes keep the placement.
    void PlaceInRoom(const CNodeObj& node, bool keepTransform, CTransform& placement) const;
    /// Gives the last-used property set of the component's kind to the component.
    void ApplyDefaultProps(CNodeObj& node);

    /// Not owned.
    CSorvikDoc* m_pDoc = nullptr;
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

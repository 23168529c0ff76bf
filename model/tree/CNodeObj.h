// CNodeObj: a node of the model tree. Every component, group, structural container and
// parametric object is one: it carries a name, a label, flag bits that the user interface and
// the solver preparation obey, the link to its parent group, its placement in the parent,
// optional notes and an identifier that stays with the object across saves and copies.
#pragma once

#include "model/CObjBase.h"
#include "model/IConstraint.h"
#include "model/IObjFunc.h"
#include "model/props/IParamProperty.h"
#include "model/props/ISelectedPropery.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"
#include "foundation/GUID.h"
#include "foundation/IJsonSerializer.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <cstdint>

class CCompObj;
class CContainerObj;
class CDialog;
class CEnclosureObj;
class CESideObj;
class CGroupObj;
class CInteriorObj;
class CNewPcbBoardGrp;
class CNewPcbObj;
class CNodeNotes;
class CPackageObj;
class CParametricObj;
class CWnd;
class IModelDocument;
class IReportItemFilter;
struct TRefPoint;

class CNodeObj : public CObjBase,
                 public IParamProperty,
                 public IConstraint,
                 public IObjFunc,
                 public ISelectedPropery,
                 public IJsonSerializer
{
    DECLARE_SERIAL(CNodeObj)

public:
    /// Empty name and label, no flags, no parent, identity placement, no notes, zero
    /// identifier.
    CNodeObj();
    /// Copies name, label, flags, placement and identifier and shares the notes; the copy has
    /// no parent and an id of its own.
    CNodeObj(const CNodeObj& other);
    /// Tells the active document that the node goes, so that views and selections let go.
    ~CNodeObj() override;
    CNodeObj& operator=(const CNodeObj&) = delete;

    /// A new node of the same class with the same values (the copy constructor's rules).
    virtual CNodeObj* Clone() const;

    // Kind tests: each class answers itself from its own test, every other test null.
    virtual CCompObj* AsCompObj() { return nullptr; }
    virtual const CCompObj* AsCompObj() const { return nullptr; }
    virtual CGroupObj* AsGroupObj() { return nullptr; }
    virtual const CGroupObj* AsGroupObj() const { return nullptr; }
    virtual CParametricObj* AsParametricObj() { return nullptr; }
    virtual const CParametricObj* AsParametricObj() const { return nullptr; }
    virtual CContainerObj* AsContainerObj() { return nullptr; }
    virtual const CContainerObj* AsContainerObj() const { return nullptr; }
    virtual CInteriorObj* AsInteriorObj() { return nullptr; }
    virtual const CInteriorObj* AsInteriorObj() const { return nullptr; }
    virtual CEnclosureObj* AsEnclosureObj() { return nullptr; }
    virtual const CEnclosureObj* AsEnclosureObj() const { return nullptr; }
    virtual CESideObj* AsESideObj() { return nullptr; }
    virtual const CESideObj* AsESideObj() const { return nullptr; }
    virtual CPackageObj* AsPackageObj() { return nullptr; }
    virtual const CPackageObj* AsPackageObj() const { return nullptr; }
    virtual CNewPcbObj* AsNewPcbObj() { return nullptr; }
    virtual const CNewPcbObj* AsNewPcbObj() const { return nullptr; }
    virtual CNewPcbBoardGrp* AsNewPcbBoardGrp() { return nullptr; }
    virtual const CNewPcbBoardGrp* AsNewPcbBoardGrp() const { return nullptr; }

    // Geometry and kind; a plain node has none of its own.
    virtual bool IsSizeValid(const TPoint3D& size) const;
    virtual void SetSize(const TPoint3D& size);
    virtual TPoint3D GetSize() const;
    virtual bool IsSelectable() const;
    virtual bool IsPlanar() const;
    /// The node's box in the frame that `transform` maps the node's frame into; empty here.
    virtual void GetBoundingBox(TBox3D& box, const CTransform& transform) const;
    /// The box as drawn; empty here.
    virtual void GetVisibleBoundingBox(TBox3D& box, const CTransform& transform) const;
    virtual double GetMass() const;
    /// Image of the node in the objects tree; -1 for none.
    virtual int GetImageIndex() const;
    /// String id of the node's kind name; -1 for none.
    virtual int GetKindNameId() const;

    // Dialogs
    virtual bool HasPropertiesDialog() const;
    /// Runs the properties dialog modally; 0 when there is none.
    virtual int EditProperties(IModelDocument* document, CWnd* parent);
    /// Creates the properties dialog modeless; null when there is none.
    virtual CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent);
    /// Runs the notes dialog, creating notes first when the node has none; notes left empty
    /// are dropped again. False only when the dialog could not run.
    virtual bool EditNotes(CWnd* parent);

    /// flags = (flags OR set) AND NOT clear: clearing wins.
    virtual void ModifyFlags(std::uint32_t set, std::uint32_t clear);
    /// Whether the report includes the node, by its path below `root` (internal levels left
    /// out).
    virtual bool MatchesPath(const IReportItemFilter& report, const CNodeObj* root) const;

    // Members
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetLabel() const { return m_strLabel; }
    void SetLabel(const CString& label) { m_strLabel = label; }
    std::uint32_t GetFlags() const { return m_nFlags; }
    void SetFlags(std::uint32_t flags) { m_nFlags = flags; }
    /// True when any of the bits is set.
    bool HasFlags(std::uint32_t bits) const { return (m_nFlags & bits) != 0; }
    CGroupObj* GetParent() const { return m_pParent; }
    /// The placement relative to the parent.
    const CTransform& GetTransform() const { return m_transform; }
    CTransform& GetTransform() { return m_transform; }
    void SetTransform(const CTransform& transform) { m_transform = transform; }
    CNodeNotes* GetNotes() const { return m_notes.Get(); }
    /// Holds the notes (a reference is added), giving back the previous ones; null for none.
    void SetNotes(CNodeNotes* notes);
    const GUID& GetGuid() const { return m_guid; }
    void SetGuid(const GUID& guid) { m_guid = guid; }

    /// The topmost ancestor; null for a node without a parent.
    CNodeObj* GetRoot() const;
    /// True when `node` is the parent or a further ancestor (not for the node itself).
    bool IsDescendantOf(const CNodeObj* node) const;

    /// Corner `index` (0..7: bit 0 max x, bit 1 max y, bit 2 max z) of the node's visible box in
    /// its own frame; false for an index outside 0..7.
    bool GetBoxCorner(int index, TRefPoint& corner) const;
    /// The eight corners in index order; nothing for a null array.
    void GetBoxCorners(TPoint3D* corners) const;

    // IParamProperty: position (0 to 2) in the model root's frame and the enabled state (6).
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;

    // IConstraint: the design studies' table decides; nodes compute no constraint themselves.
    bool IsConstraintSupported(int type) const override;
    bool GetConstraintValue(int type, double& value) const override;

    // IObjFunc: the objective functions 0 to 6.
    bool IsObjFuncSupported(int index) const override;

    // ISelectedPropery: a plain node names no kind.
    unsigned int GetCaptionId() const override { return 0; }
    bool IsMultiEditable() const override { return false; }
    bool Edit(CWnd* /*parent*/) override { return false; }
    void ApplyFrom(CNodeObj* /*node*/) override {}

    // JSON form: "Name", "Flags", "Label", "ID", "Pos" and, with notes, "Notes".
    bool FromJson(const nlohmann::json& value) override;
    void ToJson(nlohmann::json& value) const override;

    /// Schema 3: name, flags, placement, notes, identifier, label. Older schemas lack the
    /// label (2), the identifier (1) and the notes (0).
    void Serialize(CArchive& ar) override;

private:
    friend class CGroupObj;

    CString m_strName;
    CString m_strLabel;
    std::uint32_t m_nFlags = 0;
    /// Not a reference: the parent holds the reference to the child.
    CGroupObj* m_pParent = nullptr;
    CTransform m_transform;
    ObjRefHolder<CNodeNotes> m_notes;
    GUID m_guid;
};

/// Reads a node of any node class (the framework's object read, expecting CNodeObj). The
/// object is new with no reference, or one read before in the same archive.
CNodeObj* ReadNodeObj(CArchive& ar);

/// Takes the node out of its parent group; the parent's reference passes to the result.
/// An empty result for a node without a parent.
ObjRefHolder<CNodeObj> RemoveFromParent(CNodeObj* node);

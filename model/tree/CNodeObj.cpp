// The node of the model tree: copies, kind-free defaults of the virtual operations, parameters
// relative to the model root, notes, archive and JSON forms.
#include "model/tree/CNodeObj.h"

#include "model/ActiveDocument.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNotes.h"
#include "model/GuidValues.h"
#include "model/IEditingDialogs.h"
#include "model/IModelDocument.h"
#include "model/IReportItemFilter.h"
#include "model/IStudyConstraintTable.h"
#include "model/JsonTypedObject.h"
#include "model/ModelArchive.h"
#include "model/tree/NodeTree.h"
#include "model/shapes/TRefPoint.h"

#include "foundation/JsonHelpers.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// Supplies the behaviour that model tree nodes share: neutral answers for derived kinds to
// override, and the handling of flags, ancestors, placement, notes and identifier. Position
// parameters are read and set in the model root's frame through the transform from the node to
// that root, so they need an active document whose tree holds the node. The archive and JSON forms
// cover the same members, but an archive load resets what an older schema lacks, while JSON
// reading keeps the current flags, placement and notes when theirs are missing.
IMPLEMENT_SERIAL(CNodeObj, CObjBase, VERSIONABLE_SCHEMA | kNodeObjSchema)

CNodeObj::CNodeObj() = default;

// m_pParent is not copied and keeps its null default, since no group holds the new node yet.
// Copying the holder makes both nodes point to one CNodeNotes, so SetText through either shows in
// both; separate notes need SetNotes with a new object.
CNodeObj::CNodeObj(const CNodeObj& other)
    : CObjBase(other), IParamProperty(other), IConstraint(other), IObjFunc(other),
      ISelectedPropery(other), IJsonSerializer(other), m_strName(other.m_strName),
      m_strLabel(other.m_strLabel), m_nFlags(other.m_nFlags), m_transform(other.m_transform),
      m_notes(other.m_notes), m_guid(other.m_guid)
{
}

// Derived destructors have already run here, so virtual calls on the node passed along reach
// CNodeObj's versions: AsGroupObj, for one, answers null even for a group.
CNodeObj::~CNodeObj()
{
    if (IModelDocument* document = GetActiveSorvikDoc())
        document->NotifyUpdate(nullptr, kHintNodeDeleted, this);
}

CNodeObj* CNodeObj::Clone() const
{
    return new CNodeObj(*this);
}

bool CNodeObj::IsSizeValid(const TPoint3D& /*size*/) const
{
    return false;
}

void CNodeObj::SetSize(const TPoint3D& /*size*/)
{
}

TPoint3D CNodeObj::GetSize() const
{
    return TPoint3D();
}

bool CNodeObj::IsSelectable() const
{
    return false;
}

bool CNodeObj::IsPlanar() const
{
    return false;
}

void CNodeObj::GetBoundingBox(TBox3D& box, const CTransform& /*transform*/) const
{
    box.SetEmpty();
}

void CNodeObj::GetVisibleBoundingBox(TBox3D& box, const CTransform& /*transform*/) const
{
    box.SetEmpty();
}

double CNodeObj::GetMass() const
{
    return 0.0;
}

int CNodeObj::GetImageIndex() const
{
    return -1;
}

int CNodeObj::GetKindNameId() const
{
    return -1;
}

bool CNodeObj::HasPropertiesDialog() const
{
    return false;
}

int CNodeObj::EditProperties(IModelDocument* /*document*/, CWnd* /*parent*/)
{
    return 0;
}

CDialog* CNodeObj::CreatePropertiesDialog(IModelDocument* /*document*/, CWnd* /*parent*/)
{
    return nullptr;
}

bool CNodeObj::EditNotes(CWnd* parent)
{
    // The dialog works on a notes object, so one must exist before it runs.
    if (!m_notes)
        m_notes.Assign(new CNodeNotes);
    const int result = TRegistry<IEditingDialogs>::Get().RunNotesDialog(m_notes.Get(), parent);
    // Tested whatever the dialog returned, so an object created above and left without text does
    // not stay. Clear gives up this node's reference only; copies that share the notes keep
    // theirs.
    if (m_notes->GetText().IsEmpty())
        m_notes.Clear();
    return result != -1;
}

void CNodeObj::ModifyFlags(std::uint32_t set, std::uint32_t clear)
{
    // With flags 0101, set 0010 and clear 0011 (binary), the OR gives 0111 and the AND leaves
    // 0100.
    m_nFlags = (m_nFlags | set) & ~clear;
}

bool CNodeObj::MatchesPath(const IReportItemFilter& report, const CNodeObj* root) const
{
    return report.IsItemIncluded(GetNodePath(this, root, true));
}

void CNodeObj::SetNotes(CNodeNotes* notes)
{
    m_notes.Assign(notes);
}

CNodeObj* CNodeObj::GetRoot() const
{
    CNodeObj* root = m_pParent;
    while (root && root->m_pParent)
        root = root->m_pParent;
    return root;
}

bool CNodeObj::IsDescendantOf(const CNodeObj* node) const
{
    if (!node)
        return false;
    for (const CNodeObj* ancestor = m_pParent; ancestor; ancestor = ancestor->m_pParent)
    {
        if (ancestor == node)
            return true;
    }
    return false;
}

bool CNodeObj::GetBoxCorner(int index, TRefPoint& corner) const
{
    if (index < 0 || index > 7)
        return false;
    TBox3D box;
    GetVisibleBoundingBox(box, CTransform());
    // Each bit of the index picks max or min on one axis: index 5 (binary 101) is max x, min y,
    // max z.
    corner.point = {(index & 1) ? box.max.x : box.min.x, (index & 2) ? box.max.y : box.min.y,
                    (index & 4) ? box.max.z : box.min.z};
    corner.index = index;
    return true;
}

void CNodeObj::GetBoxCorners(TPoint3D* corners) const
{
    if (!corners)
        return;
    for (int i = 0; i < 8; ++i)
    {
        TRefPoint corner;
        (void)GetBoxCorner(i, corner);
        corners[i] = corner.point;
    }
}

namespace
{
/// The node's origin in the model root's frame and the placement it comes from; false without
/// a document, a model root, or for a node outside the model root.
bool GetPlacementInModelRoot(const CNodeObj& node, CTransform& placement)
{
    const IModelDocument* document = GetActiveSorvikDoc();
    const CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    return root && GetRelativeTransform(placement, &node, root);
}
} // namespace

bool CNodeObj::GetParamValue(int type, double& value) const
{
    if (type == PARAM_ENABLED)
    {
        value = HasFlags(NODE_DISABLED) ? 0.0 : 1.0;
        return true;
    }
    if (type < PARAM_POS_X || type > PARAM_POS_Z)
        return false;
    CTransform placement;
    if (!GetPlacementInModelRoot(*this, placement))
        return false;
    // The parameter number doubles as the component index, so PARAM_POS_X to PARAM_POS_Z must stay
    // 0 to 2.
    value = placement.GetTranslation()[type];
    return true;
}

bool CNodeObj::SetParamValue(int type, double value)
{
    if (type == PARAM_ENABLED)
    {
        IModelDocument* document = GetActiveSorvikDoc();
        if (!document)
            return false;
        // Only exactly 0.0 disables; 0.5 enables like 1.0. The change goes through the document
        // instead of straight into m_nFlags.
        document->SetNodeDisabled(this, value == 0.0);
        return true;
    }
    if (type < PARAM_POS_X || type > PARAM_POS_Z)
        return false;
    CTransform placement;
    if (!GetPlacementInModelRoot(*this, placement))
        return false;
    // The move is wanted along one axis of the root's frame. Translate applies the node's own
    // orientation to its argument, so the difference goes in through the inverse of the whole
    // orientation from the node to the root: only the chosen root coordinate changes.
    TPoint3D difference;
    // Example: an unrotated node lies in a group whose x axis points along the root's y, and y is
    // to go from 10 to 15. The difference (0, 5, 0) becomes (5, 0, 0) locally, and the group's
    // rotation turns that step back into 5 along the root's y.
    difference[type] = value - placement.GetTranslation()[type];
    TPoint3D local;
    placement.GetOrientation().ApplyInverse(difference, local);
    m_transform.Translate(local);
    return true;
}

bool CNodeObj::IsConstraintSupported(int type) const
{
    return IsConstraintSupportedByEveryNode(type);
}

bool CNodeObj::GetConstraintValue(int /*type*/, double& /*value*/) const
{
    return false;
}

bool CNodeObj::IsObjFuncSupported(int index) const
{
    // The cast turns a negative index into a very large one, so a single comparison rejects -1 as
    // well as 7 and above.
    return static_cast<unsigned int>(index) < 7u;
}

bool CNodeObj::FromJson(const nlohmann::json& value)
{
    JsonGetString(value, "Name", m_strName);
    int flags = 0;
    if (JsonGetInt(value, "Flags", flags))
        m_nFlags = static_cast<std::uint32_t>(flags);
    JsonGetString(value, "Label", m_strLabel);
    JsonGetGuid(value, "ID", m_guid);
    const nlohmann::json& pos = JsonGetMember(value, "Pos");
    if (pos.is_object())
    {
        // A placement whose axes are no permutation is skipped like any mistyped member.
        CTransform placement = m_transform;
        try
        {
            // Parsing fills the copy, so a throw partway through leaves m_transform whole.
            // Exceptions of other types pass on to the caller.
            placement.FromJson(pos);
            m_transform = placement;
        }
        catch (const std::invalid_argument&)
        {
        }
    }
    // When no notes object comes back the node keeps the notes it has, unlike Serialize, which
    // replaces them even with none.
    if (CNodeNotes* notes = CreateJsonTypedObject<CNodeNotes>(value, "Notes"))
        m_notes.Assign(notes);
    return true;
}

void CNodeObj::ToJson(nlohmann::json& value) const
{
    value["Name"] = m_strName.str();
    // Written as signed to match the int that FromJson reads: 0x80000000 goes out as -2147483648,
    // and the cast there restores the same bits.
    value["Flags"] = static_cast<std::int32_t>(m_nFlags);
    value["Label"] = m_strLabel.str();
    JsonSetGuid(value, "ID", m_guid);
    JsonSetSerializable(value, "Pos", m_transform);
    WriteJsonRuntimeTypedObject(value, "Notes", m_notes.Get());
}

void CNodeObj::Serialize(CArchive& ar)
{
    // The order of the writes is the format, and the loading half must read in the same order. A
    // further field belongs at the end, with a higher kNodeObjSchema and its own schema test
    // below.
    if (ar.IsStoring())
    {
        ar << m_strName << m_nFlags;
        WriteTransform(ar, m_transform);
        ar.WriteObject(m_notes.Get());
        WriteGuid(ar, m_guid);
        ar << m_strLabel;
        return;
    }

    const unsigned int schema = CheckArchiveSchema(ar, kNodeObjSchema);
    ar >> m_strName >> m_nFlags;
    ReadTransform(ar, m_transform);
    CNodeNotes* notes = nullptr;
    if (schema >= 1)
        ar >> notes;
    // Runs for schema 0 too, where the null pointer drops any notes the object held before.
    m_notes.Assign(notes);
    // The parent link is not archived, so a node comes out of loading detached.
    m_pParent = nullptr;
    // Fields an older archive lacks are reset, so no earlier value survives in the object: schema
    // 1 yields a zero identifier and an empty label.
    if (schema >= 2)
        ReadGuid(ar, m_guid);
    else
        m_guid = GUID();
    if (schema >= 3)
        ar >> m_strLabel;
    else
        m_strLabel.Empty();
}

CNodeObj* ReadNodeObj(CArchive& ar)
{
    // The static_cast does no check of its own; it relies on CNodeObj being passed as the expected
    // class.
    return static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj)));
}

ObjRefHolder<CNodeObj> RemoveFromParent(CNodeObj* node)
{
    if (!node || !node->GetParent())
        return {};
    return node->GetParent()->RemoveChild(node);
}

// The clone dialog.
#include "dialogs/editing/CCloneDlg.h"

#include "dialogs/editing/EditToolIds.h"
#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"

#include "model/UniqueName.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/DDX.h"

#include <stdexcept>
#include <vector>

namespace
{
/// The node keeps its name when no other child of the group has it; otherwise it takes the
/// next free "-n" form of it.
void MakeNameUnique(const CGroupObj* group, CNodeObj& node)
{
    const CNodeNameChecker checker(group, &node);
    CString name;
    try
    {
        // True means the name was already free and nothing is written; false leaves the new form
        // in name, which the node then takes.
        if (!MakeUniqueName(checker, node.GetName().GetString(), name, "-%d", 0))
            node.SetName(name);
    }
    catch (const std::exception&)
    {
        // No free name within reach: the copy keeps the original's.
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CCloneDlg, CDialog)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
END_MESSAGE_MAP()

CCloneDlg::CCloneDlg(CSorvikDoc& document, CWnd* parent)
    : CDialog(IDD, parent), m_document(document),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CCloneDlg::~CCloneDlg() = default;

BOOL CCloneDlg::OnInitDialog()
{
    (void)m_label.Bind(this, IDC_UNIT_LABEL, edit_tools::kQuantityLength, m_pUnits, this);
    m_label.UpdateUnit();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_COUNT_SPIN)))
        spin->SetRange32(1, kMaxSpinCount);
    m_pSource = m_document.GetCurrentObject();
    m_pParent = m_pSource ? m_pSource->GetParent() : nullptr;
    if (m_pSource)
    {
        const CNodeObj* root = m_pSource->GetRoot();
        (void)GetRelativeTransform(m_worldTransform, m_pSource, root);
        GetBoundingBoxInAncestor(m_worldBox, m_pSource, root);
    }
    m_nCount = 1;
    m_bAssemble = 0;
    // An empty box counts as no extent. Otherwise the pitch starts at the box's own size, so a box
    // of 40 by 20 by 5 offers 40, 20 and 5; a room model starts with no step in y.
    const TPoint3D extent = m_worldBox.IsEmpty() ? TPoint3D() : m_worldBox.GetSize();
    m_pitch = extent;
    if (m_document.IsRoomModel())
        m_pitch.y = 0.0;
    // The base call transfers the members into the controls through DoDataExchange, so count,
    // pitch and assemble flag must be set before it.
    CDialog::OnInitDialog();
    TPoint3D turned;
    m_worldTransform.GetOrientation().Apply(extent, turned);
    for (int axis = 0; axis < 3; ++axis)
    {
        const bool used = turned[axis] != 0.0;
        const auto i = static_cast<std::size_t>(axis);
        EnableDlgItem(GetSafeHwnd(), kRowLabels[i], used);
        EnableDlgItem(GetSafeHwnd(), kEdits[i], used);
    }
    FocusDlgItem(GetSafeHwnd(), IDC_COUNT);
    // FALSE tells the dialog manager that the focus has been set here; TRUE would move it to the
    // first control.
    return FALSE;
}

void CCloneDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    for (int axis = 0; axis < 3; ++axis)
        DDX_UnitDouble(pDX, kEdits[static_cast<std::size_t>(axis)], m_pitch[axis], m_pUnits,
                       edit_tools::kQuantityLength, true);
    DDX_Check(pDX, IDC_ASSEMBLE, m_bAssemble);
}

// Reads the fields, takes the previous result back and only then clones, so repeated Applies
// replace each other instead of piling up. Refused input returns before the old result is touched.
bool CCloneDlg::Apply()
{
    if (!UpdateData(TRUE))
        return false;
    if (m_nCount <= 0)
    {
        (void)AfxMessageBox(kCountRefusedId, MB_OK | MB_ICONERROR);
        FocusDlgItem(GetSafeHwnd(), IDC_COUNT);
        return false;
    }
    if (!m_pSource || !m_pParent || !UndoResult())
        return false;
    // Looked up only after UndoResult: an assembled result keeps the source inside the new group,
    // where m_pParent would not find it.
    const int sourceIndex = m_pParent->IndexOfChild(m_pSource);
    if (sourceIndex < 0)
        return false;
    // Assembly rewrites the source's placement relative to the group; UndoResult puts this one
    // back.
    m_savedTransform = m_pSource->GetTransform();
    TPoint3D step;
    // The pitch is given along world axes, so it is turned back through the source's world
    // orientation before it moves a copy's own transform.
    m_worldTransform.GetOrientation().ApplyInverse(m_pitch, step);
    for (int k = 1; k <= m_nCount; ++k)
    {
        ObjRefHolder<CNodeObj> copy(m_pSource->Clone());
        // Copies are offset from the source, not from one another: a step of 10 and a count of 3
        // give 10, 20 and 30.
        copy->GetTransform().Translate(step * static_cast<double>(k));
        ModifyFlagsTree(copy.Get(), 0, NODE_IN_CURRENT | NODE_SELECTED);
        // Named before it goes in but after the earlier copies are there, so their names count as
        // taken too.
        MakeNameUnique(m_pParent, *copy);
        InsertChild(m_pParent, sourceIndex + k, copy.Get(), true);
    }
    // Recorded before assembling, so that a refused assembly still leaves plain copies that
    // UndoResult can remove.
    m_nResultIndex = sourceIndex;
    m_nResultCount = m_nCount;
    m_bResultAssembled = false;
    if (!m_bAssemble)
    {
        m_document.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
        return true;
    }
    return Assemble();
}

bool CCloneDlg::Assemble()
{
    std::vector<CNodeObj*> members;
    // Relies on the copies following the source without a gap: a source at 4 with 3 copies gives
    // children 4 to 7.
    for (int i = 0; i <= m_nResultCount; ++i)
        members.push_back(m_pParent->GetChild(m_nResultIndex + i));
    // All members are checked before the first is moved, so a refusal leaves the tree with its row
    // of copies.
    for (const CNodeObj* member : members)
        if (member->HasFlags(NODE_NO_DELETE))
        {
            (void)AfxMessageBox(kAssembleRefusedId, MB_OK | MB_ICONERROR);
            return false;
        }
    if (!m_document.SetCurrentObject(nullptr, true, false, true))
        return false;
    TBox3D common;
    for (const CNodeObj* member : members)
    {
        TBox3D box;
        member->GetBoundingBox(box, member->GetTransform());
        (void)common.Include(box);
    }
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(LoadResStringOr(kGroupNameId, "Obj-1"));
    // The group sits unrotated at the lowest corner of the common box, which is measured in the
    // parent's frame.
    group->SetTransform(CTransform(common.min, TAxesOrientation()));
    CTransform toGroup = group->GetTransform();
    toGroup.Invert();
    for (CNodeObj* member : members)
    {
        // The holder keeps the member alive between leaving its parent and joining the group.
        const ObjRefHolder<CNodeObj> held = RemoveFromParent(member);
        // Keeps the member where it was: with the group's corner at x = 30, a member at x = 50
        // gets x = 20 inside it.
        member->GetTransform().PreMultiply(toGroup);
        group->AddChild(member);
    }
    MakeNameUnique(m_pParent, *group);
    InsertChild(m_pParent, m_nResultIndex, group.Get(), true);
    (void)m_document.SetCurrentObject(m_pSource, true, false, true);
    m_document.SetModifiedFlag(TRUE);
    m_document.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    m_bResultAssembled = true;
    return true;
}

bool CCloneDlg::UndoResult()
{
    if (m_nResultCount <= 0)
        return true;
    if (m_bResultAssembled)
    {
        if (!m_document.SetCurrentObject(nullptr, true, false, true))
            return false;
        // The source must leave the group first, or it would go with the copies when the group is
        // removed.
        const ObjRefHolder<CNodeObj> source = RemoveFromParent(m_pSource);
        // The group goes with the copies in it.
        (void)m_pParent->RemoveChildAt(m_nResultIndex);
        m_pSource->SetTransform(m_savedTransform);
        InsertChild(m_pParent, m_nResultIndex, m_pSource, true);
        m_document.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
        (void)m_document.SetCurrentObject(m_pSource, true, false, true);
        m_document.SetModifiedFlag(TRUE);
    }
    else
    {
        // Runs from the last copy down, because each removal shifts the later children: with the
        // source at 4 and 3 copies it removes 7, 6 and 5.
        for (int i = m_nResultIndex + m_nResultCount; i > m_nResultIndex; --i)
            (void)m_pParent->RemoveChildAt(i);
    }
    // With the count at zero a second call does nothing, so Cancel after a failed Apply does not
    // remove other children.
    m_nResultCount = 0;
    m_nResultIndex = -1;
    m_bResultAssembled = false;
    m_document.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    return true;
}

void CCloneDlg::OnApply()
{
    (void)Apply();
}

void CCloneDlg::OnOK()
{
    // A refused Apply keeps the dialog open for correction.
    if (Apply())
        EndDialog(IDOK);
}

void CCloneDlg::OnCancel()
{
    (void)UndoResult();
    CDialog::OnCancel();
}

// Takes the typed values into the members while the old unit still applies; OnUnitsChanged writes
// them back in the new one.
void CCloneDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CCloneDlg::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    m_label.UpdateUnit();
    (void)UpdateData(FALSE);
}

// The properties editor of a multiple selection.
#include "dialogs/editing/CSelectedPropertiesDlg.h"

#include "document/CSorvikDoc.h"
#include "document/SelectedEdit.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CListBox.h"

#include <algorithm>
#include <iterator>

namespace
{
/// Record of a list entry: a property kind (index into the kind records) or a parametric
/// kind (its name's string id), told apart by the top bit.
constexpr DWORD_PTR kParametricEntry = DWORD_PTR(1) << 31;
} // namespace

// Edits the properties of many selected objects, one kind at a time. ReduceSelection sorts out the
// parametric objects, then CollectKinds keeps one cloned property set for each type code among the
// components. OnInitDialog lists both sorts, or opens the editor directly when there is just one
// entry. The two sorts take effect at different times: property kinds are edited on the clone and
// applied to the selection in OnOK, while parametric objects are edited at once through the
// document.
BEGIN_MESSAGE_MAP(CSelectedPropertiesDlg, CDialog)
    ON_BN_CLICKED(IDC_EDIT_ENTRY, OnEditEntry)
    ON_LBN_DBLCLK(IDC_LIST, OnEditEntry)
END_MESSAGE_MAP()

CSelectedPropertiesDlg::CSelectedPropertiesDlg(std::vector<CNodeObj*>& selection,
                                               CSorvikDoc* document, CWnd* parent)
    : CDialog(IDD, parent), m_selection(selection), m_pDocument(document)
{
}

CSelectedPropertiesDlg::~CSelectedPropertiesDlg() = default;

// Groups the parametric objects by caption id in m_parametric and rewrites m_selection to match.
// It must run before CollectKinds, which walks the reduced selection.
void CSelectedPropertiesDlg::ReduceSelection()
{
    auto enter = [this](CNodeObj* node)
    {
        std::vector<CNodeObj*>& objects = m_parametric[node->GetCaptionId()];
        // Several selected parts can lead to the same object. Two parts of one parametric object
        // enter it once, so it is not edited twice.
        if (std::find(objects.begin(), objects.end(), node) == objects.end())
            objects.push_back(node);
    };
    std::vector<CNodeObj*> kept;
    for (CNodeObj* node : m_selection)
    {
        if (!node)
            continue;
        if (IsSelectedKindObject(node))
        {
            enter(node);
            kept.push_back(node);
            continue;
        }
        // A part of a parametric object (on a PCB board: the board's holder) counts as the
        // object itself.
        CNodeObj* parent = node->GetParent();
        if (parent && parent->AsNewPcbBoardGrp())
            parent = parent->GetParent();
        if (IsSelectedKindObject(parent))
        {
            enter(parent);
            // The part itself is left out of the kept selection, because its parent now stands for
            // it.
            continue;
        }
        kept.push_back(node);
        // Follows the first child at each level until it meets a parametric object, a node that is
        // not a group or an empty group. The selected node stays in the selection either way.
        for (CGroupObj* group = node->AsGroupObj(); group && group->GetChildCount() > 0;)
        {
            CNodeObj* first = group->GetChild(0);
            if (IsSelectedKindObject(first))
            {
                enter(first);
                break;
            }
            group = first->AsGroupObj();
        }
    }
    m_selection = std::move(kept);
}

bool CSelectedPropertiesDlg::CollectKinds()
{
    std::vector<CCompObj*> firsts;
    const bool complete = ForEachSelectedComponent(
        m_selection,
        [&](CCompObj& component)
        {
            // Components that may not be edited are passed over without stopping the walk.
            if (!IsSelectionEditable(component))
                return;
            const int code = component.GetProps()->GetTypeCode();
            for (const TKindRecord& record : m_kinds)
                if (record.typeCode == code)
                    return;
            TKindRecord record;
            record.typeCode = code;
            // Cloned so that the editor changes a private copy and the component keeps its values
            // until ApplyKind runs.
            record.templ = ObjRefHolder<CModelProps>(component.GetProps()->Clone());
            // Each new kind goes before the last one: the first kind found ends up last.
            const std::size_t at = m_kinds.empty() ? 0 : m_kinds.size() - 1;
            // Kinds met in the order A, B, C give A, then B A, then B C A.
            m_kinds.insert(m_kinds.begin() + static_cast<std::ptrdiff_t>(at), std::move(record));
        });
    if (!complete)
        (void)AfxMessageBox(kNotEditableId, MB_OK | MB_ICONERROR);
    return complete;
}

BOOL CSelectedPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ReduceSelection();
    // CollectKinds has already shown its message, so the dialog just closes.
    if (!CollectKinds())
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (m_kinds.empty() && m_parametric.empty())
    {
        (void)AfxMessageBox(kNothingEditableId, MB_OK | MB_ICONINFORMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // With a single entry the list is pointless, so its editor opens right away. EndDialog is
    // called directly and OnOK does not run, which is why an accepted kind is applied here.
    if (m_kinds.size() + m_parametric.size() == 1)
    {
        bool ok = false;
        if (!m_kinds.empty())
        {
            ok = EditKind(m_kinds.front());
            if (ok)
                ApplyKind(m_kinds.front());
        }
        else
            ok = EditParametricKind(m_parametric.begin()->second);
        EndDialog(ok ? IDOK : IDCANCEL);
        return TRUE;
    }
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
    if (!list)
        return TRUE;
    for (std::size_t i = 0; i < m_kinds.size(); ++i)
    {
        const int row = list->AddString(LoadKindName(m_kinds[i].typeCode));
        (void)list->SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    for (const auto& [nameId, objects] : m_parametric)
    {
        // The top bit keeps name ids apart from kind indexes: name id 1200 is stored as
        // 0x800004B0, while the first property kind is stored as 0.
        const int row = list->AddString(LoadResStringOr(nameId, ""));
        (void)list->SetItemData(row, kParametricEntry | nameId);
    }
    (void)list->SetCurSel(0);
    return TRUE;
}

bool CSelectedPropertiesDlg::EditKind(TKindRecord& record)
{
    // The editor works on a copy of the result code, so cancelling keeps the one from the last
    // accepted edit.
    int result = record.result;
    if (!record.templ->EditPropertiesDialogAt(nullptr, m_pDocument, this, result))
        return false;
    record.result = result;
    return true;
}

bool CSelectedPropertiesDlg::EditParametricKind(const std::vector<CNodeObj*>& objects)
{
    if (objects.empty())
        return false;
    // The document must know the whole set before Edit is called on the first object, which stands
    // for all of them.
    if (m_pDocument)
        m_pDocument->SetMultiEditSet(objects);
    const bool ok = objects.front()->Edit(this);
    // Done after a cancelled edit as well, so the set does not linger in the document and affect a
    // later single edit.
    if (m_pDocument)
    {
        m_pDocument->ClearMultiEditSet();
        m_pDocument->NotifyUpdate(nullptr, kHintPropertiesApplied, nullptr);
    }
    // These edits do not wait for OK, so the flag records that something changed while the dialog
    // was open.
    if (ok)
        m_bChangedDuring = true;
    return ok;
}

// A result of exactly 1 is handed on as a flag to the routine that writes the template to the
// components of this type code.
void CSelectedPropertiesDlg::ApplyKind(const TKindRecord& record)
{
    if (!ApplyPropsToSelection(m_selection, record.typeCode, *record.templ, record.result == 1))
        (void)AfxMessageBox(kNotEditableId, MB_OK | MB_ICONERROR);
}

void CSelectedPropertiesDlg::OnEditEntry()
{
    (void)UpdateData(TRUE);
    auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
    const int row = list ? list->GetCurSel() : LB_ERR;
    if (row == LB_ERR)
        return;
    const DWORD_PTR data = list->GetItemData(row);
    if (data & kParametricEntry)
    {
        // Clearing the top bit gives back the name id, which is the key of m_parametric.
        const auto found = m_parametric.find(static_cast<unsigned int>(data & ~kParametricEntry));
        if (found != m_parametric.end())
            (void)EditParametricKind(found->second);
        return;
    }
    // Accepting the editor only marks the kind. It can be edited again before OK, and the
    // components are then written once, with the final values.
    if (data < m_kinds.size() && EditKind(m_kinds[data]))
        m_kinds[data].changed = true;
}

// Applies the marked kinds before the base class closes the dialog; unmarked kinds leave their
// components as they were.
void CSelectedPropertiesDlg::OnOK()
{
    for (const TKindRecord& record : m_kinds)
        if (record.changed)
            ApplyKind(record);
    CDialog::OnOK();
}

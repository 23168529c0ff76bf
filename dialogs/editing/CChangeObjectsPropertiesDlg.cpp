// The library synchronisation dialog: pairing the library's objects with their outdated copies,
// the two lists with the ticks kept per copy, and OK's update in one undoable edit.
#include "dialogs/editing/CChangeObjectsPropertiesDlg.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "model/library/CSorvikLibUi.h"
#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/WindowMessages.h"

#include <cstring>

namespace
{
// A list view with check boxes draws state image 2 as ticked and 1 as unticked. The macro shifts
// the index into bits 12 to 15, giving 0x2000 and 0x1000.
constexpr UINT kTicked = INDEXTOSTATEIMAGEMASK(2);
constexpr UINT kUnticked = INDEXTOSTATEIMAGEMASK(1);
/// The hints of copies brought up to date.
constexpr std::uint64_t kHintSynchronized =
    kHintTreeChanged | kHintGeometryChanged | kHintAppearance;

// The comparison is exact, with no tolerance: a difference in the last bit of one dimension
// already makes a copy outdated.
bool SameSize(const CNodeObj* a, const CNodeObj* b)
{
    const TPoint3D x = a->GetSize();
    const TPoint3D y = b->GetSize();
    return x.x == y.x && x.y == y.y && x.z == y.z;
}

// A GUID is 16 bytes without padding, so comparing the raw memory is enough.
bool SameGuid(const CNodeObj* a, const CNodeObj* b)
{
    return std::memcmp(&a->GetGuid(), &b->GetGuid(), sizeof(GUID)) == 0;
}

/// The base of the paths of model copies: the outermost ancestor below a container root, or
/// the package root.
const CNodeObj* GetNodePathRoot(const CNodeObj* node)
{
    // Walking up from the node, the first one whose parent is a container wins at once. Otherwise
    // the last package met, the outermost, is returned, or null if there was none.
    const CNodeObj* root = nullptr;
    for (const CNodeObj* at = node; at; at = at->GetParent())
    {
        const CGroupObj* parent = at->GetParent();
        if (parent && dynamic_cast<const CContainerObj*>(parent))
            return at;
        if (dynamic_cast<const CPackageObj*>(at))
            root = at;
    }
    return root;
}
} // namespace

IMPLEMENT_DYNAMIC(CChangeObjectsPropertiesDlg, CDialog)

BEGIN_MESSAGE_MAP(CChangeObjectsPropertiesDlg, CDialog)
    ON_NOTIFY(NM_CLICK, CChangeObjectsPropertiesDlg::IDC_LIBRARY_LIST, OnLibraryClick)
    ON_NOTIFY(LVN_ITEMCHANGED, CChangeObjectsPropertiesDlg::IDC_LIBRARY_LIST,
              OnLibrarySelectionChanged)
    ON_NOTIFY(NM_DBLCLK, CChangeObjectsPropertiesDlg::IDC_LIBRARY_LIST, OnLibraryDblClk)
    ON_NOTIFY(NM_DBLCLK, CChangeObjectsPropertiesDlg::IDC_MODEL_LIST, OnModelDblClk)
    ON_BN_CLICKED(CChangeObjectsPropertiesDlg::IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(CChangeObjectsPropertiesDlg::IDC_UNSELECT_ALL, OnUnselectAll)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CChangeObjectsPropertiesDlg::CChangeObjectsPropertiesDlg(CSorvikDoc& document, int pendingAction,
                                                         CSorvikLibUi* library)
    : CDialog(kTemplate, nullptr), m_document(document), m_nPendingAction(pendingAction),
      m_pLibrary(library)
{
    m_layout.Init();
}

CChangeObjectsPropertiesDlg::~CChangeObjectsPropertiesDlg() = default;

bool CChangeObjectsPropertiesDlg::Create()
{
    // The pairs are found before any window exists, so an empty result never shows a dialog. The
    // message appears only if no action is pending. On this path the pending action is not run and
    // the object is not deleted, so both remain the caller's concern.
    if (!FindPairs())
    {
        if (m_nPendingAction == kNoAction)
            (void)AfxMessageBox(LoadResStringOr(IDS_NOTHING, "Nothing to synchronize"),
                                MB_OK | MB_ICONWARNING);
        return false;
    }
    // A modeless dialog owns itself: OnCancel and PostNcDestroy delete it when this flag is set.
    // It must therefore be allocated with new, and a caller must not use it after it has closed.
    m_bModeless = true;
    if (!CDialog::Create(kTemplate, nullptr) || !GetSafeHwnd())
    {
        m_bModeless = false;
        return false;
    }
    return true;
}

bool CChangeObjectsPropertiesDlg::FindPairs()
{
    // The pairs hold plain node pointers, so an old set is dropped before the tree is searched
    // again, and the selected index that referred to it goes too.
    m_pairs.clear();
    m_nSelected = -1;
    CNodeObj* const root = m_document.GetObjLibRoot();
    CGroupObj* const library = root ? root->AsGroupObj() : nullptr;
    if (!library)
        return false;
    // The top level is walked backwards and OnOK walks the pairs backwards again. Top-level
    // objects A, B, C are listed as C, B, A and updated as A, B, C.
    for (int i = library->GetChildCount() - 1; i >= 0; --i)
        CollectLibraryObject(library->GetChild(i));
    return !m_pairs.empty();
}

void CChangeObjectsPropertiesDlg::CollectLibraryObject(CNodeObj* node)
{
    if (!node)
        return;
    // Components and parametric objects are taken whole, and the search does not go inside them.
    // This test comes before the group test because such an object may be a group as well.
    if (node->AsCompObj() || dynamic_cast<CParametricObj*>(node))
    {
        TPair pair;
        pair.library = node;
        CPackageObj* const package = m_document.GetPackageRoot();
        if (package)
        {
            // The interior, then the enclosure with its sides.
            FindMatches(node, package->GetInterior(), pair.candidates);
            FindMatches(node, package->GetEnclosure(), pair.candidates);
        }
        // The components root is searched separately from the package, so it contributes copies
        // even when there is no package.
        FindMatches(node, m_document.GetComponentsRoot(), pair.candidates);
        // Library objects without outdated copies get no row. Each stored pair thus has at least
        // one candidate, which StoreChecks relies on to recognise an emptied list.
        if (!pair.candidates.empty())
            m_pairs.push_back(std::move(pair));
        return;
    }
    if (CGroupObj* group = node->AsGroupObj())
        for (int i = 0; i < group->GetChildCount(); ++i)
            CollectLibraryObject(group->GetChild(i));
}

void CChangeObjectsPropertiesDlg::FindMatches(CNodeObj* library, CNodeObj* start,
                                              std::vector<TCandidate>& found) const
{
    if (!start)
        return;
    CGroupObj* const group = start->AsGroupObj();
    // Only plain groups are opened. A component or parametric object is compared as a unit, so its
    // inner parts are never offered as copies of their own.
    if (group && !dynamic_cast<CParametricObj*>(start) && !start->AsCompObj())
    {
        for (int i = 0; i < group->GetChildCount(); ++i)
            FindMatches(library, group->GetChild(i), found);
        return;
    }
    // The shared GUID ties a copy to its library object, and the copy is listed only if it
    // differs. Ticks start at 0, so nothing is updated unless the user asks for it.
    if (SameGuid(library, start) && NeedsSync(library, start))
        found.push_back(TCandidate{start, 0});
}

// Both nodes must be of the same kind, component or parametric; a mixed pair is reported as
// needing nothing. Size is compared first, then the properties or the layout.
bool CChangeObjectsPropertiesDlg::NeedsSync(const CNodeObj* library, const CNodeObj* model)
{
    if (!library || !model)
        return false;
    if (const CCompObj* component = library->AsCompObj())
    {
        const CCompObj* copy = model->AsCompObj();
        if (!copy)
            return false;
        if (!SameSize(library, model))
            return true;
        const CModelProps* ours = component->GetProps();
        const CModelProps* theirs = copy->GetProps();
        // Two missing property sets count as equal, and one missing set counts as a difference.
        if (!ours || !theirs)
            return ours != theirs;
        return !ours->IsEqual(*theirs);
    }
    const auto* parametric = dynamic_cast<const CParametricObj*>(library);
    const auto* copy = dynamic_cast<const CParametricObj*>(model);
    if (!parametric || !copy)
        return false;
    if (!SameSize(library, model))
        return true;
    const CObjLayout* ours = parametric->GetLayout();
    const CObjLayout* theirs = copy->GetLayout();
    // The same rule for missing layouts. Note that IsDifferent answers in the opposite sense to
    // the IsEqual used for components, so it is not negated.
    if (!ours || !theirs)
        return ours != theirs;
    return ours->IsDifferent(*theirs);
}

BOOL CChangeObjectsPropertiesDlg::OnInitDialog()
{
    CNodeObj* const libraryRoot = m_document.GetObjLibRoot();
    (void)m_libraryList.SubclassDlgItem(IDC_LIBRARY_LIST, this);
    SetUpColumn(m_libraryList);
    for (std::size_t i = 0; i < m_pairs.size(); ++i)
    {
        // The pair's index travels in the item data. Readers of this list go through it instead of
        // assuming that the row number is the index.
        const int row = m_libraryList.InsertItem(
            static_cast<int>(i), GetNodePath(m_pairs[i].library, libraryRoot, true));
        (void)m_libraryList.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    // Selecting the row raises LVN_ITEMCHANGED while the model list is not attached yet.
    // m_bInitialising is still set, so the handler ignores it, and FillModelList is called
    // explicitly further down.
    if (!m_pairs.empty())
    {
        (void)m_libraryList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED,
                                         LVIS_SELECTED | LVIS_FOCUSED);
        m_nSelected = 0;
    }
    (void)m_modelList.SubclassDlgItem(IDC_MODEL_LIST, this);
    (void)m_modelList.SetExtendedStyle(m_modelList.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    SetUpColumn(m_modelList);
    FillModelList();

    if (CWnd* sizeOnly = GetDlgItem(IDC_SIZE_ONLY))
        sizeOnly->ShowWindow(SW_HIDE);
    // Both side edges follow the dialog's right edge, so a button moves with it without
    // stretching. kCorner does the same vertically with the bottom edge.
    constexpr int kRightEdge = ANCHOR_LEFT_RIGHT | ANCHOR_RIGHT_RIGHT;
    constexpr int kCorner = kRightEdge | ANCHOR_TOP_BOTTOM | ANCHOR_BOTTOM_BOTTOM;
    // The library list's right edge is tied to the left, so it keeps its width and the model list
    // takes all the horizontal growth. The entry with id -1 ends the table.
    static const CDlgAnchorLayout::TAnchor kAnchors[] = {
        {IDC_LIBRARY_LIST,
         ANCHOR_LEFT_LEFT | ANCHOR_TOP_TOP | ANCHOR_BOTTOM_BOTTOM | ANCHOR_RIGHT_LEFT},
        {IDC_MODEL_LIST,
         ANCHOR_LEFT_LEFT | ANCHOR_TOP_TOP | ANCHOR_RIGHT_RIGHT | ANCHOR_BOTTOM_BOTTOM},
        {IDC_SELECT_ALL, kRightEdge},
        {IDC_UNSELECT_ALL, kRightEdge},
        {IDC_SIZE_ONLY, kRightEdge},
        {IDOK, kCorner},
        {IDCANCEL, kCorner},
        {static_cast<int>(ID_HELP), kCorner},
        {-1, 0},
    };
    (void)m_layout.AttachTable(this, kAnchors);
    SetMinTrackSize(CSize(kMinWidth, kMinHeight));
    const BOOL result = CDialog::OnInitDialog();
    // From here on selection changes and resizing may refill the model list, since both lists are
    // attached and filled.
    m_bInitialising = false;
    return result;
}

void CChangeObjectsPropertiesDlg::SetUpColumn(CListCtrl& list)
{
    CRect client;
    list.GetClientRect(&client);
    // Room is left for a vertical scroll bar, so that its appearance does not bring up a
    // horizontal one. With a client width of 300, a bar of 17 and a frame of 3 the column gets
    // 280. A narrow list would give a negative width, which is raised to 0.
    const int width =
        client.Width() - GetSystemMetrics(SM_CXVSCROLL) - GetSystemMetrics(SM_CXDLGFRAME);
    // The one column keeps its rows; only its width follows the list.
    if (list.GetColumnCount() > 0)
        (void)list.SetColumnWidth(0, width > 0 ? width : 0);
    else
        (void)list.InsertColumn(0, CString(), LVCFMT_LEFT, width > 0 ? width : 0);
}

// Rebuilds the rows from the stored ticks, so ticks changed in the control are lost unless
// StoreChecks ran first.
void CChangeObjectsPropertiesDlg::FillModelList()
{
    (void)m_modelList.DeleteAllItems();
    // With no row selected the list stays empty and m_nSelected keeps its old value. The row count
    // then no longer matches that pair's candidates, so StoreChecks leaves their ticks alone.
    const int row = m_libraryList.GetNextItem(-1, LVNI_SELECTED);
    if (m_pairs.empty() || row < 0)
        return;
    const auto index = static_cast<std::size_t>(m_libraryList.GetItemData(row));
    if (index >= m_pairs.size())
        return;
    // This marks whose copies are on show. It changes only here during a refill, so a StoreChecks
    // made beforehand still writes to the previous pair.
    m_nSelected = static_cast<int>(index);
    const std::vector<TCandidate>& candidates = m_pairs[index].candidates;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const CNodeObj* node = candidates[i].node;
        const int item = m_modelList.InsertItem(static_cast<int>(i),
                                                GetNodePath(node, GetNodePathRoot(node), true));
        (void)m_modelList.SetItemData(item, static_cast<DWORD_PTR>(i));
        (void)m_modelList.SetItemState(item, candidates[i].ticked ? kTicked : kUnticked,
                                       LVIS_STATEIMAGEMASK);
    }
}

// Copies the check boxes back into the pair on show. Row i is read as candidate i, so the model
// list must keep the order in which FillModelList inserted it.
void CChangeObjectsPropertiesDlg::StoreChecks()
{
    if (m_nSelected < 0 || static_cast<std::size_t>(m_nSelected) >= m_pairs.size())
        return;
    std::vector<TCandidate>& candidates = m_pairs[static_cast<std::size_t>(m_nSelected)].candidates;
    // A differing count means that the rows do not belong to this pair, for example after the list
    // was emptied. Storing then would wipe the ticks already kept.
    if (m_modelList.GetItemCount() != static_cast<int>(candidates.size()))
        return;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        candidates[i].ticked = IsModelRowTicked(static_cast<int>(i)) ? 1 : 0;
}

bool CChangeObjectsPropertiesDlg::IsModelRowTicked(int row) const
{
    // The mask leaves just the check box bits, so selection and focus do not disturb the
    // comparison.
    return m_modelList.GetItemState(row, LVIS_STATEIMAGEMASK) == kTicked;
}

void CChangeObjectsPropertiesDlg::TickModelRow(int row, bool ticked)
{
    (void)m_modelList.SetItemState(row, ticked ? kTicked : kUnticked, LVIS_STATEIMAGEMASK);
}

void CChangeObjectsPropertiesDlg::SelectLibraryRow(int row)
{
    (void)m_libraryList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED,
                                     LVIS_SELECTED | LVIS_FOCUSED);
    // If the row was already selected, setting its state raises no change notification, so the
    // click handler is called directly. If it was not, the refresh simply happens twice with the
    // same result, because the ticks are stored before each refill.
    NMITEMACTIVATE click;
    click.hdr.idFrom = IDC_LIBRARY_LIST;
    click.hdr.code = NM_CLICK;
    click.iItem = row;
    LRESULT result = 0;
    OnLibraryClick(&click.hdr, &result);
}

void CChangeObjectsPropertiesDlg::OnLibraryClick(NMHDR* /*notify*/, LRESULT* result)
{
    // The order matters: the ticks on show are saved under the old pair before the refill switches
    // to the new one.
    StoreChecks();
    FillModelList();
    if (result)
        *result = 0;
}

void CChangeObjectsPropertiesDlg::OnLibrarySelectionChanged(NMHDR* notify, LRESULT* result)
{
    // The keys move the selection too: the model list follows whichever way the row came.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
    // Only a row becoming selected counts. The notice for the row losing its selection is passed
    // over, as a refill at that moment could find no selected row and empty the list.
    if (!m_bInitialising && change && (change->uNewState & LVIS_SELECTED) &&
        !(change->uOldState & LVIS_SELECTED))
    {
        StoreChecks();
        FillModelList();
    }
    if (result)
        *result = 0;
}

void CChangeObjectsPropertiesDlg::OnLibraryDblClk(NMHDR* notify, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(notify);
    // A double click outside the rows arrives with item -1, which must not be used as an index.
    if (click && click->iItem >= 0 && click->iItem < m_libraryList.GetItemCount())
    {
        const auto index = static_cast<std::size_t>(m_libraryList.GetItemData(click->iItem));
        if (index < m_pairs.size())
            (void)m_document.SelectNode(m_pairs[index].library, true, true);
    }
    if (result)
        *result = 0;
}

void CChangeObjectsPropertiesDlg::OnModelDblClk(NMHDR* notify, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(notify);
    if (click && click->iItem >= 0 && m_nSelected >= 0 &&
        static_cast<std::size_t>(m_nSelected) < m_pairs.size())
    {
        const std::vector<TCandidate>& candidates =
            m_pairs[static_cast<std::size_t>(m_nSelected)].candidates;
        // Here the row number itself serves as the candidate index, by the same ordering rule as
        // in StoreChecks.
        const auto index = static_cast<std::size_t>(click->iItem);
        if (index < candidates.size())
            (void)m_document.SetCurrentObject(candidates[index].node, true, true, true);
    }
    if (result)
        *result = 0;
}

// Affects just the copies of the library object on show. The ticks live in the control until the
// next StoreChecks moves them into the pair.
void CChangeObjectsPropertiesDlg::OnSelectAll()
{
    for (int row = 0; row < m_modelList.GetItemCount(); ++row)
        TickModelRow(row, true);
}

void CChangeObjectsPropertiesDlg::OnUnselectAll()
{
    for (int row = 0; row < m_modelList.GetItemCount(); ++row)
        TickModelRow(row, false);
}

void CChangeObjectsPropertiesDlg::OnSize(UINT /*type*/, int /*cx*/, int /*cy*/)
{
    (void)m_layout.Apply();
    // WM_SIZE can arrive while the dialog is being created, before the model list is attached.
    // There are then no rows to store or refit.
    if (m_bInitialising || !m_modelList.GetSafeHwnd())
        return;
    // The refill below deletes the rows, so the current ticks are saved first and restored from
    // the pair.
    StoreChecks();
    SetUpColumn(m_modelList);
    FillModelList();
}

void CChangeObjectsPropertiesDlg::OnOK()
{
    // The current object is remembered before the selection moves to the interior, and it is
    // selected again once the undoable edit is open.
    CNodeObj* const current = m_document.GetCurrentObject();
    if (CPackageObj* package = m_document.GetPackageRoot())
        (void)m_document.SelectNode(package->GetInterior(), false, false);
    m_document.BeginUndoableEdit();
    (void)m_document.SelectNode(current, false, false);
    // The ticks of the library object on show exist only in the control until now. Without this
    // call the user's latest choices would be missed by the loop.
    StoreChecks();
    for (auto pair = m_pairs.rbegin(); pair != m_pairs.rend(); ++pair)
        for (const TCandidate& candidate : pair->candidates)
        {
            if (!candidate.ticked)
                continue;
            if (const CCompObj* component = pair->library->AsCompObj())
            {
                CCompObj* copy = candidate.node->AsCompObj();
                // A copy that cannot be updated is passed over without setting m_bChanged, so it
                // does not by itself mark the document as modified.
                if (!copy || !copy->GetProps() || !component->GetProps())
                    continue;
                // NeedsSync compares both properties and size, so both are carried over. With only
                // one of them the copy could be listed again next time.
                copy->GetProps()->CopyFrom(*component->GetProps());
                copy->SetSize(component->GetSize());
            }
            else
            {
                auto* parametric = dynamic_cast<CParametricObj*>(pair->library);
                auto* copy = dynamic_cast<CParametricObj*>(candidate.node);
                if (!parametric || !copy)
                    continue;
                // The layout goes in first so that Regenerate works from the new one. The
                // library's size is set last, so it stands whatever size regeneration leaves.
                copy->SetLayout(parametric->GetLayout());
                copy->Regenerate();
                copy->SetSize(parametric->GetSize());
            }
            m_bChanged = 1;
        }
    // Called even when nothing changed, so the edit opened above is closed either way. The flag
    // tells the document whether anything was altered.
    m_document.EndUndoableEdit(m_bChanged);
    if (m_bChanged)
    {
        m_document.SetModifiedFlag(TRUE);
        // The derived data is rebuilt before listeners are notified, so those that read it find it
        // matching the updated copies. Without a package it is rebuilt from null.
        if (IPreprocModelData* data = m_document.GetPreprocModelData())
            data->Rebuild(m_document.GetPackageRoot() ? m_document.GetPackageRoot()->GetInterior()
                                                      : nullptr);
        m_document.NotifyUpdate(nullptr, kHintSynchronized, nullptr);
    }
    // OK ends through the same path as Cancel. That call may delete the dialog, so no member may
    // be used after it.
    OnCancel();
}

void CChangeObjectsPropertiesDlg::OnCancel()
{
    m_pairs.clear();
    m_nSelected = -1;
    // DestroyWindow reaches PostNcDestroy before it returns. Without this flag set first,
    // PostNcDestroy would delete the dialog and the lines below would run on freed memory.
    m_bClosing = true;
    if (GetSafeHwnd())
        DestroyWindow();
    // The synchronizing state ends before the pending action starts, so the library command does
    // not run while the document is still marked as synchronizing.
    m_document.SetSynchronizing(false);
    // The action that was waiting for this dialog goes ahead after Cancel as well as after OK.
    // Declining the update does not cancel it.
    RunPendingAction();
    // This must stay the last statement, since nothing of the object may be touched afterwards.
    if (m_bModeless)
        delete this;
}

void CChangeObjectsPropertiesDlg::RunPendingAction()
{
    if (!m_pLibrary)
        return;
    // With kNoAction the default branch is taken and nothing happens. The results of closing and
    // saving are not used, as the dialog is finished either way.
    switch (m_nPendingAction)
    {
    case kCloseLibrary:
        (void)m_pLibrary->Close();
        break;
    case kNewLibrary:
        m_pLibrary->New();
        break;
    case kSaveLibrary:
        (void)m_pLibrary->Save();
        break;
    case kSaveLibraryAs:
        (void)m_pLibrary->SaveAs();
        break;
    case kOpenLibrary:
        m_pLibrary->Open();
        break;
    default:
        break;
    }
}

void CChangeObjectsPropertiesDlg::PostNcDestroy()
{
    // A window destroyed from outside (the program ending) takes the dialog with it.
    if (m_bModeless && !m_bClosing)
    {
        // OnCancel did not run on this path, so the synchronizing state is cleared here too. The
        // pending library action is not carried out.
        m_document.SetSynchronizing(false);
        delete this;
    }
}

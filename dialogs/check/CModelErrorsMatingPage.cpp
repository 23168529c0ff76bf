// The Mates page: the anchors and members of the document's mates, searched and filtered, and
// the commands that align and delete them.
#include "dialogs/check/CModelErrorsMatingPage.h"

#include "dialogs/check/ModelCheckIds.h"

#include "document/CSorvikDoc.h"

#include "ui/ResourceBitmaps.h"
#include "ui/TFlagScope.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CMateAnchor.h"
#include "model/tree/CNodeObj.h"
#include "model/tree/MateAlignment.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/UpdateHints.h"

#include "platform/window/DDX.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Applied to both the search key and the names, which makes the search ignore case. The cast to
// unsigned char is needed because toupper is undefined for the negative values a plain char can
// have.
std::string Upper(const CString& text)
{
    std::string out(text.GetString());
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Climbs to the node without a parent; a null node gives null. The result is the starting point
// for the paths shown in the lists.
const CNodeObj* TreeRootOf(const CNodeObj* node)
{
    while (node && node->GetParent())
        node = node->GetParent();
    return node;
}

// Ten significant digits hide binary rounding: 0.1 + 0.2 is shown as 0.3. The buffer is far longer
// than this format can produce.
CString Format10g(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return CString(text);
}

// Reduces a comparison to -1, 0 or 1, so CompareEntries can reverse it by negation without
// overflow.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}
} // namespace

// Both lists share the key and column handlers. OnColumnClick tells them apart by the control id
// in the notification, while OnListKeyDown treats them alike.
BEGIN_MESSAGE_MAP(CModelErrorsMatingPage, CModelErrorsBasePage)
    ON_EN_CHANGE(mc::IDC_MATE_SEARCH, OnSearchChange)
    ON_BN_CLICKED(mc::IDC_MATE_FILTER_ALL, OnFilter)
    ON_BN_CLICKED(mc::IDC_MATE_FILTER_BROKEN, OnFilter)
    ON_BN_CLICKED(mc::IDC_MATE_ALL, OnMateAll)
    ON_BN_CLICKED(mc::IDC_MATE_SELECTED, OnMateSelected)
    ON_BN_CLICKED(mc::IDC_MATE_DELETE, OnDelete)
    ON_NOTIFY(LVN_ITEMCHANGED, mc::IDC_MATE_ANCHORS, OnAnchorChange)
    ON_NOTIFY(NM_DBLCLK, mc::IDC_MATE_ANCHORS, OnAnchorDblClk)
    ON_NOTIFY(NM_DBLCLK, mc::IDC_MATE_MEMBERS, OnMemberDblClk)
    ON_NOTIFY(LVN_KEYDOWN, mc::IDC_MATE_ANCHORS, OnListKeyDown)
    ON_NOTIFY(LVN_KEYDOWN, mc::IDC_MATE_MEMBERS, OnListKeyDown)
    ON_NOTIFY(LVN_COLUMNCLICK, mc::IDC_MATE_ANCHORS, OnColumnClick)
    ON_NOTIFY(LVN_COLUMNCLICK, mc::IDC_MATE_MEMBERS, OnColumnClick)
END_MESSAGE_MAP()

CModelErrorsMatingPage::CModelErrorsMatingPage(CSorvikDoc& document, CModelErrorsDlg* dialog)
    : CModelErrorsBasePage(mc::IDD_MATES, document, dialog)
{
}

CModelErrorsMatingPage::~CModelErrorsMatingPage() = default;

BOOL CModelErrorsMatingPage::OnInitDialog()
{
    (void)m_anchorLabel.Bind(this, mc::IDC_MATE_ANCHOR_LABEL, mc::kLengthQuantity, Units(), this);
    UpdateUnitLabels();
    (void)m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    (void)AddResourceStripImages(m_images, mc::IDB_MATE_IMAGES, 16, 0xFFFFFF);
    // The first three columns are the same in both lists; the member list alone gets a fourth for
    // its distance to the anchor.
    for (CListCtrl* list : {&m_anchorList, &m_memberList})
    {
        (void)list->SubclassDlgItem(list == &m_anchorList ? mc::IDC_MATE_ANCHORS
                                                          : mc::IDC_MATE_MEMBERS,
                                    this);
        (void)list->SetImageList(&m_images, LVSIL_SMALL);
        (void)list->SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
        (void)list->InsertColumn(0, m_strObjectName, LVCFMT_LEFT, 200);
        (void)list->InsertColumn(1, m_strAxis, LVCFMT_LEFT, 50);
        (void)list->InsertColumn(2, m_strGridLine, LVCFMT_LEFT, 80);
    }
    (void)m_memberList.InsertColumn(3, m_strDistance, LVCFMT_LEFT, 80);
    CModelErrorsBasePage::OnInitDialog();
    (void)UpdateData(FALSE);
    // Refill reads the filter and the search text back from the controls, so UpdateData(FALSE) has
    // to put the members into them first.
    Refill();
    FillMemberList();
    return TRUE;
}

void CModelErrorsMatingPage::DoDataExchange(CDataExchange* pDX)
{
    CModelErrorsBasePage::DoDataExchange(pDX);
    // The flag is meant for the writing direction only: OnSearchChange then skips its refill while
    // the page itself fills the field.
    const TFlagScope loading(m_bLoading, !pDX->m_bSaveAndValidate);
    // m_nFilter is the zero-based position of the checked button in the radio group that starts at
    // this control.
    DDX_Radio(pDX, mc::IDC_MATE_FILTER_ALL, m_nFilter);
    DDX_Text(pDX, mc::IDC_MATE_SEARCH, m_strSearch);
}

void CModelErrorsMatingPage::UpdateUnitLabels()
{
    // The label has no window until OnInitDialog binds it. The lengths in the lists are not
    // touched here; they take the current unit at the next refill.
    if (m_anchorLabel.GetSafeHwnd())
        m_anchorLabel.UpdateUnit();
}

BOOL CModelErrorsMatingPage::StoreSettings()
{
    // A page that was never opened has no controls to read, which counts as success.
    if (!GetSafeHwnd())
        return TRUE;
    return UpdateData(TRUE) && ValidateData();
}

void CModelErrorsMatingPage::SetSearchText(const CString& text)
{
    // The field must be written before Refill, which reads the text back from it. Without a window
    // Refill does nothing, and the stored text reaches the field when the dialog is initialized.
    m_strSearch = text;
    if (GetSafeHwnd())
        SetDlgItemText(mc::IDC_MATE_SEARCH, text);
    // Writing the field's own text tells nobody: refill here.
    Refill();
}

void CModelErrorsMatingPage::OnSearchChange()
{
    if (!m_bLoading)
        Refill();
}

void CModelErrorsMatingPage::OnFilter()
{
    Refill();
}

// ---- The entries ------------------------------------------------------------------------------

void CModelErrorsMatingPage::BuildAnchorEntries()
{
    // Rebuilds all entries, so every pointer from SelectedAnchor and every index kept as item data
    // is out of date from here on.
    m_anchors.clear();
    // A slash in the search text switches from names to paths, both for matching and for display:
    // "U1" is sought in node names, "Board/U1" in paths.
    const bool paths = std::string(m_strSearch.GetString()).find('/') != std::string::npos;
    const std::string key = Upper(m_strSearch);
    const auto nameOf = [paths](CNodeObj* node)
    {
        if (!node)
            return CString();
        return paths ? GetNodePath(node, TreeRootOf(node), true) : node->GetName();
    };
    // An empty key matches everything, which leaves the choice to the filter alone.
    const auto matches = [&key](const CString& name)
    { return key.empty() || Upper(name).find(key) != std::string::npos; };
    // Collected over all mates before filter and search apply, so Mate All stays enabled even when
    // the broken mate is not listed.
    bool broken = false;
    for (int j = 0; j < m_document.GetMateCount(); ++j)
    {
        const CMateAnchor* anchor = m_document.GetMate(j);
        if (!anchor)
            continue;
        CAnchorEntry entry;
        TMateFace face;
        anchor->GetFacePlane(face, false);
        // The node that owns the face is preferred; the anchor's own node serves when the face
        // names none.
        entry.node = face.node ? face.node : anchor->GetNode();
        entry.name = nameOf(entry.node);
        entry.axis = face.axis;
        entry.coordinate = face.coordinate;
        // Holds until a member proves otherwise, so an anchor without members counts as aligned.
        entry.aligned = true;
        entry.matches = matches(entry.name);
        // The document's index is kept because skipped and filtered mates make it differ from the
        // entry's position in m_anchors.
        entry.mate = j;
        bool anyMemberMatches = false;
        for (int l = 0; l < anchor->GetMateCount(); ++l)
        {
            const CMateObj* mate = anchor->GetMate(l);
            if (!mate)
                continue;
            CMemberEntry member;
            TMateFace memberFace;
            mate->GetFacePlane(memberFace, false);
            member.node = memberFace.node ? memberFace.node : mate->GetNode();
            member.name = nameOf(member.node);
            member.axis = memberFace.axis;
            member.coordinate = memberFace.coordinate;
            member.matches = matches(member.name);
            member.mate = j;
            member.member = l;
            member.aligned = m_document.IsMateAligned(j, l);
            if (!member.aligned)
            {
                entry.aligned = false;
                broken = true;
            }
            anyMemberMatches = anyMemberMatches || member.matches;
            // A matching anchor brings its members along, otherwise each must match itself. With
            // the broken filter and the search "fan", an anchor "Board" with Fan1 (broken), Fan2
            // (aligned) and U3 (broken) keeps only Fan1; the search "board" keeps Fan1 and U3.
            if ((m_nFilter == kFilterAll || !member.aligned) && (entry.matches || member.matches))
                entry.members.push_back(member);
        }
        // One matching member is enough to list an anchor whose own name does not match.
        if ((m_nFilter == kFilterAll || !entry.aligned) && (entry.matches || anyMemberMatches))
            m_anchors.push_back(std::move(entry));
    }
    if (CWnd* mateAll = GetDlgItem(mc::IDC_MATE_ALL))
        mateAll->EnableWindow(broken);
}

void CModelErrorsMatingPage::Refill()
{
    // Without a window, or with input that fails validation, the lists stay as they are.
    if (!GetSafeHwnd() || !UpdateData(TRUE) || !ValidateData())
        return;
    // Remembers the position, not the mate. With nothing selected it falls back to the first row.
    const int selected = std::max(0, m_anchorList.GetNextItem(-1, LVNI_SELECTED));
    BuildAnchorEntries();
    BeginListReset(m_anchorList);
    (void)m_anchorList.DeleteAllItems();
    // An empty search matches every entry, so colouring is limited to a real search text.
    const bool highlight = !m_strSearch.IsEmpty();
    for (size_t i = 0; i < m_anchors.size(); ++i)
    {
        // The index i is stored as the row's item data. Sorting moves the rows but not the
        // entries, so the way from a row to its entry must go through that data.
        const CAnchorEntry& entry = m_anchors[i];
        const int row = m_anchorList.InsertItem(static_cast<int>(i), entry.name,
                                                entry.aligned ? kImageAligned : kImageBroken);
        (void)m_anchorList.SetItemText(row, 1, AxisLetter(entry.axis));
        (void)m_anchorList.SetItemText(row, 2, FormatLength(Units(), entry.coordinate));
        (void)m_anchorList.SetItemData(row, static_cast<DWORD_PTR>(i));
        if (highlight && entry.matches)
            (void)m_anchorList.SetItemTextColor(row, kMatchColor);
    }
    m_anchorList.SetRedraw(TRUE);
    // Deleting the rows dropped the selection, so this clears the old members until an anchor is
    // selected again.
    FillMemberList();
    // Rows were inserted in document order, so the chosen sort has to be applied anew. A negative
    // column means none was chosen yet.
    if (m_sortColumns[0] >= 0)
        SortList(m_anchorList, m_sortColumns[0], m_sortAscending[0]);
    // Comes after the sort, so the position refers to the order on screen. After a deletion the
    // next row moves up and is selected; if the list became too short, nothing is.
    if (selected < static_cast<int>(m_anchors.size()))
        SelectAnchorRow(selected);
    Invalidate(TRUE);
    UpdateWindow();
}

// The pointer leads into m_anchors and is valid only until the next refill. Copy what is needed
// before changing the document.
const CModelErrorsMatingPage::CAnchorEntry* CModelErrorsMatingPage::SelectedAnchor() const
{
    const int row = m_anchorList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return nullptr;
    const auto index = static_cast<size_t>(m_anchorList.GetItemData(row));
    return index < m_anchors.size() ? &m_anchors[index] : nullptr;
}

void CModelErrorsMatingPage::SelectAnchorRow(int row)
{
    if (row >= 0 && row < m_anchorList.GetItemCount())
        (void)m_anchorList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED,
                                        LVIS_SELECTED | LVIS_FOCUSED);
}

// Works from the current anchor selection; with none the list stays empty and Mate Selected is
// disabled.
void CModelErrorsMatingPage::FillMemberList()
{
    (void)m_document.GetPreprocModelData();
    (void)m_memberList.DeleteAllItems();
    const CAnchorEntry* anchor = SelectedAnchor();
    CWnd* mateSelected = GetDlgItem(mc::IDC_MATE_SELECTED);
    bool broken = false;
    if (anchor)
    {
        const bool highlight = !m_strSearch.IsEmpty();
        for (size_t i = 0; i < anchor->members.size(); ++i)
        {
            const CMemberEntry& member = anchor->members[i];
            // The sign is kept: an anchor at 5 with a member at 3 gives 2, the reverse gives -2.
            // Differences below 1e-6, measured before the unit conversion, count as rounding and
            // become 0.
            double distance = anchor->coordinate - member.coordinate;
            if (std::fabs(distance) < 1e-6)
                distance = 0.0;
            const double shown =
                Units() ? Units()->ToDisplay(mc::kLengthQuantity, distance, true) : distance;
            const int row = m_memberList.InsertItem(static_cast<int>(i), member.name,
                                                    member.aligned ? kImageAligned : kImageBroken);
            (void)m_memberList.SetItemText(row, 1, AxisLetter(member.axis));
            (void)m_memberList.SetItemText(row, 2, FormatLength(Units(), member.coordinate));
            (void)m_memberList.SetItemText(row, 3, Format10g(shown));
            (void)m_memberList.SetItemData(row, static_cast<DWORD_PTR>(i));
            if (highlight && member.matches)
                (void)m_memberList.SetItemTextColor(row, kMatchColor);
            // Only the listed members count here, whereas Mate All also considers those hidden by
            // filter or search.
            broken = broken || !member.aligned;
        }
    }
    if (mateSelected)
        mateSelected->EnableWindow(broken);
}

void CModelErrorsMatingPage::OnAnchorChange(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    if (pResult)
        *pResult = 0;
    // The notification also comes when a row loses its selection, so the state is read from the
    // list and not from the message.
    FillMemberList();
}

// ---- Commands ---------------------------------------------------------------------------------

void CModelErrorsMatingPage::ApplyMates(int mate, std::uint64_t hint)
{
    // The moves are one undoable edit: a user who mated by mistake gets the objects back.
    m_document.BeginUndoableEdit();
    // A negative index applies every mate, any other just the one. Null entries are passed over.
    for (int j = 0; j < m_document.GetMateCount(); ++j)
        if ((mate < 0 || j == mate) && m_document.GetMate(j))
            ApplyMateAnchor(m_document.GetMate(j), false);
    m_document.EndUndoableEdit(1);
    m_document.SetModifiedFlag(TRUE);
    // Sent once, after the edit is closed, so receivers see the final positions and not each
    // single move.
    m_document.NotifyUpdate(nullptr, hint, nullptr);
}

void CModelErrorsMatingPage::OnMateAll()
{
    const int selected = std::max(0, m_anchorList.GetNextItem(-1, LVNI_SELECTED));
    ApplyMates(-1, kHintMates | kHintGeometryChanged | kHintMoveCommitted);
    Refill();
    SelectAnchorRow(selected);
}

void CModelErrorsMatingPage::OnMateSelected()
{
    const int selected = m_anchorList.GetNextItem(-1, LVNI_SELECTED);
    const CAnchorEntry* anchor = SelectedAnchor();
    if (!anchor)
        return;
    // Copied before ApplyMates and Refill, because the entry behind the pointer does not survive a
    // refill.
    const int mate = anchor->mate;
    // The entry dates from the last refill, so its index is checked against the mates the document
    // has now.
    if (mate < 0 || mate >= m_document.GetMateCount() || !m_document.GetMate(mate))
        return;
    ApplyMates(mate, kHintMates | kHintGeometryChanged);
    Refill();
    SelectAnchorRow(selected);
}

void CModelErrorsMatingPage::OnDelete()
{
    const CAnchorEntry* anchor = SelectedAnchor();
    if (!anchor)
        return;
    const int mate = anchor->mate;
    // Stays -1 when no member row is selected, so RemoveMate gets the anchor's index alone.
    int member = -1;
    const int memberRow = m_memberList.GetNextItem(-1, LVNI_SELECTED);
    if (memberRow >= 0)
    {
        const auto index = static_cast<size_t>(m_memberList.GetItemData(memberRow));
        // The member's own index within the anchor is needed, not its row: with aligned members
        // filtered out, row 0 can be member 2.
        if (index < anchor->members.size())
            member = anchor->members[index].member;
    }
    m_document.RemoveMate(mate, member);
    Refill();
}

void CModelErrorsMatingPage::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* info = reinterpret_cast<const NMLVKEYDOWN*>(pNMHDR);
    // The key does the same in both lists: a selected member row is taken into account even when
    // the anchor list has the focus.
    if (info && info->wVKey == VK_DELETE)
        OnDelete();
}

void CModelErrorsMatingPage::OnAnchorDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    if (pResult)
        *pResult = 0;
    if (const CAnchorEntry* anchor = SelectedAnchor(); anchor && anchor->node)
        (void)m_document.SetCurrentObject(anchor->node, true, true, true);
}

void CModelErrorsMatingPage::OnMemberDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    if (pResult)
        *pResult = 0;
    const CAnchorEntry* anchor = SelectedAnchor();
    const int row = m_memberList.GetNextItem(-1, LVNI_SELECTED);
    if (!anchor || row < 0)
        return;
    // Goes through the item data, since the member rows may have been sorted.
    const auto index = static_cast<size_t>(m_memberList.GetItemData(row));
    if (index < anchor->members.size() && anchor->members[index].node)
        (void)m_document.SetCurrentObject(anchor->members[index].node, true, true, true);
}

// ---- Sorting ----------------------------------------------------------------------------------

void CModelErrorsMatingPage::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!info)
        return;
    const size_t which = info->hdr.idFrom == static_cast<UINT_PTR>(mc::IDC_MATE_ANCHORS) ? 0 : 1;
    CListCtrl& list = which == 0 ? m_anchorList : m_memberList;
    const int column = info->iSubItem;
    // Must be worked out before the column is overwritten. A first click on a column sorts
    // ascending, a second click descending, a third ascending again; a click on another column
    // starts ascending.
    m_sortAscending[which] = !(m_sortColumns[which] == column && m_sortAscending[which]);
    m_sortColumns[which] = column;
    SortList(list, column, m_sortAscending[which]);
    // Sorting can carry the selected row out of the visible part, so it is scrolled back into
    // view.
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0)
        (void)list.EnsureVisible(selected, FALSE);
}

void CModelErrorsMatingPage::SortList(CListCtrl& list, int column, bool ascending)
{
    // CompareEntries is a static callback that receives only the page, so list, column and
    // direction have to be stored here before SortItems runs.
    m_pSortList = &list;
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    list.SetSortIndicator(column, ascending);
    (void)list.SortItems(&CModelErrorsMatingPage::CompareEntries, reinterpret_cast<DWORD_PTR>(this));
}

// The first two arguments are the rows' item data, that is, indexes into the entries.
int CModelErrorsMatingPage::CompareEntries(LPARAM a, LPARAM b, LPARAM page)
{
    const auto* self = reinterpret_cast<const CModelErrorsMatingPage*>(page);
    const CMemberEntry* x = nullptr;
    const CMemberEntry* y = nullptr;
    if (self->m_pSortList == &self->m_anchorList)
    {
        const auto count = static_cast<LPARAM>(self->m_anchors.size());
        if (a >= 0 && b >= 0 && a < count && b < count)
        {
            x = &self->m_anchors[static_cast<size_t>(a)];
            y = &self->m_anchors[static_cast<size_t>(b)];
        }
    }
    else if (const CAnchorEntry* anchor = self->SelectedAnchor())
    {
        const auto count = static_cast<LPARAM>(anchor->members.size());
        if (a >= 0 && b >= 0 && a < count && b < count)
        {
            x = &anchor->members[static_cast<size_t>(a)];
            y = &anchor->members[static_cast<size_t>(b)];
        }
    }
    // Indexes that fit no entry compare as equal instead of being read out of range.
    if (!x || !y)
        return 0;
    int result = 0;
    switch (self->m_nSortColumn)
    {
    case 0:
        result = Sign(x->name.CompareNoCase(y->name));
        break;
    case 1:
        result = Sign(x->axis - y->axis);
        break;
    case 2:
        result = x->coordinate < y->coordinate ? -1 : (x->coordinate == y->coordinate ? 0 : 1);
        break;
    default:
        break;
    }
    // Descending order just turns the sign; equal entries stay 0.
    return self->m_bSortAscending ? result : -result;
}

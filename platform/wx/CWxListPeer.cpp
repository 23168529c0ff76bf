// CWxListPeer: rows, columns, selection and images of combo boxes, list boxes, report lists
// and tab controls, and the user's choices in them.
#include "platform/wx/CWxListPeer.h"

#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxOwnerDrawnCombo.h"
#include "platform/wx/WxText.h"

#include "platform/CResourceStore.h"
#include "platform/paint/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/bmpbndl.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/bookctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
/// The child of a report list that shows its rows: the lowest one, below the header. A list
/// without children shows its rows itself.
wxWindow* ListRowsWindow(wxWindow* list)
{
    wxWindow* rows = list;
    for (wxWindow* child : list->GetChildren())
    {
        if (rows == list || child->GetPosition().y > rows->GetPosition().y)
            rows = child;
    }
    return rows;
}

/// The heading row of a report list: its child other than the rows' window (the generic list
/// makes the rows' window first) and other than a label's editor; null without a header.
wxWindow* ListHeaderWindow(wxWindow* list)
{
    const wxWindowList& children = list->GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it != children.begin() && !dynamic_cast<wxTextCtrl*>(*it))
            return *it;
    return nullptr;
}

/// The room the list leaves between a cell's left edge and its text, and between a
/// right-aligned text and the cell's right edge.
constexpr int kCellTextMargin = 2;
constexpr int kCellTextRightMargin = 6;
/// The list draws its texts a pixel above the middle of the rectangles it reports for them.
constexpr int kCellTextRaise = 1;

wxColour WxColourOf(COLORREF colour)
{
    return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

/// The joined pictures a list may make at most; a larger product shows the small images only.
constexpr int kMaxJoinedImages = 4096;

/// Copies `part` into `image` at (x, y), its transparency with it.
void PastePicture(wxImage& image, const wxImage& part, int x, int y)
{
    if (!part.IsOk())
        return;
    for (int py = 0; py < part.GetHeight(); ++py)
    {
        for (int px = 0; px < part.GetWidth(); ++px)
        {
            const int tx = x + px;
            const int ty = y + py;
            if (tx < 0 || ty < 0 || tx >= image.GetWidth() || ty >= image.GetHeight())
                continue;
            image.SetRGB(tx, ty, part.GetRed(px, py), part.GetGreen(px, py), part.GetBlue(px, py));
            image.SetAlpha(tx, ty, part.GetAlpha(px, py));
        }
    }
}

/// Every state image (and none) joined to every small image (and none): picture
/// state * (small count + 1) + small + 1, the state image counted from 1 (0: none) and the
/// small image from 0 (-1: none). The state image comes first, as the native list draws it.
wxImageList* JoinImages(const CImageList& state, const CImageList* small)
{
    const CSize stateSize = state.GetImageSize();
    const CSize smallSize = small ? small->GetImageSize() : CSize(0, 0);
    const int width = std::max(1, stateSize.cx + smallSize.cx);
    const int height = std::max({1, stateSize.cy, smallSize.cy});
    const int smallCount = small ? small->GetImageCount() : 0;
    auto* list = new wxImageList(width, height, true);
    std::vector<wxImage> states;
    for (int i = 0; i < state.GetImageCount(); ++i)
        states.push_back(CWxPeer::ImageOf(state, i));
    std::vector<wxImage> smalls;
    for (int i = 0; i < smallCount; ++i)
        smalls.push_back(CWxPeer::ImageOf(*small, i));
    for (int s = 0; s <= state.GetImageCount(); ++s)
    {
        for (int i = -1; i < smallCount; ++i)
        {
            wxImage joined(width, height);
            joined.InitAlpha();
            std::fill_n(joined.GetAlpha(), static_cast<size_t>(width) * height, 0);
            if (s > 0)
                PastePicture(joined, states[static_cast<size_t>(s - 1)], 0,
                             (height - stateSize.cy) / 2);
            if (i >= 0)
                PastePicture(joined, smalls[static_cast<size_t>(i)], stateSize.cx,
                             (height - smallSize.cy) / 2);
            list->Add(wxBitmap(joined));
        }
    }
    return list;
}

} // namespace

CString CWxListPeer::GetText() const
{
    if (!m_window || GetKind() != EWndKind::ComboBox)
        return CWxPeer::GetText();
    if (auto* combo = dynamic_cast<wxComboBox*>(m_window))
        return FromWx(combo->GetValue());
    return GetRowText(GetCurSel());
}

void CWxListPeer::SetText(const CString& text)
{
    // Only a combo box's edit takes a text; the rows are the other controls' texts.
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    if (GetKind() != EWndKind::ComboBox)
        return;
    if (auto* combo = dynamic_cast<wxComboBox*>(m_window))
        combo->ChangeValue(ToWx(text));
}

int CWxListPeer::GetTopIndex() const
{
    if (auto* list = dynamic_cast<wxListBox*>(m_window))
        return list->GetTopItem();
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window))
        return static_cast<int>(view->GetTopItem());
    return CWndPeer::GetTopIndex();
}

void CWxListPeer::SetTopIndex(int index)
{
    CWndPeer::SetTopIndex(index);
    if (auto* list = dynamic_cast<wxListBox*>(m_window); list && IsRow(index))
        list->SetFirstItem(index);
}

void CWxListPeer::EnsureVisible(int index)
{
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window); view && IsRow(index))
        view->EnsureVisible(index);
    else if (auto* list = dynamic_cast<wxListBox*>(m_window); list && IsRow(index))
        list->EnsureVisible(index);
}

void CWxListPeer::ShowSortIndicator(int column, bool ascending)
{
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window))
    {
        if (column < 0)
            view->RemoveSortIndicator();
        else
            view->ShowSortIndicator(column, ascending);
    }
}

// ---- Rows ----------------------------------------------------------------------------------

int CWxListPeer::NativeImage(int index) const
{
    const CListRow& row = GetRow(index);
    if (m_joinedSmallCount < 0)
        return row.image;
    const CImageList* state = GetImageList(LVSIL_STATE);
    int stateImage = static_cast<int>((row.state & LVIS_STATEIMAGEMASK) >> 12);
    if (!state || stateImage > state->GetImageCount())
        stateImage = 0;
    const int small = row.image >= 0 && row.image < m_joinedSmallCount ? row.image : -1;
    return stateImage * (m_joinedSmallCount + 1) + small + 1;
}

void CWxListPeer::SetNativeSmallImages()
{
    auto* view = dynamic_cast<wxListCtrl*>(m_window);
    if (!view)
        return;
    const CImageList* state = GetImageList(LVSIL_STATE);
    const CImageList* small = GetImageList(LVSIL_SMALL);
    const int smallCount = small ? small->GetImageCount() : 0;
    m_joinedSmallCount = -1;
    const bool report = (GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
    if (report && state && state->GetImageCount() > 0 &&
        (state->GetImageCount() + 1) * (smallCount + 1) <= kMaxJoinedImages)
    {
        view->AssignImageList(JoinImages(*state, small), wxIMAGE_LIST_SMALL);
        m_joinedSmallCount = smallCount;
    }
    else
        view->AssignImageList(small ? MakeImageList(*small) : nullptr, wxIMAGE_LIST_SMALL);
}

void CWxListPeer::FillListRow(int index)
{
    auto* view = static_cast<wxListCtrl*>(m_window);
    // An icon list has no columns, yet its items' labels and pictures are column 0's.
    for (int c = 0; c < std::max(1, GetColumnCount()); ++c)
        view->SetItem(index, c, ToWx(GetRowText(index, c)), c == 0 ? NativeImage(index) : -1);
    // A row of its own colours; the cells' own looks are painted over the rows.
    const CCellLook* look = GetRowLook(index);
    view->SetItemTextColour(index, look && look->hasTextColor ? WxColourOf(look->textColor)
                                                              : wxNullColour);
    view->SetItemBackgroundColour(index, look && look->hasBackColor ? WxColourOf(look->backColor)
                                                                    : wxNullColour);
    // A check-box list shows its state image 2 as a ticked box.
    if (GetExStyle() & LVS_EX_CHECKBOXES)
    {
        if (!view->HasCheckBoxes())
            (void)view->EnableCheckBoxes(true);
        const UINT image = (GetRow(index).state & LVIS_STATEIMAGEMASK) >> 12;
        view->CheckItem(index, image == 2);
    }
}

void CWxListPeer::InsertNativeRow(int index)
{
    const wxString text = ToWx(GetRowText(index));
    switch (GetKind())
    {
    case EWndKind::ListBox:
        static_cast<wxListBox*>(m_window)->Insert(text, static_cast<unsigned>(index));
        break;
    case EWndKind::ComboBox:
        static_cast<wxItemContainer*>(dynamic_cast<wxItemContainer*>(m_window))
            ->Insert(text, static_cast<unsigned>(index));
        break;
    case EWndKind::ListView:
        static_cast<wxListCtrl*>(m_window)->InsertItem(index, text, NativeImage(index));
        FillListRow(index);
        break;
    case EWndKind::Tab:
    {
        auto* book = static_cast<wxBookCtrlBase*>(m_window);
        book->InsertPage(static_cast<size_t>(index), new wxPanel(book), text, false);
        break;
    }
    default:
        break;
    }
}

void CWxListPeer::OnRowsReset()
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    switch (GetKind())
    {
    case EWndKind::ListBox:
        static_cast<wxListBox*>(m_window)->Clear();
        break;
    case EWndKind::ComboBox:
        dynamic_cast<wxItemContainer*>(m_window)->Clear();
        break;
    case EWndKind::ListView:
        static_cast<wxListCtrl*>(m_window)->DeleteAllItems();
        break;
    case EWndKind::Tab:
        static_cast<wxBookCtrlBase*>(m_window)->DeleteAllPages();
        break;
    default:
        return;
    }
    for (int i = 0; i < GetRowCount(); ++i)
        InsertNativeRow(i);
    OnSelectionChanged();
}

void CWxListPeer::OnRowInserted(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    InsertNativeRow(index);
}

void CWxListPeer::OnRowDeleted(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    switch (GetKind())
    {
    case EWndKind::ListBox:
        static_cast<wxListBox*>(m_window)->Delete(static_cast<unsigned>(index));
        break;
    case EWndKind::ComboBox:
        dynamic_cast<wxItemContainer*>(m_window)->Delete(static_cast<unsigned>(index));
        break;
    case EWndKind::ListView:
        static_cast<wxListCtrl*>(m_window)->DeleteItem(index);
        break;
    case EWndKind::Tab:
        static_cast<wxBookCtrlBase*>(m_window)->DeletePage(static_cast<size_t>(index));
        break;
    default:
        break;
    }
}

void CWxListPeer::OnRowChanged(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    const wxString text = ToWx(GetRowText(index));
    switch (GetKind())
    {
    case EWndKind::ListBox:
        static_cast<wxListBox*>(m_window)->SetString(static_cast<unsigned>(index), text);
        break;
    case EWndKind::ComboBox:
        dynamic_cast<wxItemContainer*>(m_window)->SetString(static_cast<unsigned>(index), text);
        break;
    case EWndKind::ListView:
        FillListRow(index);
        break;
    case EWndKind::Tab:
        static_cast<wxBookCtrlBase*>(m_window)->SetPageText(static_cast<size_t>(index), text);
        break;
    default:
        break;
    }
}

void CWxListPeer::OnSelectionChanged()
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    switch (GetKind())
    {
    case EWndKind::ListBox:
    {
        auto* list = static_cast<wxListBox*>(m_window);
        if (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        {
            for (int i = 0; i < GetRowCount(); ++i)
            {
                const bool on = (GetRow(i).state & LVIS_SELECTED) != 0;
                if (list->IsSelected(i) != on)
                    list->SetSelection(i, on);
            }
        }
        else
            list->SetSelection(GetCurSel() >= 0 ? GetCurSel() : wxNOT_FOUND);
        break;
    }
    case EWndKind::ComboBox:
        if (auto* choice = dynamic_cast<wxChoice*>(m_window))
            choice->SetSelection(GetCurSel() >= 0 ? GetCurSel() : wxNOT_FOUND);
        else if (auto* drawn = dynamic_cast<CWxOwnerDrawnCombo*>(m_window))
            drawn->SetSelection(GetCurSel() >= 0 ? GetCurSel() : wxNOT_FOUND);
        else if (auto* combo = dynamic_cast<wxComboBox*>(m_window); combo && GetCurSel() >= 0)
            combo->SetSelection(GetCurSel());
        break;
    case EWndKind::ListView:
    {
        auto* view = static_cast<wxListCtrl*>(m_window);
        for (int i = 0; i < GetRowCount(); ++i)
        {
            int want = 0;
            if (GetRow(i).state & LVIS_SELECTED)
                want |= wxLIST_STATE_SELECTED;
            if (GetRow(i).state & LVIS_FOCUSED)
                want |= wxLIST_STATE_FOCUSED;
            const int mask = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;
            if (view->GetItemState(i, mask) != want)
                view->SetItemState(i, want, mask);
        }
        break;
    }
    case EWndKind::Tab:
        if (GetCurSel() >= 0)
            static_cast<wxBookCtrlBase*>(m_window)->ChangeSelection(static_cast<size_t>(GetCurSel()));
        break;
    default:
        break;
    }
}

void CWxListPeer::OnColumnsChanged()
{
    auto* view = dynamic_cast<wxListCtrl*>(m_window);
    if (!view)
        return;
    const CPushGuard guard(m_pushing);
    view->DeleteAllColumns();
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        const CListColumn& column = GetColumn(c);
        const wxListColumnFormat format = column.format == LVCFMT_RIGHT    ? wxLIST_FORMAT_RIGHT
                                          : column.format == LVCFMT_CENTER ? wxLIST_FORMAT_CENTRE
                                                                           : wxLIST_FORMAT_LEFT;
        view->InsertColumn(c, ToWx(column.text), format, column.width);
    }
    FitHeaderToTitles();
    view->DeleteAllItems();
    for (int i = 0; i < GetRowCount(); ++i)
        InsertNativeRow(i);
    OnSelectionChanged();
}

void CWxListPeer::FitHeaderToTitles()
{
    auto* view = static_cast<wxListCtrl*>(m_window);
    wxWindow* header = ListHeaderWindow(view);
    if (!header)
        return;
    int lines = 1;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        const std::string& text = GetColumn(c).text.str();
        lines = std::max(lines, 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')));
    }
    if (lines == m_headerLines)
        return;
    m_headerLines = lines;
    // The list gives its header the least height of one line; each further line of a title
    // adds a line's height to that.
    if (m_headerLineHeight < 0)
        m_headerLineHeight = header->GetMinSize().y;
    header->SetMinSize(wxSize(-1, m_headerLineHeight + (lines - 1) * header->GetCharHeight()));
    view->SendSizeEvent();
}

void CWxListPeer::OnImageListChanged(int which)
{
    const CImageList* images = GetImageList(which);
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window))
    {
        const CPushGuard guard(m_pushing);
        if (which == LVSIL_NORMAL)
        {
            view->AssignImageList(images ? MakeImageList(*images) : nullptr,
                                  wxIMAGE_LIST_NORMAL);
            // A report list draws the small images; the code often sets only one list.
            if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT && !GetImageList(LVSIL_SMALL) &&
                !GetImageList(LVSIL_STATE))
                view->SetImageList(view->GetImageList(wxIMAGE_LIST_NORMAL), wxIMAGE_LIST_SMALL);
            return;
        }
        // The state images are drawn joined to the small ones: a change of either list
        // changes every row's picture.
        SetNativeSmallImages();
        for (int i = 0; i < GetRowCount() && i < view->GetItemCount(); ++i)
            view->SetItemImage(i, NativeImage(i));
    }
}

void CWxListPeer::AttachPage(int index, wxWindow* page)
{
    auto* book = dynamic_cast<wxBookCtrlBase*>(m_window);
    if (!book || !IsRow(index) || !page)
        return;
    const CPushGuard guard(m_pushing);
    page->Reparent(book);
    const size_t at = static_cast<size_t>(index);
    wxWindow* old = book->GetPage(at);
    if (old == page)
        return;
    book->RemovePage(at);
    const bool shown = page->IsShown();
    page->Show();
    book->InsertPage(at, page, ToWx(GetRowText(index)), index == GetCurSel());
    if (auto* pagePeer = dynamic_cast<CWxPeer*>(m_host.PeerOf(page)))
        pagePeer->SetPageShown(shown);
    old->Destroy();
}

// ---- Geometry of report lists ---------------------------------------------------------------

bool CWxListPeer::GetRowRect(int index, CRect& rect) const
{
    auto* view = dynamic_cast<wxListCtrl*>(m_window);
    wxRect r;
    if (!view || !IsRow(index) || !view->GetItemRect(index, r, wxLIST_RECT_BOUNDS))
        return false;
    rect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    return true;
}

int CWxListPeer::GetCountPerPage() const
{
    auto* view = dynamic_cast<wxListCtrl*>(m_window);
    return view ? view->GetCountPerPage() : 0;
}

// ---- Cells of their own look ----------------------------------------------------------------

void CWxListPeer::OnRowsPaint(wxWindow& rows, wxPaintEvent& event)
{
    auto* view = static_cast<wxListCtrl*>(m_window);
    bool looks = false;
    if (!m_paintingRows && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT)
    {
        const int top = std::max(0, static_cast<int>(view->GetTopItem()));
        const int end = std::min(GetRowCount(), top + view->GetCountPerPage() + 2);
        for (int r = top; r < end && !looks; ++r)
            for (int c = 0; c < GetColumnCount() && !looks; ++c)
                looks = GetCellLook(c, r) != nullptr;
    }
    if (!looks)
    {
        event.Skip();
        return;
    }
    // The list's own painting first (this handler passes the event on while it runs), then
    // the cells over it, in the same paint.
    m_paintingRows = true;
    rows.GetEventHandler()->ProcessEvent(event);
    m_paintingRows = false;
    wxPaintDC dc(&rows);
    PaintCellLooks(rows, dc);
}

void CWxListPeer::PaintCellLooks(wxWindow& rows, wxDC& dc)
{
    auto* view = static_cast<wxListCtrl*>(m_window);
    const int top = std::max(0, static_cast<int>(view->GetTopItem()));
    const int end = std::min(
        {GetRowCount(), top + view->GetCountPerPage() + 2, static_cast<int>(view->GetItemCount())});
    const wxColour listText = view->GetTextColour().IsOk()
                                  ? view->GetTextColour()
                                  : wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    const wxColour listBack = view->GetBackgroundColour();
    wxRect topRow;
    if (top >= end || !view->GetItemRect(top, topRow))
        return;
    for (int r = top; r < end; ++r)
    {
        // A selected row shows the selection's colours, as the list draws it.
        if (view->GetItemState(r, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
            continue;
        const CCellLook* rowLook = GetRowLook(r);
        for (int c = 0; c < GetColumnCount() && c < view->GetColumnCount(); ++c)
        {
            const CCellLook* look = GetCellLook(c, r);
            if (!look)
                continue;
            wxRect cell;
            if (!view->GetSubItemRect(r, c, cell))
                continue;
            // The first column's cell starts after the row's pictures (the label's rectangle
            // runs on past the column).
            wxRect label;
            if (c == 0 && view->GetItemRect(r, label, wxLIST_RECT_LABEL))
                cell.Intersect(label);
            if (cell.IsEmpty())
                continue;
            // The list scrolls by whole rows: the top row starts at the top of the rows'
            // window, whatever room the list's own rectangles leave for the header.
            cell.x = rows.ScreenToClient(view->ClientToScreen(cell.GetPosition())).x;
            cell.y -= topRow.y;
            // Rules between rows and columns stay.
            if (view->HasFlag(wxLC_HRULES))
                cell.height -= 1;
            if (view->HasFlag(wxLC_VRULES))
                cell.width -= 1;
            const wxColour back = look->hasBackColor ? WxColourOf(look->backColor)
                                  : rowLook && rowLook->hasBackColor
                                      ? WxColourOf(rowLook->backColor)
                                      : listBack;
            const wxColour text = look->hasTextColor ? WxColourOf(look->textColor)
                                  : rowLook && rowLook->hasTextColor
                                      ? WxColourOf(rowLook->textColor)
                                      : listText;
            dc.SetBrush(wxBrush(back));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(cell);
            dc.SetFont(look->hasFont ? WxFontOf(look->font) : view->GetFont());
            dc.SetTextForeground(text);
            const wxDCClipper clip(dc, cell);
            const int room = cell.width - kCellTextMargin - kCellTextRightMargin;
            if (room <= 0)
                continue;
            const wxString shown =
                wxControl::Ellipsize(ToWx(GetRowText(r, c)), dc, wxELLIPSIZE_END, room);
            const wxSize extent = dc.GetTextExtent(shown);
            int x = cell.x + kCellTextMargin;
            const int format = GetColumn(c).format;
            if (format == LVCFMT_RIGHT)
                x = cell.GetRight() + 1 - kCellTextRightMargin - extent.x;
            else if (format == LVCFMT_CENTER)
                x = cell.x + (cell.width - extent.x) / 2;
            dc.DrawText(shown, x, cell.y + (cell.height - extent.y) / 2 - kCellTextRaise);
        }
    }
}

// ---- Events ----------------------------------------------------------------------------------

void CWxListPeer::BindKindEvents()
{
    switch (GetKind())
    {
    case EWndKind::ComboBox:
        BindComboBoxEvents();
        break;
    case EWndKind::ListBox:
        BindListBoxEvents();
        break;
    case EWndKind::ListView:
        BindListViewEvents();
        break;
    case EWndKind::Tab:
        BindTabEvents();
        break;
    default:
        break;
    }
}

void CWxListPeer::BindComboBoxEvents()
{
    auto* drawn = dynamic_cast<CWxOwnerDrawnCombo*>(m_window);
    if (drawn)
        drawn->SetDrawItem([this, alive = Alive()](
                               wxDC& dc, const wxRect& rect, int item, int flags)
                           { return !alive.expired() && DrawOwnerItem(dc, rect, item, flags); });
    On((GetStyle() & 0x3) == CBS_DROPDOWNLIST && !drawn ? wxEVT_CHOICE : wxEVT_COMBOBOX,
       [this](wxCommandEvent& e)
       {
           if (m_pushing)
               return;
           const int index = e.GetSelection();
           const HWND self = GetHandle();
           if (IsRow(index) && index != GetCurSel())
           {
               SetCurSel(index);
               NotifyCommand(CBN_SELCHANGE);
           }
           // A drop-down list reports its pick when its list has closed on it.
           if (IsWindow(self) && (GetStyle() & 0x3) == CBS_DROPDOWNLIST)
               NotifyCommand(CBN_CLOSEUP);
       });
    if ((GetStyle() & 0x3) != CBS_DROPDOWNLIST)
    {
        On(wxEVT_TEXT,
           [this](wxCommandEvent&)
           {
               if (m_pushing || GetText() == GetRowText(GetCurSel()))
                   return;
               CWndPeer::SetCurSel(-1);
               NotifyCommand(CBN_EDITCHANGE);
           });
    }
}

void CWxListPeer::BindListBoxEvents()
{
    On(wxEVT_LISTBOX,
       [this](wxCommandEvent&)
       {
           if (m_pushing)
               return;
           auto* list = static_cast<wxListBox*>(m_window);
           if (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
           {
               const HWND self = GetHandle();
               for (int i = 0; i < GetRowCount() && IsWindow(self); ++i)
                   SetRowState(i, list->IsSelected(i) ? LVIS_SELECTED : 0, LVIS_SELECTED);
               if (IsWindow(self))
                   NotifyCommand(LBN_SELCHANGE);
               return;
           }
           UserSelectRow(list->GetSelection());
       });
    On(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { NotifyCommand(LBN_DBLCLK); });
}

void CWxListPeer::BindListViewEvents()
{
    auto sync = [this](wxListEvent& e)
    {
        if (m_pushing)
            return;
        auto* list = static_cast<wxListCtrl*>(m_window);
        const long item = e.GetIndex();
        if (!IsRow(static_cast<int>(item)))
            return;
        const int native = list->GetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        UINT state = 0;
        if (native & wxLIST_STATE_SELECTED)
            state |= LVIS_SELECTED;
        if (native & wxLIST_STATE_FOCUSED)
            state |= LVIS_FOCUSED;
        SetRowState(static_cast<int>(item), state, LVIS_SELECTED | LVIS_FOCUSED);
    };
    // The user's tick in a check-box list becomes the row's state image (2 ticked, 1 not).
    const auto tick = [this](wxListEvent& e, bool ticked)
    {
        if (m_pushing || !IsRow(static_cast<int>(e.GetIndex())))
            return;
        SetRowState(static_cast<int>(e.GetIndex()), INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1),
                    LVIS_STATEIMAGEMASK);
    };
    On(wxEVT_LIST_ITEM_CHECKED, [tick](wxListEvent& e) { tick(e, true); });
    On(wxEVT_LIST_ITEM_UNCHECKED, [tick](wxListEvent& e) { tick(e, false); });
    On(wxEVT_LIST_ITEM_SELECTED, sync);
    On(wxEVT_LIST_ITEM_DESELECTED, sync);
    On(wxEVT_LIST_ITEM_FOCUSED, sync);
    // A label edit the widget starts (a click on a selected item's label) or that the layer
    // asks for is offered to the layer; the end event hands it the text typed.
    On(wxEVT_LIST_BEGIN_LABEL_EDIT,
       [this](wxListEvent& e)
       {
           const int item = static_cast<int>(e.GetIndex());
           if (GetEditedRow() != item && !NotifyRowLabelEditBegin(item))
               e.Veto();
       });
    On(wxEVT_LIST_END_LABEL_EDIT,
       [this](wxListEvent& e)
       {
           const int item = static_cast<int>(e.GetIndex());
           const CString text = FromWx(e.GetLabel());
           if (!NotifyRowLabelEditEnd(item, e.IsEditCancelled() ? nullptr : &text))
               e.Veto();
       });
    On(wxEVT_LIST_ITEM_ACTIVATED,
       [this](wxListEvent& e)
       {
           NMITEMACTIVATE info;
           info.iItem = static_cast<int>(e.GetIndex());
           NotifyParent(info.hdr, NM_DBLCLK);
       });
    On(wxEVT_LIST_ITEM_RIGHT_CLICK,
       [this](wxListEvent& e)
       {
           NMITEMACTIVATE info;
           info.iItem = static_cast<int>(e.GetIndex());
           NotifyParent(info.hdr, NM_RCLICK);
       });
    On(wxEVT_LIST_KEY_DOWN,
       [this](wxListEvent& e)
       {
           e.Skip();
           NMLVKEYDOWN info;
           info.wVKey = static_cast<WORD>(e.GetKeyCode() == WXK_DELETE ? VK_DELETE : e.GetKeyCode());
           NotifyParent(info.hdr, LVN_KEYDOWN);
       });
    if (wxWindow* rows = ListRowsWindow(m_window); rows != m_window)
        rows->Bind(wxEVT_PAINT,
                   [this, rows, alive = Alive()](wxPaintEvent& e)
                   {
                       if (alive.expired())
                           e.Skip();
                       else
                           OnRowsPaint(*rows, e);
                   });
    On(wxEVT_LIST_COL_CLICK,
       [this](wxListEvent& e)
       {
           NMLISTVIEW info;
           info.iSubItem = e.GetColumn();
           NotifyParent(info.hdr, LVN_COLUMNCLICK);
       });
    // A click is reported once the list has taken it (selection first, as the control
    // does).
    On(wxEVT_LEFT_UP,
       [this](wxMouseEvent& e)
       {
           e.Skip();
           const HWND self = GetHandle();
           // The list hands on the clicks of the window that shows its rows, in that
           // window's coordinates: its hit test takes them so, while the parent is told
           // the point in the list's own coordinates, the header included.
           const wxPoint at = e.GetPosition();
           wxWindow* rows = ListRowsWindow(m_window);
           const wxPoint inList = m_window->ScreenToClient(rows->ClientToScreen(at));
           CallAfter(
               [this, self, at, inList]
               {
                   if (!IsWindow(self) || !m_window)
                       return;
                   int flags = 0;
                   NMITEMACTIVATE info;
                   info.iItem =
                       static_cast<int>(static_cast<wxListCtrl*>(m_window)->HitTest(at, flags));
                   info.ptAction = CPoint(inList.x, inList.y);
                   NotifyParent(info.hdr, NM_CLICK);
               });
       });
}

void CWxListPeer::BindTabEvents()
{
    // What the user does on the tabs themselves: the flag holds while the event is handled
    // (the toolkit changes the page inside it) and is dropped once it has been.
    const auto userInput = [this](wxEvent& e)
    {
        e.Skip();
        if (m_tabInput)
            return;
        m_tabInput = true;
        CallAfter([this] { m_tabInput = false; });
    };
    On(wxEVT_LEFT_DOWN,
       [this, userInput](wxMouseEvent& e)
       {
           auto* book = static_cast<wxBookCtrlBase*>(m_window);
           if (book->HitTest(e.GetPosition()) != wxNOT_FOUND)
               userInput(e);
           else
               e.Skip();
       });
    On(wxEVT_KEY_DOWN, [userInput](wxKeyEvent& e) { userInput(e); });
    On(wxEVT_NAVIGATION_KEY, [userInput](wxNavigationKeyEvent& e) { userInput(e); });
    On(wxEVT_NOTEBOOK_PAGE_CHANGING,
       [this](wxBookCtrlEvent& e)
       {
           if (m_pushing)
               return;
           const int index = e.GetSelection();
           const HWND self = GetHandle();
           // A change the user did not ask for (the toolkit's own, when the focus goes to a
           // control of a page not shown): the page shown comes back at once, with the focus.
           // It is let through rather than refused, as the toolkit undoes a refused change to
           // the page it last took for current, which may be none (it then shows the last).
           if (!m_tabInput)
           {
               CallAfter(
                   [this, self]
                   {
                       if (IsWindow(self))
                           ShowCurrentPageAgain();
                   });
               return;
           }
           e.Veto();
           CallAfter(
               [this, self, index]
               {
                   if (IsWindow(self))
                       UserSelectRow(index);
               });
       });
}

void CWxListPeer::ShowCurrentPageAgain()
{
    auto* book = static_cast<wxBookCtrlBase*>(m_window);
    const int current = GetCurSel();
    if (current < 0 || static_cast<size_t>(current) >= book->GetPageCount())
        return;
    if (book->GetSelection() != current)
    {
        const CPushGuard guard(m_pushing);
        book->ChangeSelection(static_cast<size_t>(current));
    }
    // Keys typed now must not go to a control the user cannot see.
    wxWindow* page = book->GetPage(static_cast<size_t>(current));
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
    {
        if (focus == page)
            return;
        if (focus->GetParent() == book)
        {
            page->SetFocus();
            return;
        }
    }
}

bool CWxListPeer::BeginRowLabelEdit(int index)
{
    auto* list = dynamic_cast<wxListCtrl*>(m_window);
    if (!list || !IsRow(index) || GetEditedRow() >= 0)
        return false;
    // The widget asks the layer through its begin event, which records the row.
    list->EditLabel(index);
    return GetEditedRow() == index;
}

bool CWxListPeer::EndRowLabelEdit(const CString* text)
{
    auto* list = dynamic_cast<wxListCtrl*>(m_window);
    const int index = GetEditedRow();
    wxTextCtrl* edit = list ? list->GetEditControl() : nullptr;
    if (!edit)
        return CWndPeer::EndRowLabelEdit(text);
    if (text && *text != GetRowText(index))
        edit->ChangeValue(ToWx(*text));
    // The widget's end event tells the layer.
    list->EndEditLabel(text == nullptr);
    if (GetEditedRow() == index)
        SetEditedRow(-1);
    return true;
}

bool CWxListPeer::DrawOwnerItem(wxDC& dc, const wxRect& rect, int item, int flags)
{
    // The dialog the list sits in (group boxes only frame controls).
    CWndPeer* target = GetParent();
    while (target && target->GetKind() == EWndKind::GroupBox)
        target = target->GetParent();
    if (!target || !target->GetWnd()->FindMessageEntry(WM_DRAWITEM, 0, 0))
        return false;
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context)
        return false;
    const wxSize size = dc.GetSize();
    CDC paint;
    if (!paint.AttachContext(context, CRect(0, 0, size.GetWidth(), size.GetHeight())))
        return false;
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = static_cast<UINT>(GetId());
    draw.itemID = static_cast<UINT>(item);
    if (flags & wxODCB_PAINTING_SELECTED)
        draw.itemState |= ODS_SELECTED;
    if (!IsEnabled())
        draw.itemState |= ODS_DISABLED;
    draw.hwndItem = GetHandle();
    draw.pDC = &paint;
    draw.rcItem = CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1);
    target->GetWnd()->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetId()),
                                  reinterpret_cast<LPARAM>(&draw));
    return true;
}

// CWxPeer: widget state, mirroring of rows, columns and nodes, and user events.
#include "platform/wx/CWxPeer.h"

#include "platform/wx/CWxHost.h"
#include "platform/wx/WxText.h"

#include "platform/CResourceStore.h"
#include "platform/paint/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CWnd.h"

#include <wx/graphics.h>

#include <algorithm>
#include <cmath>

namespace
{
/// A tree item's link back to its node.
class CNodeData : public wxTreeItemData
{
public:
    explicit CNodeData(CTreeNode* node) : m_node(node) {}
    CTreeNode* m_node;
};

wxImageList* MakeImageList(const CImageList& images)
{
    const CSize size = images.GetImageSize();
    auto* list = new wxImageList(size.cx, size.cy, true, images.GetImageCount());
    for (int i = 0; i < images.GetImageCount(); ++i)
    {
        const CImageEntry& entry = images.GetImage(i);
        wxBitmap bitmap;
        if (!entry.resource.IsEmpty())
        {
            if (auto data = CResourceStore::Find(entry.resource.str()))
                bitmap =
                    wxBitmapBundle::FromSVG(std::string(*data).c_str(), wxSize(size.cx, size.cy))
                        .GetBitmap(wxSize(size.cx, size.cy));
        }
        else
        {
            wxImage image(entry.width, entry.height);
            image.InitAlpha();
            for (int y = 0; y < entry.height; ++y)
            {
                for (int x = 0; x < entry.width; ++x)
                {
                    const std::uint32_t p = entry.pixels[static_cast<size_t>(y * entry.width + x)];
                    image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                    image.SetAlpha(x, y, (p >> 24) & 0xFF);
                }
            }
            bitmap = wxBitmap(image.Rescale(size.cx, size.cy));
        }
        if (!bitmap.IsOk())
            bitmap = wxBitmap(size.cx, size.cy);
        list->Add(bitmap);
    }
    return list;
}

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

class CPushGuard
{
public:
    explicit CPushGuard(int& counter) : m_counter(counter) { ++m_counter; }
    ~CPushGuard() { --m_counter; }
    CPushGuard(const CPushGuard&) = delete;
    CPushGuard& operator=(const CPushGuard&) = delete;

private:
    int& m_counter;
};
} // namespace

CWxPeer::CWxPeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent,
                 wxWindow* window)
    : CWndPeer(kind, id, style, parent), m_host(host), m_window(window)
{
    m_host.Register(m_window, GetHandle());
    if (kind == EWndKind::Spin)
        m_low = 100, m_high = 0;
    BindEvents();
}

CWxPeer::~CWxPeer()
{
    m_alive.reset();
    if (m_window)
    {
        m_host.Unregister(m_window);
        m_window->Unbind(wxEVT_DESTROY, &CWxPeer::Forget, this);
    }
}

void CWxPeer::Forget(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetWindow() == m_window)
    {
        m_host.Unregister(m_window);
        m_window = nullptr;
    }
}

void CWxPeer::DestroyNative()
{
    wxWindow* window = m_window;
    if (!window)
        return;
    m_host.Unregister(window);
    window->Unbind(wxEVT_DESTROY, &CWxPeer::Forget, this);
    m_window = nullptr;
    // A page of a tab control leaves the book first, which would otherwise delete it again;
    // an empty page keeps the tab.
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetParent()))
    {
        const int index = book->FindPage(window);
        if (index != wxNOT_FOUND)
        {
            const wxString text = book->GetPageText(static_cast<size_t>(index));
            const bool selected = book->GetSelection() == index;
            book->RemovePage(static_cast<size_t>(index));
            book->InsertPage(static_cast<size_t>(index), new wxPanel(book), text, selected);
        }
    }
    window->Hide();
    // Top-level windows go when the event loop is idle; children at once.
    window->Destroy();
}

// ---- Events ------------------------------------------------------------------------------

void CWxPeer::BindEvents()
{
    m_window->Bind(wxEVT_DESTROY, &CWxPeer::Forget, this);
    // The widgets outlive their peers (a dialog's widgets go when the event loop is idle);
    // a handler whose peer is gone passes its event on.
    const std::weak_ptr<int> alive = m_alive;
    auto On = [this, alive](const auto& type, auto fn)
    {
        using Event = typename std::decay_t<decltype(type)>::EventClass;
        m_window->Bind(type,
                       [alive, fn](Event& e) mutable
                       {
                           if (alive.expired())
                           {
                               e.Skip();
                               return;
                           }
                           fn(e);
                       });
    };
    const HWND self = GetHandle();
    // Mouse messages carry client coordinates and the MK_ flags as they are after the event
    // (a button that went down is held, one that came up is not).
    auto mouse = [this](UINT message, UINT pressed, UINT released)
    {
        return [this, message, pressed, released](wxMouseEvent& e)
        {
            e.Skip();
            const UINT flags = (CWxHost::MouseKeyFlagsOf(e) | pressed) & ~released;
            SendToWnd(message, flags,
                      MAKELPARAM(static_cast<UINT>(e.GetX()), static_cast<UINT>(e.GetY())));
        };
    };
    On(wxEVT_LEFT_DOWN,
       [this, self, down = mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0)](wxMouseEvent& e) mutable
       {
           down(e);
           if (IsWindow(self) && GetKind() == EWndKind::Static && (GetStyle() & SS_NOTIFY))
               NotifyCommand(STN_CLICKED);
       });
    On(wxEVT_LEFT_UP, mouse(WM_LBUTTONUP, 0, MK_LBUTTON));
    On(wxEVT_MOTION, mouse(WM_MOUSEMOVE, 0, 0));
    On(wxEVT_PAINT, [this](wxPaintEvent& e) { OnPaintEvent(e); });
    switch (GetKind())
    {
    case EWndKind::Dialog:
        On(wxEVT_CLOSE_WINDOW,
           [this](wxCloseEvent& e)
           {
               if (!e.CanVeto())
               {
                   e.Skip();
                   return;
               }
               e.Veto();
               SendToWnd(WM_CLOSE);
           });
        On(wxEVT_CHAR_HOOK,
           [this](wxKeyEvent& e)
           {
               if (e.GetKeyCode() == WXK_ESCAPE && !GetParent())
               {
                   SendToWnd(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                   return;
               }
               e.Skip();
           });
        break;
    case EWndKind::Edit:
        On(wxEVT_TEXT,
           [this](wxCommandEvent&)
           {
               if (!m_pushing)
                   NotifyCommand(EN_CHANGE);
           });
        On(wxEVT_SET_FOCUS,
           [this](wxFocusEvent& e)
           {
               e.Skip();
               NotifyCommand(EN_SETFOCUS);
           });
        On(wxEVT_KILL_FOCUS,
           [this](wxFocusEvent& e)
           {
               e.Skip();
               NotifyCommand(EN_KILLFOCUS);
           });
        break;
    case EWndKind::Button:
        On(wxEVT_BUTTON, [this](wxCommandEvent&) { NotifyCommand(BN_CLICKED); });
        break;
    case EWndKind::CheckBox:
        On(wxEVT_CHECKBOX,
           [this](wxCommandEvent&)
           {
               const DWORD type = GetStyle() & BS_TYPEMASK;
               // A manual check box only reports the click; its owner sets the state.
               if (type == BS_CHECKBOX || type == BS_3STATE)
               {
                   auto* box = static_cast<wxCheckBox*>(m_window);
                   box->SetValue(!box->GetValue());
               }
               NotifyCommand(BN_CLICKED);
           });
        break;
    case EWndKind::RadioButton:
        On(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { NotifyCommand(BN_CLICKED); });
        break;
    case EWndKind::ComboBox:
        On((GetStyle() & 0x3) == CBS_DROPDOWNLIST ? wxEVT_CHOICE : wxEVT_COMBOBOX,
           [this](wxCommandEvent& e)
           {
               if (m_pushing)
                   return;
               const int index = e.GetSelection();
               if (IsRow(index) && index != GetCurSel())
               {
                   SetCurSel(index);
                   NotifyCommand(CBN_SELCHANGE);
               }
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
        break;
    case EWndKind::ListBox:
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
        break;
    case EWndKind::ListView:
    {
        auto sync = [this](wxListEvent& e)
        {
            if (m_pushing)
                return;
            auto* list = static_cast<wxListCtrl*>(m_window);
            const long item = e.GetIndex();
            if (!IsRow(static_cast<int>(item)))
                return;
            const int native =
                list->GetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            UINT state = 0;
            if (native & wxLIST_STATE_SELECTED)
                state |= LVIS_SELECTED;
            if (native & wxLIST_STATE_FOCUSED)
                state |= LVIS_FOCUSED;
            SetRowState(static_cast<int>(item), state, LVIS_SELECTED | LVIS_FOCUSED);
        };
        On(wxEVT_LIST_ITEM_SELECTED, sync);
        On(wxEVT_LIST_ITEM_DESELECTED, sync);
        On(wxEVT_LIST_ITEM_FOCUSED, sync);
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
        break;
    }
    case EWndKind::TreeView:
        On(wxEVT_TREE_SEL_CHANGING,
           [this](wxTreeEvent& e)
           {
               if (m_pushing)
                   return;
               CTreeNode* node = NodeOf(e.GetItem());
               e.Veto();
               const HWND self = GetHandle();
               // The layer decides (its parent may refuse) and then selects the item.
               CallAfter(
                   [this, self, node]
                   {
                       if (IsWindow(self) && IsNode(node))
                           ChangeSelectedNode(node, 1);
                   });
           });
        On(wxEVT_TREE_ITEM_EXPANDED,
           [this](wxTreeEvent& e)
           {
               if (!m_pushing)
                   UserExpandNode(NodeOf(e.GetItem()), true);
           });
        On(wxEVT_TREE_ITEM_COLLAPSED,
           [this](wxTreeEvent& e)
           {
               if (!m_pushing)
                   UserExpandNode(NodeOf(e.GetItem()), false);
           });
        On(wxEVT_TREE_BEGIN_LABEL_EDIT,
           [this](wxTreeEvent& e)
           {
               CTreeNode* node = NodeOf(e.GetItem());
               NMTVDISPINFO info;
               info.item.hItem = reinterpret_cast<HTREEITEM>(node);
               info.item.lParam = node ? node->data : 0;
               if (!node || NotifyParent(info.hdr, TVN_BEGINLABELEDIT) != 0)
                   e.Veto();
           });
        On(wxEVT_TREE_END_LABEL_EDIT,
           [this](wxTreeEvent& e)
           {
               CTreeNode* node = NodeOf(e.GetItem());
               const std::string label(e.GetLabel().utf8_str());
               NMTVDISPINFO info;
               info.item.hItem = reinterpret_cast<HTREEITEM>(node);
               info.item.lParam = node ? node->data : 0;
               info.item.pszText = e.IsEditCancelled() ? nullptr : label.c_str();
               const LRESULT accept = node ? NotifyParent(info.hdr, TVN_ENDLABELEDIT) : 0;
               if (accept && node && !e.IsEditCancelled())
                   node->text = CString(label);
               else
                   e.Veto();
           });
        break;
    case EWndKind::Tab:
        On(wxEVT_NOTEBOOK_PAGE_CHANGING,
           [this](wxBookCtrlEvent& e)
           {
               if (m_pushing)
                   return;
               const int index = e.GetSelection();
               e.Veto();
               const HWND self = GetHandle();
               CallAfter(
                   [this, self, index]
                   {
                       if (IsWindow(self))
                           UserSelectRow(index);
                   });
           });
        break;
    case EWndKind::Spin:
    {
        auto spin = [this](wxSpinEvent& e, int delta)
        {
            e.Veto();
            const HWND self = GetHandle();
            UserSpin(delta);
            (void)self;
        };
        On(wxEVT_SPIN_UP, [spin](wxSpinEvent& e) { spin(e, 1); });
        On(wxEVT_SPIN_DOWN, [spin](wxSpinEvent& e) { spin(e, -1); });
        break;
    }
    case EWndKind::Slider:
        On(wxEVT_SLIDER,
           [this](wxCommandEvent&)
           {
               if (!m_pushing)
                   UserSlide(static_cast<wxSlider*>(m_window)->GetValue());
           });
        break;
    default:
        break;
    }
}

// ---- Window state --------------------------------------------------------------------------

CString CWxPeer::GetText() const
{
    if (!m_window)
        return CString();
    switch (GetKind())
    {
    case EWndKind::Dialog:
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(m_window))
            return FromWx(tlw->GetTitle());
        return FromWx(m_window->GetLabel());
    case EWndKind::Edit:
        return FromWx(static_cast<wxTextCtrl*>(m_window)->GetValue());
    case EWndKind::ComboBox:
        if (auto* combo = dynamic_cast<wxComboBox*>(m_window))
            return FromWx(combo->GetValue());
        return GetRowText(GetCurSel());
    default:
        return FromWx(m_window->GetLabel());
    }
}

void CWxPeer::SetText(const CString& text)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    switch (GetKind())
    {
    case EWndKind::Dialog:
        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(m_window))
            tlw->SetTitle(ToWx(text));
        else
            m_window->SetLabel(ToWx(text));
        break;
    case EWndKind::Edit:
    {
        auto* edit = static_cast<wxTextCtrl*>(m_window);
        const int limit = GetLimitText();
        edit->ChangeValue(ToWx(limit > 0 ? text.Left(limit) : text));
        edit->SetInsertionPointEnd();
        break;
    }
    case EWndKind::ComboBox:
        if (auto* combo = dynamic_cast<wxComboBox*>(m_window))
            combo->ChangeValue(ToWx(text));
        break;
    case EWndKind::ListBox:
    case EWndKind::ListView:
    case EWndKind::TreeView:
    case EWndKind::Tab:
    case EWndKind::Spin:
    case EWndKind::Slider:
    case EWndKind::Progress:
        break;
    default:
        m_window->SetLabel(ToWx(text));
        if (GetKind() == EWndKind::Static || GetKind() == EWndKind::Button)
            m_window->InvalidateBestSize();
        break;
    }
}

void CWxPeer::Enable(bool enable)
{
    if (m_window)
        m_window->Enable(enable);
}

bool CWxPeer::IsEnabled() const
{
    return m_window && m_window->IsThisEnabled();
}

void CWxPeer::Show(bool show)
{
    if (!m_window)
        return;
    // A book shows its pages itself (and drops the tab of a hidden one): only remember.
    if (dynamic_cast<wxBookCtrlBase*>(m_window->GetParent()))
    {
        m_pageShown = show;
        return;
    }
    if (m_window->IsShown() == show)
        return;
    m_window->Show(show);
    if (GetParent() && m_window->GetParent())
        m_window->GetParent()->Layout();
}

bool CWxPeer::IsVisible() const
{
    if (m_window && dynamic_cast<wxBookCtrlBase*>(m_window->GetParent()))
        return m_pageShown;
    return m_window && m_window->IsShown();
}

void CWxPeer::SetFocus()
{
    if (m_window)
        m_window->SetFocus();
}

bool CWxPeer::HasFocus() const
{
    wxWindow* focus = wxWindow::FindFocus();
    return m_window && focus && (focus == m_window || m_window->IsDescendant(focus));
}

CRect CWxPeer::GetRect() const
{
    if (!m_window)
        return CRect();
    const wxRect r = m_window->GetRect();
    return CRect(r.x, r.y, r.x + r.width, r.y + r.height);
}

void CWxPeer::SetRect(const CRect& rect)
{
    if (m_window)
        m_window->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
}

CSize CWxPeer::GetClientSize() const
{
    if (!m_window)
        return CSize();
    const wxSize s = m_window->GetClientSize();
    return CSize(s.x, s.y);
}

CPoint CWxPeer::ClientToScreen(CPoint point) const
{
    if (!m_window)
        return point;
    const wxPoint p = m_window->ClientToScreen(wxPoint(point.x, point.y));
    return CPoint(p.x, p.y);
}

void CWxPeer::SetBackgroundColor(COLORREF color)
{
    CWndPeer::SetBackgroundColor(color);
    if (!m_window)
        return;
    m_window->SetOwnBackgroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    m_window->Refresh();
}

void CWxPeer::Invalidate()
{
    if (m_window)
        m_window->Refresh();
}

void CWxPeer::Update()
{
    if (m_window)
        m_window->Update();
}

void CWxPeer::OnPaintEvent(wxPaintEvent& event)
{
    // Windows of the layer that paint themselves replace the widget's own painting; the rest
    // are left to the toolkit.
    CWnd* wnd = GetWnd();
    if (!m_window || !wnd->FindMessageEntry(WM_PAINT, 0, 0))
    {
        event.Skip();
        return;
    }
    wxPaintDC dc(m_window);
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context)
        return;
    const std::weak_ptr<int> alive = m_alive;
    m_paintContext = context;
    SendToWnd(WM_PAINT);
    if (!alive.expired())
        m_paintContext = nullptr;
}

bool CWxPeer::AttachPaintSurface(CDC& dc)
{
    if (!m_paintContext)
        return false;
    return dc.AttachContext(m_paintContext, CRect(CPoint(), GetClientSize())) != FALSE;
}

LOGFONT CWxPeer::GetDefaultFont()
{
    const wxFont font = m_window ? m_window->GetFont() : wxNullFont;
    if (!font.IsOk())
        return CWndPeer::GetDefaultFont();
    LOGFONT logFont;
    // The painter draws at 96 pixels per inch, as the toolkit's fonts are laid out here.
    logFont.lfHeight = -static_cast<LONG>(std::lround(font.GetFractionalPointSize() * 96 / 72));
    logFont.lfWeight = font.GetNumericWeight();
    logFont.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    logFont.lfUnderline = font.GetUnderlined();
    logFont.lfStrikeOut = font.GetStrikethrough();
    const std::string face(font.GetFaceName().utf8_str());
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    return logFont;
}

void CWxPeer::OnFontChanged()
{
    LOGFONT logFont;
    if (!m_window || !GetFont().GetLogFont(&logFont))
        return;
    // Pixel heights back to points; a positive (cell) height counts as the character height.
    const double points = std::abs(logFont.lfHeight) * 72.0 / 96;
    wxFontInfo info(points > 0 ? points : wxNORMAL_FONT->GetFractionalPointSize());
    info.FaceName(wxString::FromUTF8(logFont.lfFaceName))
        .Weight(logFont.lfWeight > 0 ? logFont.lfWeight : wxFONTWEIGHT_NORMAL)
        .Italic(logFont.lfItalic != 0)
        .Underlined(logFont.lfUnderline != 0)
        .Strikethrough(logFont.lfStrikeOut != 0);
    m_window->SetFont(wxFont(info));
    m_window->InvalidateBestSize();
    m_window->Refresh();
}

void CWxPeer::SetRedraw(bool redraw)
{
    if (!m_window)
        return;
    if (!redraw && m_frozen == 0)
    {
        m_window->Freeze();
        m_frozen = 1;
    }
    else if (redraw && m_frozen)
    {
        m_frozen = 0;
        m_window->Thaw();
    }
}

void CWxPeer::OnStyleChanged(DWORD oldStyle)
{
    if (!m_window)
        return;
    if (GetKind() == EWndKind::Edit && ((oldStyle ^ GetStyle()) & ES_READONLY))
        static_cast<wxTextCtrl*>(m_window)->SetEditable(!(GetStyle() & ES_READONLY));
    if (GetKind() == EWndKind::Static && ((oldStyle ^ GetStyle()) & SS_TYPEMASK))
    {
        long style = m_window->GetWindowStyleFlag() & ~(wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL);
        const DWORD type = GetStyle() & SS_TYPEMASK;
        if (type == SS_RIGHT)
            style |= wxALIGN_RIGHT;
        else if (type == SS_CENTER)
            style |= wxALIGN_CENTRE_HORIZONTAL;
        m_window->SetWindowStyleFlag(style);
        m_window->Refresh();
    }
}

void CWxPeer::SetSel(int start, int end)
{
    auto* edit = dynamic_cast<wxTextEntry*>(m_window);
    if (!edit)
        return;
    const long last = edit->GetLastPosition();
    if (start == -1)
    {
        edit->SetInsertionPointEnd();
        return;
    }
    edit->SetSelection(std::min<long>(start, last), end < 0 ? last : std::min<long>(end, last));
}

void CWxPeer::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (auto* edit = dynamic_cast<wxTextEntry*>(m_window))
    {
        long from = 0;
        long to = 0;
        edit->GetSelection(&from, &to);
        start = static_cast<int>(from);
        end = static_cast<int>(to);
    }
}

void CWxPeer::SetLimitText(int limit)
{
    CWndPeer::SetLimitText(limit);
    if (auto* edit = dynamic_cast<wxTextEntry*>(m_window))
        edit->SetMaxLength(static_cast<unsigned long>(std::max(limit, 0)));
}

int CWxPeer::GetCheck() const
{
    if (auto* box = dynamic_cast<wxCheckBox*>(m_window))
    {
        switch (box->Get3StateValue())
        {
        case wxCHK_CHECKED:
            return BST_CHECKED;
        case wxCHK_UNDETERMINED:
            return BST_INDETERMINATE;
        default:
            return BST_UNCHECKED;
        }
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(m_window))
        return radio->GetValue() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void CWxPeer::SetCheck(int check)
{
    const CPushGuard guard(m_pushing);
    if (auto* box = dynamic_cast<wxCheckBox*>(m_window))
    {
        if (check == BST_INDETERMINATE && box->Is3State())
            box->Set3StateValue(wxCHK_UNDETERMINED);
        else
            box->SetValue(check != BST_UNCHECKED);
    }
    else if (auto* radio = dynamic_cast<wxRadioButton*>(m_window))
        radio->SetValue(check != BST_UNCHECKED);
}

void CWxPeer::SetRange(int low, int high)
{
    m_low = low;
    m_high = high;
    const CPushGuard guard(m_pushing);
    const int lo = std::min(low, high);
    const int hi = std::max(low, high);
    if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
        spin->SetRange(lo, hi);
    else if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetRange(lo, hi);
    else if (auto* gauge = dynamic_cast<wxGauge*>(m_window))
        gauge->SetRange(std::max(hi - lo, 1));
}

void CWxPeer::GetRange(int& low, int& high) const
{
    low = m_low;
    high = m_high;
}

void CWxPeer::SetPos(int pos)
{
    const CPushGuard guard(m_pushing);
    if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
        spin->SetValue(pos);
    else if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        slider->SetValue(pos);
    else if (auto* gauge = dynamic_cast<wxGauge*>(m_window))
        gauge->SetValue(std::clamp(pos - std::min(m_low, m_high), 0, gauge->GetRange()));
}

int CWxPeer::GetPos() const
{
    if (auto* spin = dynamic_cast<wxSpinButton*>(m_window))
        return spin->GetValue();
    if (auto* slider = dynamic_cast<wxSlider*>(m_window))
        return slider->GetValue();
    if (auto* gauge = dynamic_cast<wxGauge*>(m_window))
        return gauge->GetValue() + std::min(m_low, m_high);
    return 0;
}

int CWxPeer::GetTopIndex() const
{
    if (auto* list = dynamic_cast<wxListBox*>(m_window))
        return list->GetTopItem();
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window))
        return static_cast<int>(view->GetTopItem());
    return CWndPeer::GetTopIndex();
}

void CWxPeer::SetTopIndex(int index)
{
    CWndPeer::SetTopIndex(index);
    if (auto* list = dynamic_cast<wxListBox*>(m_window); list && IsRow(index))
        list->SetFirstItem(index);
}

void CWxPeer::EnsureVisible(int index)
{
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window); view && IsRow(index))
        view->EnsureVisible(index);
    else if (auto* list = dynamic_cast<wxListBox*>(m_window); list && IsRow(index))
        list->EnsureVisible(index);
}

void CWxPeer::ShowSortIndicator(int column, bool ascending)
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

void CWxPeer::FillListRow(int index)
{
    auto* view = static_cast<wxListCtrl*>(m_window);
    const CListRow& row = GetRow(index);
    for (int c = 0; c < GetColumnCount(); ++c)
        view->SetItem(index, c, ToWx(GetRowText(index, c)), c == 0 ? row.image : -1);
}

void CWxPeer::InsertNativeRow(int index)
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
        static_cast<wxListCtrl*>(m_window)->InsertItem(index, text, GetRow(index).image);
        FillListRow(index);
        break;
    case EWndKind::Tab:
    {
        auto* book = static_cast<wxNotebook*>(m_window);
        book->InsertPage(static_cast<size_t>(index), new wxPanel(book), text, false);
        break;
    }
    default:
        break;
    }
}

void CWxPeer::OnRowsReset()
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
        static_cast<wxNotebook*>(m_window)->DeleteAllPages();
        break;
    default:
        return;
    }
    for (int i = 0; i < GetRowCount(); ++i)
        InsertNativeRow(i);
    OnSelectionChanged();
}

void CWxPeer::OnRowInserted(int index)
{
    if (!m_window)
        return;
    const CPushGuard guard(m_pushing);
    InsertNativeRow(index);
}

void CWxPeer::OnRowDeleted(int index)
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
        static_cast<wxNotebook*>(m_window)->DeletePage(static_cast<size_t>(index));
        break;
    default:
        break;
    }
}

void CWxPeer::OnRowChanged(int index)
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
        static_cast<wxNotebook*>(m_window)->SetPageText(static_cast<size_t>(index), text);
        break;
    default:
        break;
    }
}

void CWxPeer::OnSelectionChanged()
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
            static_cast<wxNotebook*>(m_window)->ChangeSelection(static_cast<size_t>(GetCurSel()));
        break;
    default:
        break;
    }
}

void CWxPeer::OnColumnsChanged()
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
    view->DeleteAllItems();
    for (int i = 0; i < GetRowCount(); ++i)
        InsertNativeRow(i);
    OnSelectionChanged();
}

void CWxPeer::OnImageListChanged(int which)
{
    const CImageList* images = GetImageList(which);
    if (auto* view = dynamic_cast<wxListCtrl*>(m_window))
    {
        const int type = which == 0   ? wxIMAGE_LIST_NORMAL
                         : which == 1 ? wxIMAGE_LIST_SMALL
                                      : wxIMAGE_LIST_STATE;
        view->AssignImageList(images ? MakeImageList(*images) : nullptr, type);
        // A report list draws the small images; the code often sets only one list.
        if (which == 0 && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT && !GetImageList(1))
            view->SetImageList(view->GetImageList(wxIMAGE_LIST_NORMAL), wxIMAGE_LIST_SMALL);
    }
    else if (auto* tree = dynamic_cast<wxTreeCtrl*>(m_window))
    {
        if (which == 0)
            tree->AssignImageList(images ? MakeImageList(*images) : nullptr);
        else if (which == 2)
            tree->AssignStateImageList(images ? MakeImageList(*images) : nullptr);
    }
}

void CWxPeer::AttachPage(int index, wxWindow* page)
{
    auto* book = dynamic_cast<wxNotebook*>(m_window);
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
        pagePeer->m_pageShown = shown;
    old->Destroy();
}

// ---- Geometry of list and tree views ------------------------------------------------------

bool CWxPeer::GetRowRect(int index, CRect& rect) const
{
    auto* view = dynamic_cast<wxListCtrl*>(m_window);
    wxRect r;
    if (!view || !IsRow(index) || !view->GetItemRect(index, r, wxLIST_RECT_BOUNDS))
        return false;
    rect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    return true;
}

int CWxPeer::GetCountPerPage() const
{
    auto* view = dynamic_cast<wxListCtrl*>(m_window);
    return view ? view->GetCountPerPage() : 0;
}

CTreeNode* CWxPeer::HitTestNode(CPoint point, UINT& flags) const
{
    flags = TVHT_NOWHERE;
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return nullptr;
    int found = 0;
    const wxTreeItemId id = tree->HitTest(wxPoint(point.x, point.y), found);
    static const struct
    {
        int wx;
        UINT flag;
    } kFlags[] = {
        {wxTREE_HITTEST_ABOVE, TVHT_ABOVE},
        {wxTREE_HITTEST_BELOW, TVHT_BELOW},
        {wxTREE_HITTEST_NOWHERE, TVHT_NOWHERE},
        {wxTREE_HITTEST_ONITEMBUTTON, TVHT_ONITEMBUTTON},
        {wxTREE_HITTEST_ONITEMICON, TVHT_ONITEMICON},
        {wxTREE_HITTEST_ONITEMINDENT, TVHT_ONITEMINDENT},
        {wxTREE_HITTEST_ONITEMLABEL, TVHT_ONITEMLABEL},
        {wxTREE_HITTEST_ONITEMRIGHT, TVHT_ONITEMRIGHT},
        {wxTREE_HITTEST_ONITEMSTATEICON, TVHT_ONITEMSTATEICON},
        {wxTREE_HITTEST_TOLEFT, TVHT_TOLEFT},
        {wxTREE_HITTEST_TORIGHT, TVHT_TORIGHT},
    };
    UINT mapped = 0;
    for (const auto& f : kFlags)
    {
        if (found & f.wx)
            mapped |= f.flag;
    }
    flags = mapped ? mapped : TVHT_NOWHERE;
    return NodeOf(id);
}

// ---- Nodes ---------------------------------------------------------------------------------

CTreeNode* CWxPeer::NodeOf(const wxTreeItemId& id) const
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree || !id.IsOk())
        return nullptr;
    auto* data = static_cast<CNodeData*>(tree->GetItemData(id));
    return data && IsNode(data->m_node) ? data->m_node : nullptr;
}

void CWxPeer::InsertNativeNode(CTreeNode* node)
{
    auto* tree = static_cast<wxTreeCtrl*>(m_window);
    wxTreeItemId parent;
    if (node->parent == &GetTreeRoot())
    {
        parent = tree->GetRootItem();
        if (!parent.IsOk())
            parent = tree->AddRoot("");
    }
    else
        parent = m_nodes.at(node->parent);
    const auto& siblings = node->parent->children;
    size_t position = 0;
    while (position < siblings.size() && siblings[position].get() != node)
        ++position;
    const wxTreeItemId id = tree->InsertItem(parent, position, ToWx(node->text), node->image,
                                             node->selectedImage, new CNodeData(node));
    m_nodes[node] = id;
    for (const auto& child : node->children)
        InsertNativeNode(child.get());
    if (node->expanded)
        tree->Expand(id);
}

void CWxPeer::OnNodeInserted(CTreeNode* node)
{
    if (!dynamic_cast<wxTreeCtrl*>(m_window))
        return;
    const CPushGuard guard(m_pushing);
    InsertNativeNode(node);
}

void CWxPeer::ForgetNodes(CTreeNode* node)
{
    m_nodes.erase(node);
    for (const auto& child : node->children)
        ForgetNodes(child.get());
}

void CWxPeer::OnNodeDeleting(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    if (node == &GetTreeRoot())
    {
        m_nodes.clear();
        tree->DeleteAllItems();
        return;
    }
    auto it = m_nodes.find(node);
    ForgetNodes(node);
    if (it != m_nodes.end())
        tree->Delete(it->second);
}

void CWxPeer::OnNodeChanged(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    if (node != &GetTreeRoot())
    {
        const wxTreeItemId id = m_nodes.at(node);
        tree->SetItemText(id, ToWx(node->text));
        tree->SetItemImage(id, node->image);
        tree->SetItemImage(id, node->selectedImage, wxTreeItemIcon_Selected);
    }
    // The children may have been put in another order: build them again when so.
    wxTreeItemId parent = node == &GetTreeRoot() ? tree->GetRootItem() : m_nodes.at(node);
    if (!parent.IsOk())
        return;
    wxTreeItemIdValue cookie;
    size_t i = 0;
    bool same = true;
    for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk();
         c = tree->GetNextChild(parent, cookie), ++i)
    {
        if (i >= node->children.size() || NodeOf(c) != node->children[i].get())
            same = false;
    }
    if (same && i == node->children.size())
        return;
    for (const auto& child : node->children)
        ForgetNodes(child.get());
    tree->DeleteChildren(parent);
    for (const auto& child : node->children)
        InsertNativeNode(child.get());
    OnNodeSelected(GetSelectedNode());
}

void CWxPeer::OnNodeSelected(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    if (!tree)
        return;
    const CPushGuard guard(m_pushing);
    auto it = node ? m_nodes.find(node) : m_nodes.end();
    if (it != m_nodes.end())
        tree->SelectItem(it->second);
    else
        tree->UnselectAll();
}

void CWxPeer::OnNodeExpanded(CTreeNode* node)
{
    auto* tree = dynamic_cast<wxTreeCtrl*>(m_window);
    auto it = tree ? m_nodes.find(node) : m_nodes.end();
    if (it == m_nodes.end())
        return;
    const CPushGuard guard(m_pushing);
    if (node->expanded)
        tree->Expand(it->second);
    else
        tree->Collapse(it->second);
}

// The shared part of back-end windows: handle registry, children, notifications, and the
// row, column and node collections of the item controls.
#include "platform/window/CWndPeer.h"

#include "platform/NumberText.h"
#include "platform/window/CButton.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/CEdit.h"
#include "platform/window/CGridCtrl.h"
#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CProgressCtrl.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CSpinButtonCtrl.h"
#include "platform/window/CStatic.h"
#include "platform/window/CTabCtrl.h"
#include "platform/window/CTreeCtrl.h"

#include <algorithm>
#include <unordered_set>

namespace
{
// Holds the state of back-end windows that the controls share: parent and child links, scroll
// bars, fonts, and the rows, columns and tree nodes of item controls. A window handle is the
// address of its peer, and it counts as valid while that address is in the set that the
// constructor and destructor maintain. Setters change the stored state first and then call an
// On... hook to announce it. The User... methods turn an action of the user into such a change
// plus WM_COMMAND, WM_NOTIFY or scroll messages to the parent's CWnd. Handlers run inside those
// calls and may delete nodes, rows or the window itself, so handles, node pointers and row data
// are checked again after several of them.
std::unordered_set<const CWndPeer*>& LivePeers()
{
    static std::unordered_set<const CWndPeer*> peers;
    return peers;
}

// Chooses the class of the object that stands for a window no program object has been bound to.
// Several kinds share a class, such as the four button kinds, while dialogs and custom windows get
// a plain CWnd.
std::unique_ptr<CWnd> MakeDefaultObject(EWndKind kind)
{
    switch (kind)
    {
    case EWndKind::Static:
    case EWndKind::Frame:
        return std::make_unique<CStatic>();
    case EWndKind::Edit:
        return std::make_unique<CEdit>();
    case EWndKind::Button:
    case EWndKind::CheckBox:
    case EWndKind::RadioButton:
    case EWndKind::GroupBox:
        return std::make_unique<CButton>();
    case EWndKind::ComboBox:
        return std::make_unique<CComboBox>();
    case EWndKind::ListBox:
        return std::make_unique<CListBox>();
    case EWndKind::ListView:
        return std::make_unique<CListCtrl>();
    case EWndKind::TreeView:
        return std::make_unique<CTreeCtrl>();
    case EWndKind::Tab:
        return std::make_unique<CTabCtrl>();
    case EWndKind::Spin:
        return std::make_unique<CSpinButtonCtrl>();
    case EWndKind::Slider:
        return std::make_unique<CSliderCtrl>();
    case EWndKind::Progress:
        return std::make_unique<CProgressCtrl>();
    case EWndKind::Grid:
        return std::make_unique<CGridCtrl>();
    case EWndKind::Dialog:
    case EWndKind::Custom:
        break;
    }
    return std::make_unique<CWnd>();
}

// The two list kinds state this in opposite ways: a list box allows one selection unless a style
// bit asks for more, while a list view allows many unless LVS_SINGLESEL is set. Other kinds never
// count as multiple.
bool IsMultiSelect(const CWndPeer& peer)
{
    if (peer.GetKind() == EWndKind::ListBox)
        return (peer.GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    if (peer.GetKind() == EWndKind::ListView)
        return (peer.GetStyle() & LVS_SINGLESEL) == 0;
    return false;
}
} // namespace

BOOL IsWindow(HWND hWnd)
{
    return CWndPeer::FromHandle(hWnd) != nullptr;
}

CWndPeer::CWndPeer(EWndKind kind, int id, DWORD style, CWndPeer* parent)
    : m_kind(kind), m_id(id), m_style(style), m_parent(parent)
{
    LivePeers().insert(this);
    // This link does not own the child. Ownership is a separate list filled by AdoptChild, so a
    // peer can be in m_children without being in m_ownedChildren.
    if (m_parent)
        m_parent->m_children.push_back(this);
}

CWndPeer::~CWndPeer()
{
    // Leaving the live set first makes FromHandle answer null for this window while its children
    // are still being torn down.
    LivePeers().erase(this);
    // Owned controls go first, while the parent link they unhook from still exists.
    while (!m_ownedChildren.empty())
        m_ownedChildren.pop_back();
    if (m_parent)
        std::erase(m_parent->m_children, this);
    // Both objects can be reached after this body ends, so neither may keep the handle of a dead
    // peer. The default object is owned and is destroyed afterwards as a member; the subclassing
    // object belongs to someone else and lives on.
    if (m_pDefaultWnd)
        m_pDefaultWnd->m_hWnd = nullptr;
    if (m_pSubclass)
        m_pSubclass->m_hWnd = nullptr;
}

// The handle is only looked up by value and not dereferenced before it is found, so a handle of a
// destroyed window or a null one yields null instead of a bad read.
CWndPeer* CWndPeer::FromHandle(HWND hWnd)
{
    auto* peer = reinterpret_cast<CWndPeer*>(hWnd);
    return LivePeers().count(peer) ? peer : nullptr;
}

void CWndPeer::SetStyle(DWORD style)
{
    const DWORD old = m_style;
    // The new style is stored before the hook runs, so the hook reads the new value from the peer
    // and gets the old one as its argument.
    m_style = style;
    if (old != style)
        OnStyleChanged(old);
}

// A subclassing object takes precedence over the default one. The default object is made on first
// use, and the peer keeps ownership of it unless ReleaseDefaultWnd hands it over, so callers must
// not delete the result.
CWnd* CWndPeer::GetWnd()
{
    if (m_pSubclass)
        return m_pSubclass;
    if (!m_pDefaultWnd)
    {
        m_pDefaultWnd = MakeDefaultObject(m_kind);
        m_pDefaultWnd->m_hWnd = GetHandle();
    }
    return m_pDefaultWnd.get();
}

// Merges only the parts named in fMask into the stored state, then restores the limits of page and
// position whatever was changed. A call that only shrinks the range can therefore move the
// position too.
void CWndPeer::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw)
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    TScrollBarState& state = m_scrollBars[bar];
    SCROLLINFO& own = state.info;
    if (info.fMask & SIF_RANGE)
    {
        own.nMin = info.nMin;
        own.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
        own.nPage = info.nPage;
    if (info.fMask & SIF_POS)
        own.nPos = info.nPos;
    // Unlike the range, page and position, this flag is replaced on every call: leaving
    // SIF_DISABLENOSCROLL out of the mask turns it off.
    state.disableNoScroll = (info.fMask & SIF_DISABLENOSCROLL) != 0;
    // The page never exceeds the range, and the position stays where a whole page fits.
    const long long span = static_cast<long long>(own.nMax) - own.nMin + 1;
    // The span is computed in 64 bits because the full int range does not fit in an int. A range
    // whose maximum lies below its minimum has no room for a page, so the page becomes 0.
    if (span <= 0)
        own.nPage = 0;
    else if (static_cast<long long>(own.nPage) > span)
        own.nPage = static_cast<UINT>(span);
    const long long page = own.nPage;
    // With range 0 to 99 and page 10 the highest position is 99 - 9 = 90, so a request for 95 is
    // stored as 90. Without a page it is the maximum itself. The outer max keeps the upper bound
    // from falling below nMin, which std::clamp requires.
    const long long highest =
        std::max<long long>(own.nMin, static_cast<long long>(own.nMax) - (page ? page - 1 : 0));
    own.nPos = static_cast<int>(std::clamp<long long>(own.nPos, own.nMin, highest));
    // A drag position left by SetScrollTrackPos ends here, since each update makes the track
    // position equal to the settled one.
    own.nTrackPos = own.nPos;
    OnScrollInfoChanged(bar, redraw);
}

// Fills only the members that the caller's fMask asks for and leaves the others as they were, so
// the mask must be set before the call.
bool CWndPeer::GetScrollInfo(int bar, SCROLLINFO& info) const
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    const SCROLLINFO& own = m_scrollBars[bar].info;
    if (info.fMask & SIF_RANGE)
    {
        info.nMin = own.nMin;
        info.nMax = own.nMax;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = own.nPage;
    if (info.fMask & SIF_POS)
        info.nPos = own.nPos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = own.nTrackPos;
    return true;
}

// A bar with an empty range, such as 0 to 0, is hidden unless the last SetScrollInfo asked for
// SIF_DISABLENOSCROLL, which keeps it in view.
bool CWndPeer::IsScrollBarShown(int bar) const
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    const TScrollBarState& state = m_scrollBars[bar];
    return state.disableNoScroll || state.info.nMax > state.info.nMin;
}

void CWndPeer::SetScrollTrackPos(int bar, int pos)
{
    // Only the track position moves. nPos keeps the settled value until SetScrollInfo is called,
    // so a handler can tell a drag in progress from its result.
    if (bar == SB_HORZ || bar == SB_VERT)
        m_scrollBars[bar].info.nTrackPos = pos;
}

// Works on each bar separately and calls the hook only for those that change. With SB_BOTH and one
// bar already in the wanted state, the other alone is updated and the answer is still true.
bool CWndPeer::EnableScrollBar(int bar, UINT arrows)
{
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)
        return false;
    arrows &= ESB_DISABLE_BOTH;
    bool changed = false;
    for (const int each : {SB_HORZ, SB_VERT})
    {
        if (bar != SB_BOTH && bar != each)
            continue;
        UINT& disabled = m_scrollBars[each].disabledArrows;
        if (disabled == arrows)
            continue;
        disabled = arrows;
        changed = true;
        OnScrollInfoChanged(each, true);
    }
    return changed;
}

UINT CWndPeer::GetScrollBarDisabledArrows(int bar) const
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return ESB_ENABLE_BOTH;
    return m_scrollBars[bar].disabledArrows;
}

// Needs both a range to scroll in and no disabled arrow, so greying out a single arrow already
// makes the answer false.
bool CWndPeer::IsScrollBarEnabled(int bar) const
{
    if (bar != SB_HORZ && bar != SB_VERT)
        return false;
    const TScrollBarState& state = m_scrollBars[bar];
    return state.info.nMax > state.info.nMin && state.disabledArrows == ESB_ENABLE_BOTH;
}

// Direct children are tried before the contents of group boxes, so with duplicate ids a direct
// child wins over a nested one, and otherwise the earliest in child order. Child dialogs are
// neither matched nor searched, which keeps their control ids apart from those of this window.
CWndPeer* CWndPeer::FindChild(int id) const
{
    for (CWndPeer* child : m_children)
    {
        if (child->m_id == id && child->m_kind != EWndKind::Dialog)
            return child;
    }
    for (CWndPeer* child : m_children)
    {
        if (child->m_kind == EWndKind::GroupBox)
        {
            if (CWndPeer* found = child->FindChild(id))
                return found;
        }
    }
    return nullptr;
}

// Hands the default object to the caller only when wnd is that very object. The member is null
// afterwards, so a later GetWnd makes a new one unless a subclassing object is bound.
std::unique_ptr<CWnd> CWndPeer::ReleaseDefaultWnd(const CWnd* wnd)
{
    if (!wnd || m_pDefaultWnd.get() != wnd)
        return nullptr;
    return std::move(m_pDefaultWnd);
}

CWndPeer* CWndPeer::AdoptChild(std::unique_ptr<CWndPeer> child)
{
    // Only ownership is taken here; the child has already linked itself to the parent given to its
    // constructor.
    m_ownedChildren.push_back(std::move(child));
    return m_ownedChildren.back().get();
}

// Moves the link and, if the old parent owned this peer, the ownership as well. The peer goes to
// the end of the new parent's children, which matters to methods that depend on that order, such
// as GetRadioGroup.
bool CWndPeer::SetParentPeer(CWndPeer* parent)
{
    if (!parent || parent == m_parent || parent == this)
        return false;
    std::unique_ptr<CWndPeer> owned;
    if (m_parent)
    {
        auto& list = m_parent->m_ownedChildren;
        auto it = std::find_if(list.begin(), list.end(),
                               [this](const std::unique_ptr<CWndPeer>& p) { return p.get() == this; });
        if (it != list.end())
        {
            // Ownership is parked in a local variable while the old list is edited. Erasing the
            // entry without moving it out first would destroy this object in the middle of its own
            // method.
            owned = std::move(*it);
            list.erase(it);
        }
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    parent->m_children.push_back(this);
    if (owned)
        parent->m_ownedChildren.push_back(std::move(owned));
    OnParentChanged();
    return true;
}

bool CWndPeer::DestroyOwnedChild(CWndPeer* child)
{
    auto it = std::find_if(m_ownedChildren.begin(), m_ownedChildren.end(),
                           [&](const auto& owned) { return owned.get() == child; });
    if (it == m_ownedChildren.end())
        return false;
    // Erasing the owning pointer runs the child's destructor, which also unhooks it from
    // m_children. The caller's pointer is dead after a true result.
    m_ownedChildren.erase(it);
    return true;
}

// Appends in depth-first order, each control followed by its own children, without clearing the
// vector. A child dialog is skipped together with everything inside it.
void CWndPeer::CollectControls(std::vector<CWndPeer*>& out) const
{
    for (CWndPeer* child : m_children)
    {
        if (child->m_kind == EWndKind::Dialog)
            continue;
        out.push_back(child);
        child->CollectControls(out);
    }
}

namespace
{
/// The window that receives a control's notifications: group boxes only frame controls.
CWndPeer* NotifyTarget(CWndPeer* parent)
{
    while (parent && parent->GetKind() == EWndKind::GroupBox)
        parent = parent->GetParent();
    return parent;
}
} // namespace

// Reports a control event as WM_COMMAND, with the id in the low word and the code in the high
// word, so only the low 16 bits of the id arrive. Without a parent to receive it the event is
// dropped.
void CWndPeer::NotifyCommand(UINT code)
{
    CWndPeer* target = NotifyTarget(m_parent);
    if (!target)
        return;
    target->GetWnd()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(m_id), code),
                                  reinterpret_cast<LPARAM>(GetHandle()));
}

// Completes the header and sends it as WM_NOTIFY. Callers pass the hdr of a larger structure,
// which must stay alive until the return because handlers get its address. The answer is 0 when
// there is no parent, which the callers of the ...ING notifications take as permission.
LRESULT CWndPeer::NotifyParent(NMHDR& header, UINT code)
{
    header.hwndFrom = GetHandle();
    header.idFrom = static_cast<UINT_PTR>(static_cast<UINT>(m_id));
    header.code = code;
    // The control's own object sees its notification first and may keep it from the parent.
    CWnd* self = GetWnd();
    if (const CMessageMapEntry* entry =
            self->FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, LOWORD(code), 0))
    {
        // The handle is copied to a local because the reflected handler may destroy this peer,
        // after which no member may be read.
        const HWND handle = GetHandle();
        LRESULT result = 0;
        AFX_NOTIFY notify;
        notify.pResult = &result;
        notify.pNMHDR = &header;
        CMsgArgs args;
        args.message = WM_REFLECT_BASE + WM_NOTIFY;
        args.code = MAKELONG(code, WM_NOTIFY);
        args.extra = &notify;
        // A nonzero answer from the handler ends the notification here. The window test comes
        // before m_parent is used, since a destroyed control has no parent to ask.
        if (entry->handler(self, args) || !IsWindow(handle))
            return result;
    }
    CWndPeer* target = NotifyTarget(m_parent);
    if (!target)
        return 0;
    return target->GetWnd()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_id),
                                         reinterpret_cast<LPARAM>(&header));
}

bool CWndPeer::PreTranslate(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = GetHandle();
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE;
}

LRESULT CWndPeer::SendToWnd(UINT message, WPARAM wParam, LPARAM lParam)
{
    return GetWnd()->SendMessage(message, wParam, lParam);
}

// The message carries the address of the caller's path list, so a handler must copy what it needs
// before it returns. True means that the drop was delivered, not that a handler used it.
bool CWndPeer::UserDropFiles(const std::vector<CString>& paths)
{
    if (!m_acceptFiles || paths.empty())
        return false;
    (void)SendToWnd(WM_DROPFILES, reinterpret_cast<WPARAM>(&paths), 0);
    return true;
}

// ---- Fonts -----------------------------------------------------------------------------

LOGFONT CWndPeer::GetDefaultFont()
{
    LOGFONT font;
    // Asking the parent can climb to the top-level window, because each ancestor without a font
    // takes its own from its parent in the same way.
    if (m_parent)
        m_parent->GetFont().GetLogFont(&font);
    else
    {
        CFont dialogFont;
        // The size is given in tenths of a point, so 80 means 8 points.
        dialogFont.CreatePointFont(80, "MS Shell Dlg");
        dialogFont.GetLogFont(&font);
    }
    return font;
}

// Copies the inherited description on first use and keeps it. From then on the font is independent
// of the parent's, so a later SetFont on the parent does not alter m_font here.
CFont& CWndPeer::GetFont()
{
    if (!m_font)
    {
        const LOGFONT font = GetDefaultFont();
        m_font = std::make_unique<CFont>();
        m_font->CreateFontIndirect(&font);
    }
    return *m_font;
}

void CWndPeer::SetFont(const LOGFONT& font)
{
    // An existing CFont object is refilled and not replaced, so references handed out by GetFont
    // stay valid.
    if (!m_font)
        m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&font);
    OnFontChanged();
}

// ---- Rows ------------------------------------------------------------------------------

int CWndPeer::InsertRow(int index, const CString& text)
{
    // An index outside 0 to the row count, such as -1, means append; the returned index is the one
    // really used.
    if (index < 0 || index > GetRowCount())
        index = GetRowCount();
    CListRow row;
    row.texts.push_back(text);
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // Keeps the edit on the same row: when row 3 is edited, an insertion at 2 or at 3 makes it row
    // 4. With no edit the value is -1 and the test cannot hold.
    if (m_editedRow >= index)
        ++m_editedRow;
    OnRowInserted(index);
    return index;
}

bool CWndPeer::DeleteRow(int index)
{
    if (!IsRow(index))
        return false;
    m_rows.erase(m_rows.begin() + index);
    // Deleting the edited row drops the edit without a notification, and deleting an earlier one
    // shifts it: with row 3 edited, removing row 1 leaves the edit on row 2.
    if (m_editedRow == index)
        m_editedRow = -1;
    else if (m_editedRow > index)
        --m_editedRow;
    OnRowDeleted(index);
    return true;
}

void CWndPeer::DeleteAllRows()
{
    m_rows.clear();
    m_topIndex = 0;
    m_editedRow = -1;
    OnRowsReset();
}

CString CWndPeer::GetRowText(int index, int column) const
{
    if (!IsRow(index) || column < 0)
        return CString();
    const CListRow& row = m_rows[static_cast<size_t>(index)];
    // A row stores texts only up to the last column that was set, so a missing entry reads as
    // empty text and is not an error.
    return static_cast<size_t>(column) < row.texts.size() ? row.texts[static_cast<size_t>(column)]
                                                          : CString();
}

// Lengthens the row's texts as needed and does not compare the column with the column count, so
// rows also work in controls without columns. SetCellLook, in contrast, refuses a column that does
// not exist.
bool CWndPeer::SetRowText(int index, int column, const CString& text)
{
    if (!IsRow(index) || column < 0)
        return false;
    CListRow& row = m_rows[static_cast<size_t>(index)];
    if (row.texts.size() <= static_cast<size_t>(column))
        row.texts.resize(static_cast<size_t>(column) + 1);
    row.texts[static_cast<size_t>(column)] = text;
    OnRowChanged(index);
    return true;
}

bool CWndPeer::SetCellLook(int column, int row, const CCellLook& look)
{
    if (!IsRow(row) || column < 0 || column >= GetColumnCount())
        return false;
    std::vector<CCellLook>& looks = m_rows[static_cast<size_t>(row)].looks;
    if (looks.size() <= static_cast<size_t>(column))
        looks.resize(static_cast<size_t>(column) + 1);
    looks[static_cast<size_t>(column)] = look;
    OnRowChanged(row);
    return true;
}

// Null stands for a missing look and for a plain one alike. The pointer leads into the row's
// storage, so it must not be kept across changes to rows, columns or looks.
const CCellLook* CWndPeer::GetCellLook(int column, int row) const
{
    if (!IsRow(row) || column < 0)
        return nullptr;
    const std::vector<CCellLook>& looks = m_rows[static_cast<size_t>(row)].looks;
    if (static_cast<size_t>(column) >= looks.size())
        return nullptr;
    const CCellLook& look = looks[static_cast<size_t>(column)];
    return look.IsPlain() ? nullptr : &look;
}

bool CWndPeer::SetRowLook(int row, const CCellLook& look)
{
    if (!IsRow(row))
        return false;
    m_rows[static_cast<size_t>(row)].rowLook = look;
    OnRowChanged(row);
    return true;
}

const CCellLook* CWndPeer::GetRowLook(int row) const
{
    if (!IsRow(row))
        return nullptr;
    const CCellLook& look = m_rows[static_cast<size_t>(row)].rowLook;
    return look.IsPlain() ? nullptr : &look;
}

bool CWndPeer::SetRowData(int index, DWORD_PTR data)
{
    if (!IsRow(index))
        return false;
    m_rows[static_cast<size_t>(index)].data = data;
    // No hook is called here, unlike for texts, looks and images.
    return true;
}

bool CWndPeer::SetRowImage(int index, int image)
{
    if (!IsRow(index))
        return false;
    m_rows[static_cast<size_t>(index)].image = image;
    OnRowChanged(index);
    return true;
}

// Changes only the bits in mask: clearing LVIS_SELECTED on a selected and focused row leaves it
// focused. When nothing changes it returns before any hook or notification, so repeating a state
// is silent.
bool CWndPeer::SetRowState(int index, UINT state, UINT mask)
{
    if (!IsRow(index))
        return false;
    CListRow& row = m_rows[static_cast<size_t>(index)];
    const UINT old = row.state;
    row.state = (old & ~mask) | (state & mask);
    if (row.state == old)
        return true;
    // Selecting a row in a single-selection control deselects the others through this same method,
    // so in a list view each of them reports its own change before this row does. The recursion
    // ends at once because those calls only clear a bit.
    if (!IsMultiSelect(*this) && (row.state & LVIS_SELECTED) && !(old & LVIS_SELECTED))
    {
        for (int i = 0; i < GetRowCount(); ++i)
        {
            if (i != index && (m_rows[static_cast<size_t>(i)].state & LVIS_SELECTED))
                SetRowState(i, 0, LVIS_SELECTED);
        }
    }
    // Unlike the selection, the focus belongs to one row even where several may be selected, so
    // this step does not depend on the style.
    if ((row.state & LVIS_FOCUSED) && !(old & LVIS_FOCUSED))
    {
        for (int i = 0; i < GetRowCount(); ++i)
        {
            if (i != index && (m_rows[static_cast<size_t>(i)].state & LVIS_FOCUSED))
                SetRowState(i, 0, LVIS_FOCUSED);
        }
    }
    OnSelectionChanged();
    // The state image is drawn with the row, not with the selection.
    if ((row.state ^ old) & LVIS_STATEIMAGEMASK)
        OnRowChanged(index);
    // Only list views report state changes from here. List boxes and combo boxes send their
    // selection codes from UserSelectRow, so changes made by the program stay silent there.
    if (m_kind == EWndKind::ListView)
    {
        NMLISTVIEW info;
        info.iItem = index;
        info.uNewState = m_rows[static_cast<size_t>(index)].state;
        info.uOldState = old;
        info.uChanged = LVIF_STATE;
        info.lParam = static_cast<LPARAM>(m_rows[static_cast<size_t>(index)].data);
        NotifyParent(info.hdr, LVN_ITEMCHANGED);
    }
    return true;
}

// order lists old indexes by new position: {2, 0, 1} puts the former row 2 first. It must name
// each row once, because rows are moved out and a repeated index would pick up an emptied one.
// Selection and data travel with their rows.
void CWndPeer::ReorderRows(const std::vector<int>& order)
{
    if (order.size() != m_rows.size())
        return;
    std::vector<CListRow> rows;
    rows.reserve(m_rows.size());
    for (int from : order)
        rows.push_back(std::move(m_rows.at(static_cast<size_t>(from))));
    m_rows = std::move(rows);
    // The edited row is known only by index, which may now denote a different row, so the edit is
    // dropped.
    m_editedRow = -1;
    OnRowsReset();
}

// Searches after start and wraps round, testing start itself last: with 5 rows and start 2 the
// order is 3, 4, 0, 1, 2. A start out of range counts as -1, which begins at row 0. Case is
// ignored, and an inexact search compares only the beginning of the row.
int CWndPeer::FindRow(int start, const CString& text, bool exact) const
{
    const int count = GetRowCount();
    if (count == 0)
        return -1;
    if (start < -1 || start >= count)
        start = -1;
    for (int n = 1; n <= count; ++n)
    {
        const int i = (start + n) % count;
        const CString row = GetRowText(i);
        const bool match = exact ? row.CompareNoCase(text) == 0
                                 : row.Left(text.GetLength()).CompareNoCase(text) == 0;
        if (match)
            return i;
    }
    return -1;
}

// Expects the rows to be sorted without regard to case and answers the place after equal texts:
// for "b" among "a", "B", "d" it is 2.
int CWndPeer::SortedIndexFor(const CString& text) const
{
    int index = 0;
    while (index < GetRowCount() && GetRowText(index).CompareNoCase(text) <= 0)
        ++index;
    return index;
}

// With several rows selected this is the one with the lowest index; the focus plays no part.
int CWndPeer::GetCurSel() const
{
    for (int i = 0; i < GetRowCount(); ++i)
    {
        if (m_rows[static_cast<size_t>(i)].state & LVIS_SELECTED)
            return i;
    }
    return -1;
}

// Writes the states directly and not through SetRowState, so a list view sends no LVN_ITEMCHANGED.
// An invalid index clears the selection, and false is returned for it just as for a deliberate -1.
bool CWndPeer::SetCurSel(int index)
{
    if (index != -1 && !IsRow(index))
        index = -1;
    bool changed = false;
    for (int i = 0; i < GetRowCount(); ++i)
    {
        CListRow& row = m_rows[static_cast<size_t>(i)];
        const UINT want = i == index ? (row.state | LVIS_SELECTED) : (row.state & ~LVIS_SELECTED);
        changed = changed || want != row.state;
        row.state = want;
    }
    if (changed)
        OnSelectionChanged();
    return index != -1;
}

// ---- Columns ---------------------------------------------------------------------------

int CWndPeer::InsertColumn(int index, const CListColumn& column)
{
    if (index < 0 || index > GetColumnCount())
        index = GetColumnCount();
    m_columns.insert(m_columns.begin() + index, column);
    for (CListRow& row : m_rows)
    {
        // Inserting at 1 turns the texts A, B into A, empty, B, while inserting at 0 leaves them
        // in place. Rows too short to reach the new column need no gap, since missing texts read
        // as empty.
        if (index > 0 && row.texts.size() > static_cast<size_t>(index))
            row.texts.insert(row.texts.begin() + index, CString());
        if (row.looks.size() > static_cast<size_t>(index))
            row.looks.insert(row.looks.begin() + index, CCellLook());
    }
    OnColumnsChanged();
    return index;
}

bool CWndPeer::DeleteColumn(int index)
{
    if (index < 0 || index >= GetColumnCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    for (CListRow& row : m_rows)
    {
        if (row.texts.size() > static_cast<size_t>(index))
            row.texts.erase(row.texts.begin() + index);
        if (row.looks.size() > static_cast<size_t>(index))
            row.looks.erase(row.looks.begin() + index);
    }
    OnColumnsChanged();
    return true;
}

bool CWndPeer::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= GetColumnCount())
        return false;
    m_columns[static_cast<size_t>(index)].width = width;
    OnColumnsChanged();
    return true;
}

void CWndPeer::SetImageList(CImageList* images, int which)
{
    if (which < 0 || which > 2)
        return;
    // Only the pointer is stored and the destructor does not delete it, so the image list must
    // outlive its use here.
    m_imageLists[which] = images;
    OnImageListChanged(which);
}

CImageList* CWndPeer::GetImageList(int which) const
{
    return which >= 0 && which <= 2 ? m_imageLists[which] : nullptr;
}

// ---- Tree nodes ------------------------------------------------------------------------

CTreeNode* CWndPeer::InsertNode(CTreeNode* parent, HTREEITEM after, const CString& text, int image,
                                int selectedImage)
{
    // A null parent means the hidden root, whose children are the top-level items.
    if (!parent)
        parent = &m_treeRoot;
    auto node = std::make_unique<CTreeNode>();
    node->text = text;
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = parent;
    auto& siblings = parent->children;
    auto where = siblings.end();
    // TVI_SORT goes before the first sibling with a greater text, which gives sorted order only if
    // the siblings are sorted already. A handle that is not among the siblings is compared but not
    // dereferenced, and the node is then appended, as it is for null and TVI_LAST.
    if (after == TVI_FIRST)
        where = siblings.begin();
    else if (after == TVI_SORT)
        where = std::find_if(siblings.begin(), siblings.end(),
                             [&](const auto& s) { return text.CompareNoCase(s->text) < 0; });
    else if (after && after != TVI_LAST)
    {
        auto* sibling = reinterpret_cast<CTreeNode*>(after);
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& s) { return s.get() == sibling; });
        if (it != siblings.end())
            where = it + 1;
    }
    CTreeNode* added = siblings.insert(where, std::move(node))->get();
    // Nodes are allocated singly, so their addresses survive growth of the sibling list and can
    // serve both as item handles and as keys of the live set.
    m_liveNodes.insert(added);
    OnNodeInserted(added);
    return added;
}

// Looks the address up without reading the node, so it can be asked about a pointer whose node a
// handler may have deleted. The root counts as a node; callers that must not touch it exclude it
// themselves.
bool CWndPeer::IsNode(const CTreeNode* node) const
{
    return node && (node == &m_treeRoot || m_liveNodes.count(node) > 0);
}

void CWndPeer::ForgetNodes(const CTreeNode* node)
{
    m_liveNodes.erase(node);
    for (const auto& child : node->children)
        ForgetNodes(child.get());
}

// Climbs from the edited and the selected node towards the root to see whether either is the given
// node or lies below it. Deleting a grandparent of the selected item therefore clears the
// selection as well.
void CWndPeer::ForgetSelection(CTreeNode* node)
{
    for (const CTreeNode* e = m_editedNode; e; e = e->parent)
    {
        if (e == node)
        {
            m_editedNode = nullptr;
            break;
        }
    }
    for (const CTreeNode* s = m_selectedNode; s; s = s->parent)
    {
        if (s == node)
        {
            m_selectedNode = nullptr;
            return;
        }
    }
}

void CWndPeer::DeleteNode(CTreeNode* node)
{
    if (!node)
        node = &m_treeRoot;
    // The order matters: the hook runs while the subtree is intact, ForgetSelection follows parent
    // links and ForgetNodes follows child links, so all three must finish before the nodes are
    // freed.
    OnNodeDeleting(node);
    ForgetSelection(node);
    if (node == &m_treeRoot)
    {
        m_liveNodes.clear();
        m_treeRoot.children.clear();
        return;
    }
    ForgetNodes(node);
    auto& siblings = node->parent->children;
    std::erase_if(siblings, [&](const auto& s) { return s.get() == node; });
}

// Sets the selection without asking or telling the parent; ChangeSelectedNode does that. Only the
// previously selected node loses its flag, so marks that SetNodeSelected put on other nodes
// remain.
void CWndPeer::SelectNode(CTreeNode* node)
{
    if (m_selectedNode && m_selectedNode != node)
        m_selectedNode->selected = false;
    m_selectedNode = node;
    if (node)
        node->selected = true;
    OnNodeSelected(node);
}

void CWndPeer::SetNodeSelected(CTreeNode* node, bool selected)
{
    if (!IsNode(node) || node == &m_treeRoot || node->selected == selected)
        return;
    node->selected = selected;
    OnNodeStateChanged(node);
}

namespace
{
// Lists nodes in display order with their depth, top-level ones at 0. A collapsed node appears
// itself, but nothing below it does.
void CollectShown(const CTreeNode& parent, int depth, std::vector<CShownNode>& out)
{
    for (const auto& child : parent.children)
    {
        out.push_back({child.get(), depth});
        if (child->expanded)
            CollectShown(*child, depth + 1, out);
    }
}
} // namespace

std::vector<CShownNode> CWndPeer::GetShownNodes() const
{
    std::vector<CShownNode> shown;
    CollectShown(m_treeRoot, 0, shown);
    return shown;
}

bool CWndPeer::ChangeSelectedNode(CTreeNode* node, UINT action)
{
    if (node == m_selectedNode)
        return true;
    NMTREEVIEW info;
    info.action = action;
    info.itemOld.hItem = reinterpret_cast<HTREEITEM>(m_selectedNode);
    info.itemOld.lParam = m_selectedNode ? m_selectedNode->data : 0;
    info.itemNew.hItem = reinterpret_cast<HTREEITEM>(node);
    info.itemNew.lParam = node ? node->data : 0;
    if (NotifyParent(info.hdr, TVN_SELCHANGING) != 0)
    {
        // The parent refused with a nonzero answer. The hook is called with the old node so that a
        // view that has already moved to the new one can go back.
        OnNodeSelected(m_selectedNode);
        return false;
    }
    SelectNode(node);
    NotifyParent(info.hdr, TVN_SELCHANGED);
    return true;
}

void CWndPeer::ExpandNode(CTreeNode* node, bool expand)
{
    if (!node || node->expanded == expand)
        return;
    node->expanded = expand;
    OnNodeExpanded(node);
}

bool CWndPeer::BeginNodeLabelEdit(CTreeNode* node)
{
    return NotifyLabelEditBegin(node);
}

// Null text means that the edit was cancelled. True only says that an edit was in progress, not
// that the new label was accepted.
bool CWndPeer::EndNodeLabelEdit(const CString* text)
{
    CTreeNode* node = m_editedNode;
    if (!node)
        return false;
    if (NotifyLabelEditEnd(node, text))
        OnNodeChanged(node);
    return true;
}

bool CWndPeer::NotifyLabelEditBegin(CTreeNode* node)
{
    if (!IsNode(node) || m_editedNode)
        return false;
    NMTVDISPINFO info;
    info.item.hItem = reinterpret_cast<HTREEITEM>(node);
    info.item.lParam = node->data;
    // A local copy keeps the characters behind pszText alive and unchanged while the handlers run.
    const std::string text(node->text.str());
    info.item.pszText = text.c_str();
    if (NotifyParent(info.hdr, TVN_BEGINLABELEDIT) != 0)
        return false;
    // The edit is recorded only after the parent has agreed. While it is set, a request to edit
    // another node is refused.
    m_editedNode = node;
    return true;
}

bool CWndPeer::NotifyLabelEditEnd(CTreeNode* node, const CString* text)
{
    // The edit is closed before the parent is told, so a handler of TVN_ENDLABELEDIT no longer
    // finds one in progress.
    if (m_editedNode == node)
        m_editedNode = nullptr;
    if (!node)
        return false;
    NMTVDISPINFO info;
    info.item.hItem = reinterpret_cast<HTREEITEM>(node);
    info.item.lParam = node->data;
    const std::string label = text ? std::string(text->str()) : std::string();
    info.item.pszText = text ? label.c_str() : nullptr;
    // The sense is the reverse of TVN_BEGINLABELEDIT: here a nonzero answer accepts the text,
    // whereas there it forbids the edit.
    const LRESULT accept = NotifyParent(info.hdr, TVN_ENDLABELEDIT);
    // The parent's handler may have deleted the node.
    if (!accept || !text || !IsNode(node))
        return false;
    node->text = *text;
    return true;
}

bool CWndPeer::BeginRowLabelEdit(int index)
{
    return NotifyRowLabelEditBegin(index);
}

bool CWndPeer::EndRowLabelEdit(const CString* text)
{
    const int index = m_editedRow;
    if (index < 0)
        return false;
    if (NotifyRowLabelEditEnd(index, text))
        OnRowChanged(index);
    return true;
}

bool CWndPeer::NotifyRowLabelEditBegin(int index)
{
    if (m_kind != EWndKind::ListView || !IsRow(index) || m_editedRow >= 0)
        return false;
    NMLVDISPINFO info;
    info.item.iItem = index;
    info.item.lParam = static_cast<LPARAM>(GetRow(index).data);
    const std::string text(GetRowText(index).str());
    info.item.pszText = text.c_str();
    if (NotifyParent(info.hdr, LVN_BEGINLABELEDIT) != 0)
        return false;
    m_editedRow = index;
    return true;
}

bool CWndPeer::NotifyRowLabelEditEnd(int index, const CString* text)
{
    if (m_editedRow == index)
        m_editedRow = -1;
    if (!IsRow(index))
        return false;
    NMLVDISPINFO info;
    info.item.iItem = index;
    info.item.lParam = static_cast<LPARAM>(GetRow(index).data);
    const std::string label = text ? std::string(text->str()) : std::string();
    info.item.pszText = text ? label.c_str() : nullptr;
    // A row has no lasting address, so the count and the data value are noted to recognise it
    // afterwards. Comparing the count first also ensures that the index is still valid when the
    // data is read.
    const DWORD_PTR data = GetRow(index).data;
    const int count = GetRowCount();
    const LRESULT accept = NotifyParent(info.hdr, LVN_ENDLABELEDIT);
    // The parent's handler may have refilled the list.
    if (!accept || !text || GetRowCount() != count || GetRow(index).data != data)
        return false;
    m_rows[static_cast<size_t>(index)].texts.at(0) = *text;
    return true;
}

// False is returned only when the parent refuses a change of tab. Choosing the current tab or
// combo box entry again, or an invalid one there, sends nothing.
bool CWndPeer::UserSelectRow(int index, bool additive)
{
    switch (m_kind)
    {
    case EWndKind::Tab:
    {
        if (index == GetCurSel() || !IsRow(index))
            return true;
        NMHDR header;
        if (NotifyParent(header, TCN_SELCHANGING) != 0)
        {
            // Nothing was changed, but the hook is called so that the tab shown can return to the
            // one still selected.
            OnSelectionChanged();
            return false;
        }
        SetCurSel(index);
        NotifyParent(header, TCN_SELCHANGE);
        return true;
    }
    case EWndKind::ListView:
    {
        if (!IsRow(index))
            return true;
        if (additive && IsMultiSelect(*this))
        {
            // An additive choice toggles the row and leaves the others selected, yet the focus
            // moves to it even when it is being deselected.
            const bool on = (GetRow(index).state & LVIS_SELECTED) == 0;
            SetRowState(index, (on ? LVIS_SELECTED : 0) | LVIS_FOCUSED,
                        LVIS_SELECTED | LVIS_FOCUSED);
            return true;
        }
        for (int i = 0; i < GetRowCount(); ++i)
        {
            if (i != index)
                SetRowState(i, 0, LVIS_SELECTED);
        }
        SetRowState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return true;
    }
    case EWndKind::ListBox:
        if (IsMultiSelect(*this) && IsRow(index))
        {
            const bool on = additive ? (GetRow(index).state & LVIS_SELECTED) == 0 : true;
            // A plain click in a multiple-selection list box first clears everything through
            // SetCurSel, then selects the one row. The parent gets a single LBN_SELCHANGE after
            // both steps.
            if (!additive)
                SetCurSel(-1);
            SetRowState(index, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
            NotifyCommand(LBN_SELCHANGE);
            return true;
        }
        if (index == GetCurSel())
            return true;
        SetCurSel(index);
        NotifyCommand(LBN_SELCHANGE);
        return true;
    case EWndKind::ComboBox:
        if (!IsRow(index) || index == GetCurSel())
            return true;
        SetCurSel(index);
        // The text is updated before the notification, so a CBN_SELCHANGE handler already reads
        // the new entry.
        SetText(GetRowText(index));
        NotifyCommand(CBN_SELCHANGE);
        return true;
    default:
        return true;
    }
}

bool CWndPeer::UserExpandNode(CTreeNode* node, bool expand)
{
    if (!IsNode(node) || node == &m_treeRoot || node->expanded == expand)
        return true;
    NMTREEVIEW info;
    info.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    info.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
    info.itemNew.hItem = reinterpret_cast<HTREEITEM>(node);
    info.itemNew.lParam = node->data;
    // A TVN_ITEMEXPANDING handler may fill or delete nodes or close the window. The saved handle
    // is tested before IsNode reads any member, and the node before it is expanded.
    const HWND self = GetHandle();
    if (NotifyParent(info.hdr, TVN_ITEMEXPANDING) != 0 || !IsWindow(self) || !IsNode(node))
        return false;
    ExpandNode(node, expand);
    NotifyParent(info.hdr, TVN_ITEMEXPANDED);
    return true;
}

void CWndPeer::UserClick()
{
    if (!IsEnabled())
        return;
    const DWORD type = m_style & BS_TYPEMASK;
    if (m_kind == EWndKind::CheckBox && (type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE))
    {
        // An automatic three-state box steps through 0, 1, 2 and back to 0, a plain one through 0
        // and 1. Buttons without an automatic style keep their check, which is then left to the
        // click handler.
        const int states = type == BS_AUTO3STATE ? 3 : 2;
        SetCheck((GetCheck() + 1) % states);
    }
    else if (m_kind == EWndKind::RadioButton && type == BS_AUTORADIOBUTTON)
    {
        for (CWndPeer* other : GetRadioGroup())
            other->SetCheck(other == this ? BST_CHECKED : BST_UNCHECKED);
    }
    // Sent after the check marks have changed, so the handler sees the new state.
    NotifyCommand(BN_CLICKED);
}

// A group starts at the nearest sibling with WS_GROUP, this button included, and ends before the
// next one. For radio buttons A (WS_GROUP), B, C followed by an edit field with WS_GROUP, B yields
// A, B, C. Other controls in between are left out but do not end the group.
std::vector<CWndPeer*> CWndPeer::GetRadioGroup()
{
    std::vector<CWndPeer*> group;
    if (!m_parent)
        return group;
    const auto& siblings = m_parent->m_children;
    auto self = std::find(siblings.begin(), siblings.end(), this);
    if (self == siblings.end())
        return group;
    auto first = self;
    while (first != siblings.begin() && !((*first)->m_style & WS_GROUP))
        --first;
    for (auto it = first; it != siblings.end(); ++it)
    {
        if (it != first && ((*it)->m_style & WS_GROUP))
            break;
        if ((*it)->m_kind == EWndKind::RadioButton)
            group.push_back(*it);
    }
    return group;
}

int CWndPeer::ClampToRange(int pos) const
{
    int low = 0;
    int high = 0;
    GetRange(low, high);
    // A range may run downwards, such as 100 to 0. std::clamp needs its bounds in order, so they
    // are sorted first, and 120 becomes 100.
    return std::clamp(pos, std::min(low, high), std::max(low, high));
}

std::optional<int> CWndPeer::GetBuddyInt() const
{
    // This test must come first, because the buddy is dereferenced without a further check.
    if (!HasBuddyInt())
        return std::nullopt;
    return ParseInt(GetBuddy()->GetText());
}

void CWndPeer::SetBuddyInt(int pos)
{
    if (HasBuddyInt())
        GetBuddy()->GetWnd()->SetWindowText(FormatString("%d", pos));
}

void CWndPeer::UserSpin(int delta)
{
    int low = 0;
    int high = 0;
    GetRange(low, high);
    // A buddy that shows the position holds the truth: the user may have typed in it.
    const int pos = GetBuddyInt().value_or(GetPos());
    NMUPDOWN info;
    info.iPos = pos;
    // In a reversed range a step up has to approach the upper end, which is the smaller number:
    // with 100 to 0 a delta of 1 becomes -1.
    info.iDelta = low <= high ? delta : -delta;
    // The parent is asked before anything changes. A nonzero answer stops the step, and iDelta is
    // read back afterwards, so a handler may also alter its size.
    if (NotifyParent(info.hdr, UDN_DELTAPOS) != 0)
        return;
    const int lo = std::min(low, high);
    const int hi = std::max(low, high);
    int next = pos + info.iDelta;
    // Passing an end jumps to the other end or stops, and any remainder is dropped: in 0 to 10, a
    // step of 3 from 9 gives 0 with UDS_WRAP and 10 without.
    if (next > hi)
        next = (m_style & UDS_WRAP) ? lo : hi;
    else if (next < lo)
        next = (m_style & UDS_WRAP) ? hi : lo;
    SetPos(next);
    SetBuddyInt(next);
    // Position and buddy text are both settled before the scroll message, so its handler finds
    // them in agreement.
    if (CWndPeer* target = NotifyTarget(m_parent))
    {
        const UINT message = (m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        target->GetWnd()->SendMessage(message,
                                      MAKEWPARAM(SB_THUMBPOSITION, static_cast<UINT>(next)),
                                      reinterpret_cast<LPARAM>(GetHandle()));
    }
}

// Reports one move as a pair of messages, SB_THUMBTRACK with the position and then SB_ENDSCROLL,
// so that handlers waiting for the end of a drag also react.
void CWndPeer::UserSlide(int pos)
{
    SetPos(pos);
    CWndPeer* target = NotifyTarget(m_parent);
    if (!target)
        return;
    const HWND self = GetHandle();
    const UINT message = (m_style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    target->GetWnd()->SendMessage(message, MAKEWPARAM(SB_THUMBTRACK, static_cast<UINT>(pos)),
                                  reinterpret_cast<LPARAM>(self));
    // The first handler may have destroyed the slider. The saved handle is checked before m_parent
    // is read, and the parent is looked up anew in case it has changed; a null result skips the
    // second message.
    if (CWndPeer* again = NotifyTarget(FromHandle(self) ? m_parent : nullptr))
        again->GetWnd()->SendMessage(message, MAKEWPARAM(SB_ENDSCROLL, 0),
                                     reinterpret_cast<LPARAM>(self));
}

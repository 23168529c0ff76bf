// CHeadlessPeer: plain values, and the nominal layout of list and tree view rows.
#include "platform/window/CHeadlessPeer.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/CImageList.h"

#include "platform/paint/CDC.h"

#include <algorithm>
#include <utility>
#include <vector>

// The enabled and visible flags start from the style bits; Enable and Show later change the flags
// alone, not the style. The host is held by reference and must outlive the peer, because the
// destructor still reads and writes it.
CHeadlessPeer::CHeadlessPeer(CHeadlessHost& host, EWndKind kind, int id, DWORD style,
                             CWndPeer* parent)
    : CWndPeer(kind, id, style, parent), m_host(host), m_enabled(!(style & WS_DISABLED)),
      m_visible((style & WS_VISIBLE) != 0)
{
    // An up-down control starts with its range reversed, 100 down to 0, as the Windows control
    // does.
    if (kind == EWndKind::Spin)
        m_low = 100, m_high = 0;
}

void CHeadlessPeer::SetRect(const CRect& rect)
{
    const CSize old = m_rect.Size();
    m_rect = rect;
    // The new rectangle is stored before the message goes out, so a WM_SIZE handler that asks for
    // the client size gets the new one. A move that keeps the size sends nothing.
    if (GetKind() == EWndKind::Custom && GetSubclass() && rect.Size() != old)
        SendToWnd(WM_SIZE, SIZE_RESTORED,
                  MAKELPARAM(static_cast<UINT>(rect.Width()), static_cast<UINT>(rect.Height())));
}

CHeadlessPeer::~CHeadlessPeer()
{
    // The host must not keep the handle of a dead window. The comparison leaves focus or capture
    // alone when another window holds it, and no WM_KILLFOCUS is sent here.
    if (m_host.m_focus == GetHandle())
        m_host.m_focus = nullptr;
    if (m_host.m_capture == GetHandle())
        m_host.m_capture = nullptr;
}

void CHeadlessPeer::SetText(const CString& text)
{
    // The limit binds edits only, and zero or less means none: with a limit of 5, "abcdefg" is
    // kept as "abcde" and the caret lands at 5.
    const int limit = GetLimitText();
    m_text = (GetKind() == EWndKind::Edit && limit > 0) ? text.Left(limit) : text;
    m_selStart = m_selEnd = m_text.GetLength();
}

void CHeadlessPeer::SetFocus()
{
    // As on a screen: the window losing the focus hears of it first, then the one gaining it.
    const HWND self = GetHandle();
    const HWND old = m_host.m_focus;
    if (old == self)
        return;
    // The host's focus changes before either message, so a WM_KILLFOCUS handler already sees the
    // new focus and may move it again.
    m_host.m_focus = self;
    if (CWndPeer* oldPeer = CWndPeer::FromHandle(old))
        oldPeer->SendToWnd(WM_KILLFOCUS, reinterpret_cast<WPARAM>(self));
    // The WM_KILLFOCUS handler may have destroyed this window or moved the focus on. The local
    // handle is tested first, so no member is touched once the window is gone.
    if (IsWindow(self) && m_host.m_focus == self)
        SendToWnd(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
}

void CHeadlessPeer::CaptureMouse()
{
    m_host.m_capture = GetHandle();
}

void CHeadlessPeer::ReleaseMouse()
{
    if (m_host.m_capture == GetHandle())
        m_host.m_capture = nullptr;
}

bool CHeadlessPeer::HasFocus() const
{
    return m_host.m_focus == GetHandle();
}

CPoint CHeadlessPeer::ClientToScreen(CPoint point) const
{
    // Adds up the corners of the window and its parents; frames count for nothing. A child at (10,
    // 20) in a parentless dialog at (100, 50) maps (1, 2) to (111, 72).
    CPoint origin(m_rect.left, m_rect.top);
    // A pop-up window lies on the screen itself, wherever its owner is.
    for (const CWndPeer* p = (GetStyle() & WS_POPUP) ? nullptr : GetParent(); p;
         p = p->GetParent())
    {
        const CRect r = p->GetRect();
        origin.Offset(r.left, r.top);
    }
    return CPoint(origin.x + point.x, origin.y + point.y);
}

void CHeadlessPeer::SetSel(int start, int end)
{
    const int length = m_text.GetLength();
    if (start == -1)
    {
        m_selStart = m_selEnd = length;
        return;
    }
    // With five characters, (1, -1) selects 1 to 5, and (9, 3) is clamped to 5 and 3, then
    // swapped, so the start never exceeds the end.
    m_selStart = std::clamp(start, 0, length);
    m_selEnd = end < 0 ? length : std::clamp(end, 0, length);
    if (m_selEnd < m_selStart)
        std::swap(m_selStart, m_selEnd);
}

void CHeadlessPeer::GetSel(int& start, int& end) const
{
    start = m_selStart;
    end = m_selEnd;
}

void CHeadlessPeer::SetRange(int low, int high)
{
    // The bounds are kept as given, even reversed, and the position is not pulled into the new
    // range.
    m_low = low;
    m_high = high;
}

void CHeadlessPeer::GetRange(int& low, int& high) const
{
    low = m_low;
    high = m_high;
}

// ---- Nominal layout of list and tree views -----------------------------------------------

namespace
{
int ImageHeight(const CImageList* images)
{
    return images ? images->GetImageSize().cy : 0;
}

int ImageWidth(const CImageList* images)
{
    return images ? images->GetImageSize().cx : 0;
}
} // namespace

int CHeadlessPeer::ListRowHeight() const
{
    return std::max(kListRowHeight, ImageHeight(GetImageList(1)) + 2);
}

int CHeadlessPeer::ListHeaderHeight() const
{
    return (GetStyle() & LVS_NOCOLUMNHEADER) ? 0 : kListHeaderHeight;
}

int CHeadlessPeer::GridTopHeading() const
{
    // A negative size means none was given, so zero counts as a real height: no heading.
    return GetGridTopHeading() >= 0 ? GetGridTopHeading() : kGridHeadingHeight;
}

bool CHeadlessPeer::GetCellRect(int col, int row, CRect& rect) const
{
    if (GetKind() != EWndKind::Grid || !IsRow(row) || col < 0 || col >= GetColumnCount())
        return false;
    // With default headings and column widths 0 and 50, column 1 runs from 30 + 75 = 105 to 155,
    // and row 2 from 20 + 2 * 20 = 60 to 80.
    int left = GetGridSideHeading() >= 0 ? GetGridSideHeading() : kGridSideWidth;
    for (int c = 0; c < col; ++c)
        left += GetColumn(c).width > 0 ? GetColumn(c).width : kGridColumnWidth;
    const int width = GetColumn(col).width > 0 ? GetColumn(col).width : kGridColumnWidth;
    const int top = GridTopHeading() + row * kGridRowHeight;
    rect = CRect(left, top, left + width, top + kGridRowHeight);
    return true;
}

bool CHeadlessPeer::HitTestCell(CPoint point, int& col, int& row) const
{
    if (GetKind() != EWndKind::Grid || point.y < GridTopHeading())
        return false;
    // The row comes from the height alone: y = 65 under a 20 pixel heading gives row 2. A row past
    // the last one fails in GetCellRect for every column, leaving col and row untouched.
    const int r = (point.y - GridTopHeading()) / kGridRowHeight;
    for (int c = 0; c < GetColumnCount(); ++c)
    {
        CRect cell;
        if (GetCellRect(c, r, cell) && cell.PtInRect(point))
        {
            col = c;
            row = r;
            return true;
        }
    }
    return false;
}

bool CHeadlessPeer::GetRowRect(int index, CRect& rect) const
{
    if (GetKind() != EWndKind::ListView || !IsRow(index))
        return false;
    int width = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        width += GetColumn(c).width;
    if (GetColumnCount() == 0)
        width = GetClientSize().cx;
    // Rows above the top index still succeed, with a smaller or negative top. With 18 pixel rows,
    // a 20 pixel header and top index 3, row 5 starts at 56 and row 1 at -16.
    const int top = ListHeaderHeight() + (index - GetTopIndex()) * ListRowHeight();
    rect = CRect(0, top, width, top + ListRowHeight());
    return true;
}

int CHeadlessPeer::GetCountPerPage() const
{
    if (GetKind() != EWndKind::ListView)
        return 0;
    // Counts whole rows only: (100 - 20) / 18 gives 4. A client area shorter than the header would
    // give a negative count, hence the floor of zero.
    return std::max(0, (GetClientSize().cy - ListHeaderHeight()) / ListRowHeight());
}

int CHeadlessPeer::TreeRowHeight() const
{
    return std::max({kTreeRowHeight, ImageHeight(GetImageList(0)), ImageHeight(GetImageList(2))});
}

// Hit tests, node rectangles and scrolling all use this one layout, so they agree. It is rebuilt
// on each call, and the rows point at the tree's own nodes, so don't keep them across a change to
// the tree.
std::vector<CHeadlessPeer::CTreeRow> CHeadlessPeer::LayOutTreeRows() const
{
    const std::vector<CShownNode> shown = GetShownNodes();
    const int rowHeight = TreeRowHeight();
    const int stateWidth = ImageWidth(GetImageList(2));
    const int imageWidth = ImageWidth(GetImageList(0));
    std::vector<CTreeRow> rows;
    rows.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        CTreeRow row;
        row.node = shown[i].node;
        // Rows scrolled off the top stay in the list with a negative top. Unscrolled, at depth 1
        // with TVS_LINESATROOT, a 16 pixel image and the label "abc", the ends are 38, 38, 54 and
        // 54 + 6 * 4 = 78.
        row.top = (static_cast<int>(i) - m_treeTop) * rowHeight;
        const int levels = shown[i].depth + ((GetStyle() & TVS_LINESATROOT) ? 1 : 0);
        row.indentEnd = levels * kTreeIndent - m_treeLeft;
        row.stateEnd = row.indentEnd + stateWidth;
        row.imageEnd = row.stateEnd + imageWidth;
        row.labelEnd = row.imageEnd + kTreeCharWidth * (row.node->text.GetLength() + 1);
        rows.push_back(row);
    }
    return rows;
}

CTreeNode* CHeadlessPeer::HitTestNode(CPoint point, UINT& flags) const
{
    const CSize client = GetClientSize();
    flags = 0;
    if (point.x < 0)
        flags |= TVHT_TOLEFT;
    else if (point.x >= client.cx)
        flags |= TVHT_TORIGHT;
    if (point.y < 0)
        flags |= TVHT_ABOVE;
    else if (point.y >= client.cy)
        flags |= TVHT_BELOW;
    // Outside the client area the direction flags may combine, such as left and above; inside it,
    // a window that is no tree view reports TVHT_NOWHERE.
    if (flags != 0 || GetKind() != EWndKind::TreeView)
    {
        flags = flags ? flags : TVHT_NOWHERE;
        return nullptr;
    }
    const int rowHeight = TreeRowHeight();
    for (const CTreeRow& row : LayOutTreeRows())
    {
        if (point.y < row.top || point.y >= row.top + rowHeight)
            continue;
        CTreeNode* node = row.node;
        // The tests run from left to right, each relying on the ones before having failed. A
        // missing image list makes its span empty, so its flag cannot come up.
        if (point.x < row.indentEnd)
        {
            // The button fills the last indent: when indentEnd is 38, x from 19 to 37 hits it and
            // 0 to 18 is plain indent.
            const bool onButton = (GetStyle() & TVS_HASBUTTONS) && !node->children.empty() &&
                                  point.x >= row.indentEnd - kTreeIndent;
            flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        }
        else if (point.x < row.stateEnd)
            flags = TVHT_ONITEMSTATEICON;
        else if (point.x < row.imageEnd)
            flags = TVHT_ONITEMICON;
        else if (point.x < row.labelEnd)
            flags = TVHT_ONITEMLABEL;
        else
            flags = TVHT_ONITEMRIGHT;
        // The node is returned even for a hit on its indent or right of its label, so callers must
        // read the flags to tell these apart.
        return node;
    }
    flags = TVHT_NOWHERE;
    return nullptr;
}

bool CHeadlessPeer::GetNodeRect(const CTreeNode* node, bool textOnly, CRect& rect) const
{
    if (GetKind() != EWndKind::TreeView)
        return false;
    for (const CTreeRow& row : LayOutTreeRows())
    {
        if (row.node != node)
            continue;
        const int bottom = row.top + TreeRowHeight();
        // The text rectangle moves with sideways scrolling, while the full row always spans the
        // client width. A row scrolled out of view still gets its rectangle.
        rect = textOnly ? CRect(row.imageEnd, row.top, row.labelEnd, bottom)
                        : CRect(0, row.top, GetClientSize().cx, bottom);
        return true;
    }
    return false;
}

void CHeadlessPeer::ScrollTree(int bar, int lines)
{
    const std::vector<CTreeRow> rows = LayOutTreeRows();
    if (bar == SB_VERT)
    {
        // At least one row counts as a page, which also keeps the last row reachable in a tiny
        // window. Ten rows with six to a page let the top go no further than 4.
        const int perPage = std::max(1, GetClientSize().cy / TreeRowHeight());
        const int last = std::max(0, static_cast<int>(rows.size()) - perPage);
        m_treeTop = std::clamp(m_treeTop + lines, 0, last);
        return;
    }
    int widest = 0;
    for (const CTreeRow& row : rows)
        widest = std::max(widest, row.labelEnd + m_treeLeft);
    const int last = std::max(0, widest - GetClientSize().cx);
    m_treeLeft = std::clamp(m_treeLeft + lines * kTreeCharWidth, 0, last);
}

void CHeadlessPeer::SetPaintTarget(CBitmap* bitmap)
{
    // The bitmap is borrowed. The flag is cleared when the target is set, before any drawing into
    // it, so an Invalidate during WM_PAINT survives; passing null ends the rendering and leaves
    // the flag as it is.
    m_paintTarget = bitmap;
    if (bitmap)
        m_invalid = false;
}

bool CHeadlessPeer::AttachPaintSurface(CDC& dc)
{
    // Without a target the DC is left untouched and the caller learns that there is nothing to
    // draw on.
    if (!m_paintTarget)
        return false;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(m_paintTarget);
    return true;
}

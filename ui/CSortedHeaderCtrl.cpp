// CSortedHeaderCtrl: sort state, layout and painting of a list header.
#include "ui/CSortedHeaderCtrl.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"

#include <algorithm>

// Holds the items of a list header together with the sorted column and its direction, and paints
// them. The setters for sorting and owner drawing change that state and ask for a repaint only
// once a window exists. Paint walks the items and hands each to DrawItem, which draws the text
// and, in the sorted column, the arrow. In a multi-line header, measuring and drawing both go
// through SplitLines and so agree on the lines.
IMPLEMENT_DYNAMIC(CSortedHeaderCtrl, CWnd)

namespace
{
constexpr int kMaxMultiLineText = 255;

// Cuts the text at each newline after limiting its length. The result holds at least one line, an
// empty one for an empty text; DrawItem divides by the number of lines and depends on this.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    const CString limited = text.Left(kMaxMultiLineText);
    int start = 0;
    for (;;)
    {
        const int newline = limited.Find('\n', start);
        if (newline < 0)
        {
            lines.push_back(limited.Mid(start));
            return lines;
        }
        lines.push_back(limited.Mid(start, newline - start));
        start = newline + 1;
    }
}
} // namespace

// Any negative height, not just -1, keeps the system layout.
CSortedHeaderCtrl::CSortedHeaderCtrl(BOOL bMultiLine, int fixedHeight)
    : m_bMultiLine(bMultiLine), m_nFixedHeight(fixedHeight), m_bKeepSystemLayout(fixedHeight < 0)
{
}

int CSortedHeaderCtrl::InsertItem(int index, const TItem& item)
{
    // An index out of range moves to the nearest end: with 3 items, 10 inserts at 3 and -1 at 0.
    const int at = std::clamp(index, 0, GetItemCount());
    m_items.insert(m_items.begin() + at, item);
    // Keeps the mark on the same item when that item shifts right: sorted column 2 becomes 3 after
    // an insertion at 1. The -1 for no sorting is below every position and stays.
    if (m_nSortColumn >= at)
        ++m_nSortColumn;
    return at;
}

int CSortedHeaderCtrl::SetSortColumn(int column, BOOL bAscending)
{
    const int previous = m_nSortColumn;
    m_nSortColumn = column;
    m_bAscending = bAscending;
    // A column out of range is stored all the same; no item then matches it, so no arrow is drawn.
    if (column >= 0 && column < GetItemCount())
        m_items[static_cast<std::size_t>(column)].format |= HDF_OWNERDRAW;
    if (m_hWnd)
        Invalidate();
    return previous;
}

void CSortedHeaderCtrl::SetOwnerDrawAll()
{
    for (TItem& item : m_items)
        item.format |= HDF_OWNERDRAW;
    if (m_hWnd)
        Invalidate();
}

int CSortedHeaderCtrl::GetTextWidth(CDC& dc, const CString& text) const
{
    if (!m_bMultiLine)
        return dc.GetTextExtent(text).cx + 20;
    int widest = 0;
    for (const CString& line : SplitLines(text))
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(line).cx));
    return widest + 20;
}

bool CSortedHeaderCtrl::Layout(int& headerHeight, int& listTop) const
{
    // The output arguments are not written in this case, so the caller must look at the result
    // before using them.
    if (m_bKeepSystemLayout)
        return false;
    headerHeight = m_nFixedHeight + 4;
    listTop = m_nFixedHeight + 5;
    return true;
}

void CSortedHeaderCtrl::DrawItem(CDC& dc, int index, const CRect& rect, bool pressed) const
{
    if (index < 0 || index >= GetItemCount())
        return;
    const TItem& item = m_items[static_cast<std::size_t>(index)];
    dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    // Measured from a space, so the margins follow the font. With a space 4 pixels wide the margin
    // is 8, and a sorted item gives up 32 pixels on the right for the arrow.
    const int margin = 2 * dc.GetTextExtent(CString(" ")).cx;
    const bool sorted = index == m_nSortColumn;
    CRect text = rect;
    text.left += margin;
    text.right -= sorted ? 4 * margin : margin;
    if (pressed)
        text.OffsetRect(1, 2);
    UINT align = DT_LEFT;
    if ((item.format & HDF_JUSTIFYMASK) == HDF_CENTER)
        align = DT_CENTER;
    else if ((item.format & HDF_JUSTIFYMASK) == HDF_RIGHT)
        align = DT_RIGHT;
    const UINT format = align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    if (m_bMultiLine)
    {
        const std::vector<CString> lines = SplitLines(item.text);
        const int share = (rect.Height() - 4) / static_cast<int>(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            CRect line = text;
            line.top = text.top + 2 + static_cast<int>(i) * share;
            line.bottom = line.top + share;
            dc.DrawText(lines[i], &line, format);
        }
    }
    else
    {
        dc.DrawText(item.text, &text, format);
    }
    if (!sorted)
        return;
    // The arrow in the right margin: lit sides in the highlight colour, the others in shadow.
    const int size = std::max(2, margin / 2 + 1);
    // For a margin of 8 the arrow has size 5 and its centre lies 16 pixels from the right edge,
    // within the 32 kept free of text.
    const int centreX = rect.right - 2 * margin + (pressed ? 1 : 0);
    const int centreY = rect.top + rect.Height() / 2 + (pressed ? 2 : 0);
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    CPen* old = dc.SelectObject(&shadow);
    if (m_bAscending)
    {
        // Point up: the left side in shadow, the right side and base lit.
        dc.MoveTo(centreX, centreY - size);
        dc.LineTo(centreX - size, centreY + size);
        // Changing the pen keeps the current position, so the next line continues from the corner
        // just reached.
        dc.SelectObject(&light);
        dc.LineTo(centreX + size, centreY + size);
        dc.LineTo(centreX, centreY - size);
    }
    else
    {
        // Point down: the top and left side in shadow, the right side lit.
        dc.MoveTo(centreX + size, centreY - size);
        dc.LineTo(centreX - size, centreY - size);
        dc.LineTo(centreX, centreY + size);
        dc.SelectObject(&light);
        dc.LineTo(centreX + size, centreY - size);
    }
    // The old pen must be back in the context before the two local pens are destroyed on return.
    dc.SelectObject(old);
}

void CSortedHeaderCtrl::Paint(CDC& dc, int height) const
{
    int left = 0;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        const int width = m_items[static_cast<std::size_t>(i)].width;
        // Widths of 50 and 80 give the items x 0 to 50 and 50 to 130.
        DrawItem(dc, i, CRect(left, 0, left + width, height), false);
        left += width;
    }
}

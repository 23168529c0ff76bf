// CStatusLine: the panes, their widths and texts, and the model-check pane's drawing.
#include "app/frame/CStatusLine.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/NumberText.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/paint/SysColor.h"

namespace
{
constexpr unsigned int IDS_CONFLICT_COUNT = 1070; // "%d conflict"
constexpr unsigned int IDS_WARNING = 1727;        // "warning"
constexpr unsigned int IDS_CELL_COUNT = 579;      // "Number of Cells: %s  (X:%d; Y:%d; Z:%d)"

constexpr int kIconSize = 16;

void PaintConflictIcon(CDC& dc, const CRect& r)
{
    // A red disc with a white cross.
    CPen outline(PS_SOLID, 1, RGB(160, 0, 0));
    CBrush fill(RGB(220, 30, 30));
    // The DC's own pen and brush are kept and put back at the end, so the local ones are no longer
    // selected when they are destroyed.
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&fill);
    dc.Ellipse(r);
    CPen cross(PS_SOLID, 2, RGB(255, 255, 255));
    dc.SelectObject(&cross);
    // An inset of 5 keeps the cross within the disc: in a 16-pixel icon its strokes run between
    // offsets 5 and 11.
    dc.MoveTo(r.left + 5, r.top + 5);
    dc.LineTo(r.right - 5, r.bottom - 5);
    dc.MoveTo(r.right - 5, r.top + 5);
    dc.LineTo(r.left + 5, r.bottom - 5);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void PaintWarningIcon(CDC& dc, const CRect& r)
{
    // A yellow triangle with a black exclamation mark.
    CPen outline(PS_SOLID, 1, RGB(128, 96, 0));
    CBrush fill(RGB(255, 210, 0));
    CPen* oldPen = dc.SelectObject(&outline);
    CBrush* oldBrush = dc.SelectObject(&fill);
    const CPoint triangle[3] = {CPoint((r.left + r.right) / 2, r.top + 1),
                                CPoint(r.right - 1, r.bottom - 1),
                                CPoint(r.left, r.bottom - 1)};
    dc.Polygon(triangle, 3);
    const int x = (r.left + r.right) / 2;
    // The mark is two pixels wide. In a 16-pixel icon the stroke covers rows 5 to 9 and the dot
    // rows 12 and 13.
    dc.FillSolidRect(CRect(x - 1, r.top + 5, x + 1, r.bottom - 6), RGB(0, 0, 0));
    dc.FillSolidRect(CRect(x - 1, r.bottom - 4, x + 1, r.bottom - 2), RGB(0, 0, 0));
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}
} // namespace

BOOL CStatusLine::CreateBar(IStatusLinePeer* peer, int frameWidth)
{
    if (!peer)
        return FALSE;
    m_pPeer = peer;
    for (int i = 0; i < kPanes; ++i)
    {
        TPane& pane = m_panes[static_cast<std::size_t>(i)];
        pane.id = kIndicators[static_cast<std::size_t>(i)];
        pane.style = 0;
        pane.width = kIndicatorWidth;
        pane.text.Empty();
    }
    // Starting values only for the first three panes, whose widths LayoutPanes replaces below;
    // pane 3 keeps its 80.
    m_panes[0].width = 350;
    m_panes[1].width = 350;
    m_panes[2].style = kStretch;
    m_panes[2].width = 500;
    m_panes[3].width = 80;
    // Comes after the styles are set, because ShowWidths tells the stretching pane by its style.
    LayoutPanes(frameWidth);
    // Sends the emptied texts, so the peer shows nothing from before.
    for (int i = 0; i < kPanes; ++i)
        m_pPeer->SetPaneText(i, m_panes[static_cast<std::size_t>(i)].text);
    return TRUE;
}

void CStatusLine::LayoutPanes(int frameWidth)
{
    // A frame of 1240 leaves 1000: panes 0 and 1 get 300 each and pane 2 gets 400. Pane 2 takes
    // the remainder, so pixels lost in the integer division end up there: 1001 gives 300, 300 and
    // 401.
    const int w = frameWidth - kFixedPanesWidth;
    const int side = (3 * w) / 10;
    m_panes[0].width = side;
    m_panes[1].width = side;
    m_panes[2].width = w - 2 * side;
    ShowWidths();
}

void CStatusLine::ShowWidths()
{
    if (!m_pPeer)
        return;
    std::vector<int> widths;
    // The stretching pane is reported as -1 instead of its computed width, which stays readable
    // through GetPane.
    for (const TPane& pane : m_panes)
        widths.push_back((pane.style & kStretch) ? -1 : pane.width);
    m_pPeer->SetPaneWidths(widths);
}

void CStatusLine::SetText(int pane, const char* text)
{
    // An index outside the panes is ignored.
    if (pane < 0 || pane >= kPanes)
        return;
    TPane& target = m_panes[static_cast<std::size_t>(pane)];
    target.text = text ? text : "";
    // Without a peer the text is only stored, and a later CreateBar empties it again.
    if (m_pPeer)
        m_pPeer->SetPaneText(pane, target.text);
}

void CStatusLine::ClearTexts()
{
    // Pane 3 is left alone, since its text belongs to the last model check.
    for (int pane = 0; pane < 3; ++pane)
        SetText(pane, "");
}

void CStatusLine::ShowModelCheckCount(int conflicts, int warnings)
{
    m_nConflicts = conflicts;
    m_nWarnings = warnings;
    CString text;
    if (conflicts == 0 && warnings == 0)
        m_icon = EIcon::None;
    else
    {
        // Conflicts take precedence: 2 conflicts with 5 warnings show the conflict icon and the
        // conflict count, and the warnings stay readable only through GetWarningCount.
        m_icon = conflicts != 0 ? EIcon::Conflict : EIcon::Warning;
        text = conflicts != 0
                   ? FormatString(LoadResString(IDS_CONFLICT_COUNT).GetString(), conflicts)
                   : LoadResString(IDS_WARNING);
        // The plural follows the kind being shown: 1 conflict with 5 warnings gets no "s", while 0
        // conflicts with 3 warnings does.
        if ((conflicts != 0 ? conflicts : warnings) > 1)
            text += "s";
    }
    // Stored directly instead of through SetText, because PaintModelCheckPane draws this pane; the
    // peer is asked to repaint it rather than handed a text.
    m_panes[kModelCheckPane].text = text;
    if (m_pPeer)
        m_pPeer->RefreshPane(kModelCheckPane);
}

void CStatusLine::ShowGridSize(int cellsX, int cellsY, int cellsZ)
{
    ShowGridSize(cellsX, cellsY, cellsZ, UserDefaultLocale());
}

void CStatusLine::ShowGridSize(int cellsX, int cellsY, int cellsZ, const std::locale& locale)
{
    // Grids of many million cells: the product does not fit an int.
    const long long total = static_cast<long long>(cellsX) * cellsY * cellsZ;
    // The total goes in as ready-made text to carry the locale's digit grouping: 200 by 100 by 50
    // cells pass a grouped 1000000, while the three axis counts stay plain integers.
    const CString text =
        FormatString(LoadResString(IDS_CELL_COUNT).GetString(),
                     FormatGroupedInteger(total, locale).GetString(), cellsX, cellsY, cellsZ);
    SetText(0, text);
}

void CStatusLine::ShowKeyStates(bool capsLock, bool numLock, bool scrollLock)
{
    const bool on[3] = {capsLock, numLock, scrollLock};
    const char* names[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i)
    {
        const char* text = on[i] ? names[i] : "";
        // Only a changed state is written, so repeated calls with the same keys cause no
        // repainting. The indicators start at pane 4.
        if (m_panes[static_cast<std::size_t>(4 + i)].text != text)
            SetText(4 + i, text);
    }
}

UINT CStatusLine::GetPaneCommand(int pane) const
{
    return pane == kModelCheckPane ? ID_PACKAGE_MODELCHECK : 0;
}

void CStatusLine::PaintModelCheckPane(CDC& dc, const CRect& rect) const
{
    // Filled before the early return, so an icon and text from an earlier check vanish once there
    // is nothing to report.
    dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));
    if (m_icon == EIcon::None)
        return;
    // Centres the icon vertically: a pane 21 high leaves 5 spare pixels, and the icon starts 2
    // below the top.
    const int top = rect.top + (rect.Height() - kIconSize) / 2;
    const CRect icon(rect.left + 2, top, rect.left + 2 + kIconSize, top + kIconSize);
    if (m_icon == EIcon::Conflict)
        PaintConflictIcon(dc, icon);
    else
        PaintWarningIcon(dc, icon);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    // The text starts 21 pixels from the pane's left edge: a margin of 2, the icon's 16 and a gap
    // of 3.
    CRect text(icon.right + 3, rect.top, rect.right, rect.bottom);
    dc.DrawText(m_panes[kModelCheckPane].text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// CSwitchBar: the panel switch strip, measured and painted with the application's font 1.
#include "app/frame/CSwitchBar.h"

#include "app/frame/CMultiPanelWnd.h"

#include "views/IFontLookupTable.h"

#include "platform/paint/CFont.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cstring>

namespace
{
// Draws a strip of equally wide labelled items and turns a click on one into a panel switch.
// SetItemCount fills the labels and measures them. Measuring and painting both pick their font
// through SelectBarFont, so the shared m_nItemWidth fits the text that is drawn. Painting and
// hit-testing both work from that width, which keeps clicks aligned with the picture. A click only
// asks the parent to activate a panel; the highlight moves when SetSelected is called.
constexpr const char* kItemLabels[] = {"Panel 1", "Panel 2", "Panel 3", "Panel 4"};
// SetItemCount uses this as its upper limit when it copies from kItemLabels, so it must not exceed
// the number of labels there.
constexpr int kMaxItems = 4;

void VerticalLine(CDC& dc, int x, int top, int bottom, COLORREF color)
{
    // The right and bottom edges of a rectangle are exclusive, so this fills exactly one pixel
    // column and stops above bottom.
    dc.FillSolidRect(CRect(x, top, x + 1, bottom), color);
}

void HorizontalLine(CDC& dc, int left, int right, int y, COLORREF color)
{
    dc.FillSolidRect(CRect(left, y, right, y + 1), color);
}
} // namespace

BEGIN_MESSAGE_MAP(CSwitchBar, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CSwitchBar::CreateBar(UINT id, CWnd* parent)
{
    return Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 100, 16), parent, id);
}

void CSwitchBar::SetItemCount(int n)
{
    // A count of 6 becomes 4 and a negative one becomes 0, which leaves the bar without items.
    n = std::clamp(n, 0, kMaxItems);
    m_labels.assign(kItemLabels, kItemLabels + n);
    m_nSelected = 0;
    MeasureItems();
    Invalidate();
}

void CSwitchBar::SetSelected(int index)
{
    m_nSelected = index;
    Invalidate();
}

int CSwitchBar::ItemAt(CPoint point) const
{
    // With a width of 52 and three items, x = 110 gives item 2, while x = 156 gives 3 and so -1.
    // The sign test comes first because -5 / 52 truncates to 0 and would hit the first item.
    if (m_nItemWidth <= 0 || point.x < 0)
        return -1;
    const int item = point.x / m_nItemWidth;
    return item < GetItemCount() ? item : -1;
}

// The caller supplies the CFont because a font created here has to outlive this call while it is
// selected in the DC.
void CSwitchBar::SelectBarFont(CDC& dc, CFont& font) const
{
    LOGFONT logFont;
    const TFontChoice* chosen = TRegistry<const IFontLookupTable>::Get().GetFont(1);
    if (chosen && !chosen->systemDefault && GetFont() && GetFont()->GetLogFont(&logFont))
    {
        // The window's own LOGFONT is the base: a zero height or weight or an empty face keeps its
        // value, but the width is always replaced, and 0 lets GDI choose it.
        if (chosen->height != 0)
            logFont.lfHeight = chosen->height;
        logFont.lfWidth = chosen->width;
        if (chosen->weight != 0)
            logFont.lfWeight = chosen->weight;
        if (!chosen->face.IsEmpty())
        {
            std::memset(logFont.lfFaceName, 0, sizeof(logFont.lfFaceName));
            // Copying one character less than the cleared buffer holds keeps the terminating zero,
            // so a long face name is cut short.
            std::strncpy(logFont.lfFaceName, chosen->face.GetString(), LF_FACESIZE - 1);
        }
        if (font.CreateFontIndirect(&logFont))
        {
            dc.SelectObject(&font);
            return;
        }
    }
    if (CFont* own = GetFont())
        dc.SelectObject(own);
}

void CSwitchBar::MeasureItems()
{
    CDC dc;
    // A memory DC compatible with the screen lets the labels be measured outside painting.
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    SelectBarFont(dc, font);
    int widest = 0;
    for (const CString& label : m_labels)
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(label).cx));
    m_nItemWidth = widest + 12;
}

void CSwitchBar::OnSize(UINT nType, int cx, int cy)
{
    (void)nType;
    if (cx > 0 && cy > 0)
        MeasureItems();
}

void CSwitchBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    dc.FillSolidRect(client, face);
    HorizontalLine(dc, client.left, client.right, client.top, light);
    HorizontalLine(dc, client.left, client.right, client.bottom - 2, shadow);
    HorizontalLine(dc, client.left, client.right, client.bottom - 1, frame);

    CFont font;
    SelectBarFont(dc, font);
    // Transparent text keeps the highlight fill visible behind the selected label.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER);
    const int w = m_nItemWidth;
    for (int i = 0; i < GetItemCount(); ++i)
    {
        const int left = client.left + i * w;
        if (i == m_nSelected)
        {
            // For item 1 at width 52, left is 52: the highlight fills columns 53 to 101, between
            // the light line at 52 and the shadow and frame lines at 102 and 103.
            dc.FillSolidRect(CRect(left + 1, client.top + 1, left + w - 2, client.bottom - 2),
                             GetSysColor(COLOR_HIGHLIGHT));
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        dc.TextOut(left + w / 2, client.top + 2, m_labels[static_cast<size_t>(i)]);
        VerticalLine(dc, left, client.top, client.bottom - 2, light);
        VerticalLine(dc, left + w - 2, client.top, client.bottom - 2, shadow);
        VerticalLine(dc, left + w - 1, client.top, client.bottom - 2, frame);
    }
    const int end = client.left + GetItemCount() * w;
    VerticalLine(dc, end, client.top, client.bottom - 2, light);
    VerticalLine(dc, client.right - 2, client.top, client.bottom, shadow);
    VerticalLine(dc, client.right - 1, client.top, client.bottom, frame);
}

void CSwitchBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    const int item = ItemAt(point);
    if (item < 0)
        return;
    // Under a parent of another type the cast gives null and the click does nothing.
    if (auto* panels = dynamic_cast<CMultiPanelWnd*>(GetParent()))
        panels->ActivatePanel(item);
}

// The study pages' status line: its text, its icon and its painting.
#include "studies/dialogs/CIconedStatusLineWnd.h"

#include "ui/ResourceBitmaps.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

namespace
{
/// The menu's background: the button face of the light theme.
COLORREF MenuColour()
{
    // Paint uses this colour both to fill the line and as the text background, so the text leaves
    // no box of another colour.
    return GetSysColor(COLOR_BTNFACE);
}
} // namespace

BEGIN_MESSAGE_MAP(CIconedStatusLineWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool CIconedStatusLineWnd::LoadIcons()
{
    m_bIcons = LoadResourceBitmap(kIconBitmap, m_icons);
    return m_bIcons;
}

void CIconedStatusLineWnd::SetText(const CString& text)
{
    m_strText = text;
    // Icon and text are set together, so an icon index of -1 goes with an empty text.
    m_nIcon = text.IsEmpty() ? -1 : kWarningIcon;
    // The text may be set before the window exists; it is only stored then, and the first paint
    // shows it.
    if (GetSafeHwnd())
        Invalidate();
}

void CIconedStatusLineWnd::Paint(CDC& dc, const CRect& client) const
{
    dc.FillSolidRect(client, MenuColour());
    // Without a loaded strip the text is still drawn, at the same indent.
    if (m_nIcon >= 0 && m_bIcons)
    {
        CDC memory;
        if (memory.CreateCompatibleDC(&dc))
        {
            // The cast is needed because Paint is const while SelectObject takes a non-const
            // bitmap. With icon 3 the copy starts at x = 3 * 16 = 48 in the strip.
            CBitmap* old = memory.SelectObject(const_cast<CBitmap*>(&m_icons));
            // White in the strip stands for the background.
            (void)dc.TransparentBlt(client.left, client.top, kIconSize, kIconSize, &memory,
                                    m_nIcon * kIconSize, 0, kIconSize, kIconSize,
                                    RGB(255, 255, 255));
            // The old bitmap goes back before the memory DC is destroyed, so m_icons does not stay
            // selected in it.
            memory.SelectObject(old);
        }
    }
    if (m_strText.IsEmpty())
        return;
    CRect text = client;
    text.left += kTextLeft;
    dc.SetBkColor(MenuColour());
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    (void)dc.DrawText(m_strText, &text, DT_VCENTER);
}

void CIconedStatusLineWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Paint(dc, client);
}

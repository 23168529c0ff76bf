// CCaptionPanel: a panel's stand-in view, painted with the application's painter.
#include "app/frame/CCaptionPanel.h"

#include "app/frame/PanelArrangement.h"

#include "platform/CStringTable.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CPaintDC.h"

BEGIN_MESSAGE_MAP(CCaptionPanel, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CCaptionPanel::CreatePanel(CWnd& parent, UINT id)
{
    const CString caption = LoadResString(PanelCaptionId(m_nType));
    return Create(nullptr, caption, WS_CHILD | WS_VISIBLE, CRect(), &parent, id);
}

void CCaptionPanel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    const CRect strip(client.left, client.top, client.right, client.top + kCaptionHeight);
    dc.FillSolidRect(strip, GetSysColor(COLOR_BTNFACE));
    dc.FillSolidRect(CRect(strip.left, strip.bottom - 1, strip.right, strip.bottom),
                     GetSysColor(COLOR_BTNSHADOW));
    CFont* old = dc.SelectObject(GetFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.TextOut(strip.left + 4, strip.top + 2, GetWindowText());
    if (old)
        dc.SelectObject(old);
}

void CCaptionPanel::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    (void)point;
    SetFocus();
}

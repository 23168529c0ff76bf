// A picture shown in a static control of a dialog page.
#include "ui/CPictureCtrl.h"

#include "ui/ResourceBitmaps.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CPaintDC.h"

// Stores only a resource id and loads the bitmap anew on each paint, so changing the picture takes
// just a new id and a repaint.
IMPLEMENT_DYNAMIC(CPictureCtrl, CStatic)

BEGIN_MESSAGE_MAP(CPictureCtrl, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CPictureCtrl::SetPicture(UINT id)
{
    if (m_nPicture == id)
        return;
    m_nPicture = id;
    if (GetSafeHwnd())
        Invalidate();
}

void CPictureCtrl::OnPaint()
{
    // Made before the early return below: constructing it begins the paint and validates the
    // update region, without which WM_PAINT would keep arriving while no picture is shown.
    CPaintDC dc(this);
    CBitmap bitmap;
    if (!m_nPicture || !LoadResourceBitmap(m_nPicture, bitmap) || bitmap.GetWidth() <= 0 ||
        bitmap.GetHeight() <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    memory.SelectObject(&bitmap);
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, bitmap.GetWidth(),
                  bitmap.GetHeight(), SRCCOPY);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

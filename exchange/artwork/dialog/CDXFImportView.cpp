// The artwork preview: painting into an off-screen picture, the orientation gadget drawn from
// the axes and letters strips, and the double click that turns the orientation.
#include "exchange/artwork/dialog/CDXFImportView.h"

#include "exchange/artwork/TDXFLayer.h"

#include "ui/ResourceBitmaps.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"
#include "platform/window/CPaintDC.h"

namespace
{
/// The strips' transparent colour.
constexpr COLORREF kStripKey = RGB(255, 0, 255);
/// The axes image shown for each orientation.
constexpr int kAxesImage[4] = {0, 2, 3, 1};
constexpr int kAxesImages = 4;
// Only the first two letters are drawn, but the count must cover the whole strip, since the width
// of one image is the strip's width divided by it.
constexpr int kLetters = 3;
constexpr int kLetterX = 0;
constexpr int kLetterY = 1;

/// Draws image `index` of a strip of `count` equal images at (x, y), its key colour left out.
void DrawStripImage(CDC& dc, UINT id, int count, int index, int x, int y)
{
    CBitmap strip;
    // A strip narrower than its image count would give images of width zero, so it is treated like
    // one that failed to load and nothing is drawn.
    if (!LoadResourceBitmap(id, strip) || strip.GetWidth() < count)
        return;
    const int width = strip.GetWidth() / count;
    CDC source;
    source.CreateCompatibleDC(&dc);
    source.SelectObject(&strip);
    dc.TransparentBlt(x, y, width, strip.GetHeight(), &source, index * width, 0, width,
                      strip.GetHeight(), kStripKey);
    // Takes the bitmap out of the memory context before both objects are destroyed.
    source.SelectObject(static_cast<CBitmap*>(nullptr));
}

// A missing strip gives 0, which is harmless to the placing because DrawStripImage then draws no
// letter either.
int StripImageWidth(UINT id, int count)
{
    CBitmap strip;
    return LoadResourceBitmap(id, strip) && strip.GetWidth() >= count ? strip.GetWidth() / count : 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CDXFImportView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CDXFImportView::Clear()
{
    // Drops the pointers without deleting anything; the entities are not the view's.
    m_entities.RemoveAll();
    m_viewBox = TBox2D({0, 0}, {0, 0});
    m_empty = true;
}

// Takes over the array but not the entities in it. They must stay alive until the next Clear or
// Show, since every repaint calls them again.
void CDXFImportView::Show(Array<const IDXFEntity*>&& entities, const TBox2D& view, COLORREF colour)
{
    m_entities = std::move(entities);
    m_viewBox = view;
    m_colour = colour;
    m_empty = false;
}

void CDXFImportView::Render(CDC& dc, int cx, int cy) const
{
    CPen black;
    black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    // The pens and brushes selected below are locals. RestoreDC puts the earlier ones back before
    // the locals are destroyed, so the context never keeps a deleted object.
    const int saved = dc.SaveDC();
    dc.SelectObject(&black);
    dc.SelectObject(&white);
    dc.Rectangle(0, 0, cx, cy);
    RenderGadget(dc, cy);
    if (!m_empty)
    {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, m_colour);
        CBrush brush;
        brush.CreateSolidBrush(m_colour);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        // The same rectangle that OnLayerSelChange used to fit the box. If the two differed, the
        // drawing would be stretched.
        const CRect target = DrawingRect(cx, cy);
        for (const IDXFEntity* entity : m_entities)
            entity->Draw(&dc, target, m_viewBox);
    }
    dc.RestoreDC(saved);
}

void CDXFImportView::RenderGadget(CDC& dc, int cy) const
{
    const CRect outer = GadgetOuterRect(cy);
    const CRect inner = GadgetInnerRect(cy);
    // Drawn with the black pen and white brush that Render has selected, so this must run before
    // Render changes to the layer's colour.
    dc.Rectangle(outer);
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "arial");
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(outer.left + 4, outer.top - 12, CString("PCB"));
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);

    // Brings any stored value into 0 to 3 before it indexes kAxesImage: 5 becomes 1, and -1
    // becomes (-1 + 4) % 4 = 3. Without a store the gadget shows 1, the dialog's own starting
    // value.
    const int orientation = m_orientation != nullptr ? (*m_orientation % 4 + 4) % 4 : 1;
    DrawStripImage(dc, kAxesBitmap, kAxesImages, kAxesImage[orientation], inner.left, inner.top);
    // The letters stand beside the tips of the horizontal and the vertical arrow; turned by a
    // quarter, X lies on the vertical arrow and Y on the horizontal one.
    const int letter = StripImageWidth(kLettersBitmap, kLetters);
    const CPoint centre = inner.CenterPoint();
    // At 0 the arrows point right and up, with X at the right and Y at the top. One turn later, at
    // 1, they point left and up, so Y stands at the left and X at the top.
    const bool tipRight = orientation == 0 || orientation == 3;
    const bool tipUp = orientation == 0 || orientation == 1;
    const CPoint horizontal(tipRight ? inner.right - letter : inner.left, centre.y + 2);
    const CPoint vertical(centre.x + 2, tipUp ? inner.top : inner.bottom - 9);
    const bool traded = orientation == 1 || orientation == 3;
    DrawStripImage(dc, kLettersBitmap, kLetters, traded ? kLetterY : kLetterX, horizontal.x,
                   horizontal.y);
    DrawStripImage(dc, kLettersBitmap, kLetters, traded ? kLetterX : kLetterY, vertical.x,
                   vertical.y);
}

// `cy` must be the client height used for painting, because the gadget hangs from the bottom edge:
// for 100 the sensitive area runs from (4, 72) to (28, 96), its right and bottom edges excluded.
// After 3 the orientation goes back to 0. The caller repaints when the result is true.
bool CDXFImportView::TurnAt(CPoint point, int cy)
{
    const CRect inner = GadgetInnerRect(cy);
    if (m_orientation == nullptr || !inner.PtInRect(point))
        return false;
    *m_orientation = (*m_orientation + 1) % 4;
    return true;
}

void CDXFImportView::OnPaint()
{
    // Created before the size test, because constructing it validates the window; returning
    // without it would make WM_PAINT come again and again.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap picture;
    // Made compatible with the window's context, since a new memory context holds only a
    // monochrome bitmap and the picture would lose its colours.
    picture.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    memory.SelectObject(&picture);
    Render(memory, client.Width(), client.Height());
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(static_cast<CBitmap*>(nullptr));
}

BOOL CDXFImportView::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Reports the background as erased without touching it. Render covers the whole client area,
    // so erasing first would only cause flicker.
    return TRUE;
}

void CDXFImportView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    (void)nFlags;
    CRect client;
    GetClientRect(&client);
    if (TurnAt(point, client.Height()))
        Invalidate();
}

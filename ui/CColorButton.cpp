// CColorButton: the shared custom colours, the click that opens the chooser, and the
// painting of frame, "..." mark and swatch.
#include "ui/CColorButton.h"

#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CColorDialog.h"

// A push button that shows a colour and opens the colour chooser when it is clicked. The click is
// reflected from the parent back to OnClicked, which starts the dialog with the current colour and
// stores the choice through SetColor. DrawItem works from the outside inwards, shrinking one
// rectangle past each frame before it places the dots and gives the rest to the swatch. The custom
// colours live outside the button, in one array that buttons share unless SetColorPtr gives them
// another.
IMPLEMENT_DYNAMIC(CColorButton, CButton)

BEGIN_MESSAGE_MAP(CColorButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CColorButton::CColorButton() : m_pCustomColors(GetSharedCustomColors())
{
}

CColorButton::~CColorButton() = default;

COLORREF* CColorButton::GetSharedCustomColors()
{
    // The chooser works on an array of 16 custom colours and writes the user's changes back into
    // it. Being static, the array carries those changes to the next dialog of each button that
    // uses it.
    static COLORREF colors[16] = {0x606060, 0x606000, 0x80A0A0, 0xC0A070, 0xE9C227, 0xE46DBE,
                                  0xA2DB09, 0x45AF55, 0x486FC8, 0x2EC1E7, 0xC7F8F7, 0xF2AECE,
                                  0x82915B, 0x6AFBC1, 0xFBF0DB, 0xE0F0F0};
    return colors;
}

void CColorButton::SetColor(COLORREF color)
{
    if (color == m_crColor)
        return;
    m_crColor = color;
    if (m_hWnd)
        Invalidate();
}

void CColorButton::SetColorPtr(COLORREF* customColors)
{
    // Only the pointer is kept, so the caller's array needs 16 entries and must outlive its use by
    // the button. Null goes back to the shared array.
    m_pCustomColors = customColors ? customColors : GetSharedCustomColors();
}

BOOL CColorButton::OnClicked()
{
    // For a reflected message, FALSE lets the parent handle it as well and TRUE ends it here. With
    // the picker off the parent thus gets the plain click; a cancelled dialog stays unreported.
    if (!m_bPickerEnabled)
        return FALSE;
    CColorDialog dialog(m_crColor, CC_ANYCOLOR, this);
    dialog.m_cc.lpCustColors = m_pCustomColors;
    if (dialog.DoModal() != IDOK)
        return TRUE;
    // The colour is stored before FALSE passes the click on, so the parent's handler already reads
    // the new one.
    SetColor(dialog.GetColor());
    Invalidate();
    return FALSE;
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || !lpDrawItemStruct->pDC)
        return;
    CDC& dc = *lpDrawItemStruct->pDC;
    CRect rect = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    const bool focused = (state & ODS_FOCUS) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;
    // The font and text colour set below are undone by RestoreDC at the end, so the caller gets
    // its device context back as it was.
    const int saved = dc.SaveDC();
    if (m_hWnd)
        if (CFont* font = GetFont())
            dc.SelectObject(font);

    if (focused)
    {
        CBrush dark(GetSysColor(COLOR_3DDKSHADOW));
        dc.FrameRect(rect, &dark);
        // The focus frame takes one pixel on each side, and all that follows moves inwards by that
        // much.
        rect.DeflateRect(1, 1);
    }
    if (state & ODS_SELECTED)
    {
        CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
        CBrush face(GetSysColor(COLOR_BTNFACE));
        dc.FrameRect(rect, &shadow);
        rect.DeflateRect(1, 1);
        dc.FrameRect(rect, &face);
        rect.DeflateRect(1, 1);
    }
    else
        dc.DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT | DFCS_ADJUSTRECT);
    // By now rect is the area inside the border in both cases: the pressed branch deflated it
    // twice, and DFCS_ADJUSTRECT makes DrawFrameControl shrink it.
    dc.FillSolidRect(rect, GetSysColor(COLOR_BTNFACE));

    const CString dots("...");
    const CSize extent = dc.GetTextExtent(dots);
    // With rect.right at 100 and dots 12 wide, the text starts at 84 and ends 4 short of the edge.
    // The swatch's area below ends at 100 - 20 = 80, which leaves 4 on the other side too.
    const CPoint at(rect.right - 4 - extent.cx, rect.top + (rect.Height() - extent.cy) / 2);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.DrawState(at, extent, dots, DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL));

    // The swatch takes what is left of the mark, inside a margin that keeps the focus frame
    // (inset 2 across) clear of the swatch's own frame.
    CRect area = rect;
    area.right -= extent.cx + 8;
    if (focused)
    {
        CRect frame = area;
        frame.DeflateRect(2, 0);
        dc.DrawFocusRect(&frame);
    }
    CRect swatch = area;
    swatch.DeflateRect(4, 2);
    CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
    dc.FrameRect(swatch, &shadow);
    // A disabled button keeps the swatch's frame but shows the face colour inside it instead of
    // its own.
    if (!disabled)
    {
        swatch.DeflateRect(1, 1);
        dc.FillSolidRect(swatch, m_crColor);
    }
    dc.RestoreDC(saved);
}

// CLabelWnd: the caption strip in the top-left corner of a project view. It names the view
// ("3D", or the 2-D view's two axes with their directions), shows by its colour whether the
// view is active and focused, maximises the view's panel on a double click and offers the
// view-kind menu on a right click.
#pragma once

#include "platform/paint/CBitmap.h"
#include "platform/window/CWnd.h"

class CDC;
class CProjView;

class CLabelWnd : public CWnd
{
public:
    static constexpr COLORREF kInactiveColor = RGB(255, 255, 255);
    static constexpr COLORREF kActiveColor = RGB(0, 191, 191);
    static constexpr COLORREF kFocusedColor = RGB(0, 255, 255);

    /// size: the strip's width and height; maximizeEnabled: 0 in a preview.
    CLabelWnd(int size, bool maximizeEnabled);

    BOOL Create(CProjView& parent, UINT id);
    /// Paints the strip for its view onto a context of the strip's size.
    void Draw(CDC& dc, const CProjView& view, bool focused) const;

    CSize GetArrowSize() const { return m_arrowSize; }
    CSize GetLetterSize() const { return m_letterSize; }
    /// Where the arrow and the letters go for the view's axes, as the strip draws them.
    struct TPlacement
    {
        int arrowImage;
        CPoint arrow;
        int horizontalLetter;
        CPoint horizontal;
        int verticalLetter;
        CPoint vertical;
    };
    TPlacement PlaceImages(int hAxis, int hSign, int vAxis, int vSign) const;

protected:
    void OnPaint();
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CProjView* GetView() const;

    int m_nWidth;
    int m_nHeight;
    int m_bMaximizeEnabled;
    /// Four arrow images (corner at the bottom-left for both signs positive, then the
    /// horizontal sign negative, the vertical, both) and three letters X, Y, Z, side by side.
    CBitmap m_arrows;
    CBitmap m_letters;
    CSize m_arrowSize;
    CSize m_letterSize;
};

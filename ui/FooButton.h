// FooButton: the general owner-drawn push button of our dialogs, with twelve looks (flat,
// hot-tracking, drop-down and split drop-down, toggle, check box, radio, hyperlink), an
// optional bitmap with a transparent colour, four text styles and an optional gradient face.
// The dialog template holds an ordinary button; subclassing turns it owner-drawn.
#pragma once

#include "platform/window/CButton.h"

class CMenu;

class FooButton : public CButton
{
    DECLARE_DYNAMIC(FooButton)

public:
    /// The looks SetType takes.
    enum EType
    {
        kFrameless = 0,
        kPush = 1,
        kHot = 2,
        kDropDown = 3,
        kDropDownHot = 4,
        kSplit = 5,
        kSplitHot = 6,
        kToggle = 7,
        kToggleHot = 8,
        kCheckBox = 9,
        kRadio = 10,
        kHyperlink = 11,
    };
    /// The text styles SetTextStyle takes.
    enum ETextStyle
    {
        kNoText = 0,
        kTextLeft = 1,
        kTextCentred = 2,
        kTextWrapped = 3,
    };

    FooButton();
    ~FooButton() override;

    /// Sets the flags of a type 0..11; a value outside changes nothing. Types other than the
    /// toggles (7, 8) also clear the checked state.
    void SetType(int type);
    int GetType() const { return m_nType; }
    /// Sets the text flags of a style 0..3 and stores it; any other value only clears the
    /// flags (the button shows no text) and keeps the stored style.
    void SetTextStyle(int style);
    int GetTextStyle() const { return m_nTextStyle; }
    void SetTextColor(COLORREF color);
    /// The bitmap under a resource id (0: none), drawn with `transparent` showing through.
    void SetBitmap(UINT resourceId, COLORREF transparent = RGB(255, 0, 255));
    void SetChecked(BOOL checked);
    BOOL IsChecked() const { return m_bChecked; }
    bool IsHovered() const { return m_bHovered != 0; }
    bool IsArrowPressed() const { return m_bArrowPressed != 0; }
    bool IsTextShown() const { return m_bTextShown != 0; }

    /// Repaints, then shows the menu at the button's lower left corner for the parent and
    /// answers the command chosen (0 for none or no menu).
    UINT TrackDropDownMenu(CMenu* menu);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// 0 none; nonzero draws the focus frame when focused; 2 also the dark frame of a default
    /// button. Set by the owner.
    int m_nFocusLook = 0;
    /// Shades the face from white down (set by the owner).
    BOOL m_bGradient = FALSE;

protected:
    void PreSubclassWindow() override;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()

private:
    void Repaint();
    void DrawFace(CDC& dc, const CRect& rect, bool pressed, bool disabled) const;
    /// Draws the bitmap; answers its right edge, or `left` without one.
    int DrawBitmap(CDC& dc, const CRect& rect, bool shifted, bool disabled, int left) const;
    void DrawArrow(CDC& dc, const CRect& rect, bool pressed, bool disabled) const;
    void DrawLabel(CDC& dc, const CRect& rect, bool shifted, bool disabled, int left) const;
    int TextRight(const CRect& rect) const;

    int m_nType = kPush;
    int m_nTextStyle = kTextCentred;
    COLORREF m_crText;
    int m_bHovered = 0;
    UINT m_nBitmapId = 0;
    BYTE m_bTextCentred = 1;
    BYTE m_bTextWrapped = 0;
    BYTE m_bChecked = 0;
    BYTE m_bTextShown = 1;
    BYTE m_bDropDown = 0;
    BYTE m_bSplit = 0;
    BYTE m_bArrowPressed = 0;
    BYTE m_bFrameless = 0;
    BYTE m_bHotTrack = 0;
    BYTE m_bHyperlink = 0;
    COLORREF m_crTransparent = RGB(255, 0, 255);
    BYTE m_bDefaultOrigin = 0;
};

/// Enables or disables the window, then has all of it painted again.
void EnableAndRedraw(CWnd* pWnd, BOOL bEnable);

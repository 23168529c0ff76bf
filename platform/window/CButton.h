// CButton: push button, check box, radio button or group box. An owner-drawn button
// (BS_OWNERDRAW) behaves as the native one does: the left button pressed inside it holds it
// down until it comes up again, which clicks it when the pointer is still inside; and each
// paint asks DrawItem for its look. In windows the template marks such a button "ownerdraw", so
// the back end makes a plain window for it that it paints itself.
#pragma once

#include "platform/window/CWnd.h"

/// A check box or radio button drawn as a push button that stays pressed while checked.
inline constexpr DWORD BS_PUSHLIKE = 0x1000;

class CBitmap;

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)

public:
    /// Makes the control inside pParentWnd at rect (client coordinates of the parent).
    BOOL Create(const CString& caption, DWORD dwStyle, const CRect& rect, CWnd* pParentWnd,
                UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
    bool IsOwnerDrawn() const { return GetButtonStyle() == BS_OWNERDRAW; }
    /// Shows the picture on a native button (a push-like check box too) in place of its
    /// caption, which stays the window's text; pixels of `transparent` let the button's face
    /// show through. An empty picture brings the caption back. FALSE without a window.
    BOOL SetBitmap(const CBitmap& picture, COLORREF transparent);

    /// Paints an owner-drawn button; the request holds the context, client rectangle and
    /// ODS_ state (pressed, disabled, focused).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }

    /// Owner-drawn buttons paint through DrawItem; other buttons leave WM_PAINT to the toolkit
    /// (no message-map entry claims it for them).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The native handling of owner-drawn buttons; subclasses call them as their default.
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    /// Whether the left button went down inside and has not come up yet.
    bool IsPressed() const { return m_pressed; }

    DECLARE_MESSAGE_MAP()

private:
    bool m_pressed = false;
};

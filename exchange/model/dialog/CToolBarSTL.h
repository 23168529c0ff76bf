// CToolBarSTL: the import window's toolbar: New, Open, Import, the preview's three modes and
// two displays, Unhide All and Help, as picture buttons in one flat row. It paints itself
// from one strip of 16 x 15 pictures, which the program stores once under the toolbar's
// resource id; the window says which buttons are enabled and pressed. A click sends the
// button's command to the parent; a click on the arrow of a drop-down button (Import, and
// Help while the window converts STEP files) sends the parent TBN_DROPDOWN instead, so that it
// can open the button's menu.
#pragma once

#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"

#include <span>
#include <vector>

/// The drop-down arrow of a toolbar button was clicked: WM_NOTIFY with NMTOOLBAR.
inline constexpr UINT TBN_DROPDOWN = static_cast<UINT>(-710);

/// What TBN_DROPDOWN carries: the button's command and its place in the toolbar.
struct NMTOOLBAR
{
    NMHDR hdr;
    int iItem = 0;
    CRect rcButton;
};

class CToolBarSTL : public CWnd
{
public:
    /// The toolbar's resource id: the picture strip is stored under it.
    static constexpr UINT kResourceId = 108;
    /// The control id the toolbar takes in its window.
    static constexpr UINT IDC_TOOLBAR = 0xE800;
    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;
    /// The strip's colour that stays unpainted (magenta).
    static constexpr COLORREF kImageTransparent = 0xFF00FF;
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 22;
    static constexpr int kSeparatorWidth = 8;
    /// The width a drop-down arrow adds to its button.
    static constexpr int kArrowWidth = 12;

    struct TButton
    {
        /// 0 for a separator.
        UINT command = 0;
        /// In the toolbar's client area, the arrow included.
        CRect rect;
        /// Its picture in the strip; -1 for a separator.
        int image = -1;
        bool enabled = true;
        bool checked = false;
        bool dropDown = false;
    };

    /// A button and the command whose toolbar picture it shows (the main window's picture of
    /// the same action where there is one), in the strip's order.
    struct TImageSource
    {
        UINT command;
        UINT picture;
    };
    static std::span<const TImageSource> GetImageSources();

    CToolBarSTL();
    ~CToolBarSTL() override;

    /// Makes the toolbar a child of `parent` at `origin`, with control id IDC_TOOLBAR.
    BOOL CreateToolBar(CWnd* parent, CPoint origin);
    /// The width and height of the row.
    CSize GetFixedSize() const;

    /// Gives a button a drop-down arrow or takes it away; the row is laid out again.
    void SetDropDown(UINT command, bool dropDown);
    void SetButtonState(UINT command, bool enabled, bool checked);

    const std::vector<TButton>& GetButtons() const { return m_buttons; }
    /// The button of a command; null for none.
    const TButton* FindButton(UINT command) const;
    /// The index of the button under a point of the client area (-1 for none); `onArrow` tells
    /// whether the point is on the button's drop-down arrow.
    int HitTest(CPoint point, bool* onArrow = nullptr) const;
    /// The short text of a button's tip; empty for none.
    static CString GetButtonText(UINT command);

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    /// The row stays centred on the height its window is given.
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    /// The buttons' tips follow their places.
    void PlaceTips();

    std::vector<TButton> m_buttons;
    CToolTipCtrl m_tips;
    /// The button held down by the left button; -1 for none.
    int m_pressed = -1;
    /// Where the row lies in the window.
    int m_top = 0;
};

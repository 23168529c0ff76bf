// CPaintingToolBarWnd: the painting tools as a toolbar inside a dialog (the look editor): the
// recently used paintings combo box, Select color, Select texture, the two paint scopes and
// the paint modes, with Pan/Rotate inserted before the modes when asked. The row paints
// itself from the painting tools' image strip, which the program stores once under the
// toolbar's resource id; a click sends the button's command to the parent, whose update
// handlers say which buttons are enabled and pressed. Tool tips ask the parent for their text.
#pragma once

#include "platform/window/CComboBox.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"

#include <span>
#include <vector>

class CCmdTarget;

class CPaintingToolBarWnd : public CWnd
{
public:
    /// The painting toolbar's resource id: its image strip is stored under it.
    static constexpr UINT kImageStripId = 303;
    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;
    /// The strip's colour that stays unpainted (magenta).
    static constexpr COLORREF kImageTransparent = 0xFF00FF;
    static constexpr int kButtonSize = 23;
    static constexpr int kSeparatorWidth = 8;
    static constexpr int kComboWidth = 90;
    /// Where Pan/Rotate goes when it is inserted.
    static constexpr int kPanRotatePosition = 7;

    enum class EKind
    {
        Command,
        Separator,
        /// The recently used paintings combo box.
        Combo,
    };

    struct TButton
    {
        UINT command = 0;
        EKind kind = EKind::Command;
        /// In the toolbar's client area.
        CRect rect;
        /// Its picture in the strip; -1 for none.
        int image = -1;
        bool enabled = true;
        bool checked = false;
    };

    /// The commands whose pictures the strip holds, in the strip's order.
    static std::span<const UINT> GetImageCommands();

    /// Lays the row out; `insertPanRotate` puts Pan/Rotate at position 7.
    explicit CPaintingToolBarWnd(bool insertPanRotate = true);
    ~CPaintingToolBarWnd() override;

    /// Makes the window at `origin` of the parent's client area, with the combo box as a
    /// child of the parent under its command's id (so its notifications reach the parent).
    BOOL CreatePaintingToolBar(CWnd* parent, UINT id, CPoint origin);
    /// The width and height of the row.
    CSize GetFixedSize() const;

    /// Asks the target's update handlers for every command button's state and repaints what
    /// changed.
    void UpdateButtons(CCmdTarget& target);

    const std::vector<TButton>& GetButtons() const { return m_buttons; }
    /// The button of a command; null for none.
    const TButton* FindButton(UINT command) const;
    /// The index of the button under a point of the client area; -1 for none.
    int HitTest(CPoint point) const;
    CComboBox& GetCombo() { return m_combo; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    std::vector<TButton> m_buttons;
    CComboBox m_combo;
    CToolTipCtrl m_tips;
    /// The button held down by the left button; -1 for none.
    int m_nPressed = -1;
};

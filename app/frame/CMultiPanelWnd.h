// CMultiPanelWnd: the main window's client area. It owns four view panels, each showing one
// view of the current document; the layout decides how many are visible (four, two or one)
// and where, one panel is active and has the keyboard focus, and the maximised state shows
// only the active panel below the switch bar.
#pragma once

#include "app/frame/CSwitchBar.h"
#include "app/frame/IPanelView.h"
#include "app/frame/PanelArrangement.h"

#include "foundation/IUpdateListener.h"

#include "platform/window/CWnd.h"

#include <array>
#include <memory>

class CMainFrameLayout;

class CMultiPanelWnd : public CWnd, public IUpdateListener
{
public:
    static constexpr int kPanels = 4;
    static constexpr UINT kSwitchBarId = 10;
    /// The control id the main frame gives the client window.
    static constexpr UINT kClientId = 59648;
    /// The gaps between the panels: the button-shadow colour less 0x404040.
    static COLORREF GapColor();

    CMultiPanelWnd();
    ~CMultiPanelWnd() override;

    /// Makes the window as a visible child of `parent`, the layout ids and the panels' types
    /// taken from `layout`; every panel gets its view, whatever the layout shows.
    BOOL CreateClient(CWnd* parent, UINT id, const CMainFrameLayout& layout);

    /// The view of panel 0..3; null for any other index or a panel without a view.
    IPanelView* GetPanelView(int index) const;
    /// The view kind of the panel's view; -1 when it has none.
    int GetPanelType(int index) const;
    int GetDefaultPanelType(int index) const;
    void SetDefaultPanelType(int index, int type);
    /// The rectangle the last arrangement gave the panel.
    const CRect& GetPanelRect(int index) const { return m_panelRects.at(CheckIndex(index)); }

    int GetActivePanel() const { return m_nActivePanel; }
    int GetLayoutId() const { return m_nLayoutId; }
    int GetDefaultLayoutId() const { return m_nDefaultLayoutId; }
    BOOL IsMaximised() const { return m_bMaximised; }
    /// The panels dialog clears the maximised state directly before it applies a layout.
    void ClearMaximised() { m_bMaximised = FALSE; }
    /// The visible panels of the current layout.
    int GetVisiblePanelCount() const { return PanelCountOfLayout(m_nLayoutId); }
    CSwitchBar& GetSwitchBar() { return m_switchBar; }

    /// Focus to that panel's view; the switch bar selects it.
    void ActivatePanel(int index);
    /// Replaces the panel's view by a new one of the type.
    void SetPanelType(int index, int type);
    /// With `bDefault` only stores the default layout id; otherwise makes it the layout.
    void SetLayout(int layoutId, BOOL bDefault);
    /// View/Maximize View.
    void ToggleMaximised();
    /// Ctrl+Tab or Ctrl+F6 moves the focus to the next panel, with Shift to the previous one,
    /// within the layout's panels; TRUE when the key was taken.
    BOOL HandleKeyDown(UINT key, bool ctrl, bool shift);
    /// Copies panel types, default types and layout ids into the record.
    void StoreLayout(CMainFrameLayout& layout) const;

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    static std::size_t CheckIndex(int index);
    /// The maximised arrangement or that of the current layout (none for ids outside 0..4).
    void Arrange();
    void ArrangeCurrentLayout();
    void ArrangeMaximisedPanels();
    /// Shows the visible panels' views and hides the rest, then moves each to its rectangle.
    void ShowAndPlacePanels();
    void ShowHidePanels();
    /// The index of the panel whose view has the focus among the first `count`; -1 when none.
    int FocusedPanel(int count);

    int m_nActivePanel = 0;
    BOOL m_bMaximised = FALSE;
    int m_nLayoutId = 0;
    int m_nDefaultLayoutId = 0;
    std::array<int, kPanels> m_defaultPanelTypes{};
    std::array<std::unique_ptr<IPanelView>, kPanels> m_views;
    TPanelRects m_panelRects{};
    CSwitchBar m_switchBar;
};

// CAppProjViewHost: what the project views ask of the application: the scroll-bar preference,
// the shortcut menu's pop-ups (loaded from menu resource 111 into the application's sub-menu
// slots), the frames and their panels, the parameters bar and the current document.
#pragma once

#include "views/base/IProjViewHost.h"

#include "platform/window/CMenu.h"

#include <array>
#include <memory>

class CAppObj;
class CMainFrameWnd;

class CAppProjViewHost : public IProjViewHost
{
public:
    /// Loads the shortcut menu and hands its pop-ups to the application's slots.
    explicit CAppProjViewHost(CAppObj& app);
    ~CAppProjViewHost() override;

    bool IsShowScrollBars() const override;
    int GetProfileViewOption() const override;
    bool IsShowReferencePoint() const override;
    void SetShowReferencePoint(bool show) override;
    bool IsShowRulers() const override;
    bool IsShowAnchorLines() const override;
    bool IsShowSnapGrid() const override;
    bool IsLargeModelRendering() const override;
    void ShowStatusPane(const CWnd& view, int pane, const CString& text) override;
    void RefreshActiveViewStatus() override;
    void ShowStatusGridSize(const CWnd& view, int cellsX, int cellsY, int cellsZ) override;
    CMruPainting* GetMruPainting() const override;
    std::vector<CMenuItemInfo> GetShortcutPopup(int position) const override;
    CWnd* GetFocusFrameWnd() const override;
    void UpdateCommandItems(std::vector<CMenuItemInfo>& items) const override;
    bool RouteCommand(UINT id) override;
    CWnd* GetPanelFrame(const CWnd& wnd) const override;
    void FocusParametersBar() override;
    bool IsPanelMaximized(const CWnd& view) const override;
    void SetCurrentDocument(CSorvikDoc* document) override;
    bool AddIdleListener(IIdleListener& listener) override;
    void RemoveIdleListener(IIdleListener& listener) override;

private:
    /// The main window or the second one that holds the window; null when neither does.
    CMainFrameWnd* FrameOf(const CWnd& wnd) const;

    CAppObj& m_app;
    static constexpr std::size_t kPopups = 17;
    std::array<std::unique_ptr<CMenu>, kPopups> m_popups;
};

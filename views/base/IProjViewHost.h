// IProjViewHost: what the project views need of the application and its main frame: the
// show-scroll-bars preference, the shared shortcut pop-ups, the frame that owns a pop-up, the
// road of the commands the views do not handle, the parameters bar, whether a view's panel is
// maximised, the current document and the idle passes. The application registers it at
// start-up; without it the views work alone (bars shown, no menus, no frame).
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"

#include <vector>

class CMruPainting;
class CSorvikDoc;
class CWnd;
class IIdleListener;

class IProjViewHost
{
public:
    virtual ~IProjViewHost() = default;
    /// The preference that shows the views' scroll bars.
    virtual bool IsShowScrollBars() const { return true; }
    /// The views' "Reverse Mouse &Wheel Direction for Zoom" preference: non-zero turns the
    /// wheel's zoom round.
    virtual int GetProfileViewOption() const { return 0; }
    /// The items of a pop-up of the application's shortcut menu by position (0 "Design
    /// shortcuts", 2 "View caption"); empty when there is none.
    virtual std::vector<CMenuItemInfo> GetShortcutPopup(int position) const
    {
        (void)position;
        return {};
    }
    /// The frame that owns pop-up menus; null when none.
    virtual CWnd* GetFocusFrameWnd() const { return nullptr; }
    /// Greys and checks a view's pop-up items as the main menu shows the same commands.
    virtual void UpdateCommandItems(std::vector<CMenuItemInfo>& items) const { (void)items; }
    /// Runs a command a view does not handle itself (chosen in its pop-up, or asked for by a
    /// double click) on the road the main menu's commands take; false when nothing took it.
    virtual bool RouteCommand(UINT id)
    {
        (void)id;
        return false;
    }
    /// The main frame a window lies in (the one that maximises its panels); null when none.
    virtual CWnd* GetPanelFrame(const CWnd& wnd) const
    {
        (void)wnd;
        return nullptr;
    }
    /// Moves the keyboard focus to the main frame's parameters bar.
    virtual void FocusParametersBar() {}
    /// Whether the panel showing the view is maximised in its frame.
    virtual bool IsPanelMaximized(const CWnd& view) const
    {
        (void)view;
        return false;
    }
    /// The view's document became the current one.
    virtual void SetCurrentDocument(CSorvikDoc* document) { (void)document; }
    /// The listener runs on each of the application's idle passes until it is removed; false
    /// when it was not added (already there, or no application).
    virtual bool AddIdleListener(IIdleListener& listener)
    {
        (void)listener;
        return false;
    }
    virtual void RemoveIdleListener(IIdleListener& listener) { (void)listener; }
    /// The "Show &Reference Point " preference: the 3-D view draws lines through it.
    virtual bool IsShowReferencePoint() const { return false; }
    /// Set Reference Point's switch of that preference.
    virtual void SetShowReferencePoint(bool show) { (void)show; }
    /// The application's recently used paintings, which the paint modes apply; null when none.
    virtual CMruPainting* GetMruPainting() const { return nullptr; }
    /// The 2-D views' "Show Rulers" setting.
    virtual bool IsShowRulers() const { return true; }
    /// The 2-D views' "Show &Anchor Lines" and "&Show Snap Grid" settings.
    virtual bool IsShowAnchorLines() const { return false; }
    virtual bool IsShowSnapGrid() const { return false; }
    /// The "&Large Model Rendering" setting: plainer 2-D pictures, and the other views wait
    /// for the end of a drag.
    virtual bool IsLargeModelRendering() const { return false; }
    /// The status line of the frame the view lies in: a pane's text (empty for none), or the
    /// solver grid's cell counts in pane 0.
    virtual void ShowStatusPane(const CWnd& view, int pane, const CString& text)
    {
        (void)view;
        (void)pane;
        (void)text;
    }
    virtual void ShowStatusGridSize(const CWnd& view, int cellsX, int cellsY, int cellsZ)
    {
        (void)view;
        (void)cellsX;
        (void)cellsY;
        (void)cellsZ;
    }
    /// The active panel view of the main frame shows its status texts for where the cursor is
    /// now (the model or its grid changed under it).
    virtual void RefreshActiveViewStatus() {}
    /// The preference to redraw the other views only after a drag ends.
    virtual bool IsRedrawAfterDragOnly() const { return false; }
};

/// Headless: no frame, no menus, bars shown.
template <> IProjViewHost& TRegistry<IProjViewHost>::Headless();

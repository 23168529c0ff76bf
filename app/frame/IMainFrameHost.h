// IMainFrameHost: what the main frame asks of the toolkit's top-level window it lives in: the
// status bar, the docked panes (toolbar rows and the parameters bar's slot) by control id, the
// look, and the window's placement. The frame decides what is made, docked and shown; the
// host only does it.
#pragma once

#include "app/frame/MainFrameDocking.h"

#include "foundation/ProfileHelpers.h"

#include "platform/window/WinTypes.h"

#include <span>

class CMainFrameWnd;
class CObjectsManagerFrame;
class IObjectsManagerWindow;
class IStatusLinePeer;

class IMainFrameHost
{
public:
    virtual ~IMainFrameHost() = default;

    /// Makes the status bar; null when it could not be made.
    virtual IStatusLinePeer* CreateStatusBar() = 0;
    /// Makes the row's toolbar as an empty docking pane named after its row; false when it
    /// could not be made. The toolbars' own buttons fill it later.
    virtual bool CreateToolBar(const TToolBarRow& row) = 0;
    /// Makes the docking pane that holds the parameters bar, `minSize` in dialog units.
    virtual bool CreateParametersBarSlot(UINT id, CSize minSize) = 0;
    /// Places the panes made so far as the list says and shows the result.
    virtual void DockPanes(std::span<const TPaneDock> docking) = 0;

    /// A pane, toolbar, the parameters bar's slot or the status bar (its control id), shown or
    /// not; false for an id it does not have.
    virtual bool IsPaneVisible(UINT id) const = 0;
    virtual void ShowPane(UINT id, bool show) = 0;

    virtual void ApplyLook(const TAppLook& look) = 0;

    /// The window's width in pixels.
    virtual int GetFrameWidth() const = 0;
    virtual WINDOWPLACEMENT GetPlacement() const = 0;
    virtual void SetPlacement(const WINDOWPLACEMENT& placement) = 0;
    virtual void ShowMaximised() = 0;
    /// Minimises the window, or brings a minimised one back (a window without the state does
    /// nothing).
    virtual void Minimise(bool minimise) { (void)minimise; }
    virtual bool IsMinimised() const { return false; }
    /// Closes the window as the user's close would (it may be refused).
    virtual void RequestClose() = 0;
    /// Makes and shows the program's second main window, whose frame runs in second-window
    /// mode, 50 pixels right of and below this window's top-left corner; its frame, or null
    /// when it cannot be made (or this host makes none).
    virtual CMainFrameWnd* CreateSecondWindow() { return nullptr; }
    /// Makes the floating objects-manager window at `rect` with the left column `splitter`
    /// pixels wide, owned by this window; null when it cannot be made (or this host has none).
    virtual IObjectsManagerWindow* CreateObjectsManagerWindow(CObjectsManagerFrame& frame,
                                                              const CRect& rect, int splitter)
    {
        (void)frame;
        (void)rect;
        (void)splitter;
        return nullptr;
    }
};

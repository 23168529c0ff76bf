// IViewerFrameHost: what the viewer's main frame asks of the toolkit: the floating frames'
// windows, its own window's place and stacking, the screens, and the dialog bars beside the
// palette. The main frame decides; the host does it.
#pragma once

#include "platform/CString.h"
#include "platform/window/WinTypes.h"

#include <optional>
#include <vector>

class CFloatingFrame;
class IFloatingFrameWindow;

/// The dialog bars the main frame places and shows, and its measure dialog.
enum class EDialogBar
{
    Info,
    Section,
    Transient,
    Probe,
    Visual,
    Measure,
};

/// The parts of the main frame's window, in the order they are made.
enum class EMainFramePart
{
    Frame,
    StandardToolBar,
    StatusBar,
    InfoBar,
    SectionBar,
    TransientBar,
    VariablesToolBar,
    ToolsToolBar,
    Placeholder,
    ProbeBar,
    VisualBar,
    Layout,
    OwnerWindow,
    MeasureDialog,
};

class IViewerFrameHost
{
public:
    virtual ~IViewerFrameHost() = default;

    /// Makes one part of the main frame's window (or lays it out); false when it failed.
    virtual bool CreatePart(EMainFramePart part) = 0;

    /// Makes the frame's window, hidden and owned by the main frame, with `title`; null when it
    /// cannot be made.
    virtual IFloatingFrameWindow* CreateFloatingWindow(CFloatingFrame& frame,
                                                       const CString& title) = 0;
    /// Destroys the frame's window without reporting it back to the main frame.
    virtual void DestroyFloatingWindow(CFloatingFrame& frame) = 0;
    /// Hides every floating frame (the main frame was minimised).
    virtual void HideFloatingWindows() = 0;

    virtual CRect GetMainFrameRect() const = 0;
    virtual void MoveMainFrame(CPoint topLeft) = 0;
    virtual void ActivateMainFrame() = 0;
    /// Puts the main frame above the program's other windows, without activating it.
    virtual void RaiseMainFrame() = 0;
    /// Keeps the main frame above other programs' windows.
    virtual void SetMainFrameTopmost() = 0;
    /// Puts the main frame below every other window (it stops being topmost).
    virtual void SendMainFrameToBottom() = 0;

    /// The screens' rectangles, the primary one first.
    virtual std::vector<CRect> GetScreens() const = 0;

    /// A dialog bar's size; nothing when the bar has no window (yet).
    virtual std::optional<CSize> GetBarSize(EDialogBar bar) const = 0;
    /// A dialog bar's size, its window made first when a host makes bars only when they are
    /// first needed; nothing when the bar can have no window.
    virtual std::optional<CSize> NeedBarSize(EDialogBar bar) { return GetBarSize(bar); }
    /// A dialog bar's height, for a host that can tell it before the bar's window is made;
    /// otherwise as NeedBarSize.
    virtual std::optional<int> NeedBarHeight(EDialogBar bar)
    {
        const std::optional<CSize> size = NeedBarSize(bar);
        return size ? std::optional<int>(size->cy) : std::nullopt;
    }
    /// Moves a bar without activating or sizing it (a bar whose window is not made yet goes
    /// there when it is made).
    virtual void MoveBar(EDialogBar bar, CPoint topLeft) = 0;
    virtual void ShowBar(EDialogBar bar, bool show) = 0;
    /// Whether the bar has a window or is given one when first needed, and whether it is
    /// shown.
    virtual bool HasBar(EDialogBar bar) const { return GetBarSize(bar).has_value(); }
    virtual bool IsBarShown(EDialogBar bar) const = 0;
    /// Makes the windows of the bars that follow the document, for a host that makes them
    /// only when first needed: the frame calls it before each update reaches its bars.
    virtual void MakeUpdateBars() {}
    /// Gives the keyboard to the bar.
    virtual void FocusBar(EDialogBar bar) = 0;
    virtual void FocusMainFrame() = 0;

    /// A toolbar or the status bar of the main frame, by its id: shown or not. Showing or
    /// hiding one sizes the main frame to its bars again.
    virtual bool IsPaneShown(UINT id) const = 0;
    virtual void ShowPane(UINT id, bool show) = 0;
    /// Shows a toolbar's button pressed or released.
    virtual void PressToolButton(UINT command, bool pressed) = 0;

    /// Runs the units set-up dialog on the program's units table; true when the user confirmed
    /// it (the table then holds the choice).
    virtual bool RunUnitsSetup() = 0;
    /// Keeps the units table where both programs read it.
    virtual void SaveUnitsTable() = 0;
    /// Queues one of the program's commands, to be run through the main frame's command
    /// routing (the active view, the document, the frame) once the present message is done.
    virtual void PostFrameCommand(UINT command) = 0;
};

// CMainFrame: the viewer's main frame as it manages the floating tool frames: it makes them
// with their saved places, keeps the two window lists, answers activation of the program and
// of its windows, cycles with Ctrl+Tab, runs the Window menu's commands (Minimize All, Restore
// All, Reset All, the window list) and arranges the dialog bars beside the palette. It owns
// the frames; the toolkit's windows are the host's.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/mainframe/CFloatingFrameList.h"
#include "viewer/mainframe/CToolBar_Tools.h"
#include "viewer/mainframe/MainFrameCommands.h"

#include "viewer/document/IPlotUpdateReceiver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CFloatingFrame;
class CFrameLayout;
class CPlot3DDoc;
class CToolBar_Variables;
class IFrameUpdateTarget;
enum class EDialogBar;
enum class EFloatingFrameKind;
class CWndPlacement;
class IViewerFrameHost;

class CMainFrame : public IPlotUpdateReceiver
{
public:
    /// The hint that the measure dialog was shown or hidden.
    static constexpr std::uint32_t kMeasureHint = 0x8000000;

    /// `layout` holds the frames' placements; both outlive the frame.
    CMainFrame(IViewerFrameHost& host, CFrameLayout& layout);
    ~CMainFrame() override;

    /// Where the window is first put: a normal saved placement's top left corner, (1, 1) for an
    /// unset one; nothing (the toolkit's own place) for a maximised or minimised one. A saved
    /// place no screen shows is forgotten first.
    std::optional<CPoint> PreCreateWindow();
    /// Makes the window's parts in their order; false at the first that fails (the window is
    /// then not made).
    bool Create();

    /// The document whose updates the frame follows and whose steps its commands look at;
    /// null for none. The document outlives the frame or is set to null first.
    void SetDocument(CPlot3DDoc* doc);
    /// The variables toolbar the updates refill (not owned; null for none).
    void SetVariablesToolBar(CToolBar_Variables* bar) { m_variablesBar = bar; }
    /// A bar (or the measure dialog) that follows the document; null takes it away.
    void SetUpdateTarget(EDialogBar bar, IFrameUpdateTarget* target);

    /// The document's update: the variables toolbar refilled or reselected, the measure dialog
    /// hidden for a new file, then the bars in their order.
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;

    /// Shows or hides a bar.
    void ShowInfoBar(bool show);
    void ShowProbeBar(bool show);
    void ShowVisualBar(bool show);
    void HideTransientBar();
    bool IsMeasureDialogVisible() const;
    /// Refills the variables toolbar, or only selects in it again (showing the active view's
    /// variable in the palette when asked).
    void RefreshVariableBars(bool refill, bool showInPalette);
    /// Every floating frame but the palette shows the document's title (the framework's
    /// "Untitled" for none) before its own.
    void UpdateTitles(const CString& documentTitle);
    /// The status-bar prompt of a command of the window list; empty for other commands.
    CString GetMessageString(UINT id) const;

    /// What the rules of the command table look at now.
    TMainFrameState GetState() const;
    /// How command `id` is offered; disabled and unchecked for a command not in the table.
    TCommandState GetCommandState(UINT id) const;
    /// Runs one of the main frame's commands (bars, window list, Window menu); false for
    /// another command.
    bool OnCommand(UINT id);
    /// Queues a command for the program's command routing (a bar's button, as a menu entry).
    void PostCommand(UINT id);
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    const CFloatingFrameList& GetFrames() const { return m_frames; }
    const CToolBar_Tools& GetToolsToolBar() const { return m_toolsBar; }

    /// The units set-up, its toolbar button pressed while it runs; a confirmed choice reaches
    /// the document's views as the units hint and is saved.
    void RunUnitsSetup();

    // Each makes its frame with its placement; null when the window could not be made.
    /// The 3-D frame; the visualization bar is shown either way.
    CFloatingFrame* CreateModelFrame();
    /// A section frame with the section pool's next placement; then the probe and section
    /// bars are shown.
    CFloatingFrame* CreateSectionFrame();
    /// The palette frame, kept above other programs' windows while the viewer is active.
    CFloatingFrame* CreatePaletteFrame();
    /// The objects-manager frame, kept above other programs' windows while the viewer is active.
    CFloatingFrame* CreateObjectsManagerFrame();
    CFloatingFrame* CreateXyPlotFrame();
    /// Destroys the floating frames, first made first.
    void CloseFloatingFrames();
    /// Destroys one frame with its window.
    void DestroyFloatingFrame(CFloatingFrame* frame);

    /// Lists the frame, makes its window and puts it at its placement (a new place and the
    /// default size when the placement is unset or no screen shows it). A frame whose window
    /// cannot be made leaves both lists and is deleted; false then.
    bool AddFloatingFrame(std::unique_ptr<CFloatingFrame> frame, CWndPlacement* placement);

    // What the windows report.
    /// A frame's window was destroyed (the frame is deleted).
    void OnFloatingFrameDestroyed(CFloatingFrame* frame);
    /// A frame's window was activated.
    void OnFloatingFrameActivated(CFloatingFrame* frame);
    /// A frame's window moved, was sized, minimised or restored.
    void OnFloatingFramePlaced(CFloatingFrame* frame);
    /// The user minimised a frame.
    void OnFloatingFrameMinimized(CFloatingFrame* frame);
    void OnMainFrameActivated();
    /// The program became active or inactive.
    void OnActivateApp(bool active);
    /// Files were dropped on one of the program's windows: the next activation of the main
    /// frame raises the floating frames.
    void OnFilesDropped() { m_bReactivate = true; }

    /// Ctrl+Tab (forward) and Ctrl+Shift+Tab.
    void CycleFrames(bool forward);
    /// A command of the Window menu's window list; false for any other id. A command for a
    /// frame that is gone does nothing.
    bool OnWindowCommand(UINT id);
    /// Raises every frame, restoring minimised ones when asked (then the main frame is
    /// activated); or hides them all.
    void ShowFloatingFrames(bool show, bool restore);
    void MinimizeAll();
    void RestoreAll() { ShowFloatingFrames(true, true); }
    /// Every frame back at its default size and first place, the palette made when there is
    /// none, the main frame at (1, 1).
    void ResetAll();

private:
    CFloatingFrame* Create(std::unique_ptr<CFloatingFrame> frame, CWndPlacement* placement,
                           bool topmost);
    /// The place of a frame without a saved one: first in the list, centred, or beside the
    /// frame before it.
    CRect NewFrameRect(const CFloatingFrame& frame) const;
    /// Moves the bars (or the one given) to their places beside the palette frame's rectangle.
    void PlaceBarsBeside(const CRect& palette, std::optional<EDialogBar> only = std::nullopt);
    /// PlaceBarsBeside for each bar without a place of its own kept.
    void PlaceUnplacedBarsBeside(const CRect& palette);
    /// Whether the profile keeps a rectangle for the bar (the bars without one: always).
    bool HasKeptPlace(EDialogBar bar);
    /// Shows or hides a bar. A bar shown while hidden that has no place of its own kept goes
    /// where it would go beside the palette frame, when there is one.
    void ShowBar(EDialogBar bar, bool show);
    CSize GetScreenSize() const;
    CFloatingFrame* FindKind(EFloatingFrameKind kind) const;

    /// Shows a hidden bar or hides a shown one; false when it has no window.
    bool ToggleBar(EDialogBar bar);
    IFrameUpdateTarget* GetTarget(EDialogBar bar) const;

    IViewerFrameHost& m_host;
    CFrameLayout& m_layout;
    CPlot3DDoc* m_doc = nullptr;
    CToolBar_Variables* m_variablesBar = nullptr;
    CToolBar_Tools m_toolsBar;
    IFrameUpdateTarget* m_targets[6] = {};
    CFloatingFrameList m_frames;
    std::vector<std::unique_ptr<CFloatingFrame>> m_owned;
    bool m_bReactivate = false;
};

// CMainFrame: the viewer's main frame as it manages the floating tool frames: it makes them
// with their saved places, keeps the two window lists, answers activation of the program and
// of its windows, cycles with Ctrl+Tab, runs the Window menu's commands (Minimize All, Restore
// All, Reset All, the window list) and arranges the dialog bars beside the palette. It owns
// the frames; the toolkit's windows are the host's.
#pragma once

#include "viewer/mainframe/CFloatingFrameList.h"

#include <memory>
#include <vector>

class CFloatingFrame;
class CFrameLayout;
enum class EFloatingFrameKind;
class CWndPlacement;
class IViewerFrameHost;

class CMainFrame
{
public:
    /// `layout` holds the frames' placements; both outlive the frame.
    CMainFrame(IViewerFrameHost& host, CFrameLayout& layout);
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    const CFloatingFrameList& GetFrames() const { return m_frames; }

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
    void PlaceBarsBeside(const CRect& palette);
    CSize GetScreenSize() const;
    CFloatingFrame* FindKind(EFloatingFrameKind kind) const;

    IViewerFrameHost& m_host;
    CFrameLayout& m_layout;
    CFloatingFrameList m_frames;
    std::vector<std::unique_ptr<CFloatingFrame>> m_owned;
    bool m_bReactivate = false;
};

// CWxFloatingFrame: a floating tool frame's window on the toolkit: a top-level frame that
// floats on the main frame and has no task-bar entry of its own. It tells the main frame when
// it is activated, moved, sized, minimised or closed, takes dropped files and passes the
// program's keys (Alt+F4, Ctrl+Tab, Alt with a letter) to the main frame.
#pragma once

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/section/CSectionViewWnd.h"
#include "viewer/views/xyplot/CXyPlotViewPlot.h"
#include "viewer/views/xyplot/CXyPlotViewTable.h"
#include "viewer/views/objman/CCurrentObjectView.h"
#include "viewer/views/objman/CObjectsManagerView.h"
#include "viewer/views/palette/CRangeView.h"

#include "viewer/mainframe/CPlotDocXyPlotBarSource.h"
#include "viewer/mainframe/CStatusBar_Main.h"
#include "viewer/mainframe/CXyPlotToolBarWnd.h"
#include "viewer/mainframe/IFloatingFrameWindow.h"

#include "platform/window/CWnd.h"

#include <wx/frame.h>

class wxAuiToolBar;
class CWxStatusBar;

#include <memory>
#include <optional>

class CFloatingFrame;
class CPlot3DDoc;
class CWndPeer;
class CWxPeer;

namespace quenvale
{
class CWxMainFrame;

class CWxFloatingFrame : public wxFrame, public IFloatingFrameWindow
{
public:
    CWxFloatingFrame(CWxMainFrame& main, CFloatingFrame& frame, const wxString& title);
    ~CWxFloatingFrame() override;

    /// Puts the 3-D results view over `doc` into the frame, filling its client area.
    CPlot3DViewScene* ShowSceneView(CPlot3DDoc& doc,
                                    const CPlot3DViewScene::TEnvironment& environment);
    CPlot3DViewScene* GetSceneView() const { return m_sceneView.get(); }
    /// Puts a section view over `doc` into the frame, filling its client area.
    CSectionViewWnd* ShowSectionView(CPlot3DDoc& doc, CSectionViewSettings* settings,
                                     const CUnitsTable* units,
                                     std::function<const TPaletteEntry*()> palette);
    CSectionViewWnd* GetSectionView() const { return m_sectionView.get(); }
    /// Puts the XY graph view over `doc` into the frame's upper part and the table of its
    /// samples (column widths from `layout`) into the lower part; each keeps the other's
    /// selection.
    CXyPlotViewPlot* ShowXyPlotView(CPlot3DDoc& doc, const CXyPlotViewSettings* settings,
                                    CXyPlotViewTableLayout* layout = nullptr);
    CXyPlotViewPlot* GetXyPlotView() const { return m_xyPlotView.get(); }
    /// The samples' table under the XY graph; null before ShowXyPlotView.
    CXyPlotViewTable* GetXyTableView() const { return m_xyTableView.get(); }
    /// The XY frame's toolbar over the graph; null before ShowXyPlotView.
    CXyPlotToolBarWnd* GetXyToolBar() const { return m_xyToolBar.get(); }
    /// Puts the palette window's view over `doc` into the frame, filling its client area.
    CRangeView* ShowRangeView(CPlot3DDoc& doc, CUnitsTable& units, const CPaletteTable* palettes);
    CRangeView* GetRangeView() const { return m_rangeView.get(); }
    /// Puts the objects manager over `doc` into the frame: the tree on the left, the current
    /// object's description on the right.
    quenvale::CObjectsManagerView* ShowObjectsManager(CPlot3DDoc& doc);
    quenvale::CObjectsManagerView* GetObjectsManagerView() const { return m_objectsView.get(); }

    /// The frame's own bars, made after its view: the toolbar (the 3-D frame's standard views,
    /// the palette's ranges) and the status bar its view writes into (not for the palette and
    /// the objects manager).
    void CreateFrameBar();
    wxAuiToolBar* GetFrameBar() const { return m_frameBar; }
    /// The status bar's layouts and texts; not created for kinds without one.
    CStatusBar_Main& GetStatusLine() { return m_status; }
    bool HasStatusLine() const { return m_statusBar != nullptr; }

    CString GetWindowTitle() const override;
    void SetWindowTitle(const CString& title) override;
    CRect GetWindowRect() const override;
    bool IsMinimized() const override { return IsIconized(); }
    bool IsMaximized() const override { return wxFrame::IsMaximized(); }
    void ShowAt(const CRect& rect) override;
    void ApplyPlacement(const CRect& normal, bool maximized) override;
    void Hide() override { wxFrame::Hide(); }
    void Minimize() override { Iconize(true); }
    void Restore() override;
    void Raise() override;
    void Activate() override;
    void SetTopmost(bool topmost) override;
    void SendToBottom() override { Lower(); }

    CFloatingFrame& GetFrame() const { return m_frame; }
    /// Its window is going: the main frame no longer hears of it.
    void Detach() { m_detached = true; }

    /// A command of the XY toolbar (or the XY frame's keys): the table's, the graph's, else
    /// the main frame's.
    void RunXyToolBarCommand(UINT id);
    /// Gives the focus to the XY pane that lacks it: the table from the graph, else the graph.
    void ActivateOtherXyPane();

private:
    /// The frame's own window, in which the layer's views live; false when it cannot be made.
    bool MakeFrameWindow();
    /// Where the frame's single view goes: the client area less the frame's own toolbar.
    wxRect ViewArea() const;
    /// Puts the frame's own toolbar along its edge.
    void PlaceFrameBar();
    /// Lays the bars and views out over the client.
    void PlaceChildren();
    /// The 3-D view writes its texts into the frame's status bar.
    void OnIdle(wxIdleEvent& event);
    /// Places the XY toolbar, the graph under it and the table under the graph.
    void PlaceXyPanes();
    /// Its state from the same places (enabled and not pressed when none knows it).
    TChevButtonState XyToolBarState(const CPlot3DDoc& doc, UINT id) const;
    void OnActivate(wxActivateEvent& event);
    void OnPlaced(wxEvent& event);
    /// A window manager may put a frame where it likes when the frame is first shown (openbox
    /// puts one that floats on its parent in the screen's corner, over the main menu): the frame
    /// goes back to `rect` when it is found elsewhere shortly after it was shown and nothing
    /// has moved it on purpose since.
    void KeepPlaceOnceShown(const CRect& rect);
    void GoToAskedPlace();
    /// A move on purpose: the place asked at the showing no longer counts.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    void OnIconize(wxIconizeEvent& event);
    void OnClose(wxCloseEvent& event);

    CWxMainFrame& m_main;
    CFloatingFrame& m_frame;
    /// The frame's own toolbar (standard views, ranges); null for kinds without one.
    wxAuiToolBar* m_frameBar = nullptr;
    bool m_frameBarAtBottom = false;
    CWxStatusBar* m_statusBar = nullptr;
    CStatusBar_Main m_status;
    bool m_detached = false;
    /// Where the frame was shown, while the window manager may still move it, and since when.
    std::optional<wxRect> m_askedPlace;
    wxLongLong m_askedAt;
    bool m_movingBack = false;
    /// The frame's own peer and window, in which the layer's views live.
    std::unique_ptr<CWndPeer> m_framePeer;
    CWnd m_frameWnd;
    std::unique_ptr<CPlot3DViewScene> m_sceneView;
    std::unique_ptr<CSectionViewWnd> m_sectionView;
    std::unique_ptr<CXyPlotViewPlot> m_xyPlotView;
    std::unique_ptr<CXyPlotViewTable> m_xyTableView;
    std::unique_ptr<CPlotDocXyPlotBarSource> m_xyBarSource;
    std::unique_ptr<CXyPlotToolBarWnd> m_xyToolBar;
    /// The document the toolbar hears (it leaves it with the frame).
    CPlot3DDoc* m_xyToolBarDoc = nullptr;
    std::unique_ptr<CRangeView> m_rangeView;
    /// The legend's and the slider's scale labels.
    CFont m_rangeLabelFont;
    std::unique_ptr<CWxPeer> m_treePeer;
    std::unique_ptr<quenvale::CObjectsManagerView> m_objectsView;
    std::unique_ptr<CCurrentObjectView> m_currentView;
    wxWindow* m_objectsSplitter = nullptr;
};
} // namespace quenvale

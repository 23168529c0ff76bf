// CWxMainFrame: the viewer's main window on the toolkit: a narrow strip with the menu bar, the
// "Standard", "Variables" and "Tools" toolbars and the status bar, sized to its bars. The main
// frame's logic (CMainFrame) decides about the floating frames, the bars and the commands; this
// window is its host and makes the floating frames' windows. The modeller has a main window of
// the same name.
#pragma once

#include <memory>

#include "CPaintPictureFolder.h"

#include "viewer/mainframe/CMainFrame.h"
#include "viewer/mainframe/CPlotDocVariableSource.h"
#include "viewer/mainframe/CStatusBar_Main.h"
#include "viewer/mainframe/CToolBar_Variables.h"
#include "viewer/mainframe/IFrameUpdateTarget.h"
#include "viewer/mainframe/IViewerFrameHost.h"

#include "common/IStatusLineContent.h"
#include "common/MenuResource.h"
#include "common/wx/CWxCommandIds.h"

#include <wx/frame.h>

#include <map>
#include <vector>

namespace quenvale
{
class CDistanceMeasureDlg;
}
struct TAviFilmChoices;
class CInfoBar;
class CProbeWnd;
class CSectionInfoBar;
class CTransientInfoBar;
class CVisualBar;
class CWnd;
class CPlot3DViewScene;
class CSectionViewWnd;
class CWxStatusBar;
class wxOwnerDrawnComboBox;
class wxDropFilesEvent;
class wxMenu;
class wxAuiToolBar;
struct TFrameToolBar;
class wxAuiToolBarEvent;

namespace quenvale
{
class CAppObj;
class CWxFloatingFrame;

class CWxMainFrame : public wxFrame,
                     public IViewerFrameHost,
                     public IStatusLineContent,
                     public IFrameUpdateTarget
{
public:
    /// The strip with its menus and bars; Created() tells whether every part could be made.
    explicit CWxMainFrame(CAppObj& viewer);
    bool Created() const { return m_created; }
    ~CWxMainFrame() override;

    CMainFrame& GetFrame() { return m_frame; }
    const CStatusBar_Main& GetStatusLine() const { return m_status; }
    CToolBar_Variables& GetVariablesBar() { return m_variablesBar; }
    wxMenu& GetFileMenu() { return *m_pFileMenu; }
    wxMenu& GetWindowMenu() { return *m_pWindowMenu; }
    wxAuiToolBar* GetToolBar(UINT id) const;
    /// The strip's title; the floating frames take the document's title before their own.
    void SetMainTitle(const CString& title);
    /// Lists the recent files in the File menu as they are now (also each time it opens).
    void RefreshRecentFiles();
    /// Fills the Window menu's window list as it is now (also each time it opens).
    void RefreshWindowMenu();
    /// Runs a command of the viewer's numbering; false when nobody here handles it.
    bool RunCommand(UINT command);
    /// The toolkit's id of a command; wxID_NONE for one the menus and toolbars lack.
    int WxIdOf(UINT command) const;
    /// Sizes the strip to its menu and its bars.
    void FitToBars();
    /// A floating frame's own toolbar in `parent`, its buttons running and updated as the
    /// strip's own; null for a kind without one.
    wxAuiToolBar* CreateFrameToolBar(wxWindow* parent, const TFrameToolBar& bar);

    /// Files dropped on any of the program's windows: the first is opened.
    void OnDropFiles(wxDropFilesEvent& event);
    /// The keys every window of the program passes here first: Alt+F4 ends the program,
    /// Ctrl+Tab and Ctrl+Shift+Tab cycle through the frames, Alt with a letter brings the main
    /// frame up (its menus open from there).
    void FilterKey(wxKeyEvent& event);

    // IViewerFrameHost
    bool CreatePart(EMainFramePart part) override;
    IFloatingFrameWindow* CreateFloatingWindow(CFloatingFrame& frame,
                                               const CString& title) override;
    void DestroyFloatingWindow(CFloatingFrame& frame) override;
    void HideFloatingWindows() override;
    CRect GetMainFrameRect() const override;
    void MoveMainFrame(CPoint topLeft) override;
    void ActivateMainFrame() override;
    void RaiseMainFrame() override;
    void SetMainFrameTopmost() override;
    void SendMainFrameToBottom() override;
    std::vector<CRect> GetScreens() const override;
    std::optional<CSize> GetBarSize(EDialogBar bar) const override;
    std::optional<CSize> NeedBarSize(EDialogBar bar) override;
    std::optional<int> NeedBarHeight(EDialogBar bar) override;
    void MoveBar(EDialogBar bar, CPoint topLeft) override;
    void ShowBar(EDialogBar bar, bool show) override;
    bool HasBar(EDialogBar bar) const override;
    bool IsBarShown(EDialogBar bar) const override;
    void MakeUpdateBars() override;
    /// The measure panel; null before it is first needed.
    quenvale::CDistanceMeasureDlg* GetMeasurePanel() const { return m_pMeasure; }
    CTransientInfoBar* GetTransientBar() const { return m_pTransient; }
    /// The measure panel follows the document; the 3-D view's measure mode follows the panel.
    void OnDocumentUpdate(IPlotUpdateReceiver* sender, std::uint32_t flags) override;
    void FocusBar(EDialogBar bar) override;
    void FocusMainFrame() override;
    bool IsPaneShown(UINT id) const override;
    void ShowPane(UINT id, bool show) override;
    void PressToolButton(UINT command, bool pressed) override;
    bool RunUnitsSetup() override;
    void SaveUnitsTable() override;
    void PostFrameCommand(UINT command) override;
    /// The visualization bar; null before it is first needed.
    CVisualBar* GetVisualBar() const { return m_pVisualBar; }
    /// The information, section and probe bars; null before they are first needed.
    CInfoBar* GetInfoBar() const { return m_pInfoBar; }
    CSectionInfoBar* GetSectionBar() const { return m_pSectionBar; }
    CProbeWnd* GetProbeBar() const { return m_pProbeBar; }

    // IStatusLineContent: the status bar has no pane of its own drawing.
    int GetDrawnPane() const override { return -1; }
    void PaintDrawnPane(CDC&, const CRect&) const override {}
    UINT GetPaneCommand(int) const override { return 0; }

private:
    int AssignWxId(UINT command);
    UINT CommandOf(int wxId) const;
    wxMenu* BuildMenu(const std::vector<TMenuNode>& items);
    void CreateStandardBar();
    void CreateVariablesBar();
    void CreateToolsBar();
    /// Makes the variables bar's lists in place of its slots, once a result fills them.
    void CreateVariableLists();
    void ShowVariableCombos();
    /// Shows or hides the Options window; a page of -1 keeps the current one.
    void ToggleOptions(int page, int subPage);
    /// Creates the floating frame of the kind unless one exists.
    void ShowFrame(EFloatingFrameKind kind);
    /// The 3-D, section and palette windows an opened file shows, each made when missing.
    void ShowDocumentFrames();
    void ToggleFrame(EFloatingFrameKind kind);
    void ShowMoreWindows();
    /// Opens the help in the desktop's browser, or says that there is none.
    void WinHelp();
    void OnOpen();
    /// Save Image As: a picture of the view that last had the focus at the image size, to a
    /// file the user names.
    void OnSaveImageAs();
    /// The section view's picture at `size` pixels (the file's extension picks the format);
    /// false without a section view or when it cannot be written.
    bool SaveSectionPicture(const char* path, CSize size);
    /// The film's file, then its settings; false when the user gives the film up.
    bool ChooseFilm(int mode, TAviFilmChoices& choices);
    /// A picture of the 3-D view opened with the desktop's program for pictures.
    void OnLoadImageIntoPaint();
    /// Writes the 3-D view's picture at the image-size setting; false when it was not written.
    bool SaveActiveViewImage(const CString& path);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnDropDown(wxAuiToolBarEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    /// Destroys the measure panel, a top-level window of its own, if it is still there.
    void DestroyMeasurePanel();
    /// Destroys the visualization bar, a top-level window of its own, if it is still there.
    void DestroyVisualBar();
    /// Whether the bar can be given a window now (the document's bars need a document).
    bool CanMakeBar(EDialogBar bar) const;
    /// Makes the bar's window unless it has one; false when it has none afterwards.
    bool MakeBar(EDialogBar bar);
    bool CreateTransientBar();
    bool CreateMeasurePanel();
    bool CreateVisualBar();
    /// Makes the information, section or probe bar.
    bool CreateSectionBar(EDialogBar bar);
    /// Destroys the information, section and probe bars that are still there.
    void DestroySectionBars();
    /// The window of a bar that has one; null otherwise.
    CWnd* GetBarWindow(EDialogBar bar) const;

    CAppObj& m_viewer;
    CMainFrame m_frame;
    CPlotDocVariableSource m_variableSource;
    CToolBar_Variables m_variablesBar;
    CStatusBar_Main m_status;
    CWxStatusBar* m_pStatusBar = nullptr;
    wxAuiToolBar* m_pStandardBar = nullptr;
    wxAuiToolBar* m_pVariablesBar = nullptr;
    wxAuiToolBar* m_pToolsBar = nullptr;
    std::vector<wxOwnerDrawnComboBox*> m_choices;
    wxMenu* m_pFileMenu = nullptr;
    wxMenu* m_pWindowMenu = nullptr;
    /// Where the recent files go in the File menu.
    std::size_t m_recentPosition = 0;
    std::vector<TMenuNode> m_contextMenus;
    /// Set while a label of the objects manager is edited: the program's keys stay aside.
    bool m_keysSetAside = false;
    /// The keys the main menu's items show after their texts, with the toolkit's ids of
    /// their commands.
    struct TMenuKey
    {
        int modifiers;
        int key;
        int wxId;
    };
    std::vector<TMenuKey> m_menuKeys;
    /// Runs the command of the main menu's key of `event` when it is enabled; false when the
    /// key is none of the menu's or its command is disabled.
    bool RunMenuKey(const wxKeyEvent& event);
    /// P, S and Z choose the XY graph's pan, select and zoom modes in the XY frame.
    bool RunXyFrameKey(const wxKeyEvent& event);
    CWxCommandIds m_ids;
    std::map<const CFloatingFrame*, CWxFloatingFrame*> m_windows;
    /// The 3-D frame's view; null while there is none.
    CPlot3DViewScene* m_pSceneView = nullptr;
    /// The windows disabled around the document's modal windows, and how deep they nest.
    std::unique_ptr<class wxWindowDisabler> m_pViewFramesDisabler;
    int m_viewFramesDisabled = 0;
    /// The section frame's view while it is the plot view the user worked in last (it had
    /// the focus after the 3-D view); null otherwise.
    CSectionViewWnd* m_pActiveSectionView = nullptr;
    /// The section view that takes the view commands now, or null.
    CSectionViewWnd* GetActiveSectionView() const;
    // The dialog bars and the measure panel are hidden at start: each is made when it is first
    // shown, measured or asked for, or before the first document update reaches the bars, and
    // deletes itself with its window.
    quenvale::CDistanceMeasureDlg* m_pMeasure = nullptr;
    CVisualBar* m_pVisualBar = nullptr;
    CTransientInfoBar* m_pTransient = nullptr;
    CInfoBar* m_pInfoBar = nullptr;
    CSectionInfoBar* m_pSectionBar = nullptr;
    CProbeWnd* m_pProbeBar = nullptr;
    /// Where bars not made yet go when they are made.
    std::map<EDialogBar, CPoint> m_barPlaces;
    /// The section bar's height from its template, while the bar is not made.
    std::optional<int> m_sectionBarHeight;
    /// The bars that could not be made (not tried again).
    std::vector<EDialogBar> m_barsFailed;
    /// Set once the strip closes: no bar is made any more.
    bool m_closing = false;
    bool m_created = false;
    /// Where "load image into paint" puts its picture.
    CPaintPictureFolder m_paintFolder;
};
} // namespace quenvale

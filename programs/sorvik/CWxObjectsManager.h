// CWxObjectsManager: the objects manager's floating window on wx: a frame owned by the main
// window with a splitter, the tree (a layer tree control the objects manager's view takes
// over) on the left and the object information page on the right. Keys go to the objects
// manager first, then to the main window's accelerators unless a label is being edited.
#pragma once

#include "app/frame/IObjectsManagerWindow.h"

#include <wx/frame.h>

#include <memory>

class CMainFrameWnd;
class CObjectInfoPage;
class CWndPeer;
class CWxMainFrame;
class CObjectsManagerFrame;
class wxSplitterWindow;
class wxTreeCtrl;
class wxWindow;

class CWxObjectsManager : public wxFrame, public IObjectsManagerWindow
{
public:
    CWxObjectsManager(CWxMainFrame& owner, CObjectsManagerFrame& frame, const wxRect& rect,
                      int splitter);
    ~CWxObjectsManager() override;

    wxTreeCtrl* GetTree() const { return m_tree; }
    wxWindow* GetInfoPane() const { return m_info; }
    CObjectInfoPage& GetInfoPage() const { return *m_pInfoPage; }

    // IObjectsManagerWindow
    HWND GetTreeWindow() const override;
    int GetSplitterPos() const override;
    WINDOWPLACEMENT GetPlacement() const override;
    void SetPlacement(const WINDOWPLACEMENT& placement) override;
    void Close() override;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    CWxMainFrame& m_owner;
    CObjectsManagerFrame& m_frame;
    wxSplitterWindow* m_splitter = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    /// The information page's logic; its window (m_info) goes first, in the destructor.
    std::unique_ptr<CObjectInfoPage> m_pInfoPage;
    wxWindow* m_info = nullptr;
    std::unique_ptr<CWndPeer> m_framePeer;
    CWndPeer* m_treePeer = nullptr;
    bool m_closing = false;
};

/// Renders the objects manager's picture strips (SVG resources) into the resource-bitmap table,
/// each with its transparent colour where the picture is clear.
void LoadObjectsManagerBitmaps();

// The main window's menu and its commands' road through the document and the application.
#include "CWxMainFrame.h"

#include "CWxStatusBar.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameLayout.h"

#include "document/CommandIds.h"

#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/WxText.h"

#include "platform/window/CCmdUI.h"
#include "platform/window/IWindowHost.h"

#include <wx/menu.h>
#include <wx/utils.h>

namespace
{
// Records what the update handlers say, for a menu item.
class CMenuItemCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_check = nCheck; }

    bool m_enabled = true;
    int m_check = -1;
};

struct TMenuItem
{
    UINT id; // 0 for a separator
    const char* text;
    bool checkable;
};

wxMenu* MakeMenu(std::vector<UINT>& commands, std::initializer_list<TMenuItem> items)
{
    auto* menu = new wxMenu;
    for (const TMenuItem& item : items)
    {
        if (item.id == 0)
            menu->AppendSeparator();
        else
        {
            const int wxId = kFirstMenuItemId + static_cast<int>(commands.size());
            commands.push_back(item.id);
            if (item.checkable)
                menu->AppendCheckItem(wxId, item.text);
            else
                menu->Append(wxId, item.text);
        }
    }
    return menu;
}
} // namespace

wxMenuBar* BuildMainMenuBar(std::vector<UINT>& commands)
{
    auto* bar = new wxMenuBar;
    bar->Append(MakeMenu(commands, {{ID_FILE_NEW, "&New\tCtrl+N", false},
                                    {ID_FILE_OPEN, "&Open...\tCtrl+O", false},
                                    {0, "", false},
                                    {ID_FILE_PRINT_SETUP, "Print Set&up...", false},
                                    {0, "", false},
                                    {ID_APP_EXIT, "E&xit", false}}),
                "&File");
    bar->Append(MakeMenu(commands, {{ID_TOOLS_FINDOBJECT, "&Find Object...", false}}), "&Edit");
    bar->Append(MakeMenu(commands, {{ID_VIEW_MAXIMIZE, "&Maximize View", true},
                                    {0, "", false},
                                    {ID_VIEW_SHOWANCHORLINES, "Show &Anchor Lines", true},
                                    {ID_VIEW_SHOWSNAPGRID, "Show Snap &Grid", true},
                                    {ID_VIEW_SNAPTOANCHORLINES, "Snap To Anchor &Lines", true},
                                    {ID_VIEW_SNAPTOGRID, "&Snap To Grid", true}}),
                "&View");
    bar->Append(MakeMenu(commands, {{ID_TOOLS_MATERIALS, "&Materials...", false},
                                    {ID_TOOLS_CHIPS, "&IC Packages...", false},
                                    {0, "", false},
                                    {ID_APP_PREFERENCES, "&Options...", false},
                                    {ID_UNITS_SETUP, "&Units Setup...", false},
                                    {ID_TOOLS_MARDUNE, "Start Mar&dune", false}}),
                "&Tools");
    bar->Append(MakeMenu(commands, {{ID_VIEW_OPTCENTER, "&Tunewell...", false},
                                    {ID_VIEW_PARAMETRIZATION, "&Parameterization...", false}}),
                "&Solver");
    bar->Append(MakeMenu(commands, {{ID_HELP_TIP, "&Tip of the Day...", false},
                                    {ID_CHECK_UPDATE, "&Check for Updates...", false},
                                    {ID_SUPPORT, "&Support...", false},
                                    {0, "", false},
                                    {ID_APP_ABOUT, "&About Sorvik...", false}}),
                "&Help");
    return bar;
}

CWxMainFrame::CWxMainFrame(CAppObj& app)
    : wxFrame(nullptr, wxID_ANY, ToWx(app.m_pszAppName), wxDefaultPosition, wxSize(1000, 700)),
      m_app(app)
{
    SetMinSize(wxSize(600, 400));
    SetMenuBar(BuildMainMenuBar(m_commands));

    // The frame's own peer lets the layer's windows live in it; the client window is its only
    // child, which the toolkit sizes to the whole client area.
    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    m_framePeer = CWxPeer::Create(host, EWndKind::Custom, 0, WS_VISIBLE, nullptr, this);
    m_frameWnd.SubclassWindow(m_framePeer->GetHandle());
    m_client.CreateClient(&m_frameWnd, CMultiPanelWnd::kClientId, app.GetMainFrameLayout());

    m_statusBar = new CWxStatusBar(this, m_statusLine,
                                   [this](UINT id) { m_app.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); });
    SetStatusBar(m_statusBar);
    m_statusLine.CreateBar(m_statusBar, GetSize().GetWidth());

    Bind(wxEVT_MENU, &CWxMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CWxMainFrame::OnUpdateMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &CWxMainFrame::OnCloseWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CWxMainFrame::OnCharHook, this);
    Bind(wxEVT_SIZE, &CWxMainFrame::OnSizeFrame, this);
    RestoreLayout();
}

CWxMainFrame::~CWxMainFrame()
{
    // The layer's windows go before the toolkit's widgets under them.
    if (m_client.GetSafeHwnd())
        m_client.DestroyWindow();
    m_frameWnd.UnsubclassWindow();
}

void CWxMainFrame::RestoreLayout()
{
    const WINDOWPLACEMENT& placement = m_app.GetMainFrameLayout().m_framePlacement;
    if (!CMainFrameLayout::IsValid(placement))
    {
        Maximize();
        return;
    }
    const auto& r = placement.rcNormalPosition;
    SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        Maximize();
}

void CWxMainFrame::StoreLayout()
{
    CMainFrameLayout& layout = m_app.GetMainFrameLayout();
    WINDOWPLACEMENT& placement = layout.m_framePlacement;
    const bool maximised = IsMaximized();
    // A maximised frame keeps the normal rectangle it had, when there is one.
    if (!maximised || !CMainFrameLayout::IsValid(placement))
    {
        const wxRect r = GetRect();
        placement.rcNormalPosition = {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    placement.length = 44;
    placement.flags = 0;
    placement.showCmd = maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.ptMaxPosition = {-1, -1};
    placement.ptMinPosition = {-1, -1};
    m_client.StoreLayout(layout);
}

void CWxMainFrame::OnCharHook(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const UINT key = code == WXK_TAB ? VK_TAB : code == WXK_F6 ? VK_F6 : 0;
    if (key != 0 && m_client.HandleKeyDown(key, event.ControlDown(), event.ShiftDown()))
        return;
    event.Skip();
}

void CWxMainFrame::OnSizeFrame(wxSizeEvent& event)
{
    event.Skip();
    m_statusLine.LayoutPanes(event.GetSize().GetWidth());
}

UINT CWxMainFrame::CommandOf(int wxId) const
{
    const int index = wxId - kFirstMenuItemId;
    return index >= 0 && index < static_cast<int>(m_commands.size())
               ? m_commands[static_cast<std::size_t>(index)]
               : 0;
}

void CWxMainFrame::OnMenu(wxCommandEvent& event)
{
    const UINT id = CommandOf(event.GetId());
    if (id == 0)
    {
        event.Skip();
        return;
    }
    if (id == ID_APP_EXIT)
    {
        Close();
        return;
    }
    if (id == ID_VIEW_MAXIMIZE)
    {
        m_client.ToggleMaximised();
        return;
    }
    if (!m_app.GetCommandRoute().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr))
        event.Skip();
}

void CWxMainFrame::OnUpdateMenu(wxUpdateUIEvent& event)
{
    const UINT id = CommandOf(event.GetId());
    if (id == 0 || id == ID_APP_EXIT)
        return;
    if (id == ID_VIEW_MAXIMIZE)
    {
        event.Enable(true);
        event.Check(m_client.IsMaximised() != FALSE);
        return;
    }
    CMenuItemCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&m_app.GetCommandRoute(), TRUE);
    event.Enable(ui.m_enabled);
    if (ui.m_check >= 0 && event.IsCheckable())
        event.Check(ui.m_check != 0);
}

void CWxMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    // Stored first: a refused close leaves the record as the window was.
    StoreLayout();
    if (event.CanVeto() && !m_app.CanCloseAll(TRUE))
    {
        event.Veto();
        return;
    }
    Destroy();
}

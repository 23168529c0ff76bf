// The main window's toolkit side: menus, accelerators, docking, status bar and placement.
#include "CWxMainFrame.h"

#include "CWxObjectsManager.h"
#include "CWxToolBars.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameLayout.h"
#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CParametersBar.h"
#include "app/frame/CToolBars.h"
#include "common/FrameTexts.h"
#include "common/wx/CWxStatusBar.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/WxText.h"

#include "platform/window/IWindowHost.h"

#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/utils.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textentry.h>

#include <filesystem>

namespace
{
/// The recent-file commands the menu can show (57616 to 57631).
constexpr int kRecentFileCommands = 16;

/// The accelerators' keys beyond letters, digits and F1 to F12, with the toolkit's codes.
constexpr struct
{
    unsigned int vk;
    int wx;
} kAcceleratorKeys[] = {
    {kVkBack, WXK_BACK},      {kVkLeft, WXK_LEFT},
    {kVkRight, WXK_RIGHT},    {kVkInsert, WXK_INSERT},
    {kVkDelete, WXK_DELETE},  {kVkMultiply, WXK_NUMPAD_MULTIPLY},
    {kVkAdd, WXK_NUMPAD_ADD}, {kVkDivide, WXK_NUMPAD_DIVIDE},
};

/// The toolkit's key code of a virtual key; 0 for one the accelerators do not use.
int WxKeyOf(unsigned int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<int>(vk);
    if (vk >= kVkF1 && vk < kVkF1 + 12)
        return WXK_F1 + static_cast<int>(vk - kVkF1);
    for (const auto& key : kAcceleratorKeys)
        if (key.vk == vk)
            return key.wx;
    return 0;
}

/// The virtual key of a toolkit key code; 0 for one the frame does not look at.
UINT VkOf(int code)
{
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return static_cast<UINT>(code);
    if (code >= 'a' && code <= 'z')
        return static_cast<UINT>(code - 'a' + 'A');
    if (code >= WXK_F1 && code <= WXK_F12)
        return kVkF1 + static_cast<UINT>(code - WXK_F1);
    if (code == WXK_TAB)
        return VK_TAB;
    for (const auto& key : kAcceleratorKeys)
        if (key.wx == code)
            return key.vk;
    return 0;
}

/// The prompt the status line shows while the command's menu item is highlighted: its
/// string-table text before the line break (the short name after it is a tool tip's).
wxString PromptOf(UINT command)
{
    // Every recent file has the prompt of the first.
    if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + kRecentFileCommands)
        command = ID_FILE_MRU_FILE1;
    CString text;
    if (command == 0 || !LoadResString(command, text))
        return wxString();
    const int lineBreak = text.Find('\n');
    return ToWx(lineBreak < 0 ? text : text.Left(lineBreak));
}

int WxModifiersOf(unsigned int modifiers)
{
    return ((modifiers & kAccelControl) ? wxACCEL_CTRL : 0) |
           ((modifiers & kAccelShift) ? wxACCEL_SHIFT : 0) |
           ((modifiers & kAccelAlt) ? wxACCEL_ALT : 0);
}

/// The text of the window when it takes typed text (a text field, an editable combo box, a
/// spin field): the keys it types and edits with are its, not accelerators.
wxTextEntry* EditableTextOf(wxWindow* window)
{
    auto* entry = dynamic_cast<wxTextEntry*>(window);
    return entry && entry->IsEditable() ? entry : nullptr;
}
} // namespace

CWxMainFrame::CWxMainFrame(CAppObj& app)
    : wxFrame(nullptr, wxID_ANY, ToWx(app.m_pszAppName), wxDefaultPosition, wxSize(1000, 700)),
      m_app(app), m_accelerators(GetFrameAccelerators()), m_frame(app)
{
    CreateFrameWindow();
    if (!m_created)
        return;
    m_frame.ActivateFrame(SW_SHOW);
}

CWxMainFrame::CWxMainFrame(CAppObj& app, CWxMainFrame& main)
    : wxFrame(&main, wxID_ANY, ToWx(app.m_pszAppName), main.GetPosition() + wxPoint(50, 50),
              main.GetSize()),
      m_app(app), m_accelerators(GetFrameAccelerators()), m_frame(app, TRUE)
{
    CreateFrameWindow();
}

void CWxMainFrame::CreateFrameWindow()
{
    CAppObj& app = m_app;
    // The smallest size the frame may be dragged to.
    SetMinSize(wxSize(600, 400));
    m_aui.SetManagedWindow(this);

    // The frame's own peer lets the layer's windows live in it.
    auto& host = dynamic_cast<CWxHost&>(TRegistry<IWindowHost>::Get());
    m_framePeer = CWxPeer::Create(host, EWndKind::Custom, 0, WS_VISIBLE, nullptr, this);
    if (!m_frame.CreateFrame(m_framePeer->GetHandle(), *this))
        return;
    auto* clientPeer = dynamic_cast<CWxPeer*>(m_frame.GetMultiPanelWnd().GetPeer());
    if (!clientPeer)
        return;
    m_aui.AddPane(clientPeer->GetWindow(), wxAuiPaneInfo().CenterPane().Name("client"));
    ShowParametersBarInSlot();

    for (const TAccelerator& accel : m_accelerators)
        AssignWxId(accel.command);
    const std::vector<TMenuNode> menu = LoadMainMenu();
    auto* bar = new wxMenuBar;
    for (const TMenuNode& popup : menu)
        bar->Append(BuildMenu(popup.items), ToWx(popup.text));
    SetMenuBar(bar);
    if (!m_frame.IsSecondWindow())
        m_toolBars = std::make_unique<CWxToolBars>(*this, app, m_frame.GetToolBars());
    m_aui.Update();

    Bind(wxEVT_MENU, &CWxMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CWxMainFrame::OnUpdateMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &CWxMainFrame::OnCloseWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CWxMainFrame::OnCharHook, this);
    Bind(wxEVT_SIZE, &CWxMainFrame::OnSizeFrame, this);
    Bind(wxEVT_IDLE, &CWxMainFrame::OnIdleFrame, this);
    Bind(wxEVT_ICONIZE, &CWxMainFrame::OnIconizeFrame, this);
    RefreshRecentFiles();
    m_created = true;
}

CWxMainFrame::~CWxMainFrame()
{
    // A second window that goes with the main one is no longer the application's.
    if (m_app.GetSecondWindow() == &m_frame)
        m_app.SetSecondWindow(nullptr);
    // The layer's windows go before the toolkit's widgets under them.
    m_toolBars.reset();
    m_frame.ReleaseFrame();
    m_aui.UnInit();
}

int CWxMainFrame::AssignWxId(UINT command)
{
    return m_ids.Assign(command);
}

int CWxMainFrame::WxIdOf(UINT command) const
{
    return m_ids.WxIdOf(command);
}

UINT CWxMainFrame::CommandOf(int wxId) const
{
    return m_ids.CommandOf(wxId);
}

wxMenu* CWxMainFrame::BuildMenu(const std::vector<TMenuNode>& items)
{
    auto* menu = new wxMenu;
    for (const TMenuNode& item : items)
    {
        if (item.separator)
            menu->AppendSeparator();
        else if (item.IsPopup())
            menu->AppendSubMenu(BuildMenu(item.items), ToWx(item.text));
        else
        {
            wxString label = ToWx(item.text);
            if (const TAccelerator* accel = FindAccelerator(m_accelerators, item.id))
                label << '\t'
                      << wxAcceleratorEntry(WxModifiersOf(accel->modifiers), WxKeyOf(accel->key))
                             .ToString();
            // Items whose state has a check mark (flags, the looks) are made checkable.
            bool enabled = true;
            int check = -1;
            ProbeCommand(item.id, enabled, check);
            const int wxId = AssignWxId(item.id);
            if (item.id == ID_FILE_MRU_FILE1 && !m_recentMenu)
            {
                m_recentMenu = menu;
                m_recentPosition = menu->GetMenuItemCount();
                m_recentPlaceholder = item.text;
            }
            // The toolkit shows an item's help text in the status line while it is
            // highlighted, and puts the line's text back when the menu closes.
            if (check >= 0)
                menu->AppendCheckItem(wxId, label, PromptOf(item.id));
            else
                menu->Append(wxId, label, PromptOf(item.id));
        }
    }
    return menu;
}

void CWxMainFrame::ProbeCommand(UINT command, bool& enabled, int& check)
{
    const TToolCommandState state = ProbeToolCommand(m_app.GetCommandRoute(), command);
    enabled = state.enabled;
    check = state.check;
}

void CWxMainFrame::RouteCommand(UINT command)
{
    m_app.GetCommandRoute().OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
}

bool CWxMainFrame::HandleAccelerator(UINT vk, bool ctrl, bool shift, bool alt)
{
    if (m_frame.AreAcceleratorsTaken())
        return false;
    const unsigned int modifiers =
        (ctrl ? kAccelControl : 0u) | (shift ? kAccelShift : 0u) | (alt ? kAccelAlt : 0u);
    for (const TAccelerator& accel : m_accelerators)
    {
        if (accel.key != vk || accel.modifiers != modifiers)
            continue;
        // A command that became disabled is not run, as a greyed menu item is not.
        bool enabled = true;
        int check = -1;
        ProbeCommand(accel.command, enabled, check);
        if (enabled)
            RouteCommand(accel.command);
        return true;
    }
    return false;
}

void CWxMainFrame::OnCharHook(wxKeyEvent& event)
{
    const UINT vk = VkOf(event.GetKeyCode());
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    const bool alt = event.AltDown();
    if (vk != 0)
    {
        if (m_frame.PreTranslateKeyDown(vk, ctrl, shift))
            return;
        if (vk == VK_TAB && GetMultiPanelWnd().HandleKeyDown(vk, ctrl, shift))
            return;
        // Keys typed into a text field, and its editing keys, are the field's.
        const unsigned int modifiers =
            (ctrl ? kAccelControl : 0u) | (shift ? kAccelShift : 0u) | (alt ? kAccelAlt : 0u);
        wxTextEntry* field =
            IsTextFieldKey(vk, modifiers) ? EditableTextOf(wxWindow::FindFocus()) : nullptr;
        if (field && ctrl && (vk == 'Z' || vk == 'Y'))
        {
            // The toolkit's fields have no keys of their own for undo and redo: left to them,
            // the keys would reach the menu's and undo an edit of the model.
            const bool redo = vk == 'Y' || shift;
            if (redo && field->CanRedo())
                field->Redo();
            else if (!redo && field->CanUndo())
                field->Undo();
            return;
        }
        if (!field && HandleAccelerator(vk, ctrl, shift, alt))
            return;
    }
    event.Skip();
}

void CWxMainFrame::OnSizeFrame(wxSizeEvent& event)
{
    event.Skip();
    m_frame.OnFrameSized(event.GetSize().GetWidth());
}

void CWxMainFrame::OnIconizeFrame(wxIconizeEvent& event)
{
    event.Skip();
    // A window manager may hand a minimised window a zero size, and the panes are laid out
    // into it; the window comes back at its old size without a size event of its own, so
    // they are laid out again once it is back.
    if (!event.IsIconized())
        CallAfter([this] { SendSizeEvent(); });
}

void CWxMainFrame::OnMenu(wxCommandEvent& event)
{
    const UINT id = CommandOf(event.GetId());
    if (id == 0)
    {
        event.Skip();
        return;
    }
    RouteCommand(id);
}

void CWxMainFrame::OnUpdateMenu(wxUpdateUIEvent& event)
{
    const UINT id = CommandOf(event.GetId());
    if (id == 0)
        return;
    bool enabled = true;
    int check = -1;
    {
        const CWxToolBars::CUpdatePass pass;
        ProbeCommand(id, enabled, check);
    }
    event.Enable(enabled);
    if (check >= 0 && event.IsCheckable())
        event.Check(check != 0);
}

bool CWxMainFrame::Show(bool show)
{
    const bool changed = wxFrame::Show(show);
    // The layout made the objects manager before this frame was first shown; shown later,
    // the frame would cover it.
    if (show)
    {
        if (const CObjectsManagerFrame* manager = m_frame.GetObjectsManager())
        {
            if (auto* window = dynamic_cast<wxWindow*>(manager->GetWindow()))
                window->Raise();
        }
    }
    return changed;
}

CMainFrameWnd* CWxMainFrame::CreateSecondWindow()
{
    auto* second = new CWxMainFrame(m_app, *this);
    if (!second->IsCreated())
    {
        second->Destroy();
        return nullptr;
    }
    second->Show();
    return &second->GetMainFrameWnd();
}

void CWxMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    // A request to end the program (not the user's) closes without asking.
    if (!event.CanVeto())
    {
        m_frame.StoreLayout();
        Destroy();
        return;
    }
    if (!m_frame.OnCloseRequest())
    {
        event.Veto();
        return;
    }
    Destroy();
}

void CWxMainFrame::OnIdleFrame(wxIdleEvent& event)
{
    event.Skip();
    RefreshRecentFiles();
    // The keyboard indicators of the status line's last three panes.
    m_frame.GetStatusLine().ShowKeyStates(wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_NUMLOCK),
                                          wxGetKeyState(WXK_SCROLL));
}

void CWxMainFrame::RefreshRecentFiles()
{
    if (!m_recentMenu)
        return;
    const CRecentFileList& files = m_app.GetRecentFileList();
    std::error_code error;
    const CString folder(std::filesystem::current_path(error).string());
    std::vector<CString> texts;
    for (int i = 0; i < files.GetCount() && i < kRecentFileCommands; ++i)
        texts.push_back(MakeRecentFileMenuText(i, files.Get(i), error ? CString() : folder));
    if (texts.empty())
        texts.push_back(m_recentPlaceholder);
    if (texts == m_recentTexts)
        return;
    for (int i = 0; i < kRecentFileCommands; ++i)
        if (const int wxId = WxIdOf(ID_FILE_MRU_FILE1 + static_cast<UINT>(i)); wxId != wxID_NONE)
            if (wxMenuItem* item = m_recentMenu->FindChildItem(wxId))
                m_recentMenu->Destroy(item);
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_recentMenu->Insert(m_recentPosition + i,
                             AssignWxId(ID_FILE_MRU_FILE1 + static_cast<UINT>(i)), ToWx(texts[i]),
                             PromptOf(ID_FILE_MRU_FILE1));
    m_recentTexts = std::move(texts);
}

// ---- IMainFrameHost ------------------------------------------------------------------------

IStatusLinePeer* CWxMainFrame::CreateStatusBar()
{
    m_statusBar = new CWxStatusBar(this, m_frame.GetStatusLine(), CStatusLine::kPanes,
                                   CStatusLine::kMinHeight, [this](UINT id) { RouteCommand(id); });
    SetStatusBar(m_statusBar);
    return m_statusBar;
}

bool CWxMainFrame::CreateToolBar(const TToolBarRow& row)
{
    auto* bar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    bar->SetName(row.name);
    bar->Realize();
    m_panes[row.id] = bar;
    return m_aui.AddPane(bar, wxAuiPaneInfo()
                                  .ToolbarPane()
                                  .Name(row.name)
                                  .Caption(row.caption)
                                  .MinSize(wxSize(48, 24))
                                  .Top());
}

void CWxMainFrame::ShowParametersBarInSlot()
{
    CParametersBar* bar = m_frame.GetParametersBarWnd();
    auto* barPeer = bar ? dynamic_cast<CWxPeer*>(bar->GetPeer()) : nullptr;
    const auto it = m_panes.find(kParametersBarId);
    if (!barPeer || it == m_panes.end())
        return;
    // The bar belongs to the frame in the window layer; on screen it fills the docked slot.
    wxWindow* window = barPeer->GetWindow();
    window->Reparent(it->second);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(window, 1, wxEXPAND);
    it->second->SetSizer(sizer);
    m_aui.GetPane(it->second).Caption(ToWx(bar->GetWindowText()));
}

bool CWxMainFrame::CreateParametersBarSlot(UINT id, CSize minSize)
{
    auto* slot = new wxPanel(this, wxID_ANY);
    slot->SetName("CParametersBar");
    m_panes[id] = slot;
    const wxSize pixels = ConvertDialogToPixels(wxSize(minSize.cx, minSize.cy));
    return m_aui.AddPane(slot, wxAuiPaneInfo()
                                   .Name("CParametersBar")
                                   .Caption("Parameters")
                                   .Right()
                                   .Dockable(false)
                                   .RightDockable(true)
                                   .MinSize(wxSize(pixels.x, -1))
                                   .BestSize(pixels));
}

void CWxMainFrame::DockPanes(std::span<const TPaneDock> docking)
{
    for (const TPaneDock& dock : docking)
    {
        const auto it = m_panes.find(dock.id);
        if (it == m_panes.end())
            continue; // the menu bar is the frame's own, above every pane
        wxAuiPaneInfo& pane = m_aui.GetPane(it->second);
        // Row 0 at the top is the menu bar's: the toolbars' rows count from it.
        const int row = dock.side == EDockSide::Top ? dock.row - 1 : dock.row;
        if (dock.side == EDockSide::Top)
            pane.Top();
        else if (dock.side == EDockSide::Bottom)
            pane.Bottom();
        else
            pane.Right();
        pane.Row(row).Position(dock.position);
        if (dock.side != EDockSide::Right)
            pane.Layer(1);
    }
    m_aui.Update();
}

wxAuiToolBar* CWxMainFrame::GetToolBar(UINT id) const
{
    const auto it = m_panes.find(id);
    return it != m_panes.end() ? dynamic_cast<wxAuiToolBar*>(it->second) : nullptr;
}

bool CWxMainFrame::IsPaneVisible(UINT id) const
{
    if (id == CStatusLine::kBarId)
        return m_statusBar && m_statusBar->IsShown();
    const auto it = m_panes.find(id);
    if (it == m_panes.end())
        return false;
    return const_cast<wxAuiManager&>(m_aui).GetPane(it->second).IsShown();
}

void CWxMainFrame::ShowPane(UINT id, bool show)
{
    if (id == CStatusLine::kBarId)
    {
        if (m_statusBar)
        {
            m_statusBar->Show(show);
            SendSizeEvent();
        }
        return;
    }
    const auto it = m_panes.find(id);
    if (it == m_panes.end())
        return;
    m_aui.GetPane(it->second).Show(show);
    m_aui.Update();
}

void CWxMainFrame::ApplyLook(const TAppLook& look)
{
    // The looks differ in how docking shows its targets and how captions are shaded.
    unsigned int flags =
        m_aui.GetFlags() &
        ~static_cast<unsigned int>(wxAUI_MGR_RECTANGLE_HINT | wxAUI_MGR_VENETIAN_BLINDS_HINT |
                                   wxAUI_MGR_TRANSPARENT_HINT);
    flags |= look.smartDocking ? wxAUI_MGR_VENETIAN_BLINDS_HINT : wxAUI_MGR_RECTANGLE_HINT;
    m_aui.SetFlags(flags);
    m_aui.GetArtProvider()->SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, look.family == ELookFamily::Basic
                                                                       ? wxAUI_GRADIENT_NONE
                                                                       : wxAUI_GRADIENT_VERTICAL);
    m_aui.Update();
    Refresh(true);
    Update();
}

int CWxMainFrame::GetFrameWidth() const
{
    return GetSize().GetWidth();
}

WINDOWPLACEMENT CWxMainFrame::GetPlacement() const
{
    WINDOWPLACEMENT placement = m_app.GetMainFrameLayout().m_framePlacement;
    const bool maximised = IsMaximized();
    // A maximised frame keeps the normal rectangle it had, when there is one.
    if (!maximised || !CMainFrameLayout::IsValid(placement))
    {
        const wxRect r = GetRect();
        placement.rcNormalPosition = {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    placement.length = kWindowPlacementLength;
    placement.flags = 0;
    placement.showCmd = maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.ptMaxPosition = {-1, -1};
    placement.ptMinPosition = {-1, -1};
    return placement;
}

void CWxMainFrame::SetPlacement(const WINDOWPLACEMENT& placement)
{
    const auto& r = placement.rcNormalPosition;
    SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (placement.showCmd == SW_SHOWMAXIMIZED)
        Maximize();
}

IObjectsManagerWindow* CWxMainFrame::CreateObjectsManagerWindow(CObjectsManagerFrame& frame,
                                                                const CRect& rect, int splitter)
{
    static const bool loaded = []
    {
        LoadObjectsManagerBitmaps();
        return true;
    }();
    (void)loaded;
    return new CWxObjectsManager(
        *this, frame, wxRect(rect.left, rect.top, rect.Width(), rect.Height()), splitter);
}

void CWxMainFrame::ShowMaximised()
{
    Maximize();
}

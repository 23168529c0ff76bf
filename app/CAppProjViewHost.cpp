// CAppProjViewHost: the application's side of the project views.
#include "app/CAppProjViewHost.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CParametersBar.h"
#include "app/frame/CProjPanelView.h"
#include "app/frame/CToolBars.h"
#include "app/frame/MainMenu.h"

#include "views/base/CProjView.h"

#include "platform/CResourceStore.h"

#include <cstdio>
#include <exception>

namespace
{
constexpr const char* kShortcutMenuPath = "sorvik/menus/111-shortcuts.json";
} // namespace

// A menu's position in the resource is its pop-up number. If the resource is missing or does not
// parse, all positions stay empty and GetShortcutPopup returns empty lists.
CAppProjViewHost::CAppProjViewHost(CAppObj& app) : m_app(app)
{
    const auto data = CResourceStore::Find(kShortcutMenuPath);
    if (!data)
        return;
    std::vector<TMenuNode> popups;
    try
    {
        popups = ParseMenuResource(*data, kShortcutMenuPath);
    }
    catch (const std::exception& error)
    {
        // The views then show no pop-ups; the program goes on.
        std::fprintf(stderr, "%s\n", error.what());
        return;
    }
    // Entries past kPopups are ignored. A skipped entry leaves its position empty and does not
    // move the later ones up.
    for (std::size_t position = 0; position < popups.size() && position < kPopups; ++position)
    {
        if (!popups[position].IsPopup() || popups[position].items.empty())
            continue;
        m_popups[position] = std::make_unique<CMenu>();
        BuildPopupMenu(*m_popups[position], popups[position].items);
        // The application's menus get a plain pointer while this object keeps ownership, so the
        // destructor has to take it back.
        m_app.GetMenus().SetSubMenu(static_cast<int>(position), m_popups[position].get());
    }
}

// Withdraws the pointers before the menus they point to are destroyed with the members. The
// application must therefore still exist at this point.
CAppProjViewHost::~CAppProjViewHost()
{
    for (std::size_t position = 0; position < kPopups; ++position)
        if (m_popups[position])
            m_app.GetMenus().SetSubMenu(static_cast<int>(position), nullptr);
}

bool CAppProjViewHost::IsShowScrollBars() const
{
    return m_app.GetProfile().m_misc.bShowScrollBars != 0;
}

CMruPainting* CAppProjViewHost::GetMruPainting() const
{
    return m_app.GetMruPainting();
}

bool CAppProjViewHost::IsShowReferencePoint() const
{
    return m_app.GetProfile().m_misc.bShowReferencePoint != 0;
}

void CAppProjViewHost::SetShowReferencePoint(bool show)
{
    // Goes straight into the profile's settings block, so the choice is written with the next save
    // of the profile.
    m_app.GetProfile().m_misc.bShowReferencePoint = show ? 1 : 0;
}

bool CAppProjViewHost::IsShowRulers() const
{
    return m_app.GetProfile().m_misc.bShowRulers != 0;
}

bool CAppProjViewHost::IsShowAnchorLines() const
{
    return m_app.GetProfile().m_misc.bShowAnchorLines != 0;
}

bool CAppProjViewHost::IsShowSnapGrid() const
{
    return m_app.GetProfile().m_misc.bShowSnapGrid != 0;
}

bool CAppProjViewHost::IsLargeModelRendering() const
{
    return m_app.GetProfile().m_misc.bLargeModelRendering != 0;
}

int CAppProjViewHost::GetProfileViewOption() const
{
    return m_app.GetProfileViewOption();
}

std::vector<CMenuItemInfo> CAppProjViewHost::GetShortcutPopup(int position) const
{
    // The sign is tested before the cast, since a negative position would turn into a huge index.
    if (position < 0 || position >= static_cast<int>(kPopups) ||
        !m_popups[static_cast<std::size_t>(position)])
        return {};
    return m_popups[static_cast<std::size_t>(position)]->GetItems();
}

CWnd* CAppProjViewHost::GetFocusFrameWnd() const
{
    return m_app.GetFocusFrameWnd();
}

// Walks the tree depth first and changes the given items in place. Pop-up entries get no state of
// their own; only their sub-items are probed.
void CAppProjViewHost::UpdateCommandItems(std::vector<CMenuItemInfo>& items) const
{
    for (CMenuItemInfo& item : items)
    {
        if (item.popup)
            UpdateCommandItems(item.subItems);
        if (item.popup || item.separator || item.id == 0)
            continue;
        // Asks the command route for the item's present state. Only a check value above 0 shows a
        // mark.
        const TToolCommandState state = ProbeToolCommand(m_app.GetCommandRoute(), item.id);
        item.grayed = !state.enabled;
        item.checked = state.check > 0;
    }
}

bool CAppProjViewHost::RouteCommand(UINT id)
{
    return m_app.GetCommandRoute().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
}

CMainFrameWnd* CAppProjViewHost::FrameOf(const CWnd& wnd) const
{
    // The main window is tried before the second one. A window that does not exist fails the cast
    // below and is passed over.
    CWnd* const frames[] = {m_app.m_pMainWnd, m_app.GetSecondWindow()};
    for (CWnd* frame : frames)
    {
        auto* main = dynamic_cast<CMainFrameWnd*>(frame);
        // The frame itself is compared separately because IsChild is false for a window and
        // itself.
        if (main && (main == &wnd || main->IsChild(&wnd)))
            return main;
    }
    return nullptr;
}

void CAppProjViewHost::ShowStatusPane(const CWnd& view, int pane, const CString& text)
{
    // The text goes to the window that holds the view, so each frame shows its own views' status;
    // a view in neither frame is ignored.
    if (CMainFrameWnd* frame = FrameOf(view))
        frame->GetStatusLine().SetText(pane, text.GetString());
}

void CAppProjViewHost::RefreshActiveViewStatus()
{
    auto* main = dynamic_cast<CMainFrameWnd*>(m_app.m_pMainWnd);
    auto* panel = main ? dynamic_cast<CProjPanelView*>(main->GetActivePanelView()) : nullptr;
    // Without a window the view could not convert the cursor position below.
    if (!panel || !panel->GetView().GetSafeHwnd())
        return;
    CProjView& view = panel->GetView();
    CPoint point = TRegistry<IWindowHost>::Get().GetCursorScreenPos();
    // The cursor position arrives in screen coordinates, while the view is given a point in its
    // own.
    view.ScreenToClient(&point);
    view.ShowStatusInfo(point);
}

void CAppProjViewHost::ShowStatusGridSize(const CWnd& view, int cellsX, int cellsY, int cellsZ)
{
    if (CMainFrameWnd* frame = FrameOf(view))
        frame->GetStatusLine().ShowGridSize(cellsX, cellsY, cellsZ);
}

CWnd* CAppProjViewHost::GetPanelFrame(const CWnd& wnd) const
{
    return FrameOf(wnd);
}

void CAppProjViewHost::FocusParametersBar()
{
    auto* main = dynamic_cast<CMainFrameWnd*>(m_app.m_pMainWnd);
    if (main && main->GetParametersBarWnd() && main->GetParametersBarWnd()->GetSafeHwnd())
        main->GetParametersBarWnd()->SetFocus();
}

bool CAppProjViewHost::IsPanelMaximized(const CWnd& view) const
{
    CMainFrameWnd* frame = FrameOf(view);
    // A view outside both frames counts as not maximized.
    return frame && frame->GetMultiPanelWnd().IsMaximised();
}

void CAppProjViewHost::SetCurrentDocument(CSorvikDoc* document)
{
    m_app.SetCurrentDocument(document);
}

bool CAppProjViewHost::AddIdleListener(IIdleListener& listener)
{
    // Passes the listener's address, not a copy, so the listener must live until it is removed.
    return m_app.AddIdleListener(&listener);
}

void CAppProjViewHost::RemoveIdleListener(IIdleListener& listener)
{
    m_app.RemoveIdleListener(&listener);
}

// The ten toolbars, their drop-down choices and the buttons' states from the update rules.
#include "app/frame/CToolBars.h"

#include "app/frame/CFrameCommandStages.h"
#include "app/frame/IFrameApp.h"

#include "document/DocCommandTable.h"
#include "document/IDocumentHost.h"

#include "foundation/CommandIds.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/CCmdUI.h"

#include <algorithm>

namespace
{
// Sets up the ten toolbars from their table layouts, works out the state of their commands and
// carries user choices to and from the application. CToolBars owns the toolbars in row order, and
// CreateAll must succeed before their buttons can be saved or restored. Some classes extend
// OnReset to turn plain buttons into menus or a combo box. ProbeToolCommand asks the command route
// for a state without running the command, and ChooseDropDownItem relies on it before posting an
// item.
const TToolBarLayout& LayoutOf(UINT controlId)
{
    // Every class below names a control id of the table.
    return *FindToolBarLayout(controlId);
}

// Records what the update handlers say, touching no window.
class CStateCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_state.enabled = bOn != FALSE;
        // Tells DoUpdate that the handler has decided; otherwise it would enable or disable the
        // command again by whether a command handler exists.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_state.check = nCheck; }
    void SetRadio(BOOL bOn) override { m_state.check = bOn ? 1 : 0; }
    // Left empty because only the state is collected and there is no item whose text could change.
    void SetText(const CString&) override {}

    TToolCommandState m_state;
};
} // namespace

CToolBarMain::CToolBarMain() : CToolBarBase(LayoutOf(kToolBarMainId))
{
}
CToolBarPainting::CToolBarPainting() : CToolBarBase(LayoutOf(kToolBarPaintingId))
{
}
CToolBarView::CToolBarView() : CToolBarBase(LayoutOf(kToolBarViewId))
{
}
CToolBarEdit::CToolBarEdit() : CToolBarBase(LayoutOf(kToolBarEditId))
{
}
CToolBarComponents::CToolBarComponents() : CToolBarBase(LayoutOf(kToolBarComponentsId))
{
}
CToolBarParametric::CToolBarParametric() : CToolBarBase(LayoutOf(kToolBarParametricId))
{
}
CToolBarConstructors::CToolBarConstructors() : CToolBarBase(LayoutOf(kToolBarConstructorsId))
{
}
CToolBarAlign::CToolBarAlign() : CToolBarBase(LayoutOf(kToolBarAlignId))
{
}
CToolBarPcb::CToolBarPcb() : CToolBarBase(LayoutOf(kToolBarPcbId))
{
}
CToolBarDC::CToolBarDC() : CToolBarBase(LayoutOf(kToolBarDataCentreId))
{
}

void CToolBarPainting::OnReset()
{
    CToolBarBase::OnReset();
    // Must follow the base reset, which makes this a plain command button again. The peer is
    // therefore told twice, once by the reset and once by the replacement.
    ReplaceWithComboButton(ID_PAINT_CACHE);
}

BOOL CToolBarPainting::CreatePaintingToolBar(UINT controlId, bool insertPanRotate)
{
    if (!CreateToolBar(controlId))
        return FALSE;
    if (insertPanRotate)
        InsertCheckButton(kPanRotatePosition, 32905);
    return TRUE;
}

void CToolBarEdit::OnReset()
{
    CToolBarBase::OnReset();
    ReplaceWithMenuButton(33043);
}

void CToolBarComponents::OnReset()
{
    CToolBarBase::OnReset();
    ReplaceWithMenuButton(33007);
    ReplaceWithMenuButton(33006);
}

void CToolBarParametric::OnReset()
{
    CToolBarBase::OnReset();
    ReplaceWithMenuButton(32838);
}

TToolCommandState ProbeToolCommand(CCmdTarget& route, UINT command)
{
    CStateCmdUI ui;
    ui.m_nID = command;
    // Starts enabled, so an update handler that sets only a check mark leaves the command
    // available.
    ui.m_state.enabled = true;
    // TRUE lets DoUpdate disable a command that has no handler and whose state no update handler
    // has set.
    const BOOL updated = ui.DoUpdate(&route, TRUE);
    AFX_CMDHANDLERINFO info;
    // With a handler info passed, OnCmdMsg only looks for a command handler and does not call it.
    // It is asked only if no update handler answered.
    ui.m_state.answered = updated || route.OnCmdMsg(command, CN_COMMAND, nullptr, &info);
    return ui.m_state;
}

CToolBars::CToolBars()
{
    // In the order of the frame's rows.
    m_toolBars.push_back(std::make_unique<CToolBarMain>());
    m_toolBars.push_back(std::make_unique<CToolBarPainting>());
    m_toolBars.push_back(std::make_unique<CToolBarView>());
    m_toolBars.push_back(std::make_unique<CToolBarEdit>());
    m_toolBars.push_back(std::make_unique<CToolBarComponents>());
    m_toolBars.push_back(std::make_unique<CToolBarParametric>());
    m_toolBars.push_back(std::make_unique<CToolBarConstructors>());
    m_toolBars.push_back(std::make_unique<CToolBarAlign>());
    m_toolBars.push_back(std::make_unique<CToolBarPcb>());
    m_toolBars.push_back(std::make_unique<CToolBarDC>());
}

CToolBars::~CToolBars() = default;

BOOL CToolBars::CreateAll()
{
    // Stops at the first failure; toolbars made before it stay made.
    for (const auto& toolBar : m_toolBars)
        if (!toolBar->Create())
            return FALSE;
    return TRUE;
}

CToolBarBase* CToolBars::FindToolBar(UINT controlId) const
{
    for (const auto& toolBar : m_toolBars)
        if (toolBar->GetLayout().controlId == controlId)
            return toolBar.get();
    return nullptr;
}

void CToolBars::Configure(CToolBarBase& toolBar)
{
    if (m_configure)
        m_configure(toolBar);
}

namespace
{
constexpr const char* kToolBarButtonsSection = "ToolbarButtons";

CString ToolBarButtonEntry(UINT controlId, UINT command)
{
    CString entry;
    // Control id 100 and command 33043 give "Bar100-Cmd33043". Saving and restoring share this
    // key, so changing the format would orphan the values already stored.
    entry.Format("Bar%u-Cmd%u", controlId, command);
    return entry;
}
} // namespace

bool CToolBars::SaveButtonVisibility(IFrameApp& app) const
{
    bool ok = true;
    for (const auto& toolBar : m_toolBars)
        for (const TToolButton& button : toolBar->GetButtons())
            if (!button.IsSeparator())
                ok =
                    app.WriteProfileInt(kToolBarButtonsSection,
                                        ToolBarButtonEntry(toolBar->GetControlId(), button.command),
                                        button.visible ? 1 : 0) &&
                    ok;
    return ok;
}

void CToolBars::RestoreButtonVisibility(IFrameApp& app)
{
    for (const auto& toolBar : m_toolBars)
    {
        // The commands first: showing or hiding a button tidies the separators in place.
        std::vector<UINT> commands;
        for (const TToolButton& button : toolBar->GetButtons())
            if (!button.IsSeparator())
                commands.push_back(button.command);
        for (const UINT command : commands)
        {
            const int kept = app.GetProfileInt(
                kToolBarButtonsSection, ToolBarButtonEntry(toolBar->GetControlId(), command), -1);
            // The default of -1 marks a button with no saved value, which keeps the visibility
            // from its reset, as does any value other than 0 or 1. The flag is inverted because
            // ShowCommandButton takes hide: a saved 0 passes TRUE.
            if (kept == 0 || kept == 1)
                toolBar->ShowCommandButton(command, kept == 0 ? TRUE : FALSE);
        }
    }
}

bool CToolBars::ChooseDropDownItem(IFrameApp& app, UINT toolBarId, UINT button, UINT item)
{
    const TDropDownMenu* menu = FindDropDownMenu(toolBarId, button);
    // An item is accepted only from the menu of this very button on this toolbar.
    if (!menu || std::find(menu->items.begin(), menu->items.end(), item) == menu->items.end())
        return false;
    // A greyed item is not chosen, as in any menu.
    if (!ProbeToolCommand(app.GetCommandRoute(), item).enabled)
        return false;
    // Looked up by the button, not the item: the group belongs to the button, and the item is what
    // gets remembered for it. This happens before posting, so the choice is kept even if
    // PostCommand returns false.
    const TDocCommand* row = FindDocCommand(button);
    if (row && row->menuGroup > 0)
        app.GetDocumentHost().SetLastMenuChoice(row->menuGroup, static_cast<int>(item));
    return app.GetDocumentHost().PostCommand(item);
}

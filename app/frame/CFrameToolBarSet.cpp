// CFrameToolBarSet: the toolbar table's rows over the frame's docking panes.
#include "app/frame/CFrameToolBarSet.h"

#include "app/frame/CToolBars.h"
#include "app/frame/IMainFrameHost.h"
#include "app/frame/MainFrameDocking.h"

#include <algorithm>

namespace
{
// Serves the toolbar dialogs by row number. RowOf turns a row into its table entry, whose id leads
// to the host's pane for visibility or, through ToolBarOf, to the toolbar for its buttons. A row
// outside the table gives null, which the methods turn into an empty name, false, zero or no
// action.
const TToolBarRow* RowOf(int bar)
{
    const auto table = GetToolBarTable();
    return bar >= 0 && bar < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(bar)]
                                                            : nullptr;
}
} // namespace

int CFrameToolBarSet::GetToolBarCount() const
{
    return static_cast<int>(GetToolBarTable().size());
}

CString CFrameToolBarSet::GetToolBarName(int bar) const
{
    const TToolBarRow* row = RowOf(bar);
    return row ? CString(row->caption) : CString();
}

bool CFrameToolBarSet::IsToolBarVisible(int bar) const
{
    const TToolBarRow* row = RowOf(bar);
    return row && m_host.IsPaneVisible(row->id);
}

void CFrameToolBarSet::ShowToolBar(int bar, bool show)
{
    if (const TToolBarRow* row = RowOf(bar))
        m_host.ShowPane(row->id, show);
}

// The reverse of RowOf: it searches the table for the toolbar's control id and returns the index
// of the first match.
int CFrameToolBarSet::FindBar(const CToolBarBase& toolBar)
{
    const auto table = GetToolBarTable();
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].id == toolBar.GetControlId())
            return static_cast<int>(i);
    }
    return -1;
}

// Null has three causes: a row outside the table, a set made without toolbars, or no toolbar found
// under the row's id. Callers test for null and need not tell these apart.
CToolBarBase* CFrameToolBarSet::ToolBarOf(int bar) const
{
    const TToolBarRow* row = RowOf(bar);
    return row && m_pToolBars ? m_pToolBars->FindToolBar(row->id) : nullptr;
}

int CFrameToolBarSet::GetButtonCount(int bar) const
{
    const CToolBarBase* toolBar = ToolBarOf(bar);
    return toolBar ? toolBar->GetButtonCount() : 0;
}

// Without a toolbar the caller gets the default-constructed info. The index goes to the toolbar as
// it is, so it should come from the range GetButtonCount gives.
TToolBarButtonInfo CFrameToolBarSet::GetButton(int bar, int index) const
{
    TToolBarButtonInfo info;
    if (const CToolBarBase* toolBar = ToolBarOf(bar))
    {
        info.command = toolBar->GetButtonCommand(index);
        info.separator = toolBar->IsSeparator(index) != FALSE;
        info.visible = toolBar->IsVisibleButton(index) != FALSE;
        info.image = toolBar->GetButtonImage(index);
    }
    return info;
}

bool CFrameToolBarSet::IsCommandRemoved(int bar, UINT command) const
{
    const CToolBarBase* toolBar = ToolBarOf(bar);
    if (!toolBar)
        return false;
    const auto& removed = toolBar->GetRemovedCommands();
    return std::find(removed.begin(), removed.end(), command) != removed.end();
}

void CFrameToolBarSet::SetButtonVisible(int bar, int index, bool visible)
{
    // The button is addressed by its command, not its index, and the flag is inverted: visible
    // true passes FALSE.
    if (CToolBarBase* toolBar = ToolBarOf(bar))
        toolBar->ShowCommandButton(toolBar->GetButtonCommand(index), visible ? FALSE : TRUE);
}

void CFrameToolBarSet::RecalcLayout(int)
{
    // The toolbars tell their windows themselves when their buttons change.
}

void CFrameToolBarSet::ResetToolBar(int bar)
{
    if (CToolBarBase* toolBar = ToolBarOf(bar))
        toolBar->OnReset();
}

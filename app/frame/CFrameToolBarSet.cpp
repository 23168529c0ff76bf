// CFrameToolBarSet: the toolbar table's rows over the frame's docking panes.
#include "app/frame/CFrameToolBarSet.h"

#include "app/frame/IMainFrameHost.h"
#include "app/frame/MainFrameDocking.h"

namespace
{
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

int CFrameToolBarSet::GetButtonCount(int) const
{
    return 0;
}

TToolBarButtonInfo CFrameToolBarSet::GetButton(int, int) const
{
    return {};
}

bool CFrameToolBarSet::IsCommandRemoved(int, UINT) const
{
    return false;
}

void CFrameToolBarSet::SetButtonVisible(int, int, bool)
{
}

void CFrameToolBarSet::RecalcLayout(int)
{
}

void CFrameToolBarSet::ResetToolBar(int)
{
}

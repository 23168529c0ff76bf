// CFrameToolBarSet: the main frame's toolbar rows as the toolbar dialogs see them: named by
// their captions, shown and hidden through the frame's window, their buttons those of the
// frame's toolbars.
#pragma once

#include "app/frame/IToolBarSet.h"

class CToolBarBase;
class CToolBars;
class IMainFrameHost;

class CFrameToolBarSet : public IToolBarSet
{
public:
    /// Neither is owned; both must outlive the set. Without toolbars the rows list no buttons.
    explicit CFrameToolBarSet(IMainFrameHost& host, CToolBars* toolBars = nullptr)
        : m_host(host), m_pToolBars(toolBars)
    {
    }

    /// The row of a toolbar; -1 when it has none.
    static int FindBar(const CToolBarBase& toolBar);

    int GetToolBarCount() const override;
    CString GetToolBarName(int bar) const override;
    bool IsToolBarVisible(int bar) const override;
    void ShowToolBar(int bar, bool show) override;

    int GetButtonCount(int bar) const override;
    TToolBarButtonInfo GetButton(int bar, int index) const override;
    bool IsCommandRemoved(int bar, UINT command) const override;
    void SetButtonVisible(int bar, int index, bool visible) override;
    void RecalcLayout(int bar) override;
    void ResetToolBar(int bar) override;

private:
    CToolBarBase* ToolBarOf(int bar) const;

    IMainFrameHost& m_host;
    CToolBars* m_pToolBars;
};

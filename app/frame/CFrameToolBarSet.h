// CFrameToolBarSet: the main frame's toolbar rows as the toolbar dialogs see them: named by
// their captions, shown and hidden through the frame's window. The rows hold no buttons of
// their own yet, so each lists none.
#pragma once

#include "app/frame/IToolBarSet.h"

class IMainFrameHost;

class CFrameToolBarSet : public IToolBarSet
{
public:
    /// The host is not owned and must outlive the set.
    explicit CFrameToolBarSet(IMainFrameHost& host) : m_host(host) {}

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
    IMainFrameHost& m_host;
};

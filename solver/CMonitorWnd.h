// CMonitorWnd: the convergence monitor's top-level window. It shows one view at a time, picked
// from the state of the current document's monitor data and the variable chosen in the view
// selector: the empty view before any run, the initial view while the solver initialises,
// the residual plot of a steady run, the panel of a transient run, or the plot of the chosen
// variable over the monitored objects. A row of buttons at the bottom carries the plot's view
// commands and the selector. While the window exists it is the monitor data's window and gets
// its redraw command; it reaches the data through the data's feed handle, so a destroyed data
// object is never touched.
#pragma once

#include "solver/CMonitorView.h"

#include "solver/run/IMonitorProbeWindow.h"

#include "foundation/IUpdateListener.h"
#include "foundation/ProfileHelpers.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDialog.h"

#include <memory>
#include <vector>

class CMonitorData;
class CMonitorFeed;

/// What the monitor window asks of the application that owns it (the main frame).
class IMonitorWndOwner
{
public:
    /// The current document's monitor data; null without one.
    virtual CMonitorData* GetCurrentMonitorData() = 0;
    /// The monitor data of the document whose solver runs; null when none runs.
    virtual CMonitorData* GetRunningMonitorData() = 0;
    /// What the caption names after "Convergence Monitor - ": the document's title, or the
    /// optimiser's current case while it runs.
    virtual CString GetMonitorCaptionName() = 0;
    /// The placement kept in the layout record (length 0: none).
    virtual WINDOWPLACEMENT GetMonitorPlacement() = 0;
    virtual void SetMonitorPlacement(const WINDOWPLACEMENT& placement) = 0;
    /// The user closed the window, or it closed itself: it stays closed.
    virtual void ClearMonitorShown() = 0;
    virtual void CountCommandUse(UINT id) = 0;
    /// The profile's view option: the wheel turns the other way.
    virtual bool IsWheelReversed() = 0;
    /// Tells the user that the monitor data went to the clipboard.
    virtual void ConfirmMonitorCopy() = 0;

protected:
    IMonitorWndOwner() = default;
    IMonitorWndOwner(const IMonitorWndOwner&) = default;
    IMonitorWndOwner& operator=(const IMonitorWndOwner&) = default;
    ~IMonitorWndOwner() = default;
};

class CMonitorWnd : public CDialog, public IUpdateListener, public IMonitorProbeWindow
{
public:
    /// The view kinds.
    enum EViewKind
    {
        kViewEmpty = 0,
        kViewInitial = 1,
        kViewSteady = 2,
        kViewTransient = 3,
        kViewProbe = 4,
    };
    static constexpr UINT kPaneId = 59648;
    static constexpr UINT kCaptionId = 384;
    static constexpr int kDefaultSize = 500;
    /// The first place's distance from the main window's client edges.
    static constexpr int kDefaultMargin = 48;
    static constexpr CSize kMinTrackSize{400, 400};

    explicit CMonitorWnd(IMonitorWndOwner& owner);
    ~CMonitorWnd() override;
    CMonitorWnd(const CMonitorWnd&) = delete;
    CMonitorWnd& operator=(const CMonitorWnd&) = delete;

    /// Makes and shows the window at the stored placement (500 x 500 at the origin when none
    /// is stored); FALSE when it cannot be made.
    BOOL CreateMonitor(CWnd* parent);
    /// The caption; closes the window when the current document's monitor data is not the
    /// data it works on any more.
    void UpdateTitle();
    /// The caption "Convergence Monitor - text" (the optimiser's cases).
    void SetCaseTitle(const CString& text);
    /// Brings the shown view up to date and returns the monitor data when `view` is the view
    /// shown; null otherwise, or when the data is gone.
    CMonitorData* GetMonitorData(CMonitorView* view);

    /// The view kind for the data's state and the variable chosen.
    static int ChooseViewKind(const CMonitorData* data, int variable);
    /// The data the window works on while it lives; null once it has been destroyed.
    CMonitorData* GetData() const;
    CMonitorView* GetCurrentView() const { return m_pCurrentView; }
    int GetViewKind() const { return m_nViewKind; }
    int GetVariable() const { return m_nVariable; }
    CComboBox& GetViewSelector() { return m_viewSelector; }
    /// Whether the row of view buttons is shown.
    bool IsToolBarShown() const;

    void UpdateProbeList(CNodeObj* node, bool rebuild, bool redraw) override;
    void RefreshProbes() override;
    void ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode) override;
    bool IsProbeListShown() const override { return GetSafeHwnd() != nullptr; }
    void AddProbe(CNodeObj* node);

    void CountCommandUse(UINT id) { m_owner.CountCommandUse(id); }
    void ConfirmCopy() { m_owner.ConfirmMonitorCopy(); }

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void OnClose();
    void OnRedraw();
    void OnSelectorChange();
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    bool SwitchView(int kind, int variable);
    void SyncViewSelector();
    void ShowToolBar(bool show);
    void SetData(CMonitorData* data);
    void InvalidateView();
    std::unique_ptr<CMonitorView> MakeView(int kind) const;

    IMonitorWndOwner& m_owner;
    CComboBox m_viewSelector;
    CMonitorView* m_pCurrentView = nullptr;
    std::unique_ptr<CMonitorView> m_pView;
    /// Views replaced while one of them was still at work (its paint asked for the switch).
    std::vector<std::unique_ptr<CMonitorView>> m_retired;
    std::shared_ptr<CMonitorFeed> m_pFeed;
    int m_nViewKind = kViewEmpty;
    int m_nVariable = -1;
    int m_nSelectorIndex = -1;
    int m_nSyncingSelector = 0;
};

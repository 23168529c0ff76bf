// CParametersBar: the docked pane on the right of the main frame, titled "Control Bar". It
// hosts the package mode bar and the grid mode bar, shows the one that fits the document's
// mode (package and components mode the package bar, grid mode the grid bar, none without a
// document) and passes every update it gets from the frame on to both. A mode bar's window is
// made when its mode is first entered: most sessions never show the grid bar.
#pragma once

#include "app/frame/CGridModeBar.h"
#include "app/frame/CPckgModeBar.h"

#include "foundation/IUpdateListener.h"

#include "platform/window/CDialog.h"

class IFrameApp;

class CParametersBar : public CDialog, public IUpdateListener, public IIdleListener
{
    DECLARE_DYNAMIC(CParametersBar)

public:
    static constexpr UINT kTemplateId = 220;
    static constexpr UINT kTitleStringId = 386;
    static constexpr int kFrameControl = 10283;
    /// Which mode bar is shown.
    enum EShownBar
    {
        kNoBar = -1,
        kPackageBar = 0,
        kGridBar = 1,
    };

    explicit CParametersBar(IFrameApp& app);
    ~CParametersBar() override;

    /// Makes the pane's window as a child of the frame and titles it "Control Bar"; FALSE
    /// when it cannot be made.
    [[nodiscard]] BOOL CreateBar(CWnd* frame);

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    /// The idle pass: the shown mode bar's controls follow their commands' states.
    void OnIdle() override;

    int GetShownBar() const { return m_nShownBar; }
    CPckgModeBar& GetPackageModeBar() { return m_packageBar; }
    CGridModeBar& GetGridModeBar() { return m_gridBar; }
    /// The shown mode bar; null when none is shown.
    CModeBarBase* GetShownModeBar() { return GetModeBar(m_nShownBar); }

protected:
    BOOL OnInitDialog() override;
    void OnSetFocus(CWnd* pOldWnd);
    /// The pane stays: Enter and Escape on its own background do nothing.
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

private:
    /// The mode bar with the index; null for none.
    CModeBarBase* GetModeBar(int index);
    /// Makes the mode bar's window, in its place, hidden, and shows it the document as the
    /// update that is passed on.
    void BuildModeBar(CModeBarBase& bar, const void* sender, std::uint64_t hints, CObject* object);
    /// Puts the mode bar at the top of the pane, centred across the pane as it was made.
    void PlaceModeBar(CModeBarBase& bar);

    IFrameApp& m_app;
    CWnd* m_pFrame = nullptr;
    int m_nShownBar = kNoBar;
    /// The pane's client width when it was made: the mode bars are centred across it.
    int m_nPlaceWidth = 0;
    bool m_bIdleListening = false;
    CGridModeBar m_gridBar;
    CPckgModeBar m_packageBar;
};

// CSSSteadyPage: the "Steady/Transient" page of the solver settings sheet: the choice of mode
// over two panels, one per mode. Both panels are checked and written on OK whatever the mode,
// and the mode tells the Plot File and Restart File pages what to offer.
#pragma once

#include "dialogs/editing/CSSPageBase.h"

#include <memory>

class CSolverSettingsDlg;
class CSSPage_Steady;
class CSSPage_Transient;
class CSSPlotPage;
class CSSRestartPage;

class CSSSteadyPage : public CSSPageBase
{
    DECLARE_DYNAMIC(CSSSteadyPage)

public:
    CSSSteadyPage(CSolverSettings* settings, CSorvikDoc* document, CSolverSettingsDlg* sheet);
    ~CSSSteadyPage() override;

    void SetFilePages(CSSPlotPage* plot, CSSRestartPage* restart);
    BOOL StoreSettings() override;

    void OnMode();
    /// 0 steady, 1 transient, as the radios last said.
    int GetMode() const { return m_nMode; }
    CSSPage_Steady& GetSteadyPanel() const { return *m_pSteady; }
    CSSPage_Transient& GetTransientPanel() const { return *m_pTransient; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CSSPage_Steady> m_pSteady;
    std::unique_ptr<CSSPage_Transient> m_pTransient;
    int m_nMode = 0;
    CSSPlotPage* m_pPlotPage = nullptr;
    CSSRestartPage* m_pRestartPage = nullptr;
};

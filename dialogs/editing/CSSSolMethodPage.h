// CSSSolMethodPage: the "Solver Selection" page of the solver settings sheet: the linear
// solvers of pressure and temperature ("Fast" is the multigrid solver, kept in step with the
// "Use AMG" box of that equation's page), the floating-point format, the processor cores and
// the iterations of the momentum equations; Ctrl+Shift+H shows the advanced outlet condition.
#pragma once

#include "dialogs/editing/CSSPageBase.h"

class CSSAMGPage;

class CSSSolMethodPage : public CSSPageBase
{
    DECLARE_DYNAMIC(CSSSolMethodPage)

public:
    CSSSolMethodPage(CSolverSettings* settings, CSorvikDoc* document);

    void SetAmgPages(CSSAMGPage* pressure, CSSAMGPage* temperature);
    BOOL StoreSettings() override;
    /// An AMG page's box changed: the radio of its equation follows ("Fast" when checked).
    void SetUseAmg(int equation, bool use);

    void OnAllCores();
    void OnPressureSolver();
    void OnTemperatureSolver();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// Radio indices: 0 "Economy", 1 "Fast".
    int m_nPressureSolver = 0;
    int m_nTemperatureSolver = 0;
    /// 0 "32-bit", 1 "64-bit".
    int m_nPrecision = 0;
    int m_nCpuCores = 0;
    int m_bAllCores = 0;
    int m_nMomentumIterations = 0;
    double m_fMomentumPrecision = 0.0;
    int m_bAdvancedOutlet = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void ShowCores();

    CSSAMGPage* m_pAmgPages[2] = {nullptr, nullptr};
    bool m_bAdvancedShown = false;
};

// CSSPage_Steady: the steady-state panel of the Steady/Transient page: iteration limit,
// convergence precision, the Courant number (typed or automatic), local time stepping, the two
// underrelaxation factors and "heat transfer always on", which the global settings allow.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

class CSolverSettings;
class CSorvikDoc;

class CSSPage_Steady : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CSSPage_Steady)

public:
    CSSPage_Steady(CSolverSettings* settings, CSorvikDoc* document);

    BOOL ValidateData() override;
    /// Writes the panel's working copies into the settings.
    void Store(CSolverSettings& settings) const;

    void OnCourantAuto();

    int m_nMaxIterations = 0;
    double m_fConvergPrec = 0.0;
    double m_fCourantNumber = 0.0;
    int m_bAutoCourant = 0;
    double m_fAutoCourant = 0.0;
    int m_bLocalTimeStepping = 0;
    double m_fFanUrelax = 0.0;
    double m_fHeatSrcUrelax = 0.0;
    int m_bEnableHeatTransfer = 0;
    int m_bHeatAlwaysOn = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    CSolverSettings* m_pSettings;
    CSorvikDoc* m_pDocument;
};

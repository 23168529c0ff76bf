// CSSPlotPage: the "Plot File" page of the solver settings sheet: whether the solver writes the
// plot file, its name, the variables in it, the reference temperature of the heat transfer
// coefficient (automatic until edited), the refinement of imported grids and, for a transient
// run, one file for all time steps.
#pragma once

#include "dialogs/editing/CSSPageBase.h"

#include "platform/CString.h"

class CSSSteadyPage;

class CSSPlotPage : public CSSPageBase
{
    DECLARE_DYNAMIC(CSSPlotPage)

public:
    /// The variables' check boxes in the page's order: P, T, V, q, h, y+, Vt, k.
    static constexpr int kVariables = 8;

    CSSPlotPage(CSolverSettings* settings, CSorvikDoc* document, CSSSteadyPage* steadyPage);

    BOOL StoreSettings() override;
    /// The Steady/Transient page changed the mode: the single-file box follows.
    void SetTransient(bool transient);

    void OnBrowse();
    void OnSavePlot();
    void OnVariable();

    int m_bSavePlot = 0;
    CString m_strPlotFile;
    int m_vars[kVariables] = {};
    double m_fHtcRef = 0.0;
    int m_bRefine = 0;
    int m_bSingleFile = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    void EnableHtcReference();

    CSSSteadyPage* m_pSteadyPage;
    /// The reference temperature as the page showed it at start.
    double m_fHtcRefShown = 0.0;
};

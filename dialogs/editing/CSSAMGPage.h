// CSSAMGPage: a multigrid page of the solver settings sheet ("p AMG" or "T AMG"): whether the
// equation uses the algebraic-multigrid solver and its parameters, coded lists by the index
// of the chosen item. "Reset" (and Cancel) bring back the equation's defaults but the use.
#pragma once

#include "dialogs/editing/CSSPageBase.h"

#include "platform/window/CComboBox.h"

#include <array>

class CSSSolMethodPage;

class CSSAMGPage : public CSSPageBase
{
    DECLARE_DYNAMIC(CSSAMGPage)

public:
    CSSAMGPage(CSolverSettings* settings, CSorvikDoc* document, int equation,
               CSSSolMethodPage* solMethodPage);

    BOOL StoreSettings() override;
    int GetEquation() const { return m_nEquation; }
    /// The Solver Selection page changed the solver of this equation.
    void SetUseAmg(bool use);

    void OnUseAmg();
    /// Every field but "Use AMG" takes the equation's default; the controls show them.
    void OnReset() override;

    /// The page's working copies, in the settings' layout.
    int m_bUseAmg = 0;
    int m_bUseAsPreconditioner = 0;
    double m_fTolerance = 0.0;
    int m_nMaxIterations = 0;
    int m_nMaxLevels = 0;
    int m_nMaxCoarseSize = 0;
    double m_fStrongThreshold = 0.0;
    double m_fMaxRowSum = 0.0;
    int m_nCoarsenType = 0;
    int m_nCycleType = 0;
    int m_nNumSweeps = 0;
    int m_nRelaxType = 0;
    int m_nCoarseRelaxType = 0;
    int m_nInterpType = 0;
    int m_nAggNumLevels = 0;
    int m_nAggInterpType = 0;
    int m_nAggNumPaths = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    /// Copies equation `m_nEquation` of the parameters; with `keepUse` the use stays.
    void LoadFrom(const CSolverSettings& settings, bool keepUse);
    void EnableFields(bool enable);

    int m_nEquation;
    CSSSolMethodPage* m_pSolMethodPage;
    std::array<CComboBox, 6> m_lists;
};

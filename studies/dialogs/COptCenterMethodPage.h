// COptCenterMethodPage: the optimiser sheet's "Study Type" page: the kind of study, the
// solver's iteration limit and precisions, the closely-spaced threshold and its fix, and the
// options of an optimisation. It works directly on the study and the document's settings:
// leaving the page, and closing the sheet, store its values once they are all in range.
#pragma once

#include "platform/window/CPropertyPage.h"

class COptCenter;
class COptCenterDlg;
class CSorvikDoc;

class COptCenterMethodPage : public CPropertyPage
{
public:
    static constexpr UINT IDD = 332;
    static constexpr int IDC_PARAMETRIC = 10759;
    static constexpr int IDC_OPTIMIZATION = 10767;
    static constexpr int IDC_MAX_ITERATIONS = 10768;
    static constexpr int IDC_CONVERGENCE = 11014;
    static constexpr int IDC_UNCONVERGED = 10786;
    static constexpr int IDC_THRESHOLD = 11053;
    static constexpr int IDC_FIX_CLOSELY_SPACED = 11013;
    static constexpr int IDC_OPTIONS_GROUP = 11062;
    static constexpr int IDC_CASES_LABEL = 11061;
    static constexpr int IDC_CASES_PER_PARAMETER = 11007;
    static constexpr int IDC_PRECISION_LABEL = 11065;
    static constexpr int IDC_OPT_PRECISION = 11066;
    /// The closely-spaced threshold's range.
    static constexpr double kMinThreshold = 1e-7;
    static constexpr double kMaxThreshold = 0.1;

    COptCenterMethodPage(CSorvikDoc& document, COptCenter& study, COptCenterDlg& sheet);

    /// Reads the fields and, when every one is in range, stores them into the study and the
    /// settings; false (nothing stored, the offending field focused) otherwise.
    bool StoreValues();
    /// Reads the fields and gives the study the chosen type; the optimisation options are
    /// enabled only for an optimisation.
    void ApplyStudyType();

    BOOL OnKillActive() override;
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnStudyTypeClicked();
    DECLARE_MESSAGE_MAP()

private:
    void LoadValues();

    CSorvikDoc& m_document;
    COptCenter& m_study;
    COptCenterDlg& m_sheet;
    int m_nStudyType = 0;
    int m_nMaxIterations = 0;
    double m_fConvergence = 0.0;
    double m_fUnconverged = 0.0;
    double m_fThreshold = 0.0;
    int m_bFixCloselySpaced = 0;
    int m_nCasesPerParameter = 0;
    double m_fOptPrecision = 0.0;
    /// The cases per parameter last stored, to see it change from or to 0.
    int m_nStoredCases = 0;
};

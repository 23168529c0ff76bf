// The optimiser sheet's Study Type page.
#include "studies/dialogs/COptCenterMethodPage.h"

#include "studies/COptCenter.h"

#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "platform/window/DDX.h"

// Moves an optimiser study's type, solver limits and precisions between the dialog fields and two
// owners: the study and the document's settings. Values are loaded into members before the
// controls are filled, and come back through one validated exchange that both storing and
// switching the study type go through. Switching the type writes only that type to the study at
// once; the other values wait until the page is left or the sheet is closed.
BEGIN_MESSAGE_MAP(COptCenterMethodPage, CPropertyPage)
    ON_BN_CLICKED(COptCenterMethodPage::IDC_PARAMETRIC, OnStudyTypeClicked)
    ON_BN_CLICKED(COptCenterMethodPage::IDC_OPTIMIZATION, OnStudyTypeClicked)
END_MESSAGE_MAP()

COptCenterMethodPage::COptCenterMethodPage(CSorvikDoc& document, COptCenter& study,
                                           COptCenterDlg& sheet)
    : CPropertyPage(IDD), m_document(document), m_study(study), m_sheet(sheet)
{
}

void COptCenterMethodPage::LoadValues()
{
    // The radio index is 0 for parametric and 1 for optimisation, following the order of the two
    // buttons.
    m_nStudyType = m_study.GetStudyType() == COptCenter::kOptimizationStudy ? 1 : 0;
    m_bFixCloselySpaced = m_study.GetFixCloselySpaced() ? 1 : 0;
    m_fUnconverged = m_study.GetUnconvergedPrecision();
    m_nCasesPerParameter = m_study.GetCasesPerParameter();
    // Remembers the loaded count so that StoreValues can tell whether it has moved from or to 0.
    m_nStoredCases = m_nCasesPerParameter;
    m_fOptPrecision = m_study.GetOptimizationPrecision();
    if (const CSolverSettings* solver = m_document.GetSolverSettings())
    {
        m_nMaxIterations = solver->nMaxIterations;
        m_fConvergence = solver->fConvergPrec;
    }
    if (const CProjectSettings* project = m_document.GetProjectSettings())
        m_fThreshold = project->fCloseSpacingThreshold;
}

BOOL COptCenterMethodPage::OnInitDialog()
{
    // Must come before the base call, whose initial data exchange copies the members into the
    // controls.
    LoadValues();
    CPropertyPage::OnInitDialog();
    ApplyStudyType();
    return TRUE;
}

void COptCenterMethodPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_PARAMETRIC, m_nStudyType);
    DDX_Text(pDX, IDC_MAX_ITERATIONS, m_nMaxIterations);
    DDX_Double(pDX, IDC_CONVERGENCE, m_fConvergence, false);
    DDX_Double(pDX, IDC_UNCONVERGED, m_fUnconverged, false);
    DDX_Text(pDX, IDC_THRESHOLD, m_fThreshold);
    // The range check has to follow its own field's exchange directly, since a failure returns the
    // focus to the control exchanged last.
    DDV_MinMaxDouble(pDX, m_fThreshold, kMinThreshold, kMaxThreshold);
    DDX_Check(pDX, IDC_FIX_CLOSELY_SPACED, m_bFixCloselySpaced);
    DDX_Text(pDX, IDC_CASES_PER_PARAMETER, m_nCasesPerParameter);
    DDX_Double(pDX, IDC_OPT_PRECISION, m_fOptPrecision, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Each check reports its limit and keeps the page on the field.
    const auto check = [&](BOOL holds)
    {
        if (!holds)
            pDX->Fail();
    };
    // The members are already overwritten when these checks run, so a failure leaves new values in
    // the page but none in the study or settings. Zero is accepted for the convergence and for the
    // cases per parameter; the optimisation precision must be above 0 and at most 1.
    check(ValidateGreater(m_nMaxIterations, 0, nullptr, -1, this, IDC_MAX_ITERATIONS, false));
    check(ValidateGreaterOrEqual(m_fConvergence, 0, nullptr, -1, this, IDC_CONVERGENCE, false));
    check(ValidateGreaterOrEqual(m_nCasesPerParameter, 0, nullptr, -1, this,
                                 IDC_CASES_PER_PARAMETER, false));
    check(ValidateGreater(m_fOptPrecision, 0, nullptr, -1, this, IDC_OPT_PRECISION, false));
    check(ValidateLessOrEqual(m_fOptPrecision, 1, nullptr, -1, this, IDC_OPT_PRECISION, false));
}

void COptCenterMethodPage::ApplyStudyType()
{
    // Reads and checks all the fields, not just the radio buttons, so one value out of range
    // leaves the study type and the enabled controls as they were.
    if (!UpdateData(TRUE))
        return;
    m_study.SetStudyType(m_nStudyType == 1 ? COptCenter::kOptimizationStudy
                                           : COptCenter::kParametricStudy);
    const BOOL optimisation = m_nStudyType == 1 ? TRUE : FALSE;
    for (const int id : {IDC_OPTIONS_GROUP, IDC_CASES_LABEL, IDC_CASES_PER_PARAMETER,
                         IDC_PRECISION_LABEL, IDC_OPT_PRECISION})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(optimisation);
}

void COptCenterMethodPage::OnStudyTypeClicked()
{
    ApplyStudyType();
}

bool COptCenterMethodPage::StoreValues()
{
    if (!UpdateData(TRUE))
        return false;
    m_study.SetStudyType(m_nStudyType == 1 ? COptCenter::kOptimizationStudy
                                           : COptCenter::kParametricStudy);
    m_study.SetFixCloselySpaced(m_bFixCloselySpaced != 0);
    m_study.SetUnconvergedPrecision(m_fUnconverged);
    if (CSolverSettings* solver = m_document.GetSolverSettings())
    {
        solver->fConvergPrec = m_fConvergence;
        solver->nMaxIterations = m_nMaxIterations;
    }
    if (CProjectSettings* project = m_document.GetProjectSettings())
        project->fCloseSpacingThreshold = m_fThreshold;
    m_study.SetCasesPerParameter(m_nCasesPerParameter);
    // Going from 0 to 5 cases, or from 5 to 0, marks the definitions as changed; going from 3 to 5
    // does not.
    m_study.SetOptimizationPrecision(m_fOptPrecision);
    // A map built with no cases per parameter differs in kind from one built with some.
    if ((m_nStoredCases == 0) != (m_nCasesPerParameter == 0))
        m_study.SetDefinitionsChanged(true);
    // Moves the baseline on, so that storing again without an edit does not raise the flag a
    // second time.
    m_nStoredCases = m_nCasesPerParameter;
    return true;
}

BOOL COptCenterMethodPage::OnKillActive()
{
    // FALSE keeps this page active until its fields pass the checks.
    return StoreValues() ? TRUE : FALSE;
}

void COptCenterMethodPage::OnOK()
{
    (void)StoreValues();
}

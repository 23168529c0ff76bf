// CSSPage_Transient: the transient panel of the Steady/Transient page: the stopping criterion,
// the simulated time interval with its time step (a constant or a curve over time) and number
// of steps kept in step with each other, the reset of the time history, and the output times:
// a sorted list edited in a grid cell by cell or filled by a uniform distribution.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CDlgPanelBase.h"
#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include "model/props/CDependentPropImpl.h"
#include "foundation/Array.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "platform/window/CComboBox.h"

#include <array>

class CSolverSettings;
class CSolverSettingsDlg;
class CSorvikDoc;

class CSSPage_Transient : public CDlgPanelBase,
                          public CInPlaceTextBox::ICompletionListener,
                          public CMyUG::IUGhelper
{
    DECLARE_DYNAMIC(CSSPage_Transient)

public:
    /// Two output times closer than this (seconds) are the same time.
    static constexpr double kSameTime = 1e-7;

    CSSPage_Transient(CSolverSettings* settings, CSorvikDoc* document, CSolverSettingsDlg* sheet);
    ~CSSPage_Transient() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    /// Writes the panel's working copies into the settings.
    void Store(CSolverSettings& settings) const;

    // ---- Handlers ---------------------------------------------------------------------------
    void OnStopCriterion();
    void UpdateCriterionField();
    void OnTimeIntervalChange();
    void OnMaxStepsChange();
    void OnRemoveAll();
    void OnAddDistribution();
    void OnDistributionMode();
    void FillTimesGrid();
    /// Shows ceil(interval / step) in the number of steps when the step is a constant that is
    /// not 0; the field is enabled only for a constant step.
    void UpdateMaxSteps(const CDependentPropImpl& step);
    /// Edits the grid's current cell in place, starting with `typed` (null: the cell's text).
    void StartCellEdit(const CString* typed);
    /// Puts the typed time into the list for the row (the empty last row adds one); FALSE
    /// with a message when it is no number or already on the list.
    BOOL CommitTime(const CString& text, int row);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // ---- What the panel holds, for the page and for tests -----------------------------------
    const Array<double>& GetTimes() const { return m_times; }
    CMyUG& GetGrid() { return m_grid; }
    CInPlaceTextBox* GetEditor() const { return m_pEditor; }
    CDependentPropEdit& GetTimeStepEdit() { return m_timeStep; }

    int m_nStopCriterion = 0;
    double m_fStopPrecision = 0.0;
    double m_fStopTemperature = 0.0;
    double m_fTimeInterval = 0.0;
    int m_bResetTimeHistory = 0;
    double m_fDistMin = 0.0;
    double m_fDistMax = 0.0;
    double m_fDistStep = 0.0;
    int m_nDistCount = 0;
    int m_nDistMode = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;

    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;
    void OnGridDblClk();
    void OnGridKeyDown(UINT* vcKey);
    void OnGridChar(UINT* vcKey);

    DECLARE_MESSAGE_MAP()

private:
    bool IsTimeStepCurve() const;
    void EnableDistributionMode();

    CSolverSettings* m_pSettings;
    CSorvikDoc* m_pDocument;
    CSolverSettingsDlg* m_pSheet;
    bool m_bInitialised = false;
    std::array<CUnitLabel, 4> m_labels;
    CDependentPropEdit m_timeStep;
    /// The time step as the panel started.
    CDependentPropImpl m_timeStepAtStart;
    CMyUG m_grid;
    Array<double> m_times;
    CInPlaceTextBox* m_pEditor = nullptr;
    CComboBox m_criterion;
    /// The field the panel is writing itself (-1: none), so its change starts no update.
    int m_nUpdatingId = -1;
    /// Set while an edit ends, so that the editor's own focus loss ends nothing more.
    bool m_bEndingEdit = false;
};

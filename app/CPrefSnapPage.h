// CPrefSnapPage: the "Snapping" page of the Options sheet: the snap grid and anchor-line
// switches of the profile, and the document's snap steps and snapping radius (edited as a
// length and as a percentage of the model's largest dimension, each following the other).
#pragma once

#include "app/CPreferencesDlg.h"

class CUnitsTable;

class CPrefSnapPage : public CPrefUtilPage
{
    DECLARE_DYNAMIC(CPrefSnapPage)

public:
    CPrefSnapPage(CAppProfile* profile, CSorvikDoc* document);

    void LoadFromProfile() override;
    /// Switches into the profile, steps and radius fraction into the project settings;
    /// nothing when a field fails.
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSwitch();
    void OnRadiusChange();
    void OnPercentChange();
    void OnStepXChange();

    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    double LargestDimension() const;

    CUnitsTable* m_pUnits;
    int m_showSnapGrid = 0;
    int m_snapToGrid = 0;
    int m_sameStep = 1;
    double m_step[3] = {0.001, 0.001, 0.001};
    int m_showAnchorLines = 0;
    int m_snapToAnchorLines = 1;
    double m_radius = 0.0;
    double m_percent = 1.0;
    /// Set while the page writes into its own edits.
    bool m_bSetting = false;
};

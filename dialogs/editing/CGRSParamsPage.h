// CGRSParamsPage: the "Parameters" page of the grid settings sheet: the tolerances with which
// object edges become anchor and editable lines (fractions of the model scale, shown as
// lengths), the minimum cells in channels and solids, the stretch and aspect limits and, as
// expert fields, the document's grid zone ratio and minimum allowed object size.
#pragma once

#include "dialogs/editing/IResetPage.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/IUnitLabelListener.h"
#include "platform/window/CPropertyPage.h"

class CGridGenSettings;
class CGridUi;
class CProjectSettings;
class CSolverSettings;
class CUnitsTable;

class CGRSParamsPage : public CPropertyPage, public IUnitLabelListener, public IResetPage
{
    DECLARE_DYNAMIC(CGRSParamsPage)

public:
    CGRSParamsPage(CGridUi* gridUi, CGridGenSettings* settings, double modelScale,
                   CProjectSettings* projectSettings);
    ~CGRSParamsPage() override;

    /// Binds the page to another zone's settings; the typed grid zone ratio stays (it belongs
    /// to the document). `active` reloads the controls too.
    void SetSettings(bool active, CGridGenSettings* settings);
    CGridGenSettings* GetSettings() const { return m_pSettings; }
    /// The copies from the settings; `refresh` (once the page has its window) also shows them.
    void LoadFromSettings(bool refresh);
    void Reset() override;
    /// After Apply: the fields shown again from the copies.
    void RefreshAfterApply();

    void OnOK() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

    double GetAnchorTolerance(int axis) const { return m_anchor[axis]; }
    double GetEditableTolerance(int axis) const { return m_editable[axis]; }
    double GetGridZoneRatio() const { return m_zoneRatio; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnIsotropic();
    void OnAnchorXChange();
    void OnEditableXChange();
    void OnModified();
    void OnDefaultStretch();
    void OnDefaultAspect();
    void OnDefaultMinObjectSize();

    DECLARE_MESSAGE_MAP()

private:
    /// False (the control focused, the message shown) at the first value out of its range.
    bool Validate();
    /// The X value of a row copied to Y and Z while isotropic.
    void CopyXTolerance(int fromId, int toY, int toZ, double (&values)[3]);
    /// Enables the three edits whose default box is unchecked.
    void FollowDefaultBoxes();
    CSolverSettings* GetSolverSettings() const;

    CGridUi* m_pGridUi;
    CGridGenSettings* m_pSettings;
    CUnitsTable* m_pUnits;
    double m_modelScale;
    CProjectSettings* m_pProjectSettings;
    bool m_bInitialised = false;
    CUnitLabel m_toleranceLabel;
    CUnitLabel m_minSizeLabel;
    double m_anchor[3] = {};
    double m_editable[3] = {};
    int m_isotropic = 1;
    int m_doNotJoin = 1;
    int m_minCellsChannels = 1;
    int m_minCellsSolids = 1;
    int m_minGCSRecalc = 1;
    double m_stretch = 5.0;
    int m_stretchDefault = 1;
    double m_aspect = 100.0;
    int m_aspectDefault = 1;
    double m_zoneRatio = 8.0;
    double m_minObjectSize = 1e-6;
    int m_minObjectSizeDefault = 1;
    /// Set while the page writes into its own edits.
    bool m_bSetting = false;
};

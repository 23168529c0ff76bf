// CPropPanelHeatTransferEWP: the wall patch's heat-transfer panel: the outside air's
// temperature (its own, a table over time in a transient run, or the document's ambient
// temperature), the heat transfer coefficient (a constant, a curve over temperature, or in a
// transient run a table over time, chosen from the type menu under the arrow button) and
// whether the patch radiates to the outside. The host fills the working values before the
// panel's window exists and takes them back in its ApplyData.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"

#include "dialogs/properties/CDlgPanelBase.h"
#include "ui/FooButton.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class IModelDocument;

class CPropPanelHeatTransferEWP : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelHeatTransferEWP)

public:
    static constexpr UINT kTemplate = 225;
    static constexpr int IDC_AMBIENT = 10478;
    static constexpr int IDC_AMBIENT_TABLE = 10483;
    static constexpr int IDC_AMBIENT_LABEL = 10484;
    static constexpr int IDC_GLOBAL_AMBIENT = 11316;
    static constexpr int IDC_HTC = 10403;
    static constexpr int IDC_HTC_LABEL = 10404;
    static constexpr int IDC_HTC_TABLE = 11565;
    static constexpr int IDC_HTC_CONSTANT = 11566;
    static constexpr int IDC_HTC_TYPE = 11302;
    static constexpr int IDC_RADIATE = 11567;

    /// The coefficient's modes.
    enum EHtcMode : int
    {
        HTC_CONSTANT = 0,
        HTC_T_CURVE = 1,
        HTC_TRANSIENT = 2,
    };

    CPropPanelHeatTransferEWP(IModelDocument* document, bool windowBackground = true);
    ~CPropPanelHeatTransferEWP() override;

    /// The coefficient (its smallest table value) above 0, the outside temperature not below
    /// 0 K.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    /// Saves the coefficient's field into the working value of the mode in force; the time
    /// table's constant follows the curve's.
    void StoreHtc();

    // Working values, set by the host before the window exists and read after OK.
    CDependentPropImpl m_htcTCurve;
    CDependentPropImpl m_htcTransient;
    int m_nHtcMode = HTC_CONSTANT;
    int m_bGlobalAmbient = 0;
    int m_bRadiateToAmbient = 0;

    CDependentPropEdit m_ambient;
    CDependentPropEdit m_htc;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnGlobalAmbient();
    void OnHtcTypeButton();
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateHtcControls();
    void ClickTableBox(bool checked);

    FooButton m_typeButton;
    std::array<CUnitLabel, 2> m_labels;
    bool m_bHeatTransfer = true;
    bool m_bTransient = false;
    double m_dGlobalAmbient = 293.15;
};

// CPropDlgPPR: the planar porous resistance's dialog. Beside the loss model and its page: the
// conductivity, the power of the embedded heat source on the power editor's row (edited on a
// private copy that reaches the set only on Apply or OK), the emissivity with its enable box
// (as the radiation settings allow), the solar absorptivity, and for the custom model the
// "Air Filter" mark.
#pragma once

#include "dialogs/properties/CLossModelDlgBase.h"
#include "dialogs/properties/CPowerEditor.h"
#include "dialogs/properties/FlowSettings.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CProps_PPR;

class CPropDlgPPR : public CLossModelDlgBase
{
    DECLARE_DYNAMIC(CPropDlgPPR)

public:
    static constexpr UINT kTemplate = 242;
    static constexpr int IDC_AIR_FILTER = 10349;
    static constexpr int IDC_AIR_FILTER_LABEL = 10350;

    CPropDlgPPR(CProps_PPR& props, CCompObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgPPR() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;

    CPowerEditor& GetPowerEditor() { return m_power; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnEmissivityCheck();
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);
    bool EmissivityChanged() const override;
    void SendEmissivityNotice() override;
    void OnModelShown(int radioIndex) override;

    DECLARE_MESSAGE_MAP()

private:
    CProps_PPR& m_props;
    const TFlowSettings m_settings;
    CPowerEditor m_power;
    std::array<CUnitLabel, 2> m_labels;
    int m_bAirFilter = 0;
    int m_bEmissivityEnabled = 1;
    int m_bInitialEmissivityEnabled = 1;
};

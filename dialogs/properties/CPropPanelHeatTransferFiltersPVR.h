// CPropPanelHeatTransferFiltersPVR: the heat values of a porous volume that stands for a filter
// of the filter-media library, whose conductivity, density and heat capacity the library
// fixes: only the power of its heat source and its initial temperature. The host fills the
// working values before the panel's window exists and takes them back in its ApplyData.
#pragma once

#include "dialogs/properties/CPowerEditor.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class IModelDocument;

class CPropPanelHeatTransferFiltersPVR : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelHeatTransferFiltersPVR)

public:
    static constexpr UINT kTemplate = 282;
    static constexpr int IDC_INITIAL = 10408;

    explicit CPropPanelHeatTransferFiltersPVR(IModelDocument* document);
    ~CPropPanelHeatTransferFiltersPVR() override;

    /// The initial temperature must not be negative; the power has no range.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_initialTemperature = 0.0;
    CPowerEditor m_power;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool m_bHeatTransfer;
    std::array<CUnitLabel, 2> m_labels;
};

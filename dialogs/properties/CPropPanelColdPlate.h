// CPropPanelColdPlate: the cold-plate values of a block or plate cooled by a liquid through a
// lumped resistance: the coolant's inlet temperature, the thermal resistance and the liquid's
// flow rate. The owning dialog moves them between the panel and its property set.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class IModelDocument;

class CPropPanelColdPlate : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelColdPlate)

public:
    static constexpr UINT kTemplate = 222;
    static constexpr int IDC_INLET = 10478;
    static constexpr int IDC_RESISTANCE = 10485;
    static constexpr int IDC_FLOW_RATE = 10395;

    explicit CPropPanelColdPlate(IModelDocument* document, bool windowBackground = true);
    ~CPropPanelColdPlate() override;

    /// Each value must lie above 0: inlet temperature, resistance, flow rate.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    double m_inletTemperature = 0.0;
    double m_resistance = 0.0;
    double m_flowRate = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    std::array<CUnitLabel, 3> m_labels;
    bool m_bHeatTransfer;
};

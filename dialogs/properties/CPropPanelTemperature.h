// CPropPanelTemperature: the embedded panel of a specified temperature, a constant or, in a
// transient run, a table over time. Hosts (the solid block, the plate, the wall patch) copy the
// component's value into the binder's slot before the panel's window exists and back in their
// ApplyData.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

class IModelDocument;

class CPropPanelTemperature : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelTemperature)

public:
    static constexpr UINT kTemplate = 228;
    static constexpr int IDC_TEMPERATURE = 10478;
    static constexpr int IDC_TRANSIENT = 10483;
    static constexpr int IDC_LABEL = 10484;

    explicit CPropPanelTemperature(IModelDocument* document, bool windowBackground = true);
    ~CPropPanelTemperature() override;

    /// The temperature must lie above 0 K: the smallest table value when a table is allowed,
    /// else the constant.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    /// The binder; its slot `m_value` holds the edited temperature.
    CDependentPropEdit m_binder;
    /// Screen x of a host's edit column the temperature field lines up with; <= 0 leaves the
    /// template's layout.
    int m_nColumnOffset = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CUnitLabel m_label;
    bool m_bHeatTransfer;
};

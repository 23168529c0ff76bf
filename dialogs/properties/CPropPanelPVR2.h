// CPropPanelPVR2 and CPropPanelPVR2_Model: the shared ground of the porous volume resistance
// dialog's panels (the edited set, unit labels, an ApplyData of their own that writes the panel's
// values into the set), and the "Modeled Object" tab, which picks the flow model: 0 a filter of
// the filter-media library, 1 a custom filter or flow resistance, 2 custom coefficients.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>
#include <initializer_list>
#include <utility>

class CPropDlgPVR2;
class CProps_PVR;

class CPropPanelPVR2 : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelPVR2)

public:
    CPropPanelPVR2(CProps_PVR& props, UINT templateId);
    ~CPropPanelPVR2() override;

    /// Writes the panel's values into the set.
    virtual void ApplyData() = 0;
    void UpdateUnitLabels() override;

protected:
    /// Binds the unit labels: static id and quantity.
    void BindLabels(std::initializer_list<std::pair<int, int>> labels);

    CProps_PVR& m_props;

private:
    std::array<CUnitLabel, 3> m_labels;
};

class CPropPanelPVR2_Model : public CPropPanelPVR2
{
    DECLARE_DYNAMIC(CPropPanelPVR2_Model)

public:
    static constexpr UINT kTemplate = 438;
    static constexpr int IDC_UAF = 10706;
    static constexpr int IDC_CUSTOM_FILTER = 10737;
    static constexpr int IDC_CUSTOM = 10707;

    CPropPanelPVR2_Model(CProps_PVR& props, CPropDlgPVR2& dialog);

    void ApplyData() override;

    /// The ticked model (0 UAF filter, 1 custom filter, 2 custom).
    int m_nFlowModel = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnModelClicked();

    DECLARE_MESSAGE_MAP()

private:
    CPropDlgPVR2& m_dialog;
};

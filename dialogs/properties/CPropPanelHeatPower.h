// CPropPanelHeatPower and CPropPanelHeatFlux: twin embedded panels of a boundary's heat, one
// typed as a power with the heat flux shown beside it, the other the other way round. The
// factor between the two (the host's area or its reciprocal) is given at construction; in a
// transient run either value may be a table over time.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "foundation/dialogs/CUnitLabel.h"

class IModelDocument;

/// The shared body: one binder with its buddy, two unit labels.
class CPropPanelHeatBase : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CPropPanelHeatBase)

public:
    ~CPropPanelHeatBase() override;

    void UpdateUnitLabels() override;

    /// The binder; its slot `m_value` holds the edited value.
    CDependentPropEdit m_binder;

protected:
    struct TLayout
    {
        int valueLabel, valueEdit, valueCheck, valueUnit;
        int buddyLabel, buddyEdit, buddyTitle, buddyUnit;
        int tableTitle, valueColumn;
    };
    CPropPanelHeatBase(IModelDocument* document, double factor, const TLayout& layout,
                       bool windowBackground);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    const TLayout m_layout;
    CUnitLabel m_valueLabel;
    CUnitLabel m_buddyLabel;
    bool m_bHeatTransfer;
};

class CPropPanelHeatPower : public CPropPanelHeatBase
{
    DECLARE_DYNAMIC(CPropPanelHeatPower)

public:
    static constexpr UINT kTemplate = 224;
    /// `factor`: the heat flux per unit of power (1 / the host's area).
    CPropPanelHeatPower(IModelDocument* document, double factor, bool windowBackground = true);
};

class CPropPanelHeatFlux : public CPropPanelHeatBase
{
    DECLARE_DYNAMIC(CPropPanelHeatFlux)

public:
    static constexpr UINT kTemplate = 223;
    /// `factor`: the power per unit of heat flux (the host's area).
    CPropPanelHeatFlux(IModelDocument* document, double factor, bool windowBackground = true);
};

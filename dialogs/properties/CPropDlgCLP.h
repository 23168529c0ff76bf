// CPropDlgCLP: the cooling pipe's dialog: the coolant's flow rate (or its mean velocity through
// the pipe's cross-section), its density, heat capacity and conductivity, and the inlet and
// outlet temperatures, each given or left to the solver. "Material..." takes the liquid's
// values from the material library.
#pragma once

#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/dialogs/CUnitLabel.h"

#include <array>

class CNodeObj;
class CProps_CLP;
class IModelDocument;

class CPropDlgCLP : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgCLP)

public:
    static constexpr UINT kTemplate = 234;
    static constexpr int IDC_FLOW_RATE = 10454;
    static constexpr int IDC_VELOCITY = 10493;
    static constexpr int IDC_HEAT_CAPACITY = 10398;
    static constexpr int IDC_CONDUCTIVITY = 10469;
    static constexpr int IDC_INLET = 10479;
    static constexpr int IDC_OUTLET = 10481;
    static constexpr int IDC_INLET_ON = 10379;
    static constexpr int IDC_OUTLET_ON = 10380;
    static constexpr int IDC_INLET_LABEL = 10480;
    static constexpr int IDC_OUTLET_LABEL = 10482;

    /// `component`: the pipe whose cross-section turns the flow rate into a velocity; may be
    /// null.
    CPropDlgCLP(CProps_CLP& props, CNodeObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgCLP() override;

    /// Flow rate >= 0; heat capacity, density, conductivity and both temperatures > 0.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

    /// Mean velocity per unit of flow rate: 1 / the cross-section, 1 without one.
    double GetVelocityFactor() const { return m_velocityFactor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnInletOn();
    void OnOutletOn();
    void OnFlowRateChange();
    void OnVelocityChange();
    void OnMaterial();

    DECLARE_MESSAGE_MAP()

private:
    CProps_CLP& m_props;
    TSavedProps m_saved;
    std::array<CUnitLabel, 7> m_labels;
    double m_velocityFactor = 1.0;
    double m_flowRate;
    double m_velocity = 0.0;
    double m_density;
    double m_heatCapacity;
    double m_conductivity;
    double m_inlet;
    double m_outlet;
    int m_bInletOn;
    int m_bOutletOn;
};

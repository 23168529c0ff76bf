// CPropPanelPVR2_Dynamic: the "Flow Properties" tab of the porous volume resistance dialog, one
// sub-panel per flow model over one placeholder: the filter-media library with the main flow
// direction (UAF), a custom filter given by a flow rate (constant or curve over the pressure
// drop) or by an approach velocity with its pressure drop and direction, and the custom
// inertial resistance and permeability. Only the current model's sub-panel is checked and
// applied.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CPropPanelPVR2.h"

#include "platform/window/CComboBox.h"

class IModelDocument;

class CPropPanelPVR2_Dynamic_UAF : public CPropPanelPVR2
{
    DECLARE_DYNAMIC(CPropPanelPVR2_Dynamic_UAF)

public:
    static constexpr UINT kTemplate = 442;
    static constexpr int IDC_FILTER = 10721;
    static constexpr int IDC_DIRECTION_X = 10729;

    explicit CPropPanelPVR2_Dynamic_UAF(CProps_PVR& props);

    /// The row, the direction and the filter's conductivity, density and heat capacity.
    void ApplyData() override;
    double GetThickness() const { return m_dThickness; }

    int m_nFilterIndex = 0;
    int m_nDirection = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFilterChange();

    DECLARE_MESSAGE_MAP()

private:
    void TakeRow(int row);

    CComboBox m_filterList;
    double m_dThickness = 0.0;
    double m_dConductivity = 0.0;
};

class CPropPanelPVR2_Dynamic_CF : public CPropPanelPVR2
{
    DECLARE_DYNAMIC(CPropPanelPVR2_Dynamic_CF)

public:
    static constexpr UINT kTemplate = 444;
    static constexpr int IDC_MODE_FLOW_RATE = 11251;
    static constexpr int IDC_MODE_VELOCITY = 11252;
    static constexpr int IDC_FLOW_RATE = 10720;
    static constexpr int IDC_FLOW_RATE_CURVE = 11253;
    static constexpr int IDC_FLOW_RATE_LABEL = 10717;
    static constexpr int IDC_VELOCITY = 10711;
    static constexpr int IDC_VELOCITY_LABEL = 10712;
    static constexpr int IDC_PRESSURE_DROP = 10713;
    static constexpr int IDC_PRESSURE_DROP_LABEL = 10714;
    static constexpr int IDC_DIRECTION_X = 10729;
    static constexpr int IDC_DIRECTION_Y = 10730;
    static constexpr int IDC_DIRECTION_Z = 10731;

    CPropPanelPVR2_Dynamic_CF(CProps_PVR& props, IModelDocument* document);

    /// The cross-section of the document's current object normal to the axis (0 x, 1 y,
    /// 2 z); 1 without a current object or where the section has no area.
    static double GetCrossSection(const IModelDocument* document, int axis);

    BOOL ValidateData() override;
    void ApplyData() override;
    /// Enables the controls of the mode (0 flow rate, 1 approach velocity).
    void UpdateModeControls();

    int m_nMode = 0;
    double m_dVelocity = 0.0;
    double m_dPressureDrop = 0.0;
    int m_nDirection = 0;
    CDependentPropEdit m_flowRate;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnModeRadio();
    void OnFlowDirRadio();
    LRESULT OnCurveChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    IModelDocument* m_pDocument;
};

class CPropPanelPVR2_Dynamic_Expert : public CPropPanelPVR2
{
    DECLARE_DYNAMIC(CPropPanelPVR2_Dynamic_Expert)

public:
    static constexpr UINT kTemplate = 446;
    static constexpr int IDC_INERTIAL = 10405;
    static constexpr int IDC_PERMEABILITY = 10424;

    explicit CPropPanelPVR2_Dynamic_Expert(CProps_PVR& props);

    /// Inertial resistance not negative, permeability above 0.
    BOOL ValidateData() override;
    void ApplyData() override;

    double m_dInertialResistance = 0.0;
    double m_dPermeability = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPropPanelPVR2_Dynamic : public CPropPanelPVR2
{
    DECLARE_DYNAMIC(CPropPanelPVR2_Dynamic)

public:
    static constexpr UINT kTemplate = 440;
    static constexpr int IDC_PLACEHOLDER = 11154;

    CPropPanelPVR2_Dynamic(CProps_PVR& props, IModelDocument* document);
    ~CPropPanelPVR2_Dynamic() override;

    /// The current sub-panel's.
    BOOL ValidateData() override;
    void ApplyData() override;
    void UpdateUnitLabels() override;

    /// The sub-panel of the model becomes the current one; with `show` only it is shown.
    void SelectPanel(int model, bool show);
    /// TRUE with the selected filter's thickness while the UAF sub-panel is current.
    BOOL GetFilterThickness(double& thickness) const;

    CPropPanelPVR2_Dynamic_UAF& GetUafPanel() { return m_uaf; }
    CPropPanelPVR2_Dynamic_CF& GetCustomFilterPanel() { return m_customFilter; }
    CPropPanelPVR2_Dynamic_Expert& GetCustomPanel() { return m_custom; }
    CPropPanelPVR2* GetCurrentPanel() const { return m_pCurrent; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CPropPanelPVR2_Dynamic_UAF m_uaf;
    CPropPanelPVR2_Dynamic_CF m_customFilter;
    CPropPanelPVR2_Dynamic_Expert m_custom;
    CPropPanelPVR2* m_pCurrent = nullptr;
};

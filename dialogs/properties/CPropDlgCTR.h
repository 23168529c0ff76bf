// CPropDlgCTR: the contact resistance's dialog. Four radio buttons choose how the layer's
// resistance is given (leads, interface material, specified resistivity, air gap), each with
// its panel over one placeholder. Switching the way converts the current value into the
// equivalent one of the new way, through the component's surface and the conductivity of the
// document's fluid. "Material..." takes the conductivity of leads or interface from the
// material library.
#pragma once

#include "dialogs/properties/CPropPanelCTR.h"
#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"

class CCompObj;
class CProps_CTR;
class IModelDocument;

/// The values of the four ways, as the dialog edits them.
struct TContactValues
{
    double leadArea = 0.0;
    double leadConductivity = 0.0;
    double interfaceConductivity = 0.0;
    double resistivity = 0.0;
};

class CPropDlgCTR : public CPropDlgBase
{
    DECLARE_DYNAMIC(CPropDlgCTR)

public:
    static constexpr UINT kTemplate = 320;
    static constexpr int IDC_LEADS = 10894;
    static constexpr int IDC_INTERFACE = 10895;
    static constexpr int IDC_RESISTIVITY_WAY = 10896;
    static constexpr int IDC_AIR_GAP = 10897;
    static constexpr int IDC_PANEL_PLACE = 10898;

    /// `component`: the layer whose surface the conversion uses; null converts nothing.
    CPropDlgCTR(CProps_CTR& props, CCompObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgCTR() override;

    /// Converts the value of way `from` into the equivalent one of way `to` in `values`, for
    /// a layer of thickness `thickness` and surface `area` in a fluid of conductivity
    /// `fluidConductivity`. Nothing changes when the ways are equal or `to` is the air gap;
    /// where a divisor is 0 (or the result is not a finite number) the target way keeps its
    /// own value. False, with nothing changed, when the value has no equivalent in the new
    /// way: leads that share the surface with the fluid cannot make a layer that conducts
    /// too little (they would need a negative conductivity).
    [[nodiscard]] static bool ConvertWay(int from, int to, TContactValues& values, double thickness,
                                         double fluidConductivity, double area);

    /// The panels' checks, whatever the way shown.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set gets back what it held when the dialog opened.
    void RevertData() override;

    int GetWay() const { return m_nWay; }
    CDlgPanelBase& GetPanel(int way);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnWayChange();
    void OnMaterial();

    DECLARE_MESSAGE_MAP()

private:
    void ShowWay();
    TContactValues GetValues() const;
    void SetValues(const TContactValues& values);

    CProps_CTR& m_props;
    TSavedProps m_saved;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    CPropPanelCTR_Leads m_leads;
    CPropPanelCTR_Interface m_interface;
    CPropPanelCTR_Res m_resistivity;
    CPropPanelCTR_Air m_airGap;
    int m_nWay = 0;
};

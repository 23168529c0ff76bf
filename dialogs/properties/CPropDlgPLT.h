// CPropDlgPLT: the plate's dialog. The thermal mode (a specified temperature, conduction in the
// plate, or a cold plate) picks one of three panels shown over one placeholder; below them each
// face's roughness and emissivity, the solar absorptivity, and the plate's tilt about the x
// axis, which reshapes its component: a flat rectangle tilted becomes an inclined baffle, and
// a baffle laid back to 0 degrees becomes a flat rectangle again.
//
// The power-distribution variant, opened for several selected plates at once, shows the power
// panel whose "Distribute Power among selected components" state goes in and comes back out.
#pragma once

#include "dialogs/properties/CPropPanelColdPlate.h"
#include "dialogs/properties/CPropPanelHeatTransferPLT.h"
#include "dialogs/properties/CPropPanelTemperature.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"
#include "dialogs/properties/ThermalModePanels.h"
#include "dialogs/properties/ThermalSettings.h"

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

#include <array>
#include <memory>

class CCompGeom;
class CCompObj;
class CProps_PLT;
class IModelDocument;

class CPropDlgPLT : public CPropDlgBase, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgPLT)

public:
    static constexpr UINT kTemplate = 241;
    static constexpr int IDC_MODE = 10491;
    static constexpr int IDC_ROUGHNESS_PLUS = 10460;
    static constexpr int IDC_ROUGHNESS_MINUS = 10458;
    static constexpr int IDC_ENABLE_EMISSIVITY = 10381;
    static constexpr int IDC_EMISSIVITY_PLUS = 10376;
    static constexpr int IDC_EMISSIVITY_MINUS = 10374;
    static constexpr int IDC_SOLAR = 11241;
    static constexpr int IDC_ANGLE = 11564;

    /// `component` (may be null: no tilt edit) is the plate's node, whose shape and size the
    /// angle sets. `distributePower` (power variant only, else null): the initial state of the
    /// power panel's "Distribute Power among selected components"; OK writes it back.
    CPropDlgPLT(CProps_PLT& props, CCompObj* component, IModelDocument* document, CWnd* parent,
                int* distributePower = nullptr);
    ~CPropDlgPLT() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set, the shape and the size get back what they held.
    void RevertData() override;
    void EndObjectEdit(BOOL commit) override;
    /// The emissivity notice when either emissivity or the switch changed; the geometry notice
    /// when the tilt reshaped the component.
    std::uint64_t GetObjectEditHints() const override;

    CPropPanelHeatTransferPLT& GetHeatTransferPanel() { return *m_pHeatTransfer; }
    CPropPanelTemperature& GetTemperaturePanel() { return m_temperature; }
    CPropPanelColdPlate& GetColdPlatePanel() { return m_coldPlate; }
    /// The panel the mode index shows.
    CDlgPanelBase* GetShownPanel();

    /// The tilt about x of a plate of that size: atan2(z, y).
    static double TiltOfSize(const TPoint3D& size);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnEmissivityCheck();
    void OnMaterial();
    void OnModeChange();

    DECLARE_MESSAGE_MAP()

private:
    TThermalModePanels ModePanels();
    void ShowModePanel();
    void RefreshCaption();
    bool EmissivityChanged() const;
    bool GeometryChanged() const;
    /// Gives the component the tilt: a baffle of the same width across the plate.
    void ApplyTilt();

    CProps_PLT& m_props;
    TSavedProps m_saved;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    int* m_pDistributePower;
    TThermalSettings m_settings;
    bool m_bRoughness = false;
    std::unique_ptr<CPropPanelHeatTransferPLT> m_pHeatTransfer;
    CPropPanelTemperature m_temperature;
    CPropPanelColdPlate m_coldPlate;
    std::array<CUnitLabel, 3> m_labels;

    /// The component's shape and size when the dialog opened, for Cancel.
    ObjRefHolder<CCompGeom> m_originalShape;
    TPoint3D m_originalSize;

    double m_roughnessPlus = 0.0;
    double m_roughnessMinus = 0.0;
    double m_emissivityPlus = 0.0;
    double m_emissivityMinus = 0.0;
    double m_solarAbsorptivity = 0.0;
    double m_angle = 0.0;
    /// The angle as the field showed it at the start or as last applied, in radians.
    double m_appliedAngle = 0.0;
    int m_bEmissivityEnabled = 1;
    int m_nMode = 0;
    double m_initialEmissivityPlus = 0.0;
    double m_initialEmissivityMinus = 0.0;
    int m_bInitialEmissivityEnabled = 1;
    CString m_caption;
};

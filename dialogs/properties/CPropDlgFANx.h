// CPropDlgFANx: the dialog of both fan kinds, the fan inside the model and the enclosure fan.
// The flow is a flow rate (constant, or a curve over the pressure drop, over a probe
// temperature difference or over time, chosen from the type menu under the arrow button), a
// velocity magnitude, or the restart file's value; the flow-rate field has a buddy that shows
// the face velocity. Beside it: the direction, a tilt about x (interior fan), the swirl, the
// turbulence level, the solar absorptivity, the failed state, and the power (interior fan) or
// the outside air (enclosure fan). While open the dialog listens to the document, so that a
// resize of the fan shows the new face velocity at once.
#pragma once

#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/FlowSettings.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/FooButton.h"

#include "foundation/IUpdateListener.h"
#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CComboBox.h"

#include <array>

class CCompObj;
class CProps_EFN;
class CProps_FAN;
class CProps_FANx;
class CSorvikDoc;
class IModelDocument;

class CPropDlgFANx : public CPropDlgBase, public IUpdateListener, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgFANx)

public:
    static constexpr UINT kTemplate = 238;
    static constexpr int IDC_FAILED = 10915;
    static constexpr int IDC_SPEC_FLOW_RATE = 10948;
    static constexpr int IDC_SPEC_VELOCITY = 10949;
    static constexpr int IDC_SPEC_RESTART = 11522;
    static constexpr int IDC_FLOW_RATE = 10395;
    static constexpr int IDC_FLOW_CURVE = 10396;
    static constexpr int IDC_FLOW_RATE_LABEL = 10397;
    static constexpr int IDC_FLOW_TYPE = 11302;
    static constexpr int IDC_VELOCITY_SHOWN = 10494;
    static constexpr int IDC_VELOCITY_LABEL = 10495;
    static constexpr int IDC_VELOCITY = 10738;
    static constexpr int IDC_DIRECTION = 11570;
    static constexpr int IDC_DIRECTION_LABEL = 11571;
    static constexpr int IDC_REVERSE = 10457;
    static constexpr int IDC_TILT = 11564;
    static constexpr int IDC_TILT_LABEL = 11563;
    static constexpr int IDC_ANGULAR_VELOCITY = 10467;
    static constexpr int IDC_ANGULAR_VELOCITY_LABEL = 10468;
    static constexpr int IDC_SLIP_FACTOR = 11003;
    static constexpr int IDC_SLIP_FACTOR_LABEL = 11002;
    static constexpr int IDC_TURBULENCE = 10489;
    static constexpr int IDC_TURBULENCE_LABEL = 10490;
    static constexpr int IDC_SOLAR_ABSORPTIVITY = 11241;
    static constexpr int IDC_SOLAR_ABSORPTIVITY_LABEL = 11240;
    static constexpr int IDC_SOLAR = 11548;
    static constexpr int IDC_POWER = 10448;
    static constexpr int IDC_POWER_TABLE = 10449;
    static constexpr int IDC_POWER_LABEL = 10451;
    static constexpr int IDC_GAUGE_PRESSURE = 10351;
    static constexpr int IDC_GAUGE_PRESSURE_TABLE = 10352;
    static constexpr int IDC_GAUGE_PRESSURE_LABEL = 10353;
    static constexpr int IDC_TEMPERATURE = 10357;
    static constexpr int IDC_TEMPERATURE_TABLE = 10358;
    static constexpr int IDC_TEMPERATURE_LABEL = 10359;
    static constexpr int IDC_FLOW_GROUP = 10918;
    static constexpr int IDC_HEAT_GROUP = 10916;
    static constexpr int IDC_AMBIENT_GROUP = 10917;

    /// `component`: the fan whose face turns the flow rate into a velocity and whose shape
    /// carries the tilt; may be null (a library object), in which case the face counts 1 m^2.
    CPropDlgFANx(CProps_FANx& props, CCompObj* component, IModelDocument* document,
                 CWnd* parent);
    ~CPropDlgFANx() override;

    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// The flow type and the curve box write the set at once: Cancel gives it back.
    void RevertData() override;
    /// A modeless edit that tilted the fan tells the views of the new shape.
    void EndObjectEdit(BOOL commit) override;
    /// The geometry notice after a tilt changed the fan's shape; 0 otherwise.
    std::uint64_t GetObjectEditHints() const override;

    /// The geometry hints of a move or resize: the face area, the orientation signs and the
    /// shown velocity follow the fan's new shape.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    /// The face area the velocity is taken over.
    double GetFaceArea() const { return m_dArea; }
    int GetFlowType() const { return m_nFlowType; }
    CDependentPropEdit& GetFlowBinder() { return m_flow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnFlowTypeButton();
    void OnFailed();
    void OnFlowSpec();
    void OnDirection();
    void OnReverse();
    void OnVelocityChange();
    void OnSolarCheck();
    LRESULT OnCheckChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void SetFlowType(bool initial);
    void UpdateFlowFromVelocity();
    void UpdateControls();
    void UpdateGaugePressureState();
    void UpdateOrientationSigns();
    void EnableSolarRows();
    /// Half the shape's surface area with a component; 1 without one (or a shape of no area).
    double ComputeFaceArea() const;
    /// The buddy shows flow / (area x |direction|).
    double BuddyFactor() const;
    /// The flow slot of the current type in the property set.
    CDependentPropImpl& FlowSlot(int type) const;
    /// Writes the binder's slot into the property set's slot of the current type.
    void StoreFlowSlot();
    void ClickCurveBox(bool checked);

    CProps_FANx& m_props;
    CProps_FAN* m_pFan = nullptr;
    CProps_EFN* m_pEnclosureFan = nullptr;
    CCompObj* m_pComponent = nullptr;
    IModelDocument* m_pModelDocument = nullptr;
    CSorvikDoc* m_pListenedDoc = nullptr;
    TSavedProps m_saved;
    const TFlowSettings m_settings;
    FooButton m_typeButton;
    CComboBox m_directionCombo;
    CDependentPropEdit m_ambientTemperature;
    CDependentPropEdit m_gaugePressure;
    CDependentPropEdit m_flow;
    CDependentPropEdit m_power;
    std::array<CUnitLabel, 8> m_labels;
    double m_dArea = 1.0;
    double m_dTilt = 0.0;
    double m_dAngularVelocity = 0.0;
    double m_dSlipFactor = 0.0;
    double m_dVelocity = 0.0;
    double m_dTurbulence = 0.0;
    double m_dSolarAbsorptivity = 0.0;
    int m_nFlowType = 0;
    int m_nFlowSpec = 0;
    int m_nDirectionIndex = 0;
    int m_bFailed = 0;
    int m_bSolar = 0;
    int m_nAxisSign = 1;
    int m_nSideSign = 1;
    bool m_bGeometryChanged = false;
};

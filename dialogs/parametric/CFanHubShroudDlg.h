// CFanHubShroudDlg: the axial fan's dialog ("Axial Fan") with two pages: "Layout" (the fan
// operating block with the flow type menu, the direction, the swirl and the solar
// absorptivity) and "Angle, Shroud, Hub" (the inclination, the shroud and the hub with their
// conductivities). "&Reverse" flips the direction; "&Library" takes a fan from "Fans.hdb".
#pragma once

#include "dialogs/parametric/CFanDialogPanel.h"
#include "dialogs/parametric/CParametricDlgBase.h"
#include "dialogs/parametric/FanOperatingBlock.h"

#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"
#include "ui/FooButton.h"

#include "foundation/IUpdateListener.h"

#include "platform/window/CComboBox.h"

#include <memory>

class CFanHubShroudDlg;
class CFanHubShroudLayout;
class CFanHubShroudObj;
class CProps_FAN;
class CSorvikDoc;

/// A page of the axial fan's dialog: the working copy it edits.
class CFanHubShroudPanel : public CFanDialogPanel
{
    DECLARE_DYNAMIC(CFanHubShroudPanel)

public:
    CFanHubShroudPanel(UINT templateId, CFanHubShroudDlg& owner);
    ~CFanHubShroudPanel() override;

protected:
    CFanHubShroudLayout* Working() const;

    CFanHubShroudDlg& m_owner;
};

/// "Layout": the operating block, the flow type, the direction, swirl and solar absorptivity.
class CPropPanelFanHubLayout : public CFanHubShroudPanel, public IUpdateListener
{
    DECLARE_DYNAMIC(CPropPanelFanHubLayout)

public:
    static constexpr UINT kTemplate = 455;
    static constexpr int IDC_FLOW_TYPE = 11302;
    static constexpr int IDC_DIRECTION = 11570;
    static constexpr int IDC_DIRECTION_LABEL = 11571;
    static constexpr int IDC_ANGULAR_VELOCITY_LABEL = 10468;
    static constexpr int IDC_ANGULAR_VELOCITY = 10467;
    static constexpr int IDC_SLIP_FACTOR_LABEL = 11002;
    static constexpr int IDC_SLIP_FACTOR = 11003;
    static constexpr int IDC_SOLAR_LABEL = 11240;
    static constexpr int IDC_SOLAR = 11241;

    CPropPanelFanHubLayout(CFanHubShroudDlg& owner, CProps_FAN& fan, IModelDocument* document);
    ~CPropPanelFanHubLayout() override;

    BOOL ValidateData() override;
    void ApplyData() override;
    /// Hint 0x2000 (the object moved or resized): the area follows the fan's new size.
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    /// The area from the working copy; the shown velocity and (velocity input) the flow rate
    /// follow it.
    void OnVelocityChange();
    /// "&Reverse": the other direction.
    void Reverse();
    /// A library fan's flow rate, flow type, power and swirl; the flow input becomes 0.
    void TakeLibraryFan(const CProps_FAN& fan);

    CFanOperatingBlock& GetBlock() { return m_block; }
    int GetFlowType() const { return m_nFlowType; }
    int GetDirection() const { return m_nDirection; }
    void UpdateControls();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnFailed();
    void OnFlowSpec();
    void OnFlowTypeMenu();
    void OnVelocityEdit();
    LRESULT OnCurveChanged(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void SetFlowType(bool first);
    CDependentPropImpl& FlowSlot(int type) const;
    void StoreFlowSlot();
    void ClickCurveBox(bool checked);

    CProps_FAN& m_fan;
    CSorvikDoc* m_pListenedDoc = nullptr;
    CFanOperatingBlock m_block;
    FooButton m_typeButton;
    CComboBox m_directionCombo;
    int m_nFlowType = 0;
    int m_nDirection = 0;
    double m_dAngularVelocity = 0.0;
    double m_dSlipFactor = 0.0;
    double m_dSolarAbsorptivity = 0.0;
    int m_bSwirlApplies = 1;
    int m_bSolar = 0;
};

/// "Angle, Shroud, Hub": the inclination, shroud depth, hub diameter and their conductivities.
class CPropPanelFanHubShroud : public CFanHubShroudPanel
{
    DECLARE_DYNAMIC(CPropPanelFanHubShroud)

public:
    static constexpr UINT kTemplate = 466;
    static constexpr int IDC_INCLINED = 11568;
    static constexpr int IDC_ANGLE_LABEL = 11563;
    static constexpr int IDC_ANGLE = 11564;
    static constexpr int IDC_SHROUD_DEPTH_LABEL = 11164;
    static constexpr int IDC_SHROUD_DEPTH = 11168;
    static constexpr int IDC_SHROUD_CONDUCTIVITY_LABEL = 11171;
    static constexpr int IDC_SHROUD_CONDUCTIVITY = 11172;
    static constexpr int IDC_SHROUD_MATERIAL = 11174;
    static constexpr int IDC_HUB_DIAMETER_LABEL = 11162;
    static constexpr int IDC_HUB_DIAMETER = 11166;
    static constexpr int IDC_HUB_CONDUCTIVITY_LABEL = 11169;
    static constexpr int IDC_HUB_CONDUCTIVITY = 11170;
    static constexpr int IDC_HUB_MATERIAL = 11173;

    explicit CPropPanelFanHubShroud(CFanHubShroudDlg& owner);
    ~CPropPanelFanHubShroud() override;

    BOOL ValidateData() override;
    void ApplyData() override;

    double m_dHubDiameter = 0.0;
    double m_dHubConductivity = 0.0;
    double m_dShroudDepth = 0.0;
    double m_dShroudConductivity = 0.0;
    double m_dFanSizeX = 0.0;
    double m_dFanSizeY = 0.0;
    double m_dAngle = 0.0;
    int m_bInclined = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// The inclined flag from its box; the angle or the hub and shroud rows enabled.
    void UpdateInclinedControls();
    void OnInclinedFan();
    void OnHubMaterial();
    void OnShroudMaterial();

    DECLARE_MESSAGE_MAP()

private:
    void PickConductivity(double& conductivity);
};

class CFanHubShroudDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CFanHubShroudDlg)

public:
    static constexpr UINT kTemplate = 453;
    static constexpr int IDC_TABS = 11029;
    static constexpr int IDC_PAGE_PLACE = 11030;
    static constexpr int IDC_REVERSE = 10457;
    static constexpr int IDC_LIBRARY = 11440;
    static constexpr const char* kLibraryFileName = "Fans.hdb";
    /// An axial fan of an older version that kept a flow direction.
    static constexpr unsigned int kOldFlowDirectionId = 1977;

    CFanHubShroudDlg(CFanHubShroudObj* object, IModelDocument* document, CWnd* parent);
    ~CFanHubShroudDlg() override;

    static CString GetLibraryPath();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    void ApplyData() override;
    void RevertData() override;
    void UpdateUnitLabels() override;

    CFanHubShroudLayout* Working() const;
    CPropPanelFanHubLayout* GetLayoutPage() const { return m_layoutPage.get(); }
    CPropPanelFanHubShroud* GetShroudPage() const { return m_shroudPage.get(); }
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;

    void OnReverse();
    void OnLibrary();

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CPropPanelFanHubLayout> m_layoutPage;
    std::unique_ptr<CPropPanelFanHubShroud> m_shroudPage;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
};

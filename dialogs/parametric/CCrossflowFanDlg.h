// CCrossflowFanDlg: the crossflow fan's dialog ("Crossflow Fan") with two pages:
// "Inlets/Outlet" with the nine lengths of the housing and "Properties" with the fan
// operating block. The velocity beside the flow rate follows the outlet (L1 x L5) as the
// lengths are typed.
#pragma once

#include "dialogs/parametric/CFanDialogPanel.h"
#include "dialogs/parametric/CParametricDlgBase.h"
#include "dialogs/parametric/FanOperatingBlock.h"

#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include <memory>
#include <utility>
#include <vector>

class CCrossflowFanDlg;
class CCrossflowFanLayout;
class CCrossflowFanObj;
class CProps_FAN;

/// "Properties": the fan operating block, with the enabled states the controls had before the
/// fan was marked failed remembered.
class CPropPanelCrossflowFanProps : public CFanDialogPanel
{
    DECLARE_DYNAMIC(CPropPanelCrossflowFanProps)

public:
    static constexpr UINT kTemplate = 471;

    CPropPanelCrossflowFanProps(CProps_FAN& fan, double outletArea, IModelDocument* document);
    ~CPropPanelCrossflowFanProps() override;

    BOOL ValidateData() override;
    void ApplyData() override;

    /// Records whether each control of the group is enabled.
    void RememberControlStates();
    /// The flow input's rule; the new states of the velocity, flow rate and curve box recorded.
    void UpdateFlowSpecControls();
    /// Each recorded control enabled exactly when it was and the fan has not failed.
    void ApplyFailedState();
    /// A new outlet area: the velocity beside the flow rate follows it.
    void SetOutletArea(double area);

    CFanOperatingBlock& GetBlock() { return m_block; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnFailed();
    void OnFlowSpec();

    DECLARE_MESSAGE_MAP()

private:
    void Record(int id, bool enabled);
    bool Recorded(int id) const;

    CProps_FAN& m_fan;
    CFanOperatingBlock m_block;
    std::vector<std::pair<int, int>> m_states;
};

/// "Inlets/Outlet": the lengths L1 to L9.
class CPropPanelCrossflowFanInlets : public CFanDialogPanel
{
    DECLARE_DYNAMIC(CPropPanelCrossflowFanInlets)

public:
    static constexpr UINT kTemplate = 469;
    static constexpr int IDC_L1 = 11193;
    static constexpr int IDC_L2 = 11194;
    static constexpr int IDC_L3 = 11179;
    static constexpr int IDC_L4 = 11180;
    static constexpr int IDC_L5 = 11181;
    static constexpr int IDC_L6 = 11196;
    static constexpr int IDC_L7 = 11186;
    static constexpr int IDC_L8 = 11185;
    static constexpr int IDC_L9 = 11182;

    CPropPanelCrossflowFanInlets(CCrossflowFanLayout& layout, CPropPanelCrossflowFanProps& props);
    ~CPropPanelCrossflowFanInlets() override;

    BOOL ValidateData() override;
    void ApplyData() override;
    /// L1 x L5 as last typed.
    double GetOutletArea() const { return m_dL1 * m_dL5; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnLengthChange();

    DECLARE_MESSAGE_MAP()

private:
    BOOL Refuse(int controlId, unsigned int messageId);

    CCrossflowFanLayout& m_layout;
    CPropPanelCrossflowFanProps& m_props;
    double m_dL5 = 0.0, m_dL9 = 0.0, m_dL8 = 0.0, m_dL7 = 0.0, m_dL6 = 0.0, m_dL3 = 0.0,
           m_dL4 = 0.0, m_dL1 = 0.0, m_dL2 = 0.0;
};

class CCrossflowFanDlg : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CCrossflowFanDlg)

public:
    static constexpr UINT kTemplate = 459;
    static constexpr int IDC_TABS = 11029;
    static constexpr int IDC_PAGE_PLACE = 11198;

    CCrossflowFanDlg(CCrossflowFanObj* object, IModelDocument* document, CWnd* parent);
    ~CCrossflowFanDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    /// L1 x L5 of the "Inlets/Outlet" page.
    double GetOutletArea() const;
    CPropPanelCrossflowFanInlets* GetInletsPage() const { return m_inletsPage.get(); }
    CPropPanelCrossflowFanProps* GetPropsPage() const { return m_propsPage.get(); }
    CMultiPageAdaptor& GetAdaptor() { return m_adaptor; }

protected:
    BOOL OnInitDialog() override;
    void WriteWorkingCopy() override;

private:
    std::unique_ptr<CPropPanelCrossflowFanProps> m_propsPage;
    std::unique_ptr<CPropPanelCrossflowFanInlets> m_inletsPage;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
};

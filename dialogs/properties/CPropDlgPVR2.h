// CPropDlgPVR2: the porous volume resistance's dialog, three tabs over one page area:
// "Modeled Object" (the flow model), "Flow Properties" (the model's values) and "Heat
// Properties". The flow model picked on the first tab switches the other two at once. The
// dialog opens on the tab last shown in the process; a failed check shows the failing tab with
// the field focused. With the library filter the component's size along the main flow
// direction becomes the filter's thickness.
#pragma once

#include "dialogs/properties/CPropPanelPVR2.h"
#include "dialogs/properties/CPropPanelPVR2_Dynamic.h"
#include "dialogs/properties/CPropPanelPVR2_Heat.h"
#include "dialogs/properties/ObjectEditHints.h"
#include "dialogs/properties/TSavedProps.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CMultiPageAdaptor.h"
#include "ui/CTabPageSelector.h"

#include "foundation/TPoint3D.h"

class CCompObj;
class CProps_PVR;
class IModelDocument;

class CPropDlgPVR2 : public CPropDlgBase, public IObjectEditHints
{
    DECLARE_DYNAMIC(CPropDlgPVR2)

public:
    static constexpr UINT kTemplate = 435;
    static constexpr int IDC_TABS = 11150;
    static constexpr int IDC_PAGE_PLACE = 11152;
    static constexpr int kPageModel = 0;
    static constexpr int kPageFlow = 1;
    static constexpr int kPageHeat = 2;
    /// The size along the flow of a library filter whose thickness is not known, m.
    static constexpr double kDefaultFilterThickness = 0.0254;

    /// `component` (may be null) is the porous block, which a library filter resizes.
    CPropDlgPVR2(CProps_PVR& props, CCompObj* component, IModelDocument* document, CWnd* parent);
    ~CPropDlgPVR2() override;

    /// Tab by tab, the tab shown while it is checked; a failure leaves its tab shown.
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;
    void ApplyData() override;
    /// Cancel after Apply: the set and the component's size get back what they held.
    void RevertData() override;
    void EndObjectEdit(BOOL commit) override;
    /// The emissivity notice when the emissivity or its switch changed, whatever the flow
    /// model; the geometry notice for the two filter models.
    std::uint64_t GetObjectEditHints() const override;

    /// The flow model ticked on the first tab.
    int GetFlowModel() const { return m_model.m_nFlowModel; }
    /// The first tab's model changed: the other tabs follow.
    void OnFlowModelChanged();
    /// Enables "Material..." (once the tabs exist) when asked and a picker is there.
    void SetMaterialButton(bool enabled);
    /// "Material..." serves the heat tab's conduction panel only.
    void UpdateMaterialButton();

    /// The tab the next dialog opens on (0 to 2).
    static int GetLastTab();
    int GetCurrentTab() const { return m_adaptor.GetCurrentPage(); }
    void SelectTab(int index) { m_adaptor.SelectPage(index); }

    CPropPanelPVR2_Model& GetModelPanel() { return m_model; }
    CPropPanelPVR2_Dynamic& GetFlowPanel() { return m_dynamic; }
    CPropPanelPVR2_Heat& GetHeatPanel() { return m_heat; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMaterial();
    LRESULT OnPageShown(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool EmissivityChanged() const;
    bool ReshapesComponent() const;

    CProps_PVR& m_props;
    TSavedProps m_saved;
    CCompObj* m_pComponent;
    IModelDocument* m_pModelDocument;
    TPoint3D m_originalSize;
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    CPropPanelPVR2_Model m_model;
    CPropPanelPVR2_Dynamic m_dynamic;
    CPropPanelPVR2_Heat m_heat;
    bool m_bPanelsCreated = false;
    double m_initialEmissivity = 0.0;
    int m_bInitialEmissivityEnabled = 1;
};

// The porous volume resistance panels' shared ground and the flow-model tab.
#include "dialogs/properties/CPropPanelPVR2.h"

#include "dialogs/properties/CPropDlgPVR2.h"

#include "model/props/CProps_PVR.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cassert>

// Supplies the shared base of the porous volume panels, with its reference to the props and its
// unit labels, and the tab that selects one of three flow models. The constructor takes the
// selection from the props, a click reads the radio buttons and then tells the dialog, and
// ApplyData writes the selection back.
IMPLEMENT_DYNAMIC(CPropPanelPVR2, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelPVR2_Model, CPropPanelPVR2)

BEGIN_MESSAGE_MAP(CPropPanelPVR2_Model, CPropPanelPVR2)
    ON_BN_CLICKED(CPropPanelPVR2_Model::IDC_UAF, OnModelClicked)
    ON_BN_CLICKED(CPropPanelPVR2_Model::IDC_CUSTOM_FILTER, OnModelClicked)
    ON_BN_CLICKED(CPropPanelPVR2_Model::IDC_CUSTOM, OnModelClicked)
END_MESSAGE_MAP()

CPropPanelPVR2::CPropPanelPVR2(CProps_PVR& props, UINT templateId)
    : CDlgPanelBase(false), m_props(props)
{
    m_nIDTemplate = templateId;
}

CPropPanelPVR2::~CPropPanelPVR2() = default;

void CPropPanelPVR2::BindLabels(std::initializer_list<std::pair<int, int>> labels)
{
    // The assertion is gone in release builds, so callers must not pass more pairs than m_labels
    // has room for.
    assert(labels.size() <= m_labels.size());
    std::size_t i = 0;
    for (const auto& [id, quantity] : labels)
        (void)m_labels[i++].Bind(this, id, quantity, GetUnitsTable(), GetHostListener());
}

void CPropPanelPVR2::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

CPropPanelPVR2_Model::CPropPanelPVR2_Model(CProps_PVR& props, CPropDlgPVR2& dialog)
    : CPropPanelPVR2(props, kTemplate), m_dialog(dialog)
{
    // A model outside the three (a damaged file) shows the custom coefficients.
    const int model = props.Values().type;
    m_nFlowModel = model >= 0 && model <= 2 ? model : CProps_PVR::TYPE_COEFFICIENTS;
}

void CPropPanelPVR2_Model::DoDataExchange(CDataExchange* pDX)
{
    DDX_Radio(pDX, IDC_UAF, m_nFlowModel);
    // With no button selected DDX_Radio yields -1, which becomes 0 here, so a save leaves an index
    // from 0 to 2.
    if (pDX->m_bSaveAndValidate)
        m_nFlowModel = std::clamp(m_nFlowModel, 0, 2);
}

void CPropPanelPVR2_Model::OnModelClicked()
{
    (void)UpdateData(TRUE);
    // The selection is read from the buttons first, so m_nFlowModel is already current when the
    // dialog reacts.
    m_dialog.OnFlowModelChanged();
}

void CPropPanelPVR2_Model::ApplyData()
{
    m_props.Values().type = m_nFlowModel;
}

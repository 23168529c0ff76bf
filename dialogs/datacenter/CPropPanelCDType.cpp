// The cooling device's General page.
#include "dialogs/datacenter/CPropPanelCDType.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/NumericExchange.h"

#include "objects/datacenter/CCoolDeviceLayout.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>

using namespace dc;

// Moves a cooling device's name, model, flow rate, status and colour between its layout and the
// General page. Loading fills the page's members, the data exchange carries them to and from the
// controls, and saving writes them back. A layout that is not a CCoolDeviceLayout is left alone in
// both directions.
IMPLEMENT_DYNAMIC(CPropPanelCDType, CCoolMdlPage)

CPropPanelCDType::CPropPanelCDType() : CCoolMdlPage(kCDTypeTemplate)
{
    AddUnitLabel(IDC_CD_FLOW_LABEL, kUnitFlowRate);
}

CPropPanelCDType::~CPropPanelCDType() = default;

BOOL CPropPanelCDType::OnInitDialog()
{
    ReadyColorButton(IDC_COLOR);
    return CCoolMdlPage::OnInitDialog();
}

void CPropPanelCDType::LoadFromLayout()
{
    auto* layout = dynamic_cast<CCoolDeviceLayout*>(m_pLayout);
    if (!layout)
        return;
    LoadNameFields();
    m_nModel = layout->Model;
    m_flowRate = layout->FlowRate;
    // Keeps the radio index on one of the three buttons: a stored 5 loads as 2, a stored -1 as 0,
    // and saving then writes that value.
    m_nStatus = std::clamp(static_cast<int>(layout->Status), 0, 2);
    m_color = layout->Color;
}

void CPropPanelCDType::SaveToLayout()
{
    auto* layout = dynamic_cast<CCoolDeviceLayout*>(m_pLayout);
    if (!layout)
        return;
    layout->Model = m_nModel;
    layout->FlowRate = m_flowRate;
    layout->Status = m_nStatus;
    layout->Color = m_color;
}

void CPropPanelCDType::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_NAMEPLATE, m_strLabel);
    DDX_Radio(pDX, IDC_CD_STATUS_OK, m_nStatus);
    DDX_UnitDouble(pDX, IDC_CD_FLOW, m_flowRate, GetUnitsTable(), kUnitFlowRate, false);
    ExchangeColor(pDX, m_color);
}

// Zero passes, so a device may be left without flow.
BOOL CPropPanelCDType::ValidateData()
{
    return ValidateGreaterOrEqual(m_flowRate, 0.0, GetUnitsTable(), kUnitFlowRate, this,
                                  IDC_CD_FLOW, false);
}

// The box equipment's shared General fields.
#include "dialogs/datacenter/CEquipmentBoxPage.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/NumericExchange.h"

#include "objects/datacenter/CCoolMdlLayout.h"

#include "foundation/CUnitsTable.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

// Carries the shared fields of box equipment between the working layout, the page's members and
// the controls. LoadBox and SaveBox work between layout and members, ExchangeBox between members
// and controls. Typed values therefore reach the layout only if the exchange runs before the save,
// and ValidateBox, which tests the members, belongs between the two.
IMPLEMENT_DYNAMIC(CEquipmentBoxPage, CCoolMdlPage)

CEquipmentBoxPage::CEquipmentBoxPage(UINT templateId, const TBoxIds& ids)
    : CCoolMdlPage(templateId), m_boxIds(ids)
{
}

CEquipmentBoxPage::~CEquipmentBoxPage() = default;

BOOL CEquipmentBoxPage::OnInitDialog()
{
    ReadyColorButton(dc::IDC_COLOR);
    CCoolMdlPage::OnInitDialog();
    UpdateEnabling();
    return TRUE;
}

void CEquipmentBoxPage::LoadBox()
{
    LoadNameFields();
    m_bTurnedOff = m_pLayout->TurnedOff ? 1 : 0;
    m_width = m_pLayout->Width;
    m_height = m_pLayout->Height;
    m_depth = m_pLayout->Depth;
    m_color = m_pLayout->Color;
}

// Writes back everything LoadBox read except the name fields, which are not stored here.
void CEquipmentBoxPage::SaveBox()
{
    m_pLayout->TurnedOff = m_bTurnedOff != 0;
    m_pLayout->Width = m_width;
    m_pLayout->Height = m_height;
    m_pLayout->Depth = m_depth;
    m_pLayout->Color = m_color;
}

void CEquipmentBoxPage::ExchangeBox(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Check(pDX, m_boxIds.turnedOff, m_bTurnedOff);
    DDX_Text(pDX, m_boxIds.name, m_strName);
    DDX_Text(pDX, m_boxIds.nameplate, m_strLabel);
    DDX_UnitDouble(pDX, m_boxIds.width, m_width, units, dc::kUnitLength, false);
    DDX_UnitDouble(pDX, m_boxIds.height, m_height, units, dc::kUnitLength, false);
    DDX_UnitDouble(pDX, m_boxIds.depth, m_depth, units, dc::kUnitLength, false);
}

bool CEquipmentBoxPage::ValidateBox()
{
    const CUnitsTable* units = GetUnitsTable();
    // The checks stop at the first size that fails, so the user is told of one field at a time.
    // Zero itself is refused.
    return ValidateGreater(m_width, 0.0, units, dc::kUnitLength, this, m_boxIds.width, false) &&
           ValidateGreater(m_height, 0.0, units, dc::kUnitLength, this, m_boxIds.height, false) &&
           ValidateGreater(m_depth, 0.0, units, dc::kUnitLength, this, m_boxIds.depth, false);
}

// The heat panel of a library filter's porous volume: power row and initial temperature.
#include "dialogs/properties/CPropPanelHeatTransferFiltersPVR.h"

#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace thermal;

// Shows the power row and the initial temperature of a porous volume and moves both between the
// controls and the working members. OnInitDialog binds the unit labels, sets up the power editor,
// enables the controls by the heat transfer flag and then loads the fields. DoDataExchange serves
// loading and saving, and a save ends with StorePower. ValidateData looks at the member, not at
// the field, so a saving exchange has to run before it.
IMPLEMENT_DYNAMIC(CPropPanelHeatTransferFiltersPVR, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CPropPanelHeatTransferFiltersPVR, CDlgPanelBase)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int IDC_INITIAL_LABEL = 10409;
// Enabled only with heat transfer on (-1 ends the list).
constexpr int kHeatTransferIds[] = {10408, 10409, 10451, -1};
} // namespace

CPropPanelHeatTransferFiltersPVR::CPropPanelHeatTransferFiltersPVR(IModelDocument* document)
    : CDlgPanelBase(false), m_power(*this, document, false),
      m_bHeatTransfer(TThermalSettings::Read(document).heatTransfer)
{
    m_nIDTemplate = kTemplate;
}

CPropPanelHeatTransferFiltersPVR::~CPropPanelHeatTransferFiltersPVR() = default;

BOOL CPropPanelHeatTransferFiltersPVR::OnInitDialog()
{
    m_labels[0].Bind(this, IDC_POWER_LABEL, kUnitPower, GetUnitsTable(), GetHostListener());
    m_labels[1].Bind(this, IDC_INITIAL_LABEL, kUnitTemperature, GetUnitsTable(),
                     GetHostListener());
    m_power.SetUp();
    CDlgPanelBase::OnInitDialog();
    // The flag was read once in the constructor, so a setting changed later does not reach an open
    // panel.
    EnableDlgItems(GetSafeHwnd(), kHeatTransferIds, m_bHeatTransfer);
    (void)UpdateData(FALSE);
    m_power.SetUpTypeButton();
    return TRUE;
}

LRESULT CPropPanelHeatTransferFiltersPVR::OnCheckChanged(WPARAM wParam, LPARAM)
{
    m_power.OnCheckNotice(wParam);
    return 0;
}

void CPropPanelHeatTransferFiltersPVR::DoDataExchange(CDataExchange* pDX)
{
    if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    DDX_UnitDouble(pDX, IDC_INITIAL, m_initialTemperature, GetUnitsTable(), kUnitTemperature,
                   false);
    // StorePower runs on saving only, once the power row's own Exchange has taken in its fields.
    if (pDX->m_bSaveAndValidate)
        m_power.StorePower(CPowerEditor::EConstantRule::TransientFromConstant);
}

BOOL CPropPanelHeatTransferFiltersPVR::ValidateData()
{
    return ValidateGreaterOrEqual(m_initialTemperature, 0.0, GetUnitsTable(), kUnitTemperature,
                                  this, IDC_INITIAL, false);
}

void CPropPanelHeatTransferFiltersPVR::UpdateUnitLabels()
{
    // Labels without a window are skipped, so the call is allowed before the panel's window
    // exists.
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

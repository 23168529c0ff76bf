// The heat power and heat flux panels: one binder with its buddy field each.
#include "dialogs/properties/CPropPanelHeatPower.h"

#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "platform/window/CDataExchange.h"

// A shared base edits one value through m_binder and shows a second, dependent value beside it.
// The constructor sets the binder up, OnInitDialog connects it to the controls, and the exchange
// leaves the result in the binder's slot. The power and flux classes differ only in the layout and
// template they supply, with the roles of value and buddy swapped.
IMPLEMENT_DYNAMIC(CPropPanelHeatBase, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelHeatPower, CPropPanelHeatBase)
IMPLEMENT_DYNAMIC(CPropPanelHeatFlux, CPropPanelHeatBase)

using namespace thermal;

// The layout is copied into m_layout because the derived constructors pass a temporary, while
// OnInitDialog needs the ids long after it is gone.
CPropPanelHeatBase::CPropPanelHeatBase(IModelDocument* document, double factor,
                                       const TLayout& layout, bool windowBackground)
    : CDlgPanelBase(windowBackground), m_layout(layout)
{
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_bHeatTransfer = settings.heatTransfer;
    m_binder.Attach(this, layout.valueEdit, layout.valueCheck, document, layout.valueUnit, 0);
    (void)AddCmdTarget(&m_binder);
    // A table over time is offered only in a transient run; otherwise the value stays a single
    // number.
    if (settings.transient)
        m_binder.EnableTable(layout.tableTitle, layout.valueColumn, IDS_COLUMN_TIME, kUnitTime,
                             false);
    // The buddy is the value times the factor. For a host area of 0.5 the power panel gets factor
    // 2 and shows 20 beside a power of 10; the flux panel gets 0.5 and shows 10 beside a flux of
    // 20.
    m_binder.EnableBuddy(layout.buddyEdit, layout.buddyTitle, layout.buddyUnit, factor, false);
}

CPropPanelHeatBase::~CPropPanelHeatBase() = default;

BOOL CPropPanelHeatBase::OnInitDialog()
{
    m_valueLabel.Bind(this, m_layout.valueLabel, m_layout.valueUnit, GetUnitsTable(),
                      GetHostListener());
    m_buddyLabel.Bind(this, m_layout.buddyLabel, m_layout.buddyUnit, GetUnitsTable(),
                      GetHostListener());
    m_binder.BuildMessageMap();
    m_binder.Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);
    CDlgPanelBase::OnInitDialog();
    // The binder was never given the label ids, so the labels are greyed here to match its fields.
    for (const int id : {m_layout.valueLabel, m_layout.buddyLabel})
        if (CWnd* label = GetDlgItem(id))
            label->EnableWindow(m_bHeatTransfer ? TRUE : FALSE);
    return TRUE;
}

void CPropPanelHeatBase::DoDataExchange(CDataExchange* pDX)
{
    // Fail breaks off the exchange, so a value the binder refuses does not pass as saved.
    if (!m_binder.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
}

void CPropPanelHeatBase::UpdateUnitLabels()
{
    m_valueLabel.UpdateUnit();
    m_buddyLabel.UpdateUnit();
}

// The braces fill TLayout by position and all its fields are int, so a changed order there would
// compile and silently mix up ids, units and titles.
CPropPanelHeatPower::CPropPanelHeatPower(IModelDocument* document, double factor,
                                         bool windowBackground)
    : CPropPanelHeatBase(document, factor,
                         {IDC_POWER_LABEL, IDC_POWER, IDC_POWER_TABLE, kUnitPower,
                          IDC_HEAT_FLUX_LABEL, IDC_HEAT_FLUX, IDS_COLUMN_Q, kUnitHeatFlux,
                          IDS_TRANSIENT_POWER, IDS_COLUMN_POWER},
                         windowBackground)
{
    m_nIDTemplate = kTemplate;
}

// The same power and flux controls as in the power panel with their roles exchanged; only the
// table box and the table's title are its own.
CPropPanelHeatFlux::CPropPanelHeatFlux(IModelDocument* document, double factor,
                                       bool windowBackground)
    : CPropPanelHeatBase(document, factor,
                         {IDC_HEAT_FLUX_LABEL, IDC_HEAT_FLUX, IDC_HEAT_FLUX_TABLE, kUnitHeatFlux,
                          IDC_POWER_LABEL, IDC_POWER, IDS_COLUMN_POWER, kUnitPower,
                          IDS_TRANSIENT_HEAT_FLUX, IDS_COLUMN_Q},
                         windowBackground)
{
    m_nIDTemplate = kTemplate;
}

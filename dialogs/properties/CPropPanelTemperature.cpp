// The specified-temperature panel: its binder, label, range check and column alignment.
#include "dialogs/properties/CPropPanelTemperature.h"

#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "platform/window/CDataExchange.h"

// Edits one temperature through a binder whose table side is opened only for transient runs. The
// constructor reads the run settings once and attaches the binder. OnInitDialog binds the
// controls, disables them when heat transfer is off, and shifts them into the host's column if
// m_nColumnOffset was set beforehand. The exchange fills the binder's slot, which ValidateData
// then checks.
IMPLEMENT_DYNAMIC(CPropPanelTemperature, CDlgPanelBase)

CPropPanelTemperature::CPropPanelTemperature(IModelDocument* document, bool windowBackground)
    : CDlgPanelBase(windowBackground)
{
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_bHeatTransfer = settings.heatTransfer;
    m_nIDTemplate = kTemplate;
    m_binder.Attach(this, IDC_TEMPERATURE, IDC_TRANSIENT, document, thermal::kUnitTemperature, 0);
    (void)AddCmdTarget(&m_binder);
    if (settings.transient)
        m_binder.EnableTable(thermal::IDS_TRANSIENT_TEMPERATURE, thermal::IDS_COLUMN_T,
                             thermal::IDS_COLUMN_TIME, thermal::kUnitTime, false);
}

CPropPanelTemperature::~CPropPanelTemperature() = default;

BOOL CPropPanelTemperature::OnInitDialog()
{
    m_label.Bind(this, IDC_LABEL, thermal::kUnitTemperature, GetUnitsTable(), GetHostListener());
    m_binder.BuildMessageMap();
    m_binder.Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);
    CDlgPanelBase::OnInitDialog();
    if (CWnd* label = GetDlgItem(IDC_LABEL))
        label->EnableWindow(m_bHeatTransfer ? TRUE : FALSE);
    if (m_nColumnOffset > 0)
    {
        CWnd* edit = GetDlgItem(IDC_TEMPERATURE);
        CRect editRect;
        if (edit)
        {
            edit->GetWindowRect(&editRect);
            // Both x values are screen coordinates. With a column at 500 and the edit at 460 the
            // shift is 44, which puts the edit at 504. It is measured once, because measuring
            // again after the edit has moved would give 0.
            const int shift = m_nColumnOffset - editRect.left + 4;
            for (const int id : {IDC_TEMPERATURE, IDC_TRANSIENT})
            {
                CWnd* item = GetDlgItem(id);
                if (!item)
                    continue;
                CRect rect;
                item->GetWindowRect(&rect);
                // SetWindowPos places a child in its parent's client coordinates. The shift is a
                // difference of two screen positions, so it can be added unchanged.
                ScreenToClient(&rect);
                item->SetWindowPos(nullptr, rect.left + shift, rect.top, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }
    return TRUE;
}

void CPropPanelTemperature::DoDataExchange(CDataExchange* pDX)
{
    if (!m_binder.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
}

BOOL CPropPanelTemperature::ValidateData()
{
    // The test below is strict, so a table holding 300 and 0 yields 0 and is refused.
    const double lowest = m_binder.m_bTableAllowed ? GetDependentPropMin(m_binder.m_value, false)
                                                   : m_binder.m_value.GetIndependentValue();
    return ValidateGreater(lowest, 0.0, GetUnitsTable(), thermal::kUnitTemperature, this,
                           IDC_TEMPERATURE, false);
}

void CPropPanelTemperature::UpdateUnitLabels()
{
    m_label.UpdateUnit();
}

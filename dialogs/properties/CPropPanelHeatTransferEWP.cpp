// The wall patch's heat-transfer panel.
#include "dialogs/properties/CPropPanelHeatTransferEWP.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace thermal;

// Two binders edit the outside temperature and the heat transfer coefficient. The coefficient's
// binder has one editing slot, m_htc.m_value, shared by three modes, while the values of the modes
// rest in m_htcTCurve and m_htcTransient. A mode change saves the slot with StoreHtc, sets
// m_nHtcMode and reloads the slot in UpdateHtcControls, in that order. The exchange fills only the
// slot, so StoreHtc must also run before the two resting values are read as the result.
IMPLEMENT_DYNAMIC(CPropPanelHeatTransferEWP, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CPropPanelHeatTransferEWP, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelHeatTransferEWP::IDC_GLOBAL_AMBIENT, OnGlobalAmbient)
    ON_BN_CLICKED(CPropPanelHeatTransferEWP::IDC_HTC_TYPE, OnHtcTypeButton)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

namespace
{
constexpr int kUnitHtc = 7;
constexpr int IDS_HTC_VS_T = 1985;
constexpr int IDS_HTC_VS_TIME = 1986;
constexpr int IDS_COLUMN_HTC = 1987;
} // namespace

CPropPanelHeatTransferEWP::CPropPanelHeatTransferEWP(IModelDocument* document,
                                                     bool windowBackground)
    : CDlgPanelBase(windowBackground)
{
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_bHeatTransfer = settings.heatTransfer;
    m_bTransient = settings.transient;
    // With another document type or no global settings object, the member's default of 293.15
    // stays in force.
    if (const auto* doc = dynamic_cast<const CSorvikDoc*>(document))
        if (const CGlobalSettings* global = doc->GetGlobalSettingsObject())
            m_dGlobalAmbient = global->fTemperature;
    m_nIDTemplate = kTemplate;
    m_ambient.Attach(this, IDC_AMBIENT, IDC_AMBIENT_TABLE, document, kUnitTemperature, 0);
    m_htc.Attach(this, IDC_HTC, IDC_HTC_TABLE, document, kUnitHtc, 1);
    (void)AddCmdTarget(&m_ambient);
    (void)AddCmdTarget(&m_htc);
    // Only the ambient's table can be set up here; the coefficient's depends on the mode and is
    // set up in UpdateHtcControls.
    if (m_bTransient)
        m_ambient.EnableTable(IDS_TRANSIENT_TEMPERATURE, IDS_COLUMN_T, IDS_COLUMN_TIME, kUnitTime,
                              false);
    // Each binder edits its own slot. The host can fill the ambient's directly, but the
    // coefficient belongs in m_htcTCurve or m_htcTransient, because UpdateHtcControls overwrites
    // m_htc.m_value when the panel opens.
    m_ambient.m_pProp = &m_ambient.m_value;
    m_htc.m_pProp = &m_htc.m_value;
}

CPropPanelHeatTransferEWP::~CPropPanelHeatTransferEWP() = default;

BOOL CPropPanelHeatTransferEWP::OnInitDialog()
{
    (void)m_labels[0].Bind(this, IDC_AMBIENT_LABEL, kUnitTemperature, GetUnitsTable(),
                           GetHostListener());
    (void)m_labels[1].Bind(this, IDC_HTC_LABEL, kUnitHtc, GetUnitsTable(), GetHostListener());
    const HWND panel = GetSafeHwnd();
    // The table box and the constant box share one place, since UpdateHtcControls shows one of
    // them at a time.
    CopyDlgItemPlacement(panel, IDC_HTC_TABLE, IDC_HTC_CONSTANT);
    m_ambient.BuildMessageMap();
    m_htc.BuildMessageMap();
    m_ambient.Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);
    m_htc.Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);
    CDlgPanelBase::OnInitDialog();
    for (const int id : {IDC_HTC, IDC_HTC_LABEL, IDC_AMBIENT_LABEL})
        EnableDlgItem(panel, id, m_bHeatTransfer);
    (void)UpdateData(FALSE);
    UpdateHtcControls();
    // Has to follow UpdateData(FALSE): it reads the flag back from the check box, and a box not
    // yet filled would reset m_bGlobalAmbient to 0.
    OnGlobalAmbient();
    if (m_typeButton.SubclassDlgItem(IDC_HTC_TYPE, this))
    {
        m_typeButton.SetType(FooButton::kDropDown);
        m_typeButton.SetBitmap(IDB_TYPE_ARROW, RGB(255, 0, 255));
        m_typeButton.SetTextStyle(FooButton::kNoText);
    }
    return TRUE;
}

void CPropPanelHeatTransferEWP::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_GLOBAL_AMBIENT, m_bGlobalAmbient);
    DDX_Check(pDX, IDC_RADIATE, m_bRadiateToAmbient);
    // If the ambient value is refused, the coefficient is not exchanged at all.
    if (!m_ambient.Exchange(pDX->m_bSaveAndValidate) || !m_htc.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    if (!pDX->m_bSaveAndValidate && m_nHtcMode == HTC_CONSTANT)
        CheckDlgButton(IDC_HTC_CONSTANT, BST_CHECKED);
}

BOOL CPropPanelHeatTransferEWP::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Testing the smallest value covers a whole table: coefficients 5, 0 and 12 give 0 and are
    // refused. The ambient temperature may be exactly 0.
    return ValidateGreater(m_htc.GetSmallestValue(), 0.0, units, kUnitHtc, this, IDC_HTC,
                           false) &&
           ValidateGreaterOrEqual(m_ambient.GetSmallestValue(), 0.0, units, kUnitTemperature,
                                  this, IDC_AMBIENT, false);
}

void CPropPanelHeatTransferEWP::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

void CPropPanelHeatTransferEWP::StoreHtc()
{
    double typed = 0.0;
    // Without a window, or when the field does not yield a number, the slot keeps the value it
    // had.
    if (GetSafeHwnd() &&
        GetDlgItemUnitDouble(this, IDC_HTC, typed, GetUnitsTable(), kUnitHtc, false))
        m_htc.m_value.SetValue(typed);
    if (m_nHtcMode == HTC_TRANSIENT)
    {
        // The time table is saved alone; the value shared by the constant and the temperature
        // curve stays as it was.
        m_htcTransient.Assign(m_htc.m_value);
        return;
    }
    // The constant has no store of its own: it shares m_htcTCurve with the curve over temperature.
    m_htcTCurve.Assign(m_htc.m_value);
    // Keeps the time table's starting number in step: after 8 is typed as a constant, a change to
    // the transient mode begins with 8 and not an older number.
    m_htcTransient.SetValue(m_htcTCurve.GetIndependentValue());
}

void CPropPanelHeatTransferEWP::UpdateHtcControls()
{
    const HWND panel = GetSafeHwnd();
    m_htc.Enable(TRUE, TRUE);
    if (m_nHtcMode == HTC_T_CURVE || m_nHtcMode == HTC_TRANSIENT)
    {
        ShowDlgItem(panel, IDC_HTC_TABLE, true);
        ShowDlgItem(panel, IDC_HTC_CONSTANT, false);
        if (m_nHtcMode == HTC_T_CURVE)
        {
            SetDlgItemText(IDC_HTC_TABLE, LoadResString(IDS_T_CURVE));
            // One binder serves both table modes, so title, columns and axis unit are set anew on
            // each change; otherwise a time table could keep a temperature axis.
            m_htc.EnableTable(IDS_HTC_VS_T, IDS_COLUMN_HTC, IDS_COLUMN_T, kUnitTemperature,
                              false);
            m_htc.m_value.Assign(m_htcTCurve);
        }
        else
        {
            SetDlgItemText(IDC_HTC_TABLE, LoadResString(IDS_TRANSIENT));
            m_htc.EnableTable(IDS_HTC_VS_TIME, IDS_COLUMN_HTC, IDS_COLUMN_TIME, kUnitTime, false);
            m_htc.m_value.Assign(m_htcTransient);
        }
    }
    else
    {
        ShowDlgItem(panel, IDC_HTC_TABLE, false);
        ShowDlgItem(panel, IDC_HTC_CONSTANT, true);
        SetDlgItemText(IDC_HTC_CONSTANT, LoadResString(IDS_CONSTANT));
        // Ticked and disabled, this box only states the mode; leaving the constant goes through
        // the type menu.
        CheckDlgButton(IDC_HTC_CONSTANT, BST_CHECKED);
        EnableDlgItem(panel, IDC_HTC_CONSTANT, false);
        // A constant takes no table: a save must not make it one.
        m_htc.m_bTableAllowed = false;
        m_htc.m_value.Assign(m_htcTCurve);
        m_htc.m_value.SetIndependentValue(m_htcTCurve.GetIndependentValue());
    }
    (void)m_htc.Exchange(FALSE);
    // Repeated after the exchange, so that the constant box is left alone in the shared place
    // whatever the exchange did to the table box.
    if (m_nHtcMode == HTC_CONSTANT)
        ShowDlgItem(panel, IDC_HTC_TABLE, false);
}

void CPropPanelHeatTransferEWP::ClickTableBox(bool checked)
{
    // CheckDlgButton sets the tick without sending a click notification, so the binder's click
    // handler is called by hand.
    CheckDlgButton(IDC_HTC_TABLE, checked ? BST_CHECKED : BST_UNCHECKED);
    m_htc.OnCheckClicked();
}

void CPropPanelHeatTransferEWP::OnHtcTypeButton()
{
    const UINT chosen = TRegistry<IPropDialogHost>::Get().TrackTypeMenu(
        IPropDialogHost::ETypeMenu::HeatTransferCoefficient, m_nHtcMode, m_bTransient ? 1 : 0,
        &m_typeButton);
    // 0 means nothing was chosen; the mode and the values stay untouched.
    if (chosen == 0)
        return;
    // The table box is switched off before StoreHtc, so that the slot is saved as the binder
    // leaves it without a table.
    if (chosen == ID_HTC_CONSTANT && m_htc.m_bTableAllowed)
        ClickTableBox(false);
    // Must come before m_nHtcMode changes, because the mode picks the store. Going from the curve
    // to the time table with the mode set first, the curve would be written into m_htcTransient.
    StoreHtc();
    switch (chosen)
    {
    case ID_HTC_CONSTANT:
        m_nHtcMode = HTC_CONSTANT;
        UpdateHtcControls();
        return;
    case ID_HTC_T_CURVE:
    case ID_HTC_TRANSIENT:
        m_nHtcMode = chosen == ID_HTC_T_CURVE ? HTC_T_CURVE : HTC_TRANSIENT;
        UpdateHtcControls();
        // The tick comes last, when UpdateHtcControls has already given the binder the new mode's
        // axis and values.
        ClickTableBox(true);
        return;
    default:
        return;
    }
}

LRESULT CPropPanelHeatTransferEWP::OnCheckChanged(WPARAM wParam, LPARAM)
{
    // Both binders can send this message, and wParam tells whose box changed; the ambient's needs
    // nothing here.
    if (static_cast<int>(wParam) != IDC_HTC_TABLE)
        return 0;
    if (IsDlgButtonChecked(IDC_HTC_TABLE) == BST_CHECKED)
        return 0;
    // Unticking the table box is a second way back to the constant, besides the menu. In constant
    // mode there is nothing to leave, so the call changes nothing.
    if (m_nHtcMode == HTC_T_CURVE || m_nHtcMode == HTC_TRANSIENT)
    {
        // Saved while the table mode is still in force, for the same reason as in OnHtcTypeButton.
        StoreHtc();
        m_nHtcMode = HTC_CONSTANT;
        UpdateHtcControls();
    }
    return 0;
}

void CPropPanelHeatTransferEWP::OnGlobalAmbient()
{
    m_bGlobalAmbient = IsDlgButtonChecked(IDC_GLOBAL_AMBIENT) == BST_CHECKED ? 1 : 0;
    const HWND panel = GetSafeHwnd();
    const bool own = !m_bGlobalAmbient;
    EnableDlgItem(panel, IDC_AMBIENT_LABEL, own);
    // In a steady run the ambient has no table, so its box is left alone.
    if (m_bTransient)
        EnableDlgItem(panel, IDC_AMBIENT_TABLE, own);
    m_ambient.Enable(own ? TRUE : FALSE, TRUE);
    if (m_bGlobalAmbient)
    {
        // The global temperature replaces the number in the slot and no copy is kept: unticking
        // the box later enables the field with the global number still in it.
        m_ambient.m_value.SetIndependentValue(m_dGlobalAmbient);
        (void)m_ambient.Exchange(FALSE);
        // Disabled once more after the exchange, so the field stays locked while the global
        // temperature applies.
        m_ambient.Enable(FALSE, TRUE);
    }
}

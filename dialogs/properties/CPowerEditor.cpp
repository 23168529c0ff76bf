// The power row of the heat-source editors: type switch, type menu, Joule row and the rule
// that stores the power back.
#include "dialogs/properties/CPowerEditor.h"

#include "dialogs/properties/CPropDlgJoule.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/CUtilDlgBase.h"

#include "foundation/CommandIds.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/props/CProps_HS3.h"

#include "platform/CStringTable.h"

using namespace thermal;

// Lets the user choose how a heat source's power is given and edits it in a private copy. Load
// fills that copy and the binder's two slots, one for power over time and one for power over
// temperature, the latter also holding the constant. Switch shows the controls of m_nType and
// moves the binder's m_pProp between the slots, and StorePower uses that pointer to decide what
// goes back into the copy. The menu and check box handlers set m_nType first and then call Switch,
// so the type and the visible row stay in step.
IMPLEMENT_DYNAMIC(CPowerEditor, CCmdTarget)

BEGIN_MESSAGE_MAP(CPowerEditor, CCmdTarget)
    ON_BN_CLICKED(thermal::IDC_POWER_TYPE, OnTypeButton)
    ON_BN_CLICKED(thermal::IDC_JOULE_EDIT, OnJouleEdit)
    ON_BN_CLICKED(thermal::IDC_JOULE_CHECK, OnJouleCheck)
END_MESSAGE_MAP()

static_assert(CPowerEditor::kDefaultPowerId == IDC_POWER &&
              CPowerEditor::kDefaultTableId == IDC_POWER_TABLE);

CPowerEditor::CPowerEditor(CUtilDlgBase& host, IModelDocument* document, bool arrowAlwaysEnabled,
                           int powerId, int tableId)
    : m_host(host), m_pDocument(document), m_bArrowAlwaysEnabled(arrowAlwaysEnabled),
      m_nPowerId(powerId), m_nTableId(tableId)
{
    // The settings are read once here, so an open editor does not follow a later change of the
    // heat transfer or transient setting.
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_bHeatTransfer = settings.heatTransfer;
    m_bTransient = settings.transient;
    m_heatSource.Assign(new CProps_HS3);
    m_binder.Attach(&host, powerId, tableId, document, kUnitPower, 1);
    (void)host.AddCmdTarget(&m_binder);
    (void)host.AddCmdTarget(this);
}

CPowerEditor::~CPowerEditor() = default;

void CPowerEditor::Load(const CProps_HSx& heatSource)
{
    m_heatSource->CopyFrom(heatSource);
    m_nType = heatSource.GetMode();
    // A mode outside the span from constant to Joule falls back to constant. The test relies on
    // the other types lying between those two values.
    if (m_nType < HEAT_SOURCE_CONSTANT || m_nType > HEAT_SOURCE_JOULE)
        m_nType = HEAT_SOURCE_CONSTANT;
    // Both slots are filled whatever the type, so switching type finds the source's own data in
    // the other slot.
    m_binder.m_value.Assign(heatSource.GetTimePower());
    m_binder.m_objValue.Assign(heatSource.GetTemperaturePower());
}

void CPowerEditor::StorePower(EConstantRule rule)
{
    CProps_HSx& source = *m_heatSource;
    source.SetMode(m_nType);
    // The slot the binder edits is the one stored, whatever the run: a time table kept while
    // the run is steady must not swallow what was typed into it.
    if (m_binder.m_pProp == &m_binder.m_value)
    {
        source.GetTimePower().Assign(m_binder.m_value);
        // With 50 as the constant in the time slot, the temperature power gets 50 too.
        if (rule == EConstantRule::Symmetric)
            source.GetTemperaturePower().SetValue(m_binder.m_value.GetIndependentValue());
    }
    else
    {
        source.GetTemperaturePower().Assign(m_binder.m_objValue);
    }
    // After an edit in the temperature slot, both rules copy its constant to the time power. After
    // an edit in the time slot, TransientFromConstant still does so, replacing the constant
    // assigned just above, while Symmetric has already copied the other way.
    if (rule == EConstantRule::TransientFromConstant || m_binder.m_pProp != &m_binder.m_value)
        source.GetTimePower().SetValue(source.GetTemperaturePower().GetIndependentValue());
}

void CPowerEditor::SetUp()
{
    const HWND dialog = m_host.GetSafeHwnd();
    // The Joule button and box share the places of the power field and table box, so the two must
    // not be visible together; Switch hides all four before showing a pair.
    CopyDlgItemPlacement(dialog, m_nPowerId, IDC_JOULE_EDIT);
    CopyDlgItemPlacement(dialog, m_nTableId, IDC_JOULE_CHECK);
    m_binder.BuildMessageMap();
    m_binder.Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);
    Switch(true);
}

void CPowerEditor::SetUpTypeButton()
{
    // An already subclassed button is not subclassed again, and a template without the button
    // leaves the rest of the editor usable.
    if (!m_typeButton.GetSafeHwnd() && !m_typeButton.SubclassDlgItem(IDC_POWER_TYPE, &m_host))
        return;
    // The conditional binds looser than ||, so either flag alone enables the button.
    m_typeButton.EnableWindow(m_bArrowAlwaysEnabled || m_bHeatTransfer ? TRUE : FALSE);
    // The drop-down look draws the arrow itself where the picture is not loaded.
    m_typeButton.SetType(FooButton::kDropDown);
    m_typeButton.SetBitmap(IDB_TYPE_ARROW, RGB(255, 0, 255));
    m_typeButton.SetTextStyle(FooButton::kNoText);
}

void CPowerEditor::ShowItem(int id, bool show) const
{
    if (CWnd* item = m_host.GetDlgItem(id))
        item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPowerEditor::Switch(bool initial)
{
    for (const int id : {IDC_JOULE_EDIT, IDC_JOULE_CHECK, m_nPowerId, m_nTableId})
        ShowItem(id, false);
    m_binder.Enable(m_bHeatTransfer ? TRUE : FALSE, TRUE);
    CWnd* jouleBox = m_host.GetDlgItem(IDC_JOULE_CHECK);
    switch (m_nType)
    {
    case HEAT_SOURCE_JOULE:
        ShowItem(IDC_JOULE_EDIT, true);
        ShowItem(IDC_JOULE_CHECK, true);
        if (jouleBox)
        {
            jouleBox->SetWindowText(LoadResString(IDS_JOULE));
            jouleBox->EnableWindow(TRUE);
        }
        m_host.CheckDlgButton(IDC_JOULE_CHECK, BST_CHECKED);
        // There is no power field under Joule heating, so nothing is exchanged and m_pProp stays
        // where it was. StorePower then stores that slot along with the Joule mode.
        m_binder.Enable(FALSE, TRUE);
        return;
    case HEAT_SOURCE_TEMPERATURE:
    case HEAT_SOURCE_TIME:
    {
        ShowItem(m_nPowerId, true);
        ShowItem(m_nTableId, true);
        // Must run before m_pProp moves, since the text on screen still belongs to the old slot. A
        // 20 typed as a constant is saved to m_objValue before the time slot is shown.
        if (!initial)
            (void)m_binder.Exchange(TRUE);
        CWnd* tableBox = m_host.GetDlgItem(m_nTableId);
        if (m_nType == HEAT_SOURCE_TIME)
        {
            if (tableBox)
                tableBox->SetWindowText(LoadResString(IDS_TRANSIENT));
            m_binder.EnableTable(IDS_TRANSIENT_POWER, IDS_COLUMN_POWER, IDS_COLUMN_TIME,
                                 kUnitTime, false);
            m_binder.m_pProp = &m_binder.m_value;
        }
        else
        {
            if (tableBox)
                tableBox->SetWindowText(LoadResString(IDS_T_CURVE));
            m_binder.EnableTable(IDS_POWER_VS_DT, IDS_COLUMN_POWER, IDS_COLUMN_DT,
                                 kUnitTemperature, false);
            m_binder.m_pProp = &m_binder.m_objValue;
        }
        // On the first call the host's own exchange has yet to load the field, so just the enabled
        // state is refreshed here.
        if (!initial)
            (void)m_binder.Exchange(FALSE);
        else
            m_binder.Enable(m_bHeatTransfer ? TRUE : FALSE, TRUE);
        return;
    }
    default:
        ShowItem(m_nPowerId, true);
        ShowItem(IDC_JOULE_CHECK, true);
        if (jouleBox)
        {
            jouleBox->SetWindowText(LoadResString(IDS_CONSTANT));
            // Ticked and disabled, the box serves as a caption for the type and cannot be
            // unticked.
            jouleBox->EnableWindow(FALSE);
        }
        m_host.CheckDlgButton(IDC_JOULE_CHECK, BST_CHECKED);
        // The constant needs no table: the box stays out of the way.
        m_binder.m_bTableAllowed = false;
        // The constant shares the temperature power's slot, so going between constant and
        // temperature curve leaves the pointer where it is.
        m_binder.m_pProp = &m_binder.m_objValue;
        if (!initial)
            (void)m_binder.Exchange(FALSE);
        return;
    }
}

BOOL CPowerEditor::Exchange(BOOL bSave)
{
    const BOOL ok = m_binder.Exchange(bSave);
    // Loading shows the binder's field again; under Joule heating "Edit..." stands there.
    if (!bSave && m_nType == HEAT_SOURCE_JOULE)
    {
        ShowItem(m_nPowerId, false);
        m_binder.Enable(FALSE, TRUE);
    }
    return ok;
}

void CPowerEditor::ClickTableBox(bool checked)
{
    // CheckDlgButton sends no click notice, so the binder's handler has to be called directly.
    m_host.CheckDlgButton(m_nTableId, checked ? BST_CHECKED : BST_UNCHECKED);
    m_binder.OnCheckClicked();
}

void CPowerEditor::OnTypeButton()
{
    const UINT chosen = TRegistry<IPropDialogHost>::Get().TrackTypeMenu(
        IPropDialogHost::ETypeMenu::Power, m_nType, m_bTransient ? 1 : 0, &m_typeButton);
    if (chosen == 0)
        return;
    switch (chosen)
    {
    case ID_POWER_JOULE:
    case ID_POWER_CONSTANT:
        // The table is unticked while the binder still allows one, as Switch clears that flag for
        // a constant. The type is set after the click because the box's notice can reach
        // OnCheckNotice, which sets it to constant.
        if (m_binder.m_bTableAllowed)
            ClickTableBox(false);
        m_nType = chosen == ID_POWER_JOULE ? HEAT_SOURCE_JOULE : HEAT_SOURCE_CONSTANT;
        Switch(false);
        return;
    case ID_POWER_T_CURVE:
    case ID_POWER_TRANSIENT:
        m_nType = chosen == ID_POWER_T_CURVE ? HEAT_SOURCE_TEMPERATURE : HEAT_SOURCE_TIME;
        // Switch comes before the click so that the table is opened for the new slot, with its
        // titles and column unit.
        Switch(false);
        ClickTableBox(true);
        // The table editor was cancelled: no table, so back to a constant.
        if (m_host.IsDlgButtonChecked(m_nTableId) != BST_CHECKED)
        {
            m_nType = HEAT_SOURCE_CONSTANT;
            Switch(false);
        }
        return;
    default:
        Switch(false);
        return;
    }
}

void CPowerEditor::OnCheckNotice(WPARAM checkId)
{
    // The host may pass on notices from other check boxes, so the id is compared first.
    if (static_cast<int>(checkId) != m_nTableId)
        return;
    if (m_host.IsDlgButtonChecked(m_nTableId) == BST_CHECKED)
        return;
    // Without its table a curve type has nothing to show, so it becomes a constant. A type that is
    // already constant or Joule is left alone.
    if (m_nType == HEAT_SOURCE_TEMPERATURE || m_nType == HEAT_SOURCE_TIME)
    {
        m_nType = HEAT_SOURCE_CONSTANT;
        Switch(false);
    }
}

void CPowerEditor::OnJouleCheck()
{
    if (m_nType != HEAT_SOURCE_JOULE || m_host.IsDlgButtonChecked(IDC_JOULE_CHECK) == BST_CHECKED)
        return;
    m_nType = HEAT_SOURCE_CONSTANT;
    Switch(false);
}

void CPowerEditor::OnJouleEdit()
{
    // The Joule dialog works directly on the private heat source, so its values are in the copy
    // without a call to StorePower.
    CPropDlgJoule dialog(*m_heatSource, m_pDocument, &m_host);
    (void)dialog.DoModal();
}

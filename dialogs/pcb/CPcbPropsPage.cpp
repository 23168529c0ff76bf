// The board editor's material page: entered or layered conductivity, the layer list with its
// commands, power, colour and emissivity, checked when the page is left.
#include "dialogs/pcb/CPcbPropsPage.h"

#include "dialogs/pcb/CPcbLayerDlg.h"
#include "dialogs/pcb/CPcbLayoutDlg.h"
#include "dialogs/pcb/PcbDialogSupport.h"

#include "objects/pcb/CPcbBoard.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "model/ActiveDocument.h"
#include "model/IDefaultDocSettings.h"
#include "model/looks/CVisualProps.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"
#include "platform/window/WindowMessages.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

// Edits the material of the sheet's working board. Numbers and the method go through the page's
// members and reach the board at the end of DoDataExchange, once the checks have passed. The layer
// commands change the board's layer list at once and then bring the list control and the computed
// fields into line. Row i of the list control stands for Layers[i], so an insertion or removal
// must be made at the same index in both. The radio buttons decide whether the conductivities are
// typed in or computed from the layers.
BEGIN_MESSAGE_MAP(CPcbPropsPage, CPropertyPage)
ON_BN_CLICKED(CPcbPropsPage::IDC_MANUAL, OnMethod)
ON_BN_CLICKED(CPcbPropsPage::IDC_LAYERS_METHOD, OnMethod)
ON_BN_CLICKED(CPcbPropsPage::IDC_ADD, OnAdd)
ON_BN_CLICKED(CPcbPropsPage::IDC_EDIT, OnEdit)
ON_BN_CLICKED(CPcbPropsPage::IDC_REMOVE, OnRemove)
ON_BN_CLICKED(CPcbPropsPage::IDC_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(CPcbPropsPage::IDC_COLOR, OnColor)
ON_BN_CLICKED(CPcbPropsPage::IDC_ENABLE_EMISSIVITY, OnEnableEmissivity)
ON_BN_CLICKED(CPcbPropsPage::IDC_K_IN_PLANE_MATERIALS, OnInPlaneMaterials)
ON_BN_CLICKED(CPcbPropsPage::IDC_K_THROUGH_MATERIALS, OnThroughMaterials)
ON_EN_CHANGE(CPcbPropsPage::IDC_K_IN_PLANE, OnChanged)
ON_EN_CHANGE(CPcbPropsPage::IDC_K_THROUGH, OnChanged)
ON_EN_CHANGE(CPcbPropsPage::IDC_POWER, OnChanged)
ON_EN_CHANGE(CPcbPropsPage::IDC_EMISSIVITY, OnChanged)
ON_NOTIFY(NM_DBLCLK, CPcbPropsPage::IDC_LAYERS, OnListDoubleClick)
END_MESSAGE_MAP()

namespace
{
constexpr unsigned int kSumOfLayersId = 4314;
constexpr unsigned int kOneLayerId = 4317;
constexpr unsigned int kLayerThicknessColumnId = 4336;
constexpr unsigned int kLayerKColumnId = 4335;
constexpr unsigned int kRemoveAllLayersId = 4339;
constexpr unsigned int kRemoveLayerId = 4342;
constexpr int kNumberColumnWidth = 20;
constexpr int kLayerValueColumnWidth = 100;
/// A new layer: 5 mm, half metal.
constexpr double kNewLayerThickness = 0.005;
constexpr double kNewLayerMetalFraction = 0.5;
} // namespace

// The sheet must have installed its working layout before it makes this page, because the two
// board pointers are fetched once here. They are borrowed from the board and stay null when there
// is none, which the methods below check for.
CPcbPropsPage::CPcbPropsPage(CPcbLayoutDlg& sheet)
    : CPropertyPage(IDD), m_sheet(sheet),
      m_pGeom(sheet.GetBoard() ? sheet.GetBoard()->Geom.get() : nullptr),
      m_pProps(sheet.GetBoard() ? sheet.GetBoard()->Props.get() : nullptr),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CPcbPropsPage::~CPcbPropsPage() = default;

BOOL CPcbPropsPage::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_K_IN_PLANE_CAPTION, m_pUnits, kPcbUnitConductivity);
    FormatUnitCaption(*this, IDC_K_THROUGH_CAPTION, m_pUnits, kPcbUnitConductivity);
    FormatUnitCaption(*this, IDC_REMAINDER_CAPTION, m_pUnits, kPcbUnitLength);
    FormatUnitCaption(*this, IDC_POWER_CAPTION, m_pUnits, kPcbUnitPower);
    // Filled before the base call, which moves these members into the fields.
    if (m_pProps)
    {
        if (m_pProps->Method == 0 || m_pProps->Method == 1)
            m_method = m_pProps->Method;
        m_kThrough = m_pProps->KThroughPlane;
        m_kInPlane = m_pProps->KInPlane;
        m_power = m_pProps->Power;
        m_emissivity = m_pProps->Emissivity;
    }
    if (m_list.SubclassDlgItem(IDC_LAYERS, this))
    {
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, "#", LVCFMT_LEFT, kNumberColumnWidth);
        m_list.InsertColumn(1, LoadResString(kLayerThicknessColumnId), LVCFMT_LEFT,
                            kLayerValueColumnWidth);
        m_list.InsertColumn(2, LoadResString(kLayerKColumnId), LVCFMT_LEFT, kLayerValueColumnWidth);
        // A null m_pProps ends the loop at once and leaves the list empty. WriteRow takes the
        // index that InsertItem returns and ignores a negative one.
        for (std::size_t i = 0; m_pProps && i < m_pProps->Layers.size(); ++i)
            WriteRow(m_list.InsertItem(static_cast<int>(i), CString()));
    }
    const CGlobalSettings* settings = nullptr;
    if (auto* doc = dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc()))
        settings = doc->GetGlobalSettingsObject();
    // Without an active document of this type there are no settings, and both flags are false.
    m_radiationOn = settings && settings->bEnableRadiation;
    m_model1 = settings && settings->nRadiationModel == 1;
    // The stored choice counts only in radiation model 1. Otherwise the box is shown checked,
    // whatever the board holds.
    m_emissivityEnabled = !m_model1 ? 1 : (m_pProps ? m_pProps->EmissivityEnabled : 1);
    const BOOL result = CPropertyPage::OnInitDialog();
    // Needs the radio buttons set by the base call. In the layered mode it also replaces the
    // stored conductivities just shown with those computed from the layers.
    EnableByMethod();
    // Apply is available from the start, before the user has changed a field.
    SetModified(TRUE);
    SetEmissivityControls();
    return result;
}

void CPcbPropsPage::WriteRow(int row)
{
    // Also covers a row of -1 from a failed insertion.
    if (row < 0 || !m_pProps || row >= static_cast<int>(m_pProps->Layers.size()))
        return;
    const CPcbBoardLayer& layer = *m_pProps->Layers[static_cast<std::size_t>(row)];
    // Without a units table the number is shown as it is stored.
    auto shown = [&](int quantity, double value)
    { return FormatPlainNumber(m_pUnits ? m_pUnits->ToDisplay(quantity, value, false) : value); };
    m_list.SetItemText(row, 0, CString(std::to_string(row + 1)));
    m_list.SetItemText(row, 1, shown(kPcbUnitLength, layer.Thickness));
    m_list.SetItemText(row, 2, shown(kPcbUnitConductivity, layer.K));
}

// The first column counts from 1, so row 0 shows "1". After an insertion or removal only the rows
// from that place on have a wrong number.
void CPcbPropsPage::RenumberFrom(int row)
{
    for (int i = row; i < m_list.GetItemCount(); ++i)
        m_list.SetItemText(i, 0, CString(std::to_string(i + 1)));
}

void CPcbPropsPage::EnableByMethod()
{
    // The mode is read from the buttons, and m_method follows them. With neither button checked
    // the mode is manual.
    m_method = GetCheckedRadioButton(IDC_MANUAL, IDC_LAYERS_METHOD) == IDC_LAYERS_METHOD ? 1 : 0;
    const bool manual = m_method == 0;
    for (const int id : {IDC_K_IN_PLANE, IDC_K_IN_PLANE_MATERIALS, IDC_K_THROUGH,
                         IDC_K_THROUGH_MATERIALS})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(manual);
    for (const int id : {IDC_LAYERS, IDC_ADD, IDC_EDIT, IDC_REMOVE, IDC_REMOVE_ALL})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(!manual);
    // The computed values are refreshed only in the layered mode; in the manual mode they would
    // overwrite what the user typed. The remainder has no meaning there and shows 0.
    if (!manual)
        UpdateComputedValues();
    else if (CWnd* remainder = GetDlgItem(IDC_REMAINDER))
        remainder->SetWindowText("0");
}

void CPcbPropsPage::OnMethod()
{
    EnableByMethod();
    SetModified(TRUE);
}

// Brings the box and the emissivity field into line with m_emissivityEnabled and the radiation
// settings. With radiation off all three controls are disabled, though the box still shows its
// state.
void CPcbPropsPage::SetEmissivityControls()
{
    CWnd* check = GetDlgItem(IDC_ENABLE_EMISSIVITY);
    if (check)
        CheckDlgButton(IDC_ENABLE_EMISSIVITY, m_emissivityEnabled ? 1 : 0);
    if (!m_radiationOn)
    {
        for (const int id : {IDC_ENABLE_EMISSIVITY, IDC_EMISSIVITY_LABEL, IDC_EMISSIVITY})
            if (CWnd* item = GetDlgItem(id))
                item->EnableWindow(FALSE);
        return;
    }
    // The user can change the box only in radiation model 1. In the other models it stays checked,
    // so the emissivity field is enabled.
    if (check)
        check->EnableWindow(m_model1);
    // A dialog without the box counts as checked.
    const bool checked = !check || IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY);
    for (const int id : {IDC_EMISSIVITY_LABEL, IDC_EMISSIVITY})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(checked);
    m_emissivityEnabled = checked ? 1 : 0;
}

void CPcbPropsPage::OnEnableEmissivity()
{
    // The member must take the new state first, because SetEmissivityControls sets the box from it
    // and would otherwise undo the click.
    m_emissivityEnabled = IsDlgButtonChecked(IDC_ENABLE_EMISSIVITY) ? 1 : 0;
    SetEmissivityControls();
}

// Writes the conductivity fields without looking at the mode, so it is meant for the layered mode,
// where those fields are disabled for typing.
void CPcbPropsPage::UpdateComputedValues()
{
    double through = 0.0;
    double inPlane = 0.0;
    if (m_pProps && m_pProps->GetLayerConductivity(through, inPlane))
    {
        SetDlgItemUnitDouble(this, IDC_K_THROUGH, through, m_pUnits, kPcbUnitConductivity);
        SetDlgItemUnitDouble(this, IDC_K_IN_PLANE, inPlane, m_pUnits, kPcbUnitConductivity);
    }
    else
    {
        // When the layers give no conductivity the fields are blanked, so that no old result
        // remains.
        for (const int id : {IDC_K_THROUGH, IDC_K_IN_PLANE})
            if (CWnd* item = GetDlgItem(id))
                item->SetWindowText("");
    }
    const bool layered =
        GetCheckedRadioButton(IDC_MANUAL, IDC_LAYERS_METHOD) == IDC_LAYERS_METHOD;
    if (!layered || !m_pGeom || !m_pProps)
    {
        if (CWnd* remainder = GetDlgItem(IDC_REMAINDER))
            remainder->SetWindowText("0");
        return;
    }
    // The remainder may be negative. Two layers of 0.005 on a board of 0.012 leave 0.002; on a
    // board of 0.008 they give -0.002.
    SetDlgItemUnitDouble(this, IDC_REMAINDER, m_pGeom->Thickness - m_pProps->GetLayersThickness(),
                         m_pUnits, kPcbUnitLength);
}

int CPcbPropsPage::GetSelectedRow() const
{
    // Gives -1 both when nothing is selected and when the list has no window.
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CPcbPropsPage::SelectRow(int row)
{
    if (row < 0 || !m_list.GetSafeHwnd())
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

void CPcbPropsPage::OnAdd()
{
    if (!m_pProps)
        return;
    const double k = TRegistry<const IDefaultDocSettings>::Get().GetSolidConductivity();
    auto layer = std::make_unique<CPcbBoardLayer>();
    // The layer starts in the manual mode with one default value for all three conductivities, so
    // the dialog's positive checks have something to work on in either mode.
    layer->Method = 0;
    layer->Thickness = kNewLayerThickness;
    layer->MetalFraction = kNewLayerMetalFraction;
    layer->K = layer->KMetal = layer->KNonMetal = k;
    CPcbLayerDlg dialog(layer.get(), this);
    // The layer is not in the board yet, so leaving here simply frees it.
    if (dialog.DoModal() != IDOK)
        return;
    const int selected = GetSelectedRow();
    // The new layer goes below the selected one, or to the end without a selection. With three
    // layers and row 0 selected, at is 1; the old rows 1 and 2 move to 2 and 3 and are renumbered.
    const int at = selected >= 0 ? selected + 1 : static_cast<int>(m_pProps->Layers.size());
    m_pProps->Layers.insert(m_pProps->Layers.begin() + at, std::move(layer));
    if (m_list.GetSafeHwnd())
    {
        WriteRow(m_list.InsertItem(at, CString()));
        RenumberFrom(at);
    }
    UpdateComputedValues();
    SelectRow(at);
    SetModified(TRUE);
}

void CPcbPropsPage::OnEdit()
{
    const int row = GetSelectedRow();
    if (!m_pProps || row < 0 || row >= static_cast<int>(m_pProps->Layers.size()))
        return;
    // The dialog works on the board's own layer, which it changes only on OK.
    CPcbLayerDlg dialog(m_pProps->Layers[static_cast<std::size_t>(row)].get(), this);
    if (dialog.DoModal() != IDOK)
        return;
    WriteRow(row);
    UpdateComputedValues();
    SetModified(TRUE);
}

void CPcbPropsPage::OnRemove()
{
    const int row = GetSelectedRow();
    if (!m_pProps || row < 0 || row >= static_cast<int>(m_pProps->Layers.size()))
        return;
    if (AfxMessageBox(kRemoveLayerId, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The layer and its row go together, which keeps the indices matched.
    m_pProps->Layers.erase(m_pProps->Layers.begin() + row);
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    // The selection stays at the same place or moves to the new last row. Removing row 2 of three
    // leaves count at 2 and selects row 1; removing the only row gives -1, which SelectRow
    // ignores.
    SelectRow(row < count ? row : count - 1);
    RenumberFrom(row);
    UpdateComputedValues();
    SetModified(TRUE);
}

void CPcbPropsPage::OnRemoveAll()
{
    if (!m_pProps)
        return;
    if (AfxMessageBox(kRemoveAllLayersId, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pProps->Layers.clear();
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    UpdateComputedValues();
    SetModified(TRUE);
}

void CPcbPropsPage::OnColor()
{
    // The dialog is given the board's own visual properties, so the colour does not pass through
    // DoDataExchange.
    if (m_pProps && m_pProps->GetVisualProps())
        (void)m_pProps->GetVisualProps()->EditDialog(m_sheet.GetDocument(), this, nullptr);
}

void CPcbPropsPage::OnMaterials(int fieldId)
{
    double value = 0.0;
    // Zero is accepted here, in line with the check in DoDataExchange.
    if (!GetDlgItemUnitDouble(this, fieldId, value, m_pUnits, kPcbUnitConductivity, false) ||
        value < 0.0)
    {
        WarnAndFocusItem(GetSafeHwnd(), kPcbConductivityId, fieldId, true);
        return;
    }
    (void)PickSolidConductivity(*this, fieldId, m_pUnits, value);
}

void CPcbPropsPage::OnListDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Posted, not called, so that the modal layer dialog opens after the list's notification has
    // returned. The message looks like a click on Edit; without a selected row OnEdit does
    // nothing.
    PostMessage(WM_COMMAND, IDC_EDIT, 0);
    if (pResult)
        *pResult = 0;
}

void CPcbPropsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_MANUAL, m_method);
    DDX_Check(pDX, IDC_ENABLE_EMISSIVITY, m_emissivityEnabled);
    const bool layered = m_method == 1;
    // Comes before the number fields are read, so that a missing layer is reported ahead of any
    // complaint about the computed fields.
    if (pDX->m_bSaveAndValidate && layered && (!m_pProps || m_pProps->Layers.empty()))
    {
        WarnAndFocusItem(GetSafeHwnd(), kOneLayerId, IDC_LAYERS, false);
        pDX->Fail();
    }
    DDX_UnitDouble(pDX, IDC_K_THROUGH, m_kThrough, m_pUnits, kPcbUnitConductivity, false);
    DDX_UnitDouble(pDX, IDC_K_IN_PLANE, m_kInPlane, m_pUnits, kPcbUnitConductivity, false);
    DDX_UnitDouble(pDX, IDC_POWER, m_power, m_pUnits, kPcbUnitPower, false);
    DDX_Double(pDX, IDC_EMISSIVITY, m_emissivity, false);
    if (!pDX->m_bSaveAndValidate)
        return;
    // A mismatch only warns and does not keep the user on the page. The tolerance is relative: for
    // a thickness of 0.002 it is 2e-9, which absorbs rounding in the sum of the layers.
    if (layered && m_pGeom && m_pProps &&
        std::abs(m_pGeom->Thickness - m_pProps->GetLayersThickness()) >
            1e-6 * m_pGeom->Thickness)
        (void)AfxMessageBox(kSumOfLayersId, MB_OK | MB_ICONWARNING);
    if (m_kThrough < 0.0)
        DDX_FailCtrl(pDX, IDC_K_THROUGH, kPcbConductivityId);
    if (m_kInPlane < 0.0)
        DDX_FailCtrl(pDX, IDC_K_IN_PLANE, kPcbConductivityId);
    // The emissivity is checked against 0 and 1 only when it is in use: radiation is on, and
    // either the box is checked or the model is not 1.
    if (m_radiationOn && (m_emissivityEnabled || !m_model1))
    {
        if (!ValidateGreater(m_emissivity, 0.0, nullptr, -1, this, IDC_EMISSIVITY, false) ||
            !ValidateLess(m_emissivity, 1.0, nullptr, -1, this, IDC_EMISSIVITY, false))
            pDX->Fail();
    }
    if (!m_pProps)
        return;
    // Reached only after every check above has passed, so a failed exchange leaves these board
    // values as they were. In the layered mode the conductivities are the computed ones, read back
    // from their fields.
    m_pProps->Method = m_method;
    m_pProps->KThroughPlane = m_kThrough;
    m_pProps->KInPlane = m_kInPlane;
    m_pProps->Power = m_power;
    m_pProps->Emissivity = m_emissivity;
    m_pProps->EmissivityEnabled = m_emissivityEnabled;
}

BOOL CPcbPropsPage::OnKillActive()
{
    if (CPropertyPage::OnKillActive())
        return TRUE;
    // The sheet clears this mark before it applies and looks at it afterwards; with it set, OK
    // does not close the sheet and the object is not rebuilt.
    m_sheet.SetPageLeaveFailed();
    return FALSE;
}

// The "Compact" page: switches, variant rules and the custom resistances.
#include "dialogs/packages/CChipEditPage_Bga_Compact.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "objects/packages/CChipObjLayout.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/CEdit.h"
#include "platform/window/DDX.h"

namespace
{
// Moves the compact-model choices between a package layout and the controls, and decides which
// controls apply. LoadFromLayout copies the layout into the members, pushes them to the window and
// then refreshes the control states; SaveToLayout runs the other way and stops if the fields do
// not read. DoDataExchange is the middle step of both. Clicks do not run the exchange, so
// OnCompact and UpdateState take the check box and the variant straight from the buttons. The -1
// closes each list passed to EnableDlgItems.
constexpr int kDependents[] = {13206, 13207, 13208, 13209, 13125, 13126, 13128,
                               13104, 13105, 13203, 13204, -1};
// Read-only mode leaves the resistance edits alone: they are never typed into there.
constexpr int kSwitches[] = {13127, 13206, 13207, 13208, 13209, 13125, 13126, 13128};
} // namespace

IMPLEMENT_DYNAMIC(CChipEditPage_Bga_Compact, CChipEditPage)

BEGIN_MESSAGE_MAP(CChipEditPage_Bga_Compact, CChipEditPage)
    ON_BN_CLICKED(CChipEditPage_Bga_Compact::IDC_COMPACT, OnCompact)
    ON_CONTROL_RANGE(BN_CLICKED, CChipEditPage_Bga_Compact::IDC_VARIANT_FIRST,
                     CChipEditPage_Bga_Compact::IDC_VARIANT_LAST, OnVariant)
END_MESSAGE_MAP()

CChipEditPage_Bga_Compact::CChipEditPage_Bga_Compact() : CChipEditPage(kTemplate)
{
    AddLabel(IDC_JUNCTION_CASE_LABEL, kQuantityResistance);
    AddLabel(IDC_JUNCTION_BOARD_LABEL, kQuantityResistance);
    SetReadOnlyItems({std::begin(kSwitches), std::end(kSwitches)});
}

CChipEditPage_Bga_Compact::~CChipEditPage_Bga_Compact() = default;

// Both resistance edits start read-only whatever the variant; UpdateState is what opens them, and
// only for the custom one.
BOOL CChipEditPage_Bga_Compact::OnInitDialog()
{
    CChipEditPage::OnInitDialog();
    for (const int id : {IDC_JUNCTION_CASE, IDC_JUNCTION_BOARD})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->SetReadOnly(TRUE);
    return TRUE;
}

void CChipEditPage_Bga_Compact::DoDataExchange(CDataExchange* pDX)
{
    CChipEditPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_COMPACT, m_nCompact);
    // The variant is exchanged before the test below, so on saving the test sees the button just
    // chosen. For variants 0 and 1 the resistances are neither read nor written, and their members
    // keep the values they had.
    DDX_Radio(pDX, IDC_VARIANT_FIRST, m_nVariant);
    DDX_Radio(pDX, IDC_FORCED, m_nConvection);
    DDX_Check(pDX, IDC_HEAT_SINK, m_nHeatSink);
    if (m_nVariant != kJedecVariant && m_nVariant != kCustomVariant)
        return;
    // The resistances read as two significant digits; the precision is the program's, so it
    // goes back before anything else writes a number.
    const int precision = SetNumberPrecision(2);
    // The destructor puts the precision back on each way out of the function, including an
    // exception thrown by an exchange that fails.
    struct TRestore
    {
        int precision;
        ~TRestore() { (void)SetNumberPrecision(precision); }
    } restore{precision};
    ExchangeResistance(pDX, IDC_JUNCTION_BOARD, m_junctionBoard, m_shownBoard);
    ExchangeResistance(pDX, IDC_JUNCTION_CASE, m_junctionCase, m_shownCase);
}

// With 12.345 shown as 12, a save that still finds 12 in the field leaves 12.345 in the value,
// while a typed 13 replaces it. The comparison text is read back from the control after writing,
// so both sides have the control's own form.
void CChipEditPage_Bga_Compact::ExchangeResistance(CDataExchange* pDX, int id, double& value,
                                                   CString& shown)
{
    // Two digits are shown: a field left as it was shown keeps the exact value.
    if (pDX->m_bSaveAndValidate && GetDlgItemText(id) == shown)
        return;
    DDX_UnitDouble(pDX, id, value, GetUnitsTable(), kQuantityResistance, false);
    if (!pDX->m_bSaveAndValidate)
        shown = GetDlgItemText(id);
}

void CChipEditPage_Bga_Compact::LoadFromLayout(const CChipObjLayout& layout)
{
    m_nCompact = layout.CompactFlag;
    m_nVariant = layout.CompactVariant;
    m_nConvection = layout.Convection;
    m_nHeatSink = layout.HeatSink;
    m_junctionBoard = layout.Compact.GetJunctionBoard();
    m_junctionCase = layout.Compact.GetJunctionCase();
    if (!GetSafeHwnd())
        return;
    (void)UpdateData(FALSE);
    // This has to follow UpdateData(FALSE): it can reach UpdateState, which takes m_nVariant from
    // the radio buttons and would otherwise replace the loaded variant with the previous
    // selection.
    SetReadOnly(IsReadOnly());
}

// The layout stays untouched when the fields do not read. The resistances go back only for the
// custom variant, since for the others they are not the user's input.
bool CChipEditPage_Bga_Compact::SaveToLayout(CChipObjLayout& layout)
{
    if (!UpdateData(TRUE))
        return false;
    layout.CompactFlag = m_nCompact;
    layout.CompactVariant = m_nVariant;
    layout.Convection = m_nConvection;
    layout.HeatSink = m_nHeatSink;
    if (m_nVariant == kCustomVariant)
        layout.Compact.SetResults(m_junctionBoard, m_junctionCase);
    return true;
}

// The compact check box is not in the list, so it stays usable to switch the rest on again.
// Nothing is cleared; the fields keep their contents.
void CChipEditPage_Bga_Compact::DisableDependents()
{
    EnableDlgItems(GetSafeHwnd(), kDependents, false);
}

void CChipEditPage_Bga_Compact::UpdateState()
{
    HWND const page = GetSafeHwnd();
    m_nVariant = GetRadioIndex(page, IDC_VARIANT_FIRST);
    // Everything is enabled first and then cut back, so going from variant 0 to variant 3 revives
    // the resistances that the earlier pass had disabled.
    EnableDlgItems(page, kDependents, true);
    if (m_nVariant != kJedecVariant && m_nVariant != kCustomVariant)
    {
        constexpr int resistances[] = {IDC_JUNCTION_CASE, IDC_JUNCTION_BOARD, -1};
        EnableDlgItems(page, resistances, false, true);
        return;
    }
    // The cooling matters only to the variants the solver computes.
    constexpr int cooling[] = {IDC_FORCED, IDC_FREE, IDC_HEAT_SINK, -1};
    EnableDlgItems(page, cooling, false);
    for (const int id : {IDC_JUNCTION_CASE, IDC_JUNCTION_BOARD})
        if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id)))
            edit->SetReadOnly(m_nVariant != kCustomVariant);
    double board = 0.0;
    // Under variants 0 and 1 the exchange never fills these edits, so they may hold no number when
    // variant 2 or 3 is picked. The board field alone decides: if it does not read, both become 0;
    // if it reads, both stay.
    if (!GetDlgItemDouble(this, IDC_JUNCTION_BOARD, board, false))
    {
        SetDlgItemDouble(this, IDC_JUNCTION_BOARD, 0.0);
        SetDlgItemDouble(this, IDC_JUNCTION_CASE, 0.0);
    }
}

void CChipEditPage_Bga_Compact::OnCompact()
{
    if (IsDlgButtonChecked(IDC_COMPACT))
        UpdateState();
    else
        DisableDependents();
}

void CChipEditPage_Bga_Compact::OnVariant(UINT /*id*/)
{
    UpdateState();
}

// Leaving read-only mode, the base enables the whole switch list, even variants under an unchecked
// compact box. OnCompact must therefore run after it to disable again what does not apply. In
// read-only mode the base's result stands.
void CChipEditPage_Bga_Compact::SetReadOnly(bool readOnly)
{
    CChipEditPage::SetReadOnly(readOnly);
    if (readOnly || !GetSafeHwnd())
        return;
    OnCompact();
}

// The board editor's components page: the list of placed components and the form that adds,
// updates, clones and removes them.
#include "dialogs/pcb/CPcbComponentsPage.h"

#include "dialogs/pcb/CPcbCloneDlg.h"
#include "dialogs/pcb/CPcbCompLibDlg.h"
#include "dialogs/pcb/CPcbLayoutDlg.h"
#include "dialogs/pcb/PcbDialogSupport.h"

#include "objects/pcb/CPcbCompInstance.h"
#include "objects/pcb/CPcbCompsContainer.h"
#include "objects/pcb/CPcbLayout.h"

#include "ui/IDialogServices.h"
#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"

#include "model/IEditingDialogs.h"
#include "model/UniqueName.h"
#include "model/looks/CVisualProps.h"

#include "foundation/CUnitsTable.h"
#include "foundation/ResMsg.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <span>
#include <utility>

// Edits the sheet's working layout through one form and one list, in which row i of the list
// stands for Placements[i]; the handlers that insert or erase change both at the same index.
// Selecting a row copies the placement into the form with ShowInstance, and Add, Clone and Update
// read it back through ReadInstanceForm, which checks before it stores. Two pieces of state sit
// beside the controls: m_bAutoOverride tells typed power from power written by code, and the
// remembered gap height and conductivity survive changes of the gap kind.
BEGIN_MESSAGE_MAP(CPcbComponentsPage, CPropertyPage)
ON_BN_CLICKED(CPcbComponentsPage::IDC_ADD, OnAdd)
ON_BN_CLICKED(CPcbComponentsPage::IDC_CLONE, OnClone)
ON_BN_CLICKED(CPcbComponentsPage::IDC_UPDATE, OnUpdate)
ON_BN_CLICKED(CPcbComponentsPage::IDC_REMOVE, OnRemove)
ON_BN_CLICKED(CPcbComponentsPage::IDC_REMOVE_ALL, OnRemoveAll)
ON_BN_CLICKED(CPcbComponentsPage::IDC_LIBRARY, OnLibrary)
ON_BN_CLICKED(CPcbComponentsPage::IDC_OVERRIDE, OnOverride)
ON_BN_CLICKED(CPcbComponentsPage::IDC_GAP_MATERIALS, OnGapMaterials)
ON_BN_CLICKED(CPcbComponentsPage::IDC_COLOR, OnColor)
ON_CBN_SELCHANGE(CPcbComponentsPage::IDC_TYPE, OnTypeChange)
ON_CBN_SELCHANGE(CPcbComponentsPage::IDC_GAP_KIND, OnGapKindChange)
ON_EN_CHANGE(CPcbComponentsPage::IDC_POWER, OnPowerChanged)
ON_NOTIFY(LVN_ITEMCHANGED, CPcbComponentsPage::IDC_LIST, OnListChanged)
ON_NOTIFY(NM_DBLCLK, CPcbComponentsPage::IDC_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

namespace
{
constexpr unsigned int kNoTypeId = 4310;
constexpr unsigned int kSelectToUpdateId = 4313;
constexpr unsigned int kDesignatorId = 4321;
/// Column headings: designator, power, type, gap kind; each 100 wide.
constexpr unsigned int kPlacementColumnIds[] = {4334, 4333, 4331, 4332};
// Fallback headings, matched by index with the string ids above; the two lists have to keep the
// same length and order.
constexpr const char* kPlacementColumnTexts[] = {"Ref.Des.", "Power (W)", "Component", "Gap Type"};
constexpr int kPlacementColumnWidth = 100;
// The list position is the stored Rotation, a count of quarter turns: 1 is 90 degrees and 3 is
// 270. The bytes C2 B0 are the degree sign in UTF-8.
constexpr const char* kRotations[] = {"0\xC2\xB0", "90\xC2\xB0", "180\xC2\xB0", "270\xC2\xB0"};
constexpr const char* kSides[] = {"Top", "Bottom"};
// The list position is the stored gap Kind, and ShowGapFields depends on the order: 0 has no
// values, 1 has a height, 2 and 3 have a height and a conductivity.
constexpr const char* kGapKinds[] = {"None", "Air", "Solid Block", "Plate"};
} // namespace

// The layout pointer is taken from the sheet once and may be null; the handlers that change
// placements test it first.
CPcbComponentsPage::CPcbComponentsPage(CPcbLayoutDlg& sheet)
    : CPropertyPage(IDD), m_sheet(sheet), m_pLayout(sheet.GetWorkingLayout()),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

CPcbComponentsPage::~CPcbComponentsPage() = default;

// Null when the document is not a CSorvikDoc or its component list is of another class; the type
// box then stays empty.
CPcbCompsContainer* CPcbComponentsPage::GetProjectTypes() const
{
    const auto* document = dynamic_cast<const CSorvikDoc*>(m_sheet.GetDocument());
    return document ? dynamic_cast<CPcbCompsContainer*>(document->GetPcbComps()) : nullptr;
}

// Also works before the page has its window: without the box, or with nothing selected, the answer
// is null. Otherwise it is the pointer FillTypes stored as item data.
CPcbComp_Box* CPcbComponentsPage::GetChosenType() const
{
    if (!m_types.GetSafeHwnd())
        return nullptr;
    const int index = m_types.GetCurSel();
    return index < 0 ? nullptr : reinterpret_cast<CPcbComp_Box*>(m_types.GetItemData(index));
}

// The boxes are filled before the fresh placement is shown, because ShowInstance selects entries
// in them. The list gets its rows in layout order, which sets up the match between row and
// placement index.
BOOL CPcbComponentsPage::OnInitDialog()
{
    FormatUnitCaption(*this, IDC_POSITION_LABEL, m_pUnits, kPcbUnitLength);
    FormatUnitCaption(*this, IDC_GAP_HEIGHT_LABEL, m_pUnits, kPcbUnitLength);
    FormatUnitCaption(*this, IDC_POWER_LABEL, m_pUnits, kPcbUnitPower);
    FormatUnitCaption(*this, IDC_GAP_K_LABEL, m_pUnits, kPcbUnitConductivity);
    (void)m_types.SubclassDlgItem(IDC_TYPE, this);
    const std::pair<CComboBox*, std::pair<int, std::span<const char* const>>> lists[] = {
        {&m_rotation, {IDC_ROTATION, kRotations}},
        {&m_side, {IDC_SIDE, kSides}},
        {&m_gapKind, {IDC_GAP_KIND, kGapKinds}}};
    for (const auto& [combo, entry] : lists)
        if (combo->SubclassDlgItem(entry.first, this))
            for (const char* text : entry.second)
                (void)combo->AddString(text);
    if (m_list.SubclassDlgItem(IDC_LIST, this))
    {
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        for (int i = 0; i < 4; ++i)
            m_list.InsertColumn(i, LoadResStringOr(kPlacementColumnIds[i], kPlacementColumnTexts[i]), LVCFMT_LEFT,
                                kPlacementColumnWidth);
        if (m_pLayout)
            for (std::size_t i = 0; i < m_pLayout->Placements.size(); ++i)
                WriteRow(m_list.InsertItem(static_cast<int>(i), CString()),
                         *m_pLayout->Placements[i]);
    }
    FillTypes(nullptr);
    const BOOL result = CPropertyPage::OnInitDialog();
    // The form starts with a fresh placement of the first type.
    CPcbCompInstance fresh;
    // With no project types the chosen type is null, and the form shows a placement without one.
    fresh.SetCompType(GetChosenType());
    ShowInstance(fresh);
    return result;
}

// Rebuilds the type box from the project's list and selects the given type. The argument is
// compared as a pointer and not read through, so one that is no longer in the list simply falls
// back to the first entry; an empty list selects nothing.
void CPcbComponentsPage::FillTypes(CPcbComp_Box* chosen)
{
    if (!m_types.GetSafeHwnd())
        return;
    m_types.ResetContent();
    int select = 0;
    if (const CPcbCompsContainer* types = GetProjectTypes())
        for (int i = 0; i < types->GetCount(); ++i)
        {
            const int index = m_types.AddString(types->GetAt(i)->Name);
            (void)m_types.SetItemData(index, reinterpret_cast<DWORD_PTR>(types->GetAt(i)));
            if (types->GetAt(i) == chosen)
                select = index;
        }
    (void)m_types.SetCurSel(m_types.GetCount() > 0 ? select : -1);
}

void CPcbComponentsPage::WriteRow(int row, const CPcbCompInstance& component)
{
    if (row < 0 || !m_list.GetSafeHwnd())
        return;
    // The placement holds its power in internal units; the column shows it in the user's units, or
    // unconverted when there is no units table.
    const double power =
        m_pUnits ? m_pUnits->ToDisplay(kPcbUnitPower, component.GetPower(), false) : component.GetPower();
    const int gap = component.Gap ? component.Gap->Kind : 0;
    m_list.SetItemText(row, 0, component.Name);
    m_list.SetItemText(row, 1, FormatPlainNumber(power));
    m_list.SetItemText(row, 2, component.GetCompType() ? component.GetCompType()->Name : CString());
    // A gap kind outside 0 to 3 gives an empty cell instead of reading past the end of the names.
    m_list.SetItemText(row, 3, gap >= 0 && gap < 4 ? kGapKinds[gap] : "");
}

// Fills the form and changes no placement. Setting a box by code sends no selection notification,
// so the gap fields and the look are updated here directly instead of through OnGapKindChange and
// OnTypeChange.
void CPcbComponentsPage::ShowInstance(const CPcbCompInstance& component)
{
    SetDlgItemText(IDC_NAME, component.Name);
    if (m_types.GetSafeHwnd())
    {
        int index = -1;
        for (int i = 0; i < m_types.GetCount(); ++i)
            if (reinterpret_cast<CPcbComp_Box*>(m_types.GetItemData(i)) == component.GetCompType())
                index = i;
        // A type that is missing from the box leaves the current selection as it is.
        if (index >= 0 || !component.GetCompType())
            (void)m_types.SetCurSel(index >= 0 ? index : m_types.GetCurSel());
    }
    SetDlgItemUnitDouble(this, IDC_X, component.X, m_pUnits, kPcbUnitLength);
    SetDlgItemUnitDouble(this, IDC_Y, component.Y, m_pUnits, kPcbUnitLength);
    (void)m_rotation.SetCurSel(component.Rotation);
    (void)m_side.SetCurSel(component.Side);
    // Writing the field raises the change notification, and with the flag up OnPowerChanged would
    // take it for typing and tick the override box.
    m_bAutoOverride = false;
    SetDlgItemUnitDouble(this, IDC_POWER, component.GetPower(), m_pUnits, kPcbUnitPower);
    m_bAutoOverride = true;
    CheckDlgButton(IDC_OVERRIDE, component.OwnPowerEnabled ? BST_CHECKED : BST_UNCHECKED);
    const int kind = component.Gap ? component.Gap->Kind : 0;
    // A placement without a gap counts as kind 0 and leaves the remembered height and conductivity
    // from before in place.
    if (component.Gap)
    {
        m_gapHeight = component.Gap->Height;
        m_gapConductivity = component.Gap->Conductivity;
    }
    (void)m_gapKind.SetCurSel(kind);
    // Has to follow the selection set above: OnGapKindChange uses it to know which fields held
    // real values before the next change.
    m_nShownGapKind = kind;
    ShowGapFields(kind);
    // A clone, so that OnColor changes the form's look and the placement keeps its own until the
    // form is stored.
    m_look.Assign(component.GetVisualProps() ? component.GetVisualProps()->Clone() : nullptr);
}

// The enabled state set here also steers ReadInstanceForm, which checks the gap fields that are
// enabled and skips the others. For Air the height is open and the conductivity is blank and
// closed; for None both are blank.
void CPcbComponentsPage::ShowGapFields(int kind)
{
    const bool height = kind != 0;
    const bool conductivity = kind == 2 || kind == 3;
    for (int id : {IDC_GAP_HEIGHT, IDC_GAP_HEIGHT_LABEL})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(height ? TRUE : FALSE);
    for (int id : {IDC_GAP_K, IDC_GAP_K_LABEL, IDC_GAP_MATERIALS})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(conductivity ? TRUE : FALSE);
    if (height)
        SetDlgItemUnitDouble(this, IDC_GAP_HEIGHT, m_gapHeight, m_pUnits, kPcbUnitLength);
    else
        SetDlgItemText(IDC_GAP_HEIGHT, "");
    if (conductivity)
        SetDlgItemUnitDouble(this, IDC_GAP_K, m_gapConductivity, m_pUnits, kPcbUnitConductivity);
    else
        SetDlgItemText(IDC_GAP_K, "");
}

void CPcbComponentsPage::OnGapKindChange()
{
    // What the previous kind showed is kept for the next kind that shows it; texts that are
    // not numbers are left out.
    double value = 0.0;
    // Must run before ShowGapFields, which may blank the fields. A height typed under Plate is
    // kept while None is chosen and comes back when Air is picked.
    if (m_nShownGapKind != 0 &&
        GetDlgItemUnitDouble(this, IDC_GAP_HEIGHT, value, m_pUnits, kPcbUnitLength, false))
        m_gapHeight = value;
    if ((m_nShownGapKind == 2 || m_nShownGapKind == 3) &&
        GetDlgItemUnitDouble(this, IDC_GAP_K, value, m_pUnits, kPcbUnitConductivity, false))
        m_gapConductivity = value;
    m_nShownGapKind = std::max(m_gapKind.GetCurSel(), 0);
    ShowGapFields(m_nShownGapKind);
}

// The flag is lowered around the write so that showing the type's power does not count as an
// override. Without a type the field shows 0.
void CPcbComponentsPage::ShowTypePower()
{
    const CPcbComp_Box* type = GetChosenType();
    m_bAutoOverride = false;
    SetDlgItemUnitDouble(this, IDC_POWER, type ? type->Power : 0.0, m_pUnits, kPcbUnitPower);
    m_bAutoOverride = true;
}

// A new type brings its own look into the form. The power follows the type unless the override box
// is ticked, in which case the typed value stays.
void CPcbComponentsPage::OnTypeChange()
{
    if (const CPcbComp_Box* type = GetChosenType())
        m_look.Assign(type->GetVisualProps() ? type->GetVisualProps()->Clone() : nullptr);
    if (IsDlgButtonChecked(IDC_OVERRIDE) != BST_CHECKED)
        ShowTypePower();
}

// Clearing the box puts the type's power back in the field; ticking it keeps the number shown as
// the starting value.
void CPcbComponentsPage::OnOverride()
{
    if (IsDlgButtonChecked(IDC_OVERRIDE) != BST_CHECKED)
        ShowTypePower();
}

// Typing a power ticks the override by itself. Writes made by ShowInstance and ShowTypePower lower
// the flag and pass through without effect.
void CPcbComponentsPage::OnPowerChanged()
{
    if (m_bAutoOverride && IsDlgButtonChecked(IDC_OVERRIDE) != BST_CHECKED)
        CheckDlgButton(IDC_OVERRIDE, BST_CHECKED);
}

// The constant false lets a failing check warn and leave ReadInstanceForm in one return statement.
bool CPcbComponentsPage::Warn(unsigned int messageId, int id)
{
    WarnAndFocusItem(GetSafeHwnd(), messageId, id, true);
    return false;
}

// Checks the whole form before the first write to the component, so a failure or a cancelled name
// question leaves it unchanged. That matters for OnUpdate, which passes the live placement of the
// layout and not a copy.
bool CPcbComponentsPage::ReadInstanceForm(CPcbCompInstance& component,
                                          const CPcbCompInstNameChecker& checker)
{
    CString name;
    GetDlgItemText(IDC_NAME, name);
    if (!checker.IsValid(name.GetString()))
        return Warn(kDesignatorId, IDC_NAME);
    CString resolved;
    // Zero means the question about a taken name was cancelled, which ends the read without a
    // warning.
    if (TRegistry<IEditingDialogs>::Get().ResolveName(checker, name.GetString(), resolved, this) == 0)
        return false;
    SetDlgItemText(IDC_NAME, resolved);
    CPcbComp_Box* type = GetChosenType();
    if (!type)
        return Warn(kNoTypeId, IDC_TYPE);
    double x = 0.0;
    double y = 0.0;
    double power = 0.0;
    if (!GetDlgItemUnitDouble(this, IDC_X, x, m_pUnits, kPcbUnitLength, false))
        return Warn(kPcbNumberId, IDC_X);
    if (!GetDlgItemUnitDouble(this, IDC_Y, y, m_pUnits, kPcbUnitLength, false))
        return Warn(kPcbNumberId, IDC_Y);
    if (!GetDlgItemUnitDouble(this, IDC_POWER, power, m_pUnits, kPcbUnitPower, false))
        return Warn(kPcbNumberId, IDC_POWER);
    const int kind = std::max(m_gapKind.GetCurSel(), 0);
    // The remembered values are the starting point, so a field closed by the gap kind still stores
    // a number: an Air gap keeps the last conductivity although its field is blank.
    double height = m_gapHeight;
    double conductivity = m_gapConductivity;
    const CWnd* heightField = GetDlgItem(IDC_GAP_HEIGHT);
    // A closed field is skipped because its text is blank and would fail as a number. An open one
    // must be above zero; !(height > 0.0) refuses 0, negatives and NaN together.
    if (heightField && heightField->IsWindowEnabled() &&
        (!GetDlgItemUnitDouble(this, IDC_GAP_HEIGHT, height, m_pUnits, kPcbUnitLength, false) ||
         !(height > 0.0)))
        return Warn(kPcbHeightId, IDC_GAP_HEIGHT);
    const CWnd* kField = GetDlgItem(IDC_GAP_K);
    if (kField && kField->IsWindowEnabled() &&
        (!GetDlgItemUnitDouble(this, IDC_GAP_K, conductivity, m_pUnits, kPcbUnitConductivity,
                               false) ||
         !(conductivity > 0.0)))
        return Warn(kPcbConductivityId, IDC_GAP_K);

    component.Name = resolved;
    component.SetCompTypeRef(type);
    component.X = x;
    component.Y = y;
    // A box with nothing selected returns -1, which max turns into 0: no rotation, and the top
    // side below.
    component.Rotation = std::max(m_rotation.GetCurSel(), 0);
    component.Side = std::max(m_side.GetCurSel(), 0);
    // The shown power is stored even without an override; the flag beside it records whether the
    // box was ticked.
    component.OwnPower = power;
    component.OwnPowerEnabled = IsDlgButtonChecked(IDC_OVERRIDE) == BST_CHECKED ? 1 : 0;
    // An existing gap object is reused and a missing one created, so after a successful read the
    // component has one even for kind None.
    if (!component.Gap)
        component.Gap = std::make_unique<CPcbCompInterface>();
    component.Gap->Kind = kind;
    component.Gap->Height = height;
    component.Gap->Conductivity = conductivity;
    // The stored values become the remembered ones, so a later change of gap kind starts from
    // them.
    m_gapHeight = height;
    m_gapConductivity = conductivity;
    component.SetVisualProps(m_look ? m_look->Clone() : nullptr);
    return true;
}

int CPcbComponentsPage::GetSelectedRow() const
{
    return m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Clears the state of all rows first (index -1 addresses them all), so that one row ends up
// selected and focused. A negative row is ignored, which lets callers pass count - 1 for an empty
// list.
void CPcbComponentsPage::SelectRow(int row)
{
    if (row < 0 || !m_list.GetSafeHwnd())
        return;
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

// New placements go right after the selected row, otherwise to the end: with 5 placements and row
// 1 selected the index is 2, with no selection it is 5.
int CPcbComponentsPage::InsertionIndex() const
{
    const int row = GetSelectedRow();
    const int count = m_pLayout ? static_cast<int>(m_pLayout->Placements.size()) : 0;
    return row >= 0 && row < count ? row + 1 : count;
}

// Inserts at the same index in the layout and the list, which keeps row and placement matched. The
// layout must exist and the index must lie between 0 and the number of placements.
void CPcbComponentsPage::InsertPlacement(int index, std::unique_ptr<CPcbCompInstance> component)
{
    // Taken before the move, which empties the pointer. The object itself stays at its address
    // when ownership passes to the layout, so the reference is still good for WriteRow.
    const CPcbCompInstance& placed = *component;
    m_pLayout->Placements.insert(m_pLayout->Placements.begin() + index, std::move(component));
    if (m_list.GetSafeHwnd())
        WriteRow(m_list.InsertItem(index, CString()), placed);
}

void CPcbComponentsPage::OnAdd()
{
    if (!m_pLayout)
        return;
    auto component = std::make_unique<CPcbCompInstance>();
    component->SetCompType(GetChosenType());
    const CPcbCompInstNameChecker checker(m_pLayout, nullptr);
    if (!ReadInstanceForm(*component, checker))
        return;
    const int index = InsertionIndex();
    InsertPlacement(index, std::move(component));
    SelectRow(index);
    SetModified(TRUE);
}

// Checks the form once, then lays out a grid of copies from it; the form's own placement is a
// local and is not inserted itself.
void CPcbComponentsPage::OnClone()
{
    if (!m_pLayout)
        return;
    CPcbCompInstance form;
    form.SetCompType(GetChosenType());
    const CPcbCompInstNameChecker checker(m_pLayout, nullptr);
    if (!ReadInstanceForm(form, checker))
        return;
    CPcbCloneDlg dialog(&form, this);
    if (dialog.DoModal() != IDOK)
        return;
    const int selected = GetSelectedRow();
    // The copies start behind the selected row, so that row keeps its index and can be selected
    // again afterwards.
    int index = InsertionIndex();
    // x outer, y inner; the first copy stands where the form says.
    for (int i = 0; i < dialog.m_nXCount; ++i)
        for (int j = 0; j < dialog.m_nYCount; ++j)
        {
            // With X 10, Y 20, pitches 5 and 8 and two copies each way, the positions are (10,
            // 20), (10, 28), (15, 20) and (15, 28).
            auto copy = std::make_unique<CPcbCompInstance>(form);
            copy->X = form.X + i * dialog.m_xPitch;
            copy->Y = form.Y + j * dialog.m_yPitch;
            CString unique;
            (void)MakeUniqueName(checker, form.Name.GetString(), unique, "-%d", 0);
            copy->Name = unique;
            // Inserted before the next name is made, because the name checker works on the layout
            // and must find the names already given. The growing index keeps the copies in the
            // order they were made.
            InsertPlacement(index++, std::move(copy));
        }
    const int count = m_list.GetSafeHwnd() ? m_list.GetItemCount() : 0;
    // The earlier selection comes back; without one, the last copy is at the end of the list and
    // is selected.
    SelectRow(selected >= 0 ? selected : count - 1);
    SetModified(TRUE);
}

void CPcbComponentsPage::OnUpdate()
{
    const int row = GetSelectedRow();
    if (!m_pLayout || row < 0 || row >= static_cast<int>(m_pLayout->Placements.size()))
    {
        ResMsgWarning(this, kSelectToUpdateId);
        return;
    }
    // The live placement is edited in place. The checker is told which one it is, because the name
    // in the form may be its own.
    CPcbCompInstance& component = *m_pLayout->Placements[static_cast<std::size_t>(row)];
    const CPcbCompInstNameChecker checker(m_pLayout, &component);
    if (!ReadInstanceForm(component, checker))
        return;
    WriteRow(row, component);
    SetModified(TRUE);
}

void CPcbComponentsPage::OnRemove()
{
    const int row = GetSelectedRow();
    if (!m_pLayout || row < 0 || row >= static_cast<int>(m_pLayout->Placements.size()))
        return;
    if (!ResMsgYesNo(this, kPcbRemoveComponentId))
        return;
    // Layout and list drop the same index together; leaving out either step would shift the rows
    // below against their placements.
    m_pLayout->Placements.erase(m_pLayout->Placements.begin() + row);
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    // The row that moved up is selected, or the new last one: removing row 2 of three leaves two
    // rows and selects row 1. After the last removal the value is -1 and SelectRow does nothing.
    SelectRow(row < count ? row : count - 1);
    SetModified(TRUE);
}

void CPcbComponentsPage::OnRemoveAll()
{
    if (!m_pLayout)
        return;
    if (!ResMsgYesNo(this, kPcbRemoveAllComponentsId))
        return;
    m_pLayout->Placements.clear();
    if (m_list.GetSafeHwnd())
        m_list.DeleteAllItems();
    SetModified(TRUE);
}

// Opens the library dialog in select mode. The type box is refilled after a cancel as well, since
// the dialog may have added, renamed or removed project types before it was closed.
void CPcbComponentsPage::OnLibrary()
{
    CPcbComp_Box* before = GetChosenType();
    if (before)
        m_look.Assign(before->GetVisualProps() ? before->GetVisualProps()->Clone() : nullptr);
    CPcbCompLibDlg dialog(before, m_sheet.GetDocument(), 1, this);
    const bool chosen = dialog.DoModal() == IDOK;
    // After a cancel the earlier type is looked up again; if it was removed in the dialog, the
    // first type takes its place.
    FillTypes(chosen ? dialog.GetChosenType() : before);
    if (CPcbComp_Box* type = GetChosenType())
        m_look.Assign(type->GetVisualProps() ? type->GetVisualProps()->Clone() : nullptr);
    if (IsDlgButtonChecked(IDC_OVERRIDE) != BST_CHECKED)
        ShowTypePower();
}

// The field must hold a number above zero before the picker opens, as it is the value the picker
// is given to start from.
void CPcbComponentsPage::OnGapMaterials()
{
    double value = 0.0;
    if (!GetDlgItemUnitDouble(this, IDC_GAP_K, value, m_pUnits, kPcbUnitConductivity, false) ||
        !(value > 0.0))
    {
        (void)Warn(kPcbConductivityId, IDC_GAP_K);
        return;
    }
    if (PickSolidConductivity(*this, IDC_GAP_K, m_pUnits, value))
        SetModified(TRUE);
}

// Edits the form's look; a placement receives it when Add, Clone or Update reads the form.
void CPcbComponentsPage::OnColor()
{
    if (m_look)
        (void)m_look->EditDialog(m_sheet.GetDocument(), this, nullptr);
}

void CPcbComponentsPage::OnListChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Reacts when the selected bit has changed and the row is still selected or focused. A row
    // going from no state to selected and focused is shown; one that gains just the focus has the
    // same selected bit before and after and is skipped.
    if (!m_pLayout || !(info->uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) ||
        (info->uOldState & LVIS_SELECTED) == (info->uNewState & LVIS_SELECTED))
        return;
    const int row = info->iItem;
    // The range check also covers a notification for all rows at once, which carries the index -1.
    if (row >= 0 && row < static_cast<int>(m_pLayout->Placements.size()))
        ShowInstance(*m_pLayout->Placements[static_cast<std::size_t>(row)]);
}

void CPcbComponentsPage::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Posted, not sent, so the library dialog opens after the list has finished handling the
    // double click. A notification code of 0 is a button click, which leads to OnLibrary.
    PostMessage(WM_COMMAND, IDC_LIBRARY, 0);
}

// Insert and Delete act as the Add and Remove buttons while the list has the keyboard; in the edit
// fields they keep their normal use. Returning TRUE stops the key here, so the list does not
// handle it as well.
BOOL CPcbComponentsPage::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_list.GetSafeHwnd() &&
        pMsg->hwnd == m_list.GetSafeHwnd() &&
        (pMsg->wParam == VK_INSERT || pMsg->wParam == VK_DELETE))
    {
        PostMessage(WM_COMMAND, pMsg->wParam == VK_INSERT ? IDC_ADD : IDC_REMOVE, 0);
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// The table-driven package page: exchange, own checks, read-only list and buttons.
#include "dialogs/packages/CChipFieldsPage.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/RangeValidation.h"
#include "ui/CPictureCtrl.h"
#include "ui/NumericExchange.h"

#include "model/props/CModelProps.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>

// Drives a whole package page from a table in which each row gives a control, a kind and a check.
// Fields, values and shown texts are parallel arrays, so one index means the same field in all
// three. DoDataExchange moves values between controls and m_values, and ValidateFields then judges
// m_values, so the exchange has to come first. The kind picks both the exchange routine and the
// unit quantity; a quantity of -1 means no unit label and no units table in the checks. Button
// clicks change a value or a property set held by the page.
int ChipFieldQuantity(EChipFieldKind kind)
{
    switch (kind)
    {
    case EChipFieldKind::Length:
        return CChipEditPage::kQuantityLength;
    case EChipFieldKind::Conductivity:
        return CChipEditPage::kQuantityConductivity;
    case EChipFieldKind::Resistance:
        return CChipEditPage::kQuantityResistance;
    case EChipFieldKind::Power:
        return CChipEditPage::kQuantityPower;
    case EChipFieldKind::Temperature:
        return CChipEditPage::kQuantityTemperature;
    case EChipFieldKind::Density:
        return CChipEditPage::kQuantityDensity;
    case EChipFieldKind::HeatCapacity:
        return CChipEditPage::kQuantityHeatCapacity;
    default:
        return -1;
    }
}

IMPLEMENT_DYNAMIC(CChipFieldsPage, CChipEditPage)

BEGIN_MESSAGE_MAP(CChipFieldsPage, CChipEditPage)
    ON_CONTROL_RANGE(BN_CLICKED, 12900, 13400, OnButton)
END_MESSAGE_MAP()

CChipFieldsPage::CChipFieldsPage(UINT templateId, std::vector<TChipFieldDef> fields,
                                 std::vector<int> setButtons, std::vector<int> leadCounts,
                                 int materialButton, int materialField)
    : CChipEditPage(templateId), m_fields(std::move(fields)), m_values(m_fields.size(), 0.0),
      m_shownTexts(m_fields.size()),
      m_setButtons(std::move(setButtons)), m_leadCounts(std::move(leadCounts)),
      m_nMaterialButton(materialButton), m_nMaterialField(materialField)
{
    // m_fields is declared before m_values and m_shownTexts, so it is already filled when they
    // take its size; the order of the declarations in the class matters.
    std::vector<int> items;
    for (const TChipFieldDef& field : m_fields)
    {
        items.push_back(field.id);
        // The label id is listed for each field, with or without a unit, because ids missing from
        // the template are skipped. A field 13000 has its label at 14000.
        items.push_back(field.id + kLabelOffset);
        if (const int quantity = ChipFieldQuantity(field.kind); quantity >= 0)
            AddLabel(field.id + kLabelOffset, quantity);
    }
    items.insert(items.end(), m_setButtons.begin(), m_setButtons.end());
    if (m_nMaterialButton)
        items.push_back(m_nMaterialButton);
    SetReadOnlyItems(std::move(items));
}

CChipFieldsPage::~CChipFieldsPage() = default;

// The first match wins, so a second row with the same id could not be reached by id.
int CChipFieldsPage::FieldIndex(int id) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// An unknown id reads as 0.0, which a caller cannot tell from a stored zero.
double CChipFieldsPage::GetValue(int id) const
{
    const int index = FieldIndex(id);
    return index < 0 ? 0.0 : m_values[static_cast<std::size_t>(index)];
}

// Only the member changes; the control shows the value after the next UpdateData(FALSE). Until
// then a numeric field whose text is untouched does not overwrite the new value on saving.
void CChipFieldsPage::SetValue(int id, double value)
{
    const int index = FieldIndex(id);
    if (index >= 0)
        m_values[static_cast<std::size_t>(index)] = value;
}

CModelProps* CChipFieldsPage::GetSet(int buttonId) const
{
    // Both lengths are checked because m_sets is filled separately from the buttons and may be
    // shorter. The holder keeps ownership; loading another layout replaces the holders, so the
    // pointer should not be kept across a load.
    for (std::size_t i = 0; i < m_setButtons.size() && i < m_sets.size(); ++i)
        if (m_setButtons[i] == buttonId)
            return m_sets[i].Get();
    return nullptr;
}

BOOL CChipFieldsPage::OnInitDialog()
{
    if (m_nPicture && GetDlgItem(kPictureId))
    {
        m_picture = std::make_unique<CPictureCtrl>();
        if (m_picture->SubclassDlgItem(kPictureId, this))
            m_picture->SetPicture(m_nPicture);
        else
            m_picture.reset();
    }
    for (const TChipFieldDef& field : m_fields)
    {
        // The page has a single combo member, so a table can hold one LeadCount field. The list is
        // filled before the base call below, so that an exchange started there finds the entries
        // to select.
        if (field.kind != EChipFieldKind::LeadCount || !m_leadCombo.SubclassDlgItem(field.id, this))
            continue;
        for (const int count : m_leadCounts)
        {
            // The count travels as item data, so a sorted list, where "100" comes before "44",
            // still returns the right number.
            const int item = m_leadCombo.AddString(FormatString("%d", count));
            (void)m_leadCombo.SetItemData(item, static_cast<DWORD_PTR>(count));
        }
    }
    return CChipEditPage::OnInitDialog();
}

void CChipFieldsPage::ExchangeLeadCount(CDataExchange* pDX, double& value)
{
    if (!m_leadCombo.GetSafeHwnd())
        return;
    if (pDX->m_bSaveAndValidate)
    {
        // No entry chosen reads as -1, which the lead checks refuse.
        const int selected = m_leadCombo.GetCurSel();
        value = selected < 0 ? -1.0 : static_cast<double>(m_leadCombo.GetItemData(selected));
        return;
    }
    // A count that is not in the list leaves -1, which clears the selection instead of showing a
    // wrong entry. Whole numbers of this size are exact as doubles, so comparing with == is sound.
    int selection = -1;
    for (int i = 0; i < m_leadCombo.GetCount(); ++i)
        if (static_cast<double>(m_leadCombo.GetItemData(i)) == value)
            selection = i;
    (void)m_leadCombo.SetCurSel(selection);
}

void CChipFieldsPage::DoDataExchange(CDataExchange* pDX)
{
    CChipEditPage::DoDataExchange(pDX);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
    {
        const TChipFieldDef& field = m_fields[i];
        double& value = m_values[i];
        const bool numeric = field.kind != EChipFieldKind::LeadCount;
        // An untouched numeric field is skipped on saving, so 0.123456 shown as 0.1235 does not
        // turn into 0.1235. The lead count always goes through the exchange, as its item data
        // loses no digits.
        if (numeric && pDX->m_bSaveAndValidate && GetDlgItem(field.id) &&
            GetDlgItemText(field.id) == m_shownTexts[i])
            continue;
        ExchangeField(pDX, field, value);
        if (numeric && !pDX->m_bSaveAndValidate && GetDlgItem(field.id))
            m_shownTexts[i] = GetDlgItemText(field.id);
    }
}

void CChipFieldsPage::ExchangeField(CDataExchange* pDX, const TChipFieldDef& field, double& value)
{
    switch (field.kind)
    {
    case EChipFieldKind::Plain:
        DDX_Double(pDX, field.id, value, field.expressions);
        break;
    case EChipFieldKind::Integer:
    {
        // Values are stored as doubles, so the integer goes through a local copy. The result is
        // written back in both directions: a stored 3.7 becomes 3 even when it is only being
        // shown.
        int count = static_cast<int>(value);
        DDX_Text(pDX, field.id, count);
        value = count;
        break;
    }
    case EChipFieldKind::LeadCount:
        ExchangeLeadCount(pDX, value);
        break;
    default:
        DDX_UnitDouble(pDX, field.id, value, GetUnitsTable(), ChipFieldQuantity(field.kind),
                       field.expressions);
        break;
    }
}

BOOL CChipFieldsPage::ValidateData()
{
    return ValidateFields(0, m_fields.size());
}

// Checks stop at the first field that fails, and `last` may exceed the table. Splitting the range
// lets a caller place its own checks between groups of fields while keeping the order.
BOOL CChipFieldsPage::ValidateFields(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last && i < m_fields.size(); ++i)
    {
        const TChipFieldDef& field = m_fields[i];
        const double value = m_values[i];
        const int quantity = ChipFieldQuantity(field.kind);
        CUnitsTable* const units = quantity < 0 ? nullptr : GetUnitsTable();
        switch (field.check)
        {
        case EChipCheck::None:
            break;
        // A lead count of -1, meaning no entry chosen, fails here just as 0 does.
        case EChipCheck::Positive:
            if (!ValidateGreater(value, 0.0, units, quantity, this, field.id, false))
                return FALSE;
            break;
        case EChipCheck::NotNegative:
            if (!ValidateGreaterOrEqual(value, 0.0, units, quantity, this, field.id, false))
                return FALSE;
            break;
        case EChipCheck::Percent:
            if (!ValidateGreaterOrEqual(value, 0.0, units, quantity, this, field.id, false) ||
                !ValidateLessOrEqual(value, 100.0, units, quantity, this, field.id, false))
                return FALSE;
            break;
        case EChipCheck::Fraction:
            if (!ValidateOpenRange(value, 0.0, 1.0, units, quantity, this, field.id, false))
                return FALSE;
            break;
        case EChipCheck::UnitRange:
            if (!ValidateRangeWithUnits(value, 0.0, 1.0, units, quantity, this, field.id, false))
                return FALSE;
            break;
        }
    }
    return TRUE;
}

void CChipFieldsPage::SetReadOnly(bool readOnly)
{
    // The base call comes first because the material button is in its list and would be enabled
    // again; the picker test below can only disable it.
    CChipEditPage::SetReadOnly(readOnly);
    // Without a picker (none registered) the button has nothing to offer.
    if (m_nMaterialButton && GetSafeHwnd() && !TRegistry<IPropDialogHost>::Get().HasMaterialPicker())
        if (CWnd* button = GetDlgItem(m_nMaterialButton))
            button->EnableWindow(FALSE);
}

// The message range catches clicks from any control numbered 12900 to 13400, so ids that are
// neither the material button nor a set button fall through without effect.
void CChipFieldsPage::OnButton(UINT id)
{
    if (IsReadOnly())
        return;
    const int button = static_cast<int>(id);
    if (button == m_nMaterialButton && m_nMaterialButton != 0)
    {
        const int index = FieldIndex(m_nMaterialField);
        if (index < 0)
            return;
        // The page's own value: the picker reads the fields into it first.
        (void)PickConductivityMaterial(m_values[static_cast<std::size_t>(index)], nullptr);
        return;
    }
    // After a load the page shares its sets with the layout they came from, so an edit made here
    // reaches that layout before SaveToLayout runs.
    if (std::find(m_setButtons.begin(), m_setButtons.end(), button) != m_setButtons.end())
        EditSet(GetSet(button));
}

// The read-only material pages of the selection dialog.
#include "dialogs/editing/CMaterialViewPage.h"

#include "ui/NumericExchange.h"

#include "model/materials/CMaterialGas.h"
#include "model/materials/CMaterialLiquid.h"
#include "model/materials/CMaterialPCM.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/MaterialProperties.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"

#include <span>

namespace
{
/// The quantity the labels are bound with before a page is first shown.
constexpr int kLengthQuantity = 9;

using TRow = CMaterialViewPage::TRow;

// A row's position is also the index of its label in m_labels, so no table may have more than
// kMaxRows rows. The y and z rows have no label of their own, as the one of the x row covers all
// three.
constexpr TRow kSolidRows[] = {{12525, kMatPropConductivityX, 12528},
                               {12526, kMatPropConductivityY, 0},
                               {12527, kMatPropConductivityZ, 0},
                               {12504, kMatPropDensity, 12505},
                               {12506, kMatPropHeatCapacity, 12507}};
constexpr TRow kLiquidRows[] = {{12524, kMatPropConductivity, 12528},
                                {12504, kMatPropDensity, 12505},
                                {12506, kMatPropHeatCapacity, 12507},
                                {12509, kMatPropDynamicViscosity, 12530},
                                {12511, kMatPropExpansionCoefficient, 0}};
constexpr TRow kGasRows[] = {{12519, kMatPropMolecularMass, 12520},
                             {12506, kMatPropHeatCapacity, 12507},
                             {12521, kMatPropMonatomic, 0},
                             {12502, kMatPropCollisionDiameter, 0},
                             {12500, kMatPropCharacteristicEnergy, 0}};
// This table fills all six places of m_labels; a further row needs a larger kMaxRows.
constexpr TRow kPcmRows[] = {{12524, kMatPropConductivity, 12528},
                             {12504, kMatPropDensity, 12505},
                             {12506, kMatPropHeatCapacity, 12507},
                             {12541, kMatPropLatentHeat, 12542},
                             {12543, kMatPropMeltingTemperature, 12544},
                             {12545, kMatPropMeltingRange, 12546}};

struct TPage
{
    UINT templateId;
    std::span<const TRow> rows;
};

const TPage& PageOf(int index)
{
    // The order must match the cases of GetKind, or a page would show one kind's rows while
    // reporting another's class. An index outside 0 to 3 selects the solid page.
    static const TPage kPages[CMaterialViewPage::kPageCount] = {
        {4508, kSolidRows}, {4507, kLiquidRows}, {4506, kGasRows}, {4516, kPcmRows}};
    return kPages[index >= 0 && index < CMaterialViewPage::kPageCount ? index : 0];
}
} // namespace

IMPLEMENT_DYNAMIC(CMaterialViewPage, CDlgPanelBase)

CMaterialViewPage::CMaterialViewPage(int index) : m_nIndex(index) {}

CMaterialViewPage::~CMaterialViewPage() = default;

const CRuntimeClass* CMaterialViewPage::GetKind() const
{
    switch (m_nIndex)
    {
    case 0:
        return RUNTIME_CLASS(CMaterialSolid);
    case 1:
        return RUNTIME_CLASS(CMaterialLiquid);
    case 2:
        return RUNTIME_CLASS(CMaterialGas);
    default:
        return RUNTIME_CLASS(CMaterialPCM);
    }
}

UINT CMaterialViewPage::GetPageTemplate() const
{
    return PageOf(m_nIndex).templateId;
}

BOOL CMaterialViewPage::CreatePage(CWnd* pHost, int placeholderId, IUnitLabelListener* listener)
{
    // Kept before creation starts, since OnInitDialog runs during it and binds the labels to this
    // listener.
    m_pListener = listener;
    return CreateOverControl(GetPageTemplate(), placeholderId, pHost);
}

BOOL CMaterialViewPage::OnInitDialog()
{
    // ShowMaterial writes these texts, so the page must have been created before a material is
    // shown.
    m_strNotDefined = LoadResStringOr(1031, "Not defined");
    m_strYes = LoadResStringOr(1032, "Yes");
    m_strNo = LoadResStringOr(1033, "No");
    const std::span<const TRow> rows = PageOf(m_nIndex).rows;
    // Slots of rows without a label stay unbound, which BindUnits skips. The quantity given here
    // is provisional until BindUnits replaces it.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].label)
            (void)m_labels[i].Bind(this, rows[i].label, kLengthQuantity, m_pUnitsTable,
                                   m_pListener);
    return CDlgPanelBase::OnInitDialog();
}

void CMaterialViewPage::BindUnits()
{
    const std::span<const TRow> rows = PageOf(m_nIndex).rows;
    // The window test also passes over a label whose binding failed in OnInitDialog.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].label && m_labels[i].GetSafeHwnd())
            m_labels[i].SetQuantity(MaterialPropertyUnitKind(rows[i].property));
}

void CMaterialViewPage::ShowMaterial(const CMaterialObj& material)
{
    for (const TRow& row : PageOf(m_nIndex).rows)
    {
        VARIANT value;
        // Starting from an empty variant means a property that GetProperty does not fill in
        // reaches the default case and reads as not defined, instead of showing the previous row's
        // value.
        VariantInit(&value);
        (void)material.GetProperty(row.property, &value);
        // The type of the variant, not the row, selects the format, so the tables need no type
        // column. Integers are written as they are, without unit conversion.
        switch (value.vt)
        {
        case VT_I4:
        {
            CString text;
            text.Format("%d", static_cast<int>(value.lVal));
            SetDlgItemText(row.control, text);
            break;
        }
        case VT_R8:
        {
            const int quantity = MaterialPropertyUnitKind(row.property);
            double shown = value.dblVal;
            // A negative quantity marks a number without a unit, which is shown unconverted, as is
            // any value when there is no units table. The melting range is converted as a
            // difference, so that a unit's offset is not added to it.
            if (quantity >= 0 && m_pUnitsTable)
                shown = m_pUnitsTable->ToDisplay(quantity, shown,
                                                 row.property == kMatPropMeltingRange);
            SetDlgItemDouble(this, row.control, shown);
            break;
        }
        case VT_BOOL:
            // A true VARIANT_BOOL is -1, so the test is for non-zero and not for 1.
            SetDlgItemText(row.control, value.boolVal ? m_strYes : m_strNo);
            break;
        default:
            SetDlgItemText(row.control, m_strNotDefined);
            break;
        }
        // Done for every row, as a variant of a type that falls to the default case may own
        // memory, such as a string.
        VariantClear(&value);
    }
}

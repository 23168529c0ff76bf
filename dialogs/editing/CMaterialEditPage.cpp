// The material edit pages: one exchange for every kind, driven by each kind's field table.
#include "dialogs/editing/CMaterialEditPage.h"

#include "dialogs/editing/CEditMaterialsDlg.h"

#include "ui/NumericExchange.h"

#include "model/materials/MaterialProperties.h"
#include "model/materials/CMaterialObj.h"

#include "foundation/CUnitsTable.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Quantities of the units table.
constexpr int kConductivity = 20;
constexpr int kDensity = 4;
constexpr int kHeatCapacity = 5;
constexpr int kMolecularMass = 12;
constexpr int kViscosity = 26;
constexpr int kLatentHeat = 34;
constexpr int kTemperature = 19;
// The exchange tests quantity >= 0 before it converts, so a field or check with this value passes
// through as a bare number with no unit applied.
constexpr int kPlain = -1;

// Controls shared by several pages.
constexpr int IDC_CONDUCTIVITY = 12524;
constexpr int IDC_CONDUCTIVITY_X = 12525;
constexpr int IDC_CONDUCTIVITY_Y = 12526;
constexpr int IDC_CONDUCTIVITY_Z = 12527;
constexpr int IDC_DENSITY = 12504;
constexpr int IDC_HEAT_CAPACITY = 12506;
constexpr int IDC_VISCOSITY = 12509;
constexpr int IDC_EXPANSION = 12511;
constexpr int IDC_MOLECULAR_MASS = 12519;
constexpr int IDC_MONATOMIC = 12521;
constexpr int IDC_COLLISION_DIAMETER = 12502;
constexpr int IDC_CHARACTERISTIC_ENERGY = 12500;
constexpr int IDC_EMISSIVITY = 12536;
constexpr int IDC_ABSORPTIVITY = 12537;
constexpr int IDC_LATENT_HEAT = 12541;
constexpr int IDC_MELTING_TEMPERATURE = 12543;
constexpr int IDC_MELTING_RANGE = 12545;
// The four check boxes below make a property optional. A page that names 0 in place of one of them
// treats the property as mandatory: heat capacity can be undefined for solids and liquids, but not
// for gases or phase-change materials, though all four use the same edit.
constexpr int IDC_DENSITY_DEFINED = 12533;
constexpr int IDC_HEAT_CAPACITY_DEFINED = 12531;
constexpr int IDC_VISCOSITY_DEFINED = 12532;
constexpr int IDC_EXPANSION_DEFINED = 12535;
constexpr int IDC_CONDUCTIVITY_LABEL = 12528;
constexpr int IDC_DENSITY_LABEL = 12505;
constexpr int IDC_HEAT_CAPACITY_LABEL = 12507;
constexpr int IDC_VISCOSITY_LABEL = 12530;
constexpr int IDC_MOLECULAR_MASS_LABEL = 12520;
constexpr int IDC_LATENT_HEAT_LABEL = 12542;
constexpr int IDC_MELTING_TEMPERATURE_LABEL = 12544;
constexpr int IDC_MELTING_RANGE_LABEL = 12546;

using TField = CMaterialEditPage::TField;
using TLabel = CMaterialEditPage::TLabel;
using TRangeCheck = CMaterialEditPage::TRangeCheck;

// Fields in the order the page writes them into a material.
constexpr TField kSolidFields[] = {
    {IDC_CONDUCTIVITY_X, kMatPropConductivityX, kConductivity, false, 0, false, 0.0},
    {IDC_CONDUCTIVITY_Y, kMatPropConductivityY, kConductivity, false, 0, false, 0.0},
    {IDC_CONDUCTIVITY_Z, kMatPropConductivityZ, kConductivity, false, 0, false, 0.0},
    {IDC_DENSITY, kMatPropDensity, kDensity, false, IDC_DENSITY_DEFINED, false, 0.0},
    {IDC_HEAT_CAPACITY, kMatPropHeatCapacity, kHeatCapacity, false, IDC_HEAT_CAPACITY_DEFINED,
     false, 0.0},
};
// One label serves all three conductivity edits, since x, y and z share a quantity.
constexpr TLabel kSolidLabels[] = {{IDC_CONDUCTIVITY_LABEL, kConductivity},
                                   {IDC_DENSITY_LABEL, kDensity},
                                   {IDC_HEAT_CAPACITY_LABEL, kHeatCapacity}};
// The first number of each check is a position in kSolidFields, not a control or property id.
// Inserting or reordering fields there means renumbering these entries, or a check will silently
// test another field.
constexpr TRangeCheck kSolidChecks[] = {
    {0, false, 0.0}, {1, false, 0.0}, {2, false, 0.0}, {3, false, 0.0}, {4, false, 0.0}};

constexpr TField kLiquidFields[] = {
    {IDC_CONDUCTIVITY, kMatPropConductivity, kConductivity, false, 0, false, 0.0},
    {IDC_DENSITY, kMatPropDensity, kDensity, false, IDC_DENSITY_DEFINED, false, 0.0},
    {IDC_HEAT_CAPACITY, kMatPropHeatCapacity, kHeatCapacity, false, IDC_HEAT_CAPACITY_DEFINED,
     false, 0.0},
    {IDC_VISCOSITY, kMatPropDynamicViscosity, kViscosity, false, IDC_VISCOSITY_DEFINED, false,
     0.0},
    {IDC_EXPANSION, kMatPropExpansionCoefficient, kPlain, false, IDC_EXPANSION_DEFINED, false,
     0.0},
};
// The expansion coefficient has no label because it is a plain number; only fields with a quantity
// need a unit text that follows the user's units.
constexpr TLabel kLiquidLabels[] = {{IDC_CONDUCTIVITY_LABEL, kConductivity},
                                    {IDC_DENSITY_LABEL, kDensity},
                                    {IDC_HEAT_CAPACITY_LABEL, kHeatCapacity},
                                    {IDC_VISCOSITY_LABEL, kViscosity}};
constexpr TRangeCheck kLiquidChecks[] = {
    {0, false, 0.0}, {1, false, 0.0}, {2, false, 0.0}, {3, false, 0.0}, {4, false, 0.0}};

constexpr TField kGasFields[] = {
    {IDC_MOLECULAR_MASS, kMatPropMolecularMass, kMolecularMass, false, 0, false, 0.0},
    {IDC_HEAT_CAPACITY, kMatPropHeatCapacity, kHeatCapacity, false, 0, false, 0.0},
    {IDC_MONATOMIC, kMatPropMonatomic, kPlain, false, 0, true, 0.0},
    {IDC_COLLISION_DIAMETER, kMatPropCollisionDiameter, kPlain, false, 0, false, 0.0},
    {IDC_CHARACTERISTIC_ENERGY, kMatPropCharacteristicEnergy, kPlain, false, 0, false, 0.0},
};
constexpr TLabel kGasLabels[] = {{IDC_MOLECULAR_MASS_LABEL, kMolecularMass},
                                 {IDC_HEAT_CAPACITY_LABEL, kHeatCapacity}};
// Field 2, the monatomic flag, has no range. Checks run in the order listed, so when both are out
// of range the characteristic energy (field 4) is reported before the collision diameter (field
// 3).
constexpr TRangeCheck kGasChecks[] = {{0, false, 0.0}, {1, false, 0.0}, {4, false, 0.0},
                                      {3, false, 0.0}};

constexpr TField kSurfaceFields[] = {
    {IDC_EMISSIVITY, kMatPropEmissivity, kPlain, false, 0, false, 0.9},
    {IDC_ABSORPTIVITY, kMatPropSolarAbsorptivity, kPlain, false, 0, false, 0.9},
};
// Two entries for one field form an open interval: each value must lie above 0 and below 1. The
// start value 0.9 passes both; an emissivity of 1.2 passes the first entry and fails the second.
constexpr TRangeCheck kSurfaceChecks[] = {
    {0, false, 0.0}, {0, true, 1.0}, {1, false, 0.0}, {1, true, 1.0}};

// Start values are in internal units, as they go straight into m_values and are converted only
// when shown. The melting range is the one field marked as a difference, so it is converted
// without the unit's offset while the melting temperature above it is converted with it.
constexpr TField kPcmFields[] = {
    {IDC_CONDUCTIVITY, kMatPropConductivity, kConductivity, false, 0, false, 0.2},
    {IDC_DENSITY, kMatPropDensity, kDensity, false, 0, false, 790.0},
    {IDC_HEAT_CAPACITY, kMatPropHeatCapacity, kHeatCapacity, false, 0, false, 2890.0},
    {IDC_LATENT_HEAT, kMatPropLatentHeat, kLatentHeat, false, 0, false, 173400.0},
    {IDC_MELTING_TEMPERATURE, kMatPropMeltingTemperature, kTemperature, false, 0, false, 328.15},
    {IDC_MELTING_RANGE, kMatPropMeltingRange, kTemperature, true, 0, false, 0.1},
};
constexpr TLabel kPcmLabels[] = {
    {IDC_CONDUCTIVITY_LABEL, kConductivity},   {IDC_DENSITY_LABEL, kDensity},
    {IDC_HEAT_CAPACITY_LABEL, kHeatCapacity},  {IDC_LATENT_HEAT_LABEL, kLatentHeat},
    {IDC_MELTING_TEMPERATURE_LABEL, kTemperature}, {IDC_MELTING_RANGE_LABEL, kTemperature}};
constexpr TRangeCheck kPcmChecks[] = {{0, false, 0.0}, {1, false, 0.0}, {2, false, 0.0},
                                      {3, false, 0.0}, {4, false, 0.0}, {5, false, 0.0}};
} // namespace

IMPLEMENT_DYNAMIC(CMaterialEditPage, CDlgPanelBase)

CMaterialEditPage::CMaterialEditPage(UINT templateId, std::span<const TField> fields,
                                     std::span<const TLabel> labels,
                                     std::span<const TRangeCheck> checks)
    : m_nTemplate(templateId), m_fields(fields), m_labelTable(labels), m_checks(checks)
{
    // The page keeps only spans of the tables, so these must outlive it; the ones in this file are
    // static. m_values and m_defined run parallel to m_fields and share its index, which is also
    // the index that GetValue, IsDefined and the range checks use.
    m_values.resize(m_fields.size());
    m_defined.resize(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        m_values[i] = m_fields[i].start;
        // Optional properties begin undefined and all others defined, so a new liquid page starts
        // with 1, 0, 0, 0, 0. Nothing later clears the 1 of a mandatory field, which lets
        // StoreToMaterial test m_defined without asking whether the field is optional.
        m_defined[i] = m_fields[i].check ? 0 : 1;
    }
}

CMaterialEditPage::~CMaterialEditPage() = default;

BOOL CMaterialEditPage::CreatePage(int placeholderId, CWnd* pHost)
{
    return CreatePageFromTemplate(m_nTemplate, placeholderId, pHost);
}

BOOL CMaterialEditPage::CreatePageFromTemplate(UINT templateId, int placeholderId, CWnd* pHost)
{
    // Set before the window is created, because OnInitDialog runs during creation and hands the
    // owner to the labels as their listener. A host of another class gives null, and the labels
    // then have no listener.
    m_pOwner = dynamic_cast<CEditMaterialsDlg*>(pHost);
    return CreateOverControl(templateId, placeholderId, pHost);
}

BOOL CMaterialEditPage::OnInitDialog()
{
    IUnitLabelListener* listener = m_pOwner;
    // Emptied first so that creating the page's window again does not leave labels of the earlier
    // window in the list.
    m_labels.clear();
    for (const TLabel& label : m_labelTable)
    {
        auto bound = std::make_unique<CUnitLabel>();
        // A label that fails to bind is dropped here, so RefreshUnitLabels meets only bound ones.
        // Holding them by pointer keeps each label at its address while the vector grows.
        if (bound->Bind(this, label.control, label.quantity, m_pUnitsTable, listener))
            m_labels.push_back(std::move(bound));
    }
    CDlgPanelBase::OnInitDialog();
    // The start values are shown until a material is loaded; undefined optional properties
    // leave their edits empty.
    UpdateData(FALSE);
    // OnOptionalCheck reads the check box, not m_defined, so it has to follow the UpdateData call
    // that sets the boxes. This also makes a material loaded before the window existed appear
    // correctly, since its values already wait in m_values and m_defined.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].check)
            OnOptionalCheck(static_cast<int>(i));
    RefreshUnitLabels();
    return TRUE;
}

void CMaterialEditPage::DoDataExchange(CDataExchange* pDX)
{
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        const TField& field = m_fields[i];
        if (field.flag)
        {
            // The flag is reduced to 0 or 1 in both directions, so after any exchange m_values
            // holds exactly 0.0 or 1.0 for it.
            int checked = m_values[i] != 0.0 ? 1 : 0;
            DDX_Check(pDX, field.control, checked);
            m_values[i] = checked;
            continue;
        }
        if (field.check)
        {
            // The check box goes first because the test below needs its new state when saving.
            // When showing, the edit is filled even for an undefined property; the callers then
            // run OnOptionalCheck, which empties it.
            DDX_Check(pDX, field.check, m_defined[i]);
            // An undefined property keeps its last value: the edit is empty then.
            if (pDX->m_bSaveAndValidate && !m_defined[i])
                continue;
        }
        if (field.difference && m_pUnitsTable)
        {
            // The double exchange has no notion of differences, so the conversion is done by hand
            // around it. With an offset unit such as degrees Celsius, a range of 0.1 K must read
            // 0.1 and not -272.95 or the like. The value is converted back only when saving, so
            // showing it never alters what is stored.
            double shown = m_pUnitsTable->ToDisplay(field.quantity, m_values[i], true);
            DDX_Double(pDX, field.control, shown, false);
            if (pDX->m_bSaveAndValidate)
                m_values[i] = m_pUnitsTable->FromDisplay(field.quantity, shown, true);
        }
        else if (field.quantity >= 0)
            DDX_UnitDouble(pDX, field.control, m_values[i], m_pUnitsTable, field.quantity, false);
        else
            DDX_Double(pDX, field.control, m_values[i], false);
    }
    // Ranges are checked once all fields are read, so an entry that cannot be read is met before
    // one that is out of range. By then m_values already holds the typed numbers; a failure keeps
    // them from the material, not from the page.
    if (pDX->m_bSaveAndValidate && !CheckRanges())
        pDX->Fail();
}

BOOL CMaterialEditPage::CheckRanges()
{
    for (const TRangeCheck& check : m_checks)
    {
        const size_t i = static_cast<size_t>(check.field);
        const TField& field = m_fields[i];
        // The value of an undefined property is a leftover that the user cannot see, so it must
        // not block saving.
        if (field.check && !m_defined[i])
            continue;
        // Both the value and the limit are in internal units; the units table, quantity and
        // difference flag are passed along with them. ValidateLess and ValidateGreater get the
        // control too, so that the failing field can be pointed out.
        const BOOL ok = check.below ? ValidateLess(m_values[i], check.limit, m_pUnitsTable,
                                                   field.quantity, this, field.control,
                                                   field.difference)
                                    : ValidateGreater(m_values[i], check.limit, m_pUnitsTable,
                                                      field.quantity, this, field.control,
                                                      field.difference);
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

BOOL CMaterialEditPage::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                                 AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A non-null pHandlerInfo means the framework is only asking who would handle the command, so
    // the click must not be acted on then. Check boxes are matched through the field table, which
    // spares each kind a message map of its own; other commands go on to the base class.
    if (nCode == BN_CLICKED && !pHandlerInfo)
    {
        for (size_t i = 0; i < m_fields.size(); ++i)
        {
            if (m_fields[i].check && static_cast<UINT>(m_fields[i].check) == nID)
            {
                OnOptionalCheck(static_cast<int>(i));
                return TRUE;
            }
        }
    }
    return CDlgPanelBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMaterialEditPage::OnOptionalCheck(int field)
{
    const size_t i = static_cast<size_t>(field);
    const TField& f = m_fields[i];
    // The box is the source of truth here: m_defined is refreshed from it, whether the call comes
    // from a click or follows an exchange.
    m_defined[i] = IsDlgButtonChecked(f.check) == BST_CHECKED ? 1 : 0;
    if (m_defined[i])
    {
        const double shown =
            f.difference && m_pUnitsTable ? m_pUnitsTable->ToDisplay(f.quantity, m_values[i], true)
                                          : m_values[i];
        if (f.difference)
            SetDlgItemDouble(this, f.control, shown);
        else if (f.quantity >= 0)
            SetDlgItemUnitDouble(this, f.control, m_values[i], m_pUnitsTable, f.quantity);
        else
            SetDlgItemDouble(this, f.control, m_values[i]);
    }
    else
    {
        // The typed number is saved before the edit is emptied, so ticking the box again brings it
        // back: type 950, untick, tick, and 950 is shown. Text that cannot be read leaves the
        // earlier value in m_values.
        double typed = 0.0;
        const BOOL read = f.quantity >= 0 ? GetDlgItemUnitDouble(this, f.control, typed,
                                                                 m_pUnitsTable, f.quantity, false)
                                          : GetDlgItemDouble(this, f.control, typed, false);
        if (read)
            m_values[i] = typed;
        SetDlgItemText(f.control, "");
    }
    EnableOptionalEdit(field);
}

void CMaterialEditPage::EnableOptionalEdit(int field)
{
    const size_t i = static_cast<size_t>(field);
    // Both conditions are needed: a defined property on a read-only page stays disabled, and so
    // does an undefined one on an editable page.
    if (CWnd* edit = GetDlgItem(m_fields[i].control))
        edit->EnableWindow(m_defined[i] && !m_nReadOnly ? TRUE : FALSE);
}

BOOL CMaterialEditPage::StoreToMaterial(CMaterialObj& material)
{
    // All fields are read and checked before the first property is written, so a bad entry cannot
    // leave the material half changed.
    if (!UpdateData(TRUE))
        return FALSE;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        const TField& field = m_fields[i];
        VARIANT value;
        VariantInit(&value);
        // The flag is tested first because it too has m_defined set to 1 and would otherwise be
        // written as a double. An undefined optional property matches neither branch and is passed
        // on as the empty variant made by VariantInit.
        if (field.flag)
            (void)SetVariantBoolFromInt(&value, m_values[i] != 0.0 ? VARIANT_TRUE : 0);
        else if (m_defined[i])
            (void)SetVariantDouble(&value, m_values[i]);
        (void)material.SetProperty(field.property, value);
        VariantClear(&value);
    }
    return TRUE;
}

void CMaterialEditPage::LoadFromMaterial(const CMaterialObj& material)
{
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        const TField& field = m_fields[i];
        if (field.flag)
        {
            int flag = 0;
            if (material.GetBoolProperty(field.property, &flag))
                m_values[i] = flag ? 1.0 : 0.0;
            continue;
        }
        // The return value decides only whether an optional property counts as defined; a
        // mandatory one keeps its 1 even when the material lacks the value.
        const bool has = material.GetDoubleProperty(field.property, &m_values[i]);
        if (field.check)
            m_defined[i] = has ? 1 : 0;
    }
    // Without a window the values are just kept, and OnInitDialog shows them later.
    if (!GetSafeHwnd())
        return;
    // The order matters: this sets the check boxes from m_defined, and OnOptionalCheck then reads
    // them back. Run the other way round, the boxes of the previous material would overwrite what
    // was just loaded.
    UpdateData(FALSE);
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].check)
            OnOptionalCheck(static_cast<int>(i));
}

void CMaterialEditPage::SetReadOnly(int readOnly)
{
    // Stored before the loop because EnableOptionalEdit reads it.
    m_nReadOnly = readOnly;
    if (!GetSafeHwnd())
        return;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        // For an optional field the check box follows the switch directly, while its edit is left
        // to EnableOptionalEdit. Enabling the edit here as well would open the field of an
        // undefined property.
        const int control = m_fields[i].check ? m_fields[i].check : m_fields[i].control;
        if (CWnd* item = GetDlgItem(control))
            item->EnableWindow(readOnly ? FALSE : TRUE);
        if (m_fields[i].check)
            EnableOptionalEdit(static_cast<int>(i));
    }
}

void CMaterialEditPage::RefreshUnitLabels()
{
    for (const auto& label : m_labels)
        label->UpdateUnit();
}

CMaterialEditPage_Solid::CMaterialEditPage_Solid()
    : CMaterialEditPage(IDD, kSolidFields, kSolidLabels, kSolidChecks)
{
}

CMaterialEditPage_Liquid::CMaterialEditPage_Liquid()
    : CMaterialEditPage(IDD, kLiquidFields, kLiquidLabels, kLiquidChecks)
{
}

CMaterialEditPage_Gas::CMaterialEditPage_Gas()
    : CMaterialEditPage(IDD, kGasFields, kGasLabels, kGasChecks)
{
}

// The empty label table fits the fields, which are both plain numbers without units.
CMaterialEditPage_Surface::CMaterialEditPage_Surface()
    : CMaterialEditPage(IDD, kSurfaceFields, {}, kSurfaceChecks)
{
}

CMaterialEditPage_PCM::CMaterialEditPage_PCM()
    : CMaterialEditPage(IDD, kPcmFields, kPcmLabels, kPcmChecks)
{
}

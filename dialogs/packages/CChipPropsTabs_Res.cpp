// The two-resistor panel: its two pages over the layout's resistor set.
#include "dialogs/packages/CChipPropsTabs_Res.h"

#include "dialogs/packages/CRjbCalculator.h"
#include "dialogs/properties/CDependentPropEdit.h"
#include "dialogs/properties/CPowerEditor.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/IPropDialogHost.h"

#include "objects/packages/CChipObjLayout_RES.h"

#include "model/IModelDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/MaterialProperties.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"

#include "platform/window/CDataExchange.h"

namespace
{
using K = EChipFieldKind;
using C = EChipCheck;

/// The kind code of the resistor set.
constexpr int kResistorSetCode = 21;
} // namespace

// Gives both pages the one resistor set they write to. The layout's holder keeps the set, so
// callers must not delete the pointer. The result is null for a layout of another type, which is
// why both SaveToLayout methods test it.
CProps_RES* ResistorSetOf(CChipObjLayout& layout)
{
    auto* resistor = dynamic_cast<CChipObjLayout_RES*>(&layout);
    if (!resistor)
        return nullptr;
    // A set is made only when the layout has none. Replacing an existing one would throw away what
    // the other page has already saved in it.
    if (!resistor->ResistorProps)
        resistor->ResistorProps = ObjRefHolder<CModelProps>(CreateModelProps(kResistorSetCode));
    return resistor->GetResistorProps();
}

// ---- Package -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChipEditPage_RES_Package, CChipFieldsPage)

BEGIN_MESSAGE_MAP(CChipEditPage_RES_Package, CChipFieldsPage)
    ON_BN_CLICKED(CChipEditPage_RES_Package::IDC_ESTIMATE, OnEstimate)
END_MESSAGE_MAP()

CChipEditPage_RES_Package::CChipEditPage_RES_Package()
    : CChipFieldsPage(kTemplate,
                      {{IDC_WIDTH, K::Length, C::Positive},
                       {IDC_LENGTH, K::Length, C::Positive},
                       {IDC_THICKNESS, K::Length, C::Positive},
                       {IDC_JUNCTION_CASE, K::Resistance, C::NotNegative},
                       {IDC_JUNCTION_BOARD, K::Resistance, C::NotNegative},
                       {IDC_JUNCTION_SIDE, K::Resistance, C::NotNegative}},
                      {IDC_ESTIMATE})
{
    // Starting values in the order of the field table: width, length, thickness, then the
    // junction-to-case, board and side resistances. The side value may be 0.0 because its check is
    // NotNegative.
    m_values = {0.04, 0.04, 0.003, 5.0, 5.0, 0.0};
}

// The layout is const, so a missing resistor set is not created here: the three sizes are still
// loaded and the resistances keep their present values. A layout of another type changes nothing.
void CChipEditPage_RES_Package::LoadFromLayout(const CChipObjLayout& layout)
{
    const auto* resistor = dynamic_cast<const CChipObjLayout_RES*>(&layout);
    if (!resistor)
        return;
    SetValue(IDC_WIDTH, layout.Width);
    SetValue(IDC_LENGTH, layout.Length);
    SetValue(IDC_THICKNESS, layout.Thickness);
    if (const CProps_RES* props = resistor->GetResistorProps())
    {
        SetValue(IDC_JUNCTION_CASE, props->GetResistanceJC());
        SetValue(IDC_JUNCTION_BOARD, props->GetResistanceJB());
        SetValue(IDC_JUNCTION_SIDE, props->GetResistanceJS());
    }
    // Before the window exists only the stored values are updated; there are no controls to
    // refresh yet.
    if (GetSafeHwnd())
        (void)UpdateData(FALSE);
}

// The controls are read and the set is found before anything is written, so a refused entry leaves
// the layout's sizes and resistances as they were.
bool CChipEditPage_RES_Package::SaveToLayout(CChipObjLayout& layout)
{
    if (!UpdateData(TRUE))
        return false;
    CProps_RES* props = ResistorSetOf(layout);
    if (!props)
        return false;
    layout.Width = GetValue(IDC_WIDTH);
    layout.Length = GetValue(IDC_LENGTH);
    layout.Thickness = GetValue(IDC_THICKNESS);
    props->SetResistanceJC(GetValue(IDC_JUNCTION_CASE));
    props->SetResistanceJB(GetValue(IDC_JUNCTION_BOARD));
    props->SetResistanceJS(GetValue(IDC_JUNCTION_SIDE));
    return true;
}

void CChipEditPage_RES_Package::OnEstimate()
{
    if (IsReadOnly())
        return;
    CRjbCalculator calculator(this);
    // The calculator leaves its result in a static, which outlives the dialog. It is used only
    // after OK and only when positive, so a cancelled or zero estimate does not overwrite the
    // field.
    if (calculator.DoModal() != IDOK || CRjbCalculator::s_values.rjb <= 0.0)
        return;
    (void)UpdateData(TRUE);
    // The controls are read just before this line and refreshed just after it. Without that first
    // read, the refresh would replace what the user has typed in the other fields with older
    // values.
    SetValue(IDC_JUNCTION_BOARD, CRjbCalculator::s_values.rjb);
    (void)UpdateData(FALSE);
}

// ---- Properties ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChipEditPage_RES_Properties, CChipFieldsPage)

BEGIN_MESSAGE_MAP(CChipEditPage_RES_Properties, CChipFieldsPage)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnPowerCheck)
END_MESSAGE_MAP()

CChipEditPage_RES_Properties::CChipEditPage_RES_Properties()
    : CChipFieldsPage(kTemplate,
                      {{IDC_INITIAL_TEMPERATURE, K::Temperature, C::NotNegative},
                       {IDC_MAX_TEMPERATURE, K::Temperature, C::NotNegative},
                       {IDC_DENSITY, K::Density, C::Positive},
                       {IDC_HEAT_CAPACITY, K::HeatCapacity, C::Positive},
                       {IDC_EMISSIVITY, K::Plain, C::Fraction},
                       {IDC_SOLAR, K::Plain, C::UnitRange}},
                      {})
{
    AddLabel(thermal::IDC_POWER + kLabelOffset, kQuantityPower);
    // A new resistor set's values until a layout is loaded.
    m_initialSet = ObjRefHolder<CModelProps>(CreateModelProps(kResistorSetCode));
    // The values follow the field table's order, with density and heat capacity taken from the new
    // set. The set itself is kept in m_initialSet because the power editor, made later, still
    // needs its heat source.
    if (const auto* props = dynamic_cast<const CProps_RES*>(m_initialSet.Get()))
    {
        m_values = {293.15,
                    573.15,
                    props->GetDensity(),
                    props->GetHeatCapacity(),
                    0.9,
                    0.9};
    }
}

// Unlike the Package page, this one loads nothing at all when the layout has no resistor set,
// because every field here comes from it.
void CChipEditPage_RES_Properties::LoadFromLayout(const CChipObjLayout& layout)
{
    const auto* resistor = dynamic_cast<const CChipObjLayout_RES*>(&layout);
    const CProps_RES* props = resistor ? resistor->GetResistorProps() : nullptr;
    if (!props)
        return;
    // This may be the call that creates the power editor. It is then first filled from the initial
    // set and at once reloaded with the layout's heat source.
    GetPowerEditor().Load(props->GetHeatSource());
    SetValue(IDC_INITIAL_TEMPERATURE, props->GetInitialTemperature());
    SetValue(IDC_MAX_TEMPERATURE, props->GetMaxTemperature());
    SetValue(IDC_DENSITY, props->GetDensity());
    SetValue(IDC_HEAT_CAPACITY, props->GetHeatCapacity());
    SetValue(IDC_EMISSIVITY, props->GetEmissivity());
    SetValue(IDC_SOLAR, props->GetSolarAbsorptivity());
    if (!GetSafeHwnd())
        return;
    ShowPowerType(true);
    (void)UpdateData(FALSE);
}

// Writes nothing until the exchange has succeeded and the layout has proved to be of the right
// type.
bool CChipEditPage_RES_Properties::SaveToLayout(CChipObjLayout& layout)
{
    if (!UpdateData(TRUE))
        return false;
    CProps_RES* props = ResistorSetOf(layout);
    if (!props)
        return false;
    // Depends on the UpdateData(TRUE) above: that exchange makes the editor store the typed power
    // in its heat source, which is copied from here.
    props->GetHeatSource().CopyFrom(GetPowerEditor().GetHeatSource());
    props->SetInitialTemperature(GetValue(IDC_INITIAL_TEMPERATURE));
    props->SetMaxTemperature(GetValue(IDC_MAX_TEMPERATURE));
    props->SetDensity(GetValue(IDC_DENSITY));
    props->SetHeatCapacity(GetValue(IDC_HEAT_CAPACITY));
    props->SetEmissivity(GetValue(IDC_EMISSIVITY));
    props->SetSolarAbsorptivity(GetValue(IDC_SOLAR));
    return true;
}

// Defaulted here, where CPowerEditor is a complete type, because destroying the unique_ptr that
// holds the editor needs its full definition.
CChipEditPage_RES_Properties::~CChipEditPage_RES_Properties() = default;

CPowerEditor& CChipEditPage_RES_Properties::GetPowerEditor()
{
    // Made on first use, with the document the panel gave the page: the editor reads the
    // run's settings when it is made.
    if (m_power)
        return *m_power;
    m_power = std::make_unique<CPowerEditor>(*this, m_pDocument, false);
    // Seeds the editor with a new set's power, so the page has a sensible source even if no layout
    // is ever loaded.
    if (const auto* props = dynamic_cast<const CProps_RES*>(m_initialSet.Get()))
        m_power->Load(props->GetHeatSource());
    // The initial set has served its purpose once the editor is seeded. This branch cannot run
    // again, since m_power is now set.
    m_initialSet = nullptr;
    return *m_power;
}

// Makes the editor before the window, so the document must have been given to the page by this
// point.
BOOL CChipEditPage_RES_Properties::Create(CWnd* host, bool inLibraryHost)
{
    (void)GetPowerEditor();
    return CChipFieldsPage::Create(host, inLibraryHost);
}

BOOL CChipEditPage_RES_Properties::OnInitDialog()
{
    // SetUp comes before the base call because any exchange run during that call goes through the
    // editor in DoDataExchange. The type button is set up only afterwards.
    GetPowerEditor().SetUp();
    CChipFieldsPage::OnInitDialog();
    GetPowerEditor().SetUpTypeButton();
    ShowPowerType(true);
    (void)UpdateData(FALSE);
    // TRUE leaves the choice of the first focused control to the dialog manager.
    return TRUE;
}

// Does nothing without a window, since switching the type acts on the power row's controls.
void CChipEditPage_RES_Properties::ShowPowerType(bool initial)
{
    if (GetSafeHwnd())
        GetPowerEditor().Switch(initial);
}

// The power row is not in the field table, so the editor exchanges it separately after the base
// class has done the fields. A refused power fails the whole exchange, which stops SaveToLayout
// and EditMaterial at their UpdateData(TRUE).
void CChipEditPage_RES_Properties::DoDataExchange(CDataExchange* pDX)
{
    CChipFieldsPage::DoDataExchange(pDX);
    if (!GetPowerEditor().Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    // Stored only when reading from the controls; merely showing the values must not alter the
    // power.
    if (pDX->m_bSaveAndValidate)
        GetPowerEditor().StorePower(CPowerEditor::EConstantRule::TransientFromConstant);
}

LRESULT CChipEditPage_RES_Properties::OnPowerCheck(WPARAM wParam, LPARAM /*lParam*/)
{
    GetPowerEditor().OnCheckNotice(wParam);
    return 0;
}

// The base class goes first, and the rules below then settle the items that depend on the physics
// settings or belong to the power row.
void CChipEditPage_RES_Properties::SetReadOnly(bool readOnly)
{
    CChipFieldsPage::SetReadOnly(readOnly);
    if (!GetSafeHwnd())
        return;
    // Editable, the fields follow the run's physics and the power row its type again.
    if (!readOnly)
    {
        const TThermalSettings settings = GetPhysicsSettings();
        // The transient flag counts only together with heat transfer. With transient on and heat
        // transfer off, the initial temperature, density and heat capacity stay disabled.
        const bool transient = settings.heatTransfer && settings.transient;
        EnableItems({IDC_INITIAL_TEMPERATURE, IDC_INITIAL_TEMPERATURE + kLabelOffset, IDC_DENSITY,
                     IDC_DENSITY + kLabelOffset, IDC_HEAT_CAPACITY,
                     IDC_HEAT_CAPACITY + kLabelOffset},
                    transient);
        const bool radiation = settings.heatTransfer && settings.radiation;
        EnableItems({IDC_EMISSIVITY, IDC_EMISSIVITY + kLabelOffset}, radiation);
        // Solar depends on its own flag alone, unlike radiation, which also needs heat transfer.
        EnableItems({IDC_SOLAR, IDC_SOLAR + kLabelOffset}, settings.solar);
        ShowPowerType(true);
        return;
    }
    // The power controls are outside the field table, so they are disabled one by one. An id with
    // no control in the dialog is skipped.
    for (const int id : {thermal::IDC_POWER, thermal::IDC_POWER_TABLE, thermal::IDC_POWER_TYPE,
                         thermal::IDC_JOULE_EDIT, thermal::IDC_JOULE_CHECK})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(FALSE);
}

// Relies on solar being the last entry of the field table. Its index is 5, so the first call
// covers fields 0 to 4 and the second only field 5. A field added after it would go unchecked
// whenever solar is off.
BOOL CChipEditPage_RES_Properties::ValidateData()
{
    // The solar absorptivity counts only while the sun shines on the model.
    const std::size_t solar = static_cast<std::size_t>(FieldIndex(IDC_SOLAR));
    if (!ValidateFields(0, solar))
        return FALSE;
    return GetPhysicsSettings().solar ? ValidateFields(solar, m_fields.size()) : TRUE;
}

// Packs the current fields into a solid and a surface material, lets the user pick others, and
// copies back only what was chosen. It starts from valid input: typed text is read first, and a
// failed check ends the command.
void CChipEditPage_RES_Properties::EditMaterial()
{
    if (IsReadOnly() || !UpdateData(TRUE) || !ValidateData())
        return;
    CMaterialSolid solid;
    // The three 1.0 values only fill the call; of the solid, just density and heat capacity are
    // read back below.
    solid.Init(CString(), 1.0, 1.0, 1.0, GetValue(IDC_DENSITY), GetValue(IDC_HEAT_CAPACITY),
               kMaterialCategoryOthers);
    CMaterialSurface surface;
    surface.Init(CString(), GetValue(IDC_EMISSIVITY), GetValue(IDC_SOLAR));
    bool solidChosen = false;
    bool surfaceChosen = false;
    // When the picker returns false, the fields keep their values.
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(solid, surface, solidChosen,
                                                                   surfaceChosen, this))
        return;
    // One variable serves all four reads. Each field is set only if its own read succeeds, so a
    // property the material lacks cannot pass on the previous one's value.
    double value = 0.0;
    if (solidChosen && solid.GetDoubleProperty(kMatPropDensity, &value))
        SetValue(IDC_DENSITY, value);
    if (solidChosen && solid.GetDoubleProperty(kMatPropHeatCapacity, &value))
        SetValue(IDC_HEAT_CAPACITY, value);
    if (surfaceChosen && surface.GetDoubleProperty(kMatPropEmissivity, &value))
        SetValue(IDC_EMISSIVITY, value);
    if (surfaceChosen && surface.GetDoubleProperty(kMatPropSolarAbsorptivity, &value))
        SetValue(IDC_SOLAR, value);
    (void)UpdateData(FALSE);
}

// ---- Panel ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChipPropsTabs_Res, CChipPropsTabs)

int CChipPropsTabs_Res::s_nRememberedPage = 0;

CChipPropsTabs_Res::CChipPropsTabs_Res(IModelDocument* document)
    : CChipPropsTabs(document, s_nRememberedPage)
{
    // Package is page 0, the value s_nRememberedPage starts with. Either page can be saved first,
    // because ResistorSetOf creates the shared set for whichever needs it.
    AddPage(std::make_unique<CChipEditPage_RES_Package>(), 4926, "Package");
    AddPage(std::make_unique<CChipEditPage_RES_Properties>(), 4928, "Properties");
}

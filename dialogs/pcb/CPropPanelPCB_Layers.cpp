// The PCB property dialog's board and layers page: board values, power, and the layer grid.
#include "dialogs/pcb/CPropPanelPCB_Layers.h"

#include "dialogs/pcb/IArtworkImport.h"

#include "dialogs/properties/CPropDlgTHV.h"
#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/NumericExchange.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbLayer.h"
#include "objects/pcb/CNewPcbLayerEntity.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/materials/CMaterialSurface.h"
#include "model/materials/MaterialProperties.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <iterator>

using namespace thermal;

// Edits a board's conduction mode, dielectric, power, surface values and layers. The constructor
// copies the board group's values into fields, DoDataExchange moves them between fields and
// controls, ValidateData checks them and ApplyData writes them to the board group. Grid edits
// change the layers at once, and those that bear on the board values call RecomputeBoardValues,
// which hands the dielectric to the board group and reads the resulting values back into the
// fields. Mode 3 is manual: the board values are then typed and no recompute takes place.
// RevertData puts the saved mode, dielectric and board values back.
IMPLEMENT_DYNAMIC(CPropPanelPCB_Layers, CDlgPanelBase)

namespace
{
constexpr UINT WM_REFILL_LAYERS = WM_USER + 0x218;
constexpr unsigned int kDeleteAllId = 1236;
constexpr unsigned int kAppNameId = 57344;
constexpr unsigned int kCustomMaterialId = 1731;
/// How far the material list drops below its cell, pixels.
constexpr int kListDrop = 100;

// A listed row brings its own conductivity. The custom row lends its density and heat capacity,
// while its conductivity gives way to the typed one.
constexpr TPcbDielectric kDielectrics[] = {
    {1377, "FR4", 0.3, 1200.0, 880.0},
    {1378, "FR4 (25% fiber)", 0.5, 1200.0, 880.0},
    {1379, "FR4 (30% fiber)", 0.55, 1200.0, 880.0},
    {1729, "Custom", 0.3, 1200.0, 880.0},
};

struct TLayerColumn
{
    unsigned int headingId;
    const char* heading;
    /// -1: a plain number (or text).
    int quantity;
};

// Indexed by grid column, so the order has to match the panel's column constants. EditLayerCell
// converts typed numbers with the quantity given here, and -1 leaves the number unconverted, as
// for the coverage.
constexpr TLayerColumn kLayerColumns[CPropPanelPCB_Layers::kColumnCount] = {
    {1359, "Layer Name", -1},
    {1360, "Material", -1},
    {1730, "Thermal Conductivity (%s)", kUnitThermalConductivity},
    {1361, "Thickness (%s)", kUnitLength},
    {1759, "Position, z (%s)", kUnitLength},
    {1362, "% Coverage", -1},
    {1776, "Current (%s)", kUnitCurrent},
};

/// The unit labels: control and quantity.
constexpr std::pair<int, int> kLayerLabels[] = {
    {CPropPanelPCB_Layers::IDC_POWER_LABEL, kUnitPower},
    {CPropPanelPCB_Layers::IDC_K_IN_PLANE_LABEL, kUnitThermalConductivity},
    {CPropPanelPCB_Layers::IDC_K_THROUGH_LABEL, kUnitThermalConductivity},
    {CPropPanelPCB_Layers::IDC_INITIAL_TEMPERATURE_LABEL, kUnitTemperature},
    {CPropPanelPCB_Layers::IDC_DENSITY_LABEL, kUnitDensity},
    {CPropPanelPCB_Layers::IDC_HEAT_CAPACITY_LABEL, kUnitHeatCapacity},
    {CPropPanelPCB_Layers::IDC_DIELECTRIC_LABEL, kUnitThermalConductivity},
};

// The position in this array is the mode number: 0 imported vias, 1 vias, 2 layers, 3 manual.
// CheckedIndex and CheckIndex turn buttons into m_nMode and back, so reordering the ids would
// change the meaning of a mode held by the board group.
constexpr int kModeIds[] = {
    CPropPanelPCB_Layers::IDC_MODE_IMPORTED_VIAS,
    CPropPanelPCB_Layers::IDC_MODE_VIAS,
    CPropPanelPCB_Layers::IDC_MODE_LAYERS,
    CPropPanelPCB_Layers::IDC_MODE_MANUAL,
};

// Shape 0 is rectangular and 1 cylindrical; shape 2 has no button, so CheckIndex leaves both
// unchecked for it.
constexpr int kShapeIds[] = {CPropPanelPCB_Layers::IDC_RECTANGULAR,
                             CPropPanelPCB_Layers::IDC_CYLINDRICAL};

// Writes four decimals at fixed point: 0.03456 shows as 0.0346.
CString FormatLayerCell(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return CString(text);
}

/// The index of the checked button of the group, -1 when none is.
int CheckedIndex(const CWnd& wnd, const int* ids, int count)
{
    for (int i = 0; i < count; ++i)
        if (wnd.IsDlgButtonChecked(ids[i]) == BST_CHECKED)
            return i;
    return -1;
}

void CheckIndex(CWnd& wnd, const int* ids, int count, int index)
{
    for (int i = 0; i < count; ++i)
        wnd.CheckDlgButton(ids[i], i == index ? BST_CHECKED : BST_UNCHECKED);
}

// Plain columns carry quantity -1 and pass through unchanged, as does each value when there is no
// units table.
double ToShown(const CUnitsTable* units, int quantity, double value)
{
    return units && quantity >= 0 ? units->ToDisplay(quantity, value, false) : value;
}

double FromShown(const CUnitsTable* units, int quantity, double value)
{
    return units && quantity >= 0 ? units->FromDisplay(quantity, value, false) : value;
}
} // namespace

BEGIN_MESSAGE_MAP(CPropPanelPCB_Layers, CDlgPanelBase)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_RECTANGULAR, OnShape)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_CYLINDRICAL, OnShape)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_MODE_IMPORTED_VIAS, OnModeImportedVias)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_MODE_VIAS, OnModeVias)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_MODE_LAYERS, OnModeLayers)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_MODE_MANUAL, OnModeManual)
    ON_CBN_SELCHANGE(CPropPanelPCB_Layers::IDC_DIELECTRIC, OnDielectricChange)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_MATERIAL, OnMaterial)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_VIAS, OnVias)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_ADD_LAYER, OnAddLayer)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_IMPORT, OnImportLayer)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_REMOVE, OnRemoveLayers)
    ON_BN_CLICKED(CPropPanelPCB_Layers::IDC_REMOVE_ALL, OnRemoveAllLayers)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
    ON_MESSAGE(WM_REFILL_LAYERS, OnRefill)
END_MESSAGE_MAP()

const TPcbDielectric* CPropPanelPCB_Layers::GetDielectric(int row)
{
    return row >= 0 && row < static_cast<int>(std::size(kDielectrics)) ? &kDielectrics[row]
                                                                       : nullptr;
}

CString CPropPanelPCB_Layers::GetLayerMaterialName(const CNewPcbLayer& layer)
{
    // The name is worked out from the layer's conductivity alone. The comparison is exact: it
    // holds for the numbers SetLayerMaterial copies from the same table, and a typed conductivity
    // that differs at all reads as Custom.
    for (int row = 0; row < 2; ++row)
        if (const TPcbLayerMaterial* material = GetPcbLayerMaterial(row);
            material && material->conductivity == layer.m_dConductivity)
            return LoadResStringOr(material->nameId, material->name);
    return LoadResStringOr(kCustomMaterialId, "Custom");
}

int CPropPanelPCB_Layers::FindDielectricRow(double conductivity)
{
    // Looks for an exact match in the rows before the custom one: 0.5 gives row 1 and 0.42 gives
    // kCustomDielectric. A custom 0.3 comes back as FR4, which changes nothing, since the two rows
    // have the same density and heat capacity.
    for (int row = 0; row < kCustomDielectric; ++row)
        if (kDielectrics[row].conductivity == conductivity)
            return row;
    return kCustomDielectric;
}

CPropPanelPCB_Layers::CPropPanelPCB_Layers(CNewPcbObj& object, CWnd* dialog,
                                           IModelDocument* document)
    : m_object(object), m_pDialog(dialog), m_pDocument(document),
      m_power(*this, document, false, IDC_POWER, IDC_POWER_TABLE)
{
    m_nIDTemplate = kTemplate;
    m_grid.m_pPanel = this;
    m_grid.SetHelper(this);
    // The artwork coverage is refreshed before a board value is read below, so the saved copies
    // and the fields are both taken after it.
    m_object.UpdateArtworkCoverage();
    m_pBoardGroup = m_object.GetBoardGroup();
    if (m_pBoardGroup)
    {
        double values[3] = {};
        // These copies are what RevertData writes back. The mode is saved as found, while m_nMode
        // below is clamped to 0..3 so that it fits the mode buttons.
        m_pBoardGroup->GetBoardProps(m_savedBoardK, values);
        m_savedBoardValues[0] = values[0];
        m_savedBoardValues[1] = values[1];
        m_pBoardGroup->GetDielectricProps(m_savedDielectric[0], m_savedDielectric[1],
                                          m_savedDielectric[2]);
        m_nSavedMode = m_pBoardGroup->m_nConductionMode;
    }
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_bHeatTransfer = settings.heatTransfer;
    // Radiation counts only together with heat transfer; with heat transfer off,
    // UpdateControlStates keeps the emissivity field disabled.
    m_bRadiation = settings.heatTransfer && settings.radiation;
    m_bTransient = settings.transient;

    // The panel's fields start from the board; the window shows them later.
    if (m_pBoardGroup)
    {
        m_nShape = m_pBoardGroup->m_nBoardShape;
        m_nMode = std::clamp(m_pBoardGroup->m_nConductionMode, 0, 3);
        double k[3] = {};
        double values[3] = {};
        m_pBoardGroup->GetBoardProps(k, values);
        // Of the three conductivity components the first serves as the in-plane value and the
        // third as the one through the board.
        m_kInPlane = k[0];
        m_kThrough = k[2];
        m_density = values[0];
        m_heatCapacity = values[1];
        double density = 0.0;
        double heatCapacity = 0.0;
        m_pBoardGroup->GetDielectricProps(m_dielectricK, density, heatCapacity);
        // The block's properties may be missing; power, initial temperature and emissivity then
        // keep their initial values.
        if (const CProps_SBL* props = m_pBoardGroup->GetBoardBlockProps())
        {
            m_power.Load(props->GetHeatSource());
            m_initialTemperature = props->GetInitialTemperature();
            m_emissivity = props->GetEmissivity();
        }
    }
}

CPropPanelPCB_Layers::~CPropPanelPCB_Layers() = default;

BOOL CPropPanelPCB_Layers::OnInitDialog()
{
    // The labels and kLayerLabels run in step by index, so m_labels must not be longer than that
    // table.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        (void)m_labels[i].Bind(this, kLayerLabels[i].first, kLayerLabels[i].second, GetUnitsTable(),
                               GetHostListener());
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();

    m_power.SetUp();
    m_power.GetBinder().Enable(m_bHeatTransfer ? TRUE : FALSE, FALSE);

    if (CComboBox* dielectric = static_cast<CComboBox*>(GetDlgItem(IDC_DIELECTRIC)))
    {
        dielectric->ResetContent();
        for (int row = 0; row < static_cast<int>(std::size(kDielectrics)); ++row)
        {
            // The item data holds the row in kDielectrics, and GetDielectricRow reads that rather
            // than the item's position.
            const int item = dielectric->AddString(
                LoadResStringOr(kDielectrics[row].nameId, kDielectrics[row].name));
            (void)dielectric->SetItemData(item, static_cast<DWORD_PTR>(row));
        }
        (void)dielectric->SetCurSel(FindDielectricRow(m_dielectricK));
    }

    (void)m_grid.SubclassDlgItem(IDC_GRID, this);
    if (m_grid.GetSafeHwnd())
    {
        m_grid.SetNumberCols(kColumnCount);
        m_grid.SetNumberRows(1);
        m_grid.SetHeadingSizes(36, 0);
        CRect client;
        m_grid.GetClientRect(&client);
        const int t = client.Width();
        // Each column starts from a seventh of the width and the fixed offsets add up to zero, so
        // the widths sum to t. With t at 704, u is 100 and the columns are 132, 120, 124, 84, 84,
        // 84 and 76; the conductivity column takes the remainder of the division.
        const int u = t / 7;
        const int s = 1;
        m_widths[0] = u + 32 * s;
        m_widths[1] = u + 20 * s;
        m_widths[3] = m_widths[4] = m_widths[5] = u - 16 * s;
        m_widths[6] = u - 24 * s;
        m_widths[2] = t - 6 * u + 20 * s;
        UpdateHeadings();
    }

    CDlgPanelBase::OnInitDialog();
    // This comes before UpdateData(FALSE) because, outside manual mode, it recomputes the board
    // fields that the exchange then shows.
    UpdateControlStates();
    (void)UpdateData(FALSE);
    m_power.SetUpTypeButton();
    // Import needs a board that is not cylindrical, a mode other than manual and an available
    // importer. OnShape and UpdateControlStates make the same test, so a change of the rule has to
    // reach all three places.
    EnableDlgItem(Hwnd(), IDC_IMPORT,
                  m_nShape != 1 && m_nMode != 3 && TRegistry<IArtworkImport>::Get().IsAvailable());
    // Shape 2 cannot be changed on this page, so both shape buttons go off; DoDataExchange and
    // OnShape hold on to it as well.
    EnableDlgItem(Hwnd(), IDC_RECTANGULAR, m_nShape != 2);
    EnableDlgItem(Hwnd(), IDC_CYLINDRICAL, m_nShape != 2);
    return TRUE;
}

void CPropPanelPCB_Layers::UpdateHeadings()
{
    if (!m_grid.GetSafeHwnd())
        return;
    const CUnitsTable* units = GetUnitsTable();
    for (int col = 0; col < kColumnCount; ++col)
    {
        CString heading = LoadResStringOr(kLayerColumns[col].headingId, kLayerColumns[col].heading);
        if (kLayerColumns[col].quantity >= 0)
        {
            const TQuantityDef* quantity =
                units ? units->GetQuantity(kLayerColumns[col].quantity) : nullptr;
            const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
            heading.Replace("%s", unit ? unit->GetName().GetString() : "");
        }
        (void)m_grid.SetColHeading(col, heading, m_widths[col]);
    }
}

void CPropPanelPCB_Layers::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
    // The numbers in the cells depend on the selected units as much as the headings do, so both
    // are rewritten.
    UpdateHeadings();
    FillLayerTable();
}

void CPropPanelPCB_Layers::DoDataExchange(CDataExchange* pDX)
{
    CDlgPanelBase::DoDataExchange(pDX);
    // When the power editor refuses its entry the whole exchange fails, so the page's data does
    // not pass with a bad power.
    if (!m_power.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    if (pDX->m_bSaveAndValidate)
    {
        // CheckedIndex gives -1 when no button is checked, and the field then keeps its value;
        // shape 2 is kept whatever the buttons say.
        const int shape = CheckedIndex(*this, kShapeIds, 2);
        if (shape >= 0 && m_nShape != 2)
            m_nShape = shape;
        const int mode = CheckedIndex(*this, kModeIds, 4);
        if (mode >= 0)
            m_nMode = mode;
    }
    else
    {
        CheckIndex(*this, kShapeIds, 2, m_nShape);
        CheckIndex(*this, kModeIds, 4, m_nMode);
    }
    const CUnitsTable* units = GetUnitsTable();
    // The fields stay in internal units and the exchange converts to and from the shown ones;
    // emissivity has no unit and goes through DDX_Double.
    DDX_UnitDouble(pDX, IDC_K_IN_PLANE, m_kInPlane, units, kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_K_THROUGH, m_kThrough, units, kUnitThermalConductivity, false);
    DDX_Double(pDX, IDC_EMISSIVITY, m_emissivity, false);
    DDX_UnitDouble(pDX, IDC_INITIAL_TEMPERATURE, m_initialTemperature, units, kUnitTemperature,
                   false);
    DDX_UnitDouble(pDX, IDC_DENSITY, m_density, units, kUnitDensity, false);
    DDX_UnitDouble(pDX, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity, false);
    DDX_UnitDouble(pDX, IDC_DIELECTRIC_K, m_dielectricK, units, kUnitThermalConductivity, false);
    if (pDX->m_bSaveAndValidate)
        m_power.StorePower(CPowerEditor::EConstantRule::TransientFromConstant);
    else
        FillLayerTable();
}

BOOL CPropPanelPCB_Layers::ValidateData()
{
    // The fields are checked, not the controls, so UpdateData(TRUE) has to come first; the
    // dielectric row alone is read from the list itself. The first value out of range ends the
    // check with FALSE.
    const CUnitsTable* units = GetUnitsTable();
    // Mode 0 takes the board's conductivities from the imported vias and layers: only they go
    // unchecked there; the dielectric, surface and transient values are checked in every mode.
    if (m_nMode != 0)
    {
        if (!ValidateGreaterOrEqual(m_kInPlane, 0.0, units, kUnitThermalConductivity, this,
                                    IDC_K_IN_PLANE, false) ||
            !ValidateGreaterOrEqual(m_kThrough, 0.0, units, kUnitThermalConductivity, this,
                                    IDC_K_THROUGH, false))
            return FALSE;
    }
    // Both limits are open: 0 and 1 are refused, 0.9 passes.
    if (!ValidateGreater(m_emissivity, 0.0, nullptr, -1, this, IDC_EMISSIVITY, false) ||
        !ValidateLess(m_emissivity, 1.0, nullptr, -1, this, IDC_EMISSIVITY, false))
        return FALSE;
    // The typed dielectric counts in every mode but the manual one, where its field is off.
    if (m_nMode != 3 && GetDielectricRow() == kCustomDielectric &&
        !ValidateGreater(m_dielectricK, 0.0, units, kUnitThermalConductivity, this,
                         IDC_DIELECTRIC_K, false))
        return FALSE;
    // These three are checked for a transient run alone and, unlike the emissivity and the custom
    // dielectric, may be exactly 0.
    if (m_bTransient &&
        (!ValidateGreaterOrEqual(m_initialTemperature, 0.0, units, kUnitTemperature, this,
                                 IDC_INITIAL_TEMPERATURE, false) ||
         !ValidateGreaterOrEqual(m_density, 0.0, units, kUnitDensity, this, IDC_DENSITY, false) ||
         !ValidateGreaterOrEqual(m_heatCapacity, 0.0, units, kUnitHeatCapacity, this,
                                 IDC_HEAT_CAPACITY, false)))
        return FALSE;
    return TRUE;
}

int CPropPanelPCB_Layers::GetDielectricRow() const
{
    const auto* dielectric = static_cast<const CComboBox*>(GetDlgItem(IDC_DIELECTRIC));
    const int item = dielectric ? dielectric->GetCurSel() : -1;
    // Without a selection, or before the list exists, the row is worked out from the stored
    // conductivity.
    if (item < 0)
        return FindDielectricRow(m_dielectricK);
    return static_cast<int>(dielectric->GetItemData(item));
}

void CPropPanelPCB_Layers::ApplyData()
{
    if (!m_pBoardGroup)
        return;
    // Manual mode writes the typed board values, the other modes the dielectric. The custom row
    // takes m_dielectricK with its own density and heat capacity, so a typed 0.42 is stored with
    // 1200 and 880.
    if (m_nMode == 3)
        m_pBoardGroup->SetBoardProps(m_kInPlane, m_kThrough, m_density, m_heatCapacity);
    else if (const TPcbDielectric* row = GetDielectric(GetDielectricRow()))
        m_pBoardGroup->SetDielectricProps(
            GetDielectricRow() == kCustomDielectric ? m_dielectricK : row->conductivity,
            row->density, row->heatCapacity);
    if (CProps_SBL* props = m_pBoardGroup->GetBoardBlockProps())
    {
        props->GetHeatSource().CopyFrom(m_power.GetHeatSource());
        props->SetEmissivity(m_emissivity);
        props->SetInitialTemperature(m_initialTemperature);
    }
    m_pBoardGroup->m_nConductionMode = m_nMode;
    m_pBoardGroup->SetBoardShape(m_nShape);
    // This comes last, when the mode and shape are on the board group, so the values read back
    // into the fields belong to the settings just applied.
    if (m_nMode != 3)
        RecomputeBoardValues();
}

void CPropPanelPCB_Layers::RevertData()
{
    if (!m_pBoardGroup)
        return;
    m_pBoardGroup->m_nConductionMode = m_nSavedMode;
    m_pBoardGroup->SetDielectricProps(m_savedDielectric[0], m_savedDielectric[1],
                                      m_savedDielectric[2]);
    // The board values go back last, so they stand as saved whatever restoring the mode and the
    // dielectric did to them.
    m_pBoardGroup->SetBoardProps(m_savedBoardK[0], m_savedBoardK[2], m_savedBoardValues[0],
                                 m_savedBoardValues[1]);
}

void CPropPanelPCB_Layers::SetMode(int mode)
{
    m_nMode = std::clamp(mode, 0, 3);
    if (GetSafeHwnd())
        CheckIndex(*this, kModeIds, 4, m_nMode);
    // The mode goes to the board group at once, ahead of UpdateControlStates, because the
    // recompute started there has the board group work with its current mode. RevertData undoes
    // this from m_nSavedMode.
    if (m_pBoardGroup)
        m_pBoardGroup->m_nConductionMode = m_nMode;
    UpdateControlStates();
}

void CPropPanelPCB_Layers::UpdateControlStates()
{
    const HWND hwnd = Hwnd();
    if (!hwnd)
        return;
    // Typed board values and the layer list exclude each other: manual mode opens the conductivity
    // fields and closes the grid, its buttons and the dielectric, and the other modes do the
    // reverse.
    const bool manual = m_nMode == 3;
    for (const int id : {IDC_K_IN_PLANE, IDC_K_THROUGH, IDC_K_IN_PLANE_LABEL, IDC_K_THROUGH_LABEL})
        EnableDlgItem(hwnd, id, manual);
    EnableDlgItem(hwnd, IDC_MATERIAL,
                  manual && TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
    // Density and heat capacity need manual mode as well as a transient run with heat transfer;
    // the initial temperature needs just the transient run with heat transfer.
    const bool transient = m_bHeatTransfer && m_bTransient;
    for (const int id :
         {IDC_DENSITY, IDC_DENSITY_LABEL, IDC_HEAT_CAPACITY, IDC_HEAT_CAPACITY_LABEL})
        EnableDlgItem(hwnd, id, manual && transient);
    EnableDlgItem(hwnd, IDC_INITIAL_TEMPERATURE, transient);
    EnableDlgItem(hwnd, IDC_INITIAL_TEMPERATURE_LABEL, transient);
    for (const int id : {IDC_GRID, IDC_ADD_LAYER, IDC_REMOVE, IDC_REMOVE_ALL, IDC_DIELECTRIC,
                         IDC_DIELECTRIC_K, IDC_DIELECTRIC_LABEL})
        EnableDlgItem(hwnd, id, !manual);
    EnableDlgItem(hwnd, IDC_IMPORT,
                  !manual && m_nShape != 1 && TRegistry<IArtworkImport>::Get().IsAvailable());
    EnableDlgItem(hwnd, IDC_VIAS, m_nMode == 0 || m_nMode == 1);
    // Imported vias can be chosen when the board has some, but a board already in mode 0 keeps the
    // button enabled, so its current mode is not greyed out.
    const bool importedVias = m_pBoardGroup && !m_pBoardGroup->GetImportedVias().empty();
    EnableDlgItem(hwnd, IDC_MODE_IMPORTED_VIAS, importedVias || m_nMode == 0);
    EnableDlgItem(hwnd, IDC_EMISSIVITY, m_bRadiation);
    EnableDlgItem(hwnd, IDC_EMISSIVITY_LABEL, m_bRadiation);
    // The names go grey while the layers do not count.
    if (m_grid.GetSafeHwnd())
        for (int row = 0; row < m_grid.GetNumberRows(); ++row)
        {
            CCellLook look;
            look.hasTextColor = manual;
            look.textColor = GetSysColor(COLOR_GRAYTEXT);
            (void)m_grid.SetCellLook(kName, row, look);
        }
    // Each change of state outside manual mode also refreshes the board values, so SetMode needs
    // no recompute of its own.
    if (!manual)
        RecomputeBoardValues();
}

void CPropPanelPCB_Layers::ShowBoardValues()
{
    if (!m_pBoardGroup)
        return;
    double k[3] = {};
    double values[3] = {};
    m_pBoardGroup->GetBoardProps(k, values);
    // The fields are updated even without a window, so they follow the board group; the controls
    // are written after the handle test.
    m_kInPlane = k[0];
    m_kThrough = k[2];
    m_density = values[0];
    m_heatCapacity = values[1];
    if (!GetSafeHwnd())
        return;
    const CUnitsTable* units = GetUnitsTable();
    SetDlgItemUnitDouble(this, IDC_K_IN_PLANE, m_kInPlane, units, kUnitThermalConductivity);
    SetDlgItemUnitDouble(this, IDC_K_THROUGH, m_kThrough, units, kUnitThermalConductivity);
    SetDlgItemUnitDouble(this, IDC_DENSITY, m_density, units, kUnitDensity);
    SetDlgItemUnitDouble(this, IDC_HEAT_CAPACITY, m_heatCapacity, units, kUnitHeatCapacity);
    // The dielectric's conductivity is shown too, so choosing a listed row puts its number in the
    // field: 0.5 for FR4 (25% fiber). Switching to Custom then starts from that number.
    SetDlgItemUnitDouble(this, IDC_DIELECTRIC_K, m_dielectricK, units, kUnitThermalConductivity);
}

void CPropPanelPCB_Layers::RecomputeBoardValues()
{
    // Manual mode must stop here, or ShowBoardValues would replace the values the user typed.
    if (m_nMode == 3 || !m_pBoardGroup)
        return;
    const int row = GetDielectricRow();
    const TPcbDielectric* dielectric = GetDielectric(row);
    if (!dielectric)
        return;
    // UpdateControlStates enables this field in each mode but manual; the chosen row then narrows
    // that to Custom.
    EnableDlgItem(Hwnd(), IDC_DIELECTRIC_K, row == kCustomDielectric);
    if (row == kCustomDielectric)
    {
        // The variable starts as the present value, and m_dielectricK changes only if the control
        // exists and its text can be read; unreadable text leaves the previous conductivity in
        // use.
        double typed = m_dielectricK;
        if (GetSafeHwnd() && GetDlgItemUnitDouble(this, IDC_DIELECTRIC_K, typed, GetUnitsTable(),
                                                  kUnitThermalConductivity, false))
            m_dielectricK = typed;
    }
    else
    {
        m_dielectricK = dielectric->conductivity;
    }
    // ShowBoardValues reads the board group right after this call, so the dielectric has to be set
    // first for the shown results to match it.
    m_pBoardGroup->SetDielectricProps(m_dielectricK, dielectric->density, dielectric->heatCapacity);
    ShowBoardValues();
}

void CPropPanelPCB_Layers::FillLayerTable()
{
    if (!m_grid.GetSafeHwnd())
        return;
    const CUnitsTable* units = GetUnitsTable();
    const int count = m_object.GetLayerCount();
    m_grid.SetNumberRows(count);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    for (int row = 0; row < count; ++row)
    {
        const CNewPcbLayer* layer = m_object.GetLayer(row);
        if (!layer)
            continue;
        // The greyed cell is the one StartCellEdit refuses: the coverage of an artwork layer, the
        // current of a uniform one.
        const bool artwork = layer->m_nArtwork != 0;
        (void)m_grid.QuickSetText(kName, row, layer->m_strName);
        (void)m_grid.QuickSetText(kMaterial, row, GetLayerMaterialName(*layer));
        (void)m_grid.QuickSetText(
            kConductivity, row,
            FormatLayerCell(ToShown(units, kUnitThermalConductivity, layer->m_dConductivity)));
        (void)m_grid.QuickSetText(
            kThickness, row, FormatLayerCell(ToShown(units, kUnitLength, layer->m_dThickness)));
        (void)m_grid.QuickSetText(kZ, row,
                                  FormatLayerCell(ToShown(units, kUnitLength, layer->m_dZ)));
        (void)m_grid.QuickSetText(kCoverage, row, FormatLayerCell(layer->m_dCoverage));
        (void)m_grid.QuickSetText(kCurrent, row, FormatLayerCell(layer->m_dCurrent));
        CCellLook look;
        look.hasTextColor = true;
        look.textColor = grey;
        const CCellLook plain;
        (void)m_grid.SetCellLook(kCoverage, row, artwork ? look : plain);
        (void)m_grid.SetCellLook(kCurrent, row, artwork ? plain : look);
        CCellLook name;
        // Repeats the greying done by UpdateControlStates, since this fill sets the look of the
        // name cells anew.
        name.hasTextColor = m_nMode == 3;
        name.textColor = grey;
        (void)m_grid.SetCellLook(kName, row, name);
    }
}

bool CPropPanelPCB_Layers::EditLayerCell(int row, int col, const CString& text)
{
    CNewPcbLayer* layer = m_object.GetLayer(row);
    // The material is refused here because it is picked from a list and goes through
    // SetLayerMaterial.
    if (m_bClosing || !layer || col < 0 || col >= kColumnCount || col == kMaterial)
        return false;
    if (col == kName)
    {
        // An empty text is accepted too, but OnRemoveLayers passes over a layer without a name.
        layer->m_strName = text;
        FillLayerTable();
        return true;
    }
    double shown = 0.0;
    if (!ParseDouble(text.GetString(), shown))
    {
        // Refilling puts the layer's own value back in place of text that is no number.
        FillLayerTable();
        return false;
    }
    const CUnitsTable* units = GetUnitsTable();
    const double value = FromShown(units, kLayerColumns[col].quantity, shown);
    bool taken = true;
    switch (col)
    {
    case kConductivity:
        layer->m_dConductivity = value;
        break;
    case kThickness:
        layer->m_dThickness = value;
        break;
    case kZ:
    {
        const double top = m_pBoardGroup ? m_pBoardGroup->GetSize().z : 0.0;
        // The layer's upper face must not pass the board's top. With a top of 0.0016 and a
        // thickness of 0.0001, a z of 0.0014 is taken (0.0015) and 0.00155 refused (0.00165).
        // Without a board group the top is 0.
        taken = value + layer->m_dThickness <= top;
        if (taken)
            layer->m_dZ = value;
        break;
    }
    case kCoverage:
        // Artwork layers take their coverage from the artwork.
        taken = layer->m_nArtwork == 0 && value >= 0.0 && value <= 100.0;
        if (taken)
            layer->m_dCoverage = value;
        break;
    default:
        // The current is the one column left for this branch, and a uniform layer takes none.
        taken = layer->m_nArtwork != 0;
        if (taken)
            layer->m_dCurrent = value;
        break;
    }
    FillLayerTable();
    // A recompute follows a taken change of conductivity, thickness or coverage; a new position or
    // current does not start one.
    if (taken && (col == kConductivity || col == kThickness || col == kCoverage))
        RecomputeBoardValues();
    return taken;
}

bool CPropPanelPCB_Layers::SetLayerMaterial(int row, int materialRow)
{
    CNewPcbLayer* layer = m_object.GetLayer(row);
    const TPcbLayerMaterial* material = GetPcbLayerMaterial(materialRow);
    if (m_bClosing || !layer || !material)
        return false;
    // The three values are copied into the layer. GetLayerMaterialName later finds the name from
    // the conductivity, so both have to use the same material table.
    layer->m_dConductivity = material->conductivity;
    layer->m_dDensity = material->density;
    layer->m_dHeatCapacity = material->heatCapacity;
    FillLayerTable();
    RecomputeBoardValues();
    return true;
}

bool CPropPanelPCB_Layers::ToggleArtworkShown(int row)
{
    CNewPcbLayer* layer = m_object.GetLayer(row);
    // A uniform layer has no artwork to show or hide, so its flag is left alone.
    if (!layer || layer->m_nArtwork == 0)
        return false;
    layer->m_nVisible = layer->m_nVisible ? 0 : 1;
    FillLayerTable();
    return true;
}

bool CPropPanelPCB_Layers::StartCellEdit()
{
    // Double click and F2 both end up here, so this test keeps either from opening an editor while
    // the layers do not count.
    if (!m_grid.GetSafeHwnd() || m_nMode == 3)
        return false;
    const int row = m_grid.GetCurrentRow();
    const int col = m_grid.GetCurrentCol();
    const CNewPcbLayer* layer = m_object.GetLayer(row);
    if (!layer || col < 0 || col >= kColumnCount)
        return false;
    // Coverage is typed for uniform layers, the current for artwork layers.
    if ((col == kCoverage && layer->m_nArtwork != 0) || (col == kCurrent && layer->m_nArtwork == 0))
        return false;
    // The material gets a drop-down list of its own; the other editable columns are typed as text.
    if (col != kMaterial)
    {
        if (!m_grid.StartTextEdit())
            return false;
        m_nEditedColumn = col;
        return true;
    }
    CRect cell;
    if (!m_grid.GetCellRect(col, row, &cell))
        return false;
    // A combo box's height includes its drop-down part, so a cell 20 pixels high gives a rectangle
    // of 120; without the extra height the list would have no room to open.
    cell.bottom += kListDrop;
    CInPlaceComboBox* list = CInPlaceComboBox::CreateInCell(&m_grid, cell, this);
    if (!list)
        return false;
    // Row 2 is the fallback, selected when neither of the first two conductivities equals the
    // layer's. Testing for current == 2 in the loop keeps the first match.
    int current = 2;
    for (int material = 0; material < 3; ++material)
    {
        const TPcbLayerMaterial* row3 = GetPcbLayerMaterial(material);
        (void)list->AddString(LoadResStringOr(row3->nameId, row3->name));
        if (material < 2 && current == 2 && row3->conductivity == layer->m_dConductivity)
            current = material;
    }
    (void)list->SetCurSel(current);
    // The row is remembered because OnEditEnd is given the reason and the editor, but not the
    // cell.
    m_nComboRow = row;
    m_nEditedColumn = col;
    list->SetFocus();
    return true;
}

BOOL CPropPanelPCB_Layers::OnEditEnd(int reason, CInPlaceComboBox* editor)
{
    // The row is taken and cleared first, so a second end notice finds -1 and changes nothing.
    const int row = m_nComboRow;
    m_nComboRow = -1;
    m_nEditedColumn = kNoColumn;
    // Escape and Tab drop the choice; another reason, such as loss of focus, applies the selected
    // material.
    if (m_bClosing || !editor || row < 0 || reason == kEditEndEscape || reason == kEditEndTab)
        return TRUE;
    (void)SetLayerMaterial(row, editor->GetSelection());
    return TRUE;
}

// The cast null selects the AddLayer overload that takes a CNewPcbLayer pointer. The recompute
// then lets the board values take in the new layer.
void CPropPanelPCB_Layers::OnAddLayer()
{
    (void)m_object.AddLayer(static_cast<const CNewPcbLayer*>(nullptr));
    FillLayerTable();
    RecomputeBoardValues();
}

void CPropPanelPCB_Layers::OnRemoveLayers()
{
    int first = -1;
    int last = -1;
    if (!m_grid.GetSafeHwnd() || !m_grid.GetSelectedRange(nullptr, &first, nullptr, &last))
        return;
    // From the last row of the block to the first; a layer without a name stays.
    bool removed = false;
    // Removing a row moves the later ones up, so the walk goes backwards: with rows 2 to 4
    // selected, removing 2 first would make the old row 3 the new row 2, and a forward walk would
    // miss it.
    for (int row = last; row >= first; --row)
    {
        const CNewPcbLayer* layer = m_object.GetLayer(row);
        if (!layer || layer->m_strName.IsEmpty())
            continue;
        m_object.RemoveLayer(row);
        removed = true;
    }
    // When the selection held nothing but unnamed layers, nothing has changed and the selection is
    // kept.
    if (!removed)
        return;
    m_grid.ClearSelection();
    FillLayerTable();
    if (m_nMode != 3)
        RecomputeBoardValues();
}

void CPropPanelPCB_Layers::OnRemoveAllLayers()
{
    if (m_object.GetLayerCount() == 0 ||
        MessageBox(LoadResString(kDeleteAllId), LoadResStringOr(kAppNameId, "Sorvik"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The grid is emptied by UpdateData(FALSE), which ends in FillLayerTable; the recompute
    // follows once no layer is left.
    m_object.RemoveAllLayers();
    (void)UpdateData(FALSE);
    RecomputeBoardValues();
}

void CPropPanelPCB_Layers::OnImportLayer()
{
    TArtworkImport import;
    if (!TRegistry<IArtworkImport>::Get().RunImport(this, m_pDocument, import))
        return;
    ImportArtwork(import);
}

void CPropPanelPCB_Layers::ImportArtwork(const TArtworkImport& import)
{
    const TPcbLayerMaterial* material = GetPcbLayerMaterial(import.materialIndex);
    const CUnitsTable* units = GetUnitsTable();
    // No layer is added unless the material index is valid, the import holds artwork and a units
    // table is there to give the scale.
    if (!material || !import.hasArtwork || !units)
        return;
    // This is the internal length of one artwork unit; lengths scale by c and areas by c * c. For
    // millimetres c is 0.001, so a copper area of 2000 becomes 0.002.
    const double c = units->FromUnit(kUnitLength, import.unitIndex, 1.0, false);
    const TPoint3D board = m_pBoardGroup ? m_pBoardGroup->GetSize() : TPoint3D();
    const double boardArea = board.x * board.y;
    for (const TArtworkImportLayer& source : import.layers)
    {
        // A layer whose copper was not measured is left out, since its coverage could not be
        // worked out.
        if (!source.measured)
            continue;
        const double copper = source.copperArea * c * c;
        CNewPcbLayer* layer = m_object.AddLayer(static_cast<const CNewPcbLayer*>(nullptr));
        if (!layer)
            continue;
        layer->m_strName = source.name;
        // The thickness is taken as it stands, without the factor c that the copper area and the
        // bounds get.
        layer->m_dThickness = import.thickness;
        layer->m_dConductivity = material->conductivity;
        layer->m_dDensity = material->density;
        layer->m_dHeatCapacity = material->heatCapacity;
        // A board without area is all copper.
        const double covered =
            (boardArea > DBL_EPSILON ? std::min(1.0, copper / boardArea) : 1.0) * 100.0;
        // On a board of 0.1 by 0.08 a copper area of 0.002 covers 25 percent, and an inverted
        // import gives 75. The cap at 1.0 keeps artwork larger than the board within 100 percent,
        // the limit EditLayerCell also sets.
        layer->m_dCoverage = import.inverted ? 100.0 - covered : covered;
        layer->m_nNegative = import.inverted ? 1 : 0;
        layer->m_dArtworkArea = copper;
        // Marks the layer as artwork: EditLayerCell then refuses a typed coverage and accepts a
        // current, and ToggleArtworkShown works on it.
        layer->m_nArtwork = 1;
        ArtworkPlacement placement;
        // The bounds are scaled here, while the lines and polygons are handed over unscaled,
        // together with the units table and the unit index.
        placement.x0 = source.bounds.min.x * c;
        placement.y0 = source.bounds.min.y * c;
        placement.x1 = source.bounds.max.x * c;
        placement.y1 = source.bounds.max.y * c;
        placement.q = import.orientation;
        for (const pcbartwork::TDXFLine& line : source.lines)
            (void)layer->AddEntity(
                new CNewPcbLayerEntity_Line(line, *units, import.unitIndex, placement));
        for (const pcbartwork::TDXFPolygon& polygon : source.polygons)
            (void)layer->AddEntity(
                new CNewPcbLayerEntity_Polygon(polygon, *units, import.unitIndex, placement));
    }
    // The grid and board values are brought up to date once, after the loop, for all the imported
    // layers together.
    FillLayerTable();
    RecomputeBoardValues();
    if (m_grid.GetSafeHwnd())
        m_grid.Invalidate();
}

void CPropPanelPCB_Layers::OnShape()
{
    const int shape = CheckedIndex(*this, kShapeIds, 2);
    // The choice stays in m_nShape until ApplyData gives it to the board group; here it just
    // decides whether import is open.
    if (shape < 0 || m_nShape == 2)
        return;
    m_nShape = shape;
    EnableDlgItem(Hwnd(), IDC_IMPORT,
                  m_nShape != 1 && m_nMode != 3 && TRegistry<IArtworkImport>::Get().IsAvailable());
}

void CPropPanelPCB_Layers::OnDielectricChange()
{
    RecomputeBoardValues();
}

void CPropPanelPCB_Layers::OnVias()
{
    if (!m_pBoardGroup || !m_pBoardGroup->GetViaProps())
        return;
    // In mode 0 the dialog is given the number of imported vias; the other modes pass -1 in its
    // place.
    const int imported =
        m_nMode == 0 ? static_cast<int>(m_pBoardGroup->GetImportedVias().size()) : -1;
    // The block handed to the dialog is the board group's first child, or null when there is no
    // child or it is not a component.
    CCompObj* block = m_pBoardGroup->GetChildCount() > 0 && m_pBoardGroup->GetChild(0)
                          ? m_pBoardGroup->GetChild(0)->AsCompObj()
                          : nullptr;
    CPropDlgTHV dialog(*m_pBoardGroup->GetViaProps(), block, m_pDocument, this, imported);
    // The dialog works on the board group's own via properties, so after OK the board values are
    // recomputed from them.
    if (dialog.DoModal() == IDOK)
        RecomputeBoardValues();
}

void CPropPanelPCB_Layers::OnMaterial()
{
    double k = m_kInPlane;
    // An unreadable or negative conductivity ends the command before the picker opens, since it is
    // the starting value for all three directions of the solid.
    if (!GetDlgItemUnitDouble(this, IDC_K_IN_PLANE, k, GetUnitsTable(), kUnitThermalConductivity,
                              false) ||
        !ValidateGreaterOrEqual(k, 0.0, GetUnitsTable(), kUnitThermalConductivity, this,
                                IDC_K_IN_PLANE, false))
        return;
    double emissivity = m_emissivity;
    (void)GetDlgItemDouble(this, IDC_EMISSIVITY, emissivity, false);
    CMaterialSolid solid;
    solid.Init(CString(), k, k, k, m_density, m_heatCapacity, kMaterialCategoryOthers);
    CMaterialSurface surface;
    surface.Init(CString(), emissivity, 0.0);
    bool solidChosen = false;
    bool surfaceChosen = false;
    if (!TRegistry<IPropDialogHost>::Get().PickMaterialAndSurface(solid, surface, solidChosen,
                                                                  surfaceChosen, this))
        return;
    (void)UpdateData(TRUE);
    // The typed fields have just been read from the controls, so the final UpdateData(FALSE) does
    // not replace them with older values. The picked properties are laid over them in between.
    double value = 0.0;
    // Each property is taken separately: one that the chosen material cannot give leaves its field
    // as it was typed.
    if (solidChosen && solid.GetDoubleProperty(kMatPropConductivityX, &value))
        m_kInPlane = value;
    if (solidChosen && solid.GetDoubleProperty(kMatPropDensity, &value))
        m_density = value;
    if (solidChosen && solid.GetDoubleProperty(kMatPropHeatCapacity, &value))
        m_heatCapacity = value;
    if (surfaceChosen && surface.GetDoubleProperty(kMatPropEmissivity, &value))
        m_emissivity = value;
    (void)UpdateData(FALSE);
}

LRESULT CPropPanelPCB_Layers::OnCheckChanged(WPARAM wParam, LPARAM)
{
    m_power.OnCheckNotice(wParam);
    return 0;
}

LRESULT CPropPanelPCB_Layers::OnRefill(WPARAM, LPARAM)
{
    // A refill posted by OnEditFinish may arrive after closing has begun, and the table is then
    // left alone.
    if (!m_bClosing)
        FillLayerTable();
    return 0;
}

void CPropPanelPCB_Layers::OnClick(const CGridClick& click)
{
    // The release over a layer's icon shows or hides its artwork.
    if (click.button == MK_LBUTTON && !click.down && click.col == kName &&
        click.point.x < kIconHitWidth)
        (void)ToggleArtworkShown(click.row);
}

void CPropPanelPCB_Layers::OnDoubleClick(const CGridClick& click)
{
    if (click.row >= 0 && click.col >= 0)
        (void)StartCellEdit();
}

void CPropPanelPCB_Layers::OnKeyDown(UINT* vcKey)
{
    // A handled key is set to 0, which leaves the grid no Insert, Delete or F2 of its own to act
    // on; other keys pass through unchanged.
    if (!vcKey)
        return;
    switch (*vcKey)
    {
    case VK_INSERT:
        OnAddLayer();
        *vcKey = 0;
        return;
    case VK_DELETE:
        OnRemoveLayers();
        *vcKey = 0;
        return;
    case VK_F2:
        (void)StartCellEdit();
        *vcKey = 0;
        return;
    default:
        return;
    }
}

void CPropPanelPCB_Layers::OnTabBackward()
{
    // With lParam 0 the message moves the focus by direction: wParam 1 goes to the dialog's
    // previous control, 0 to the next.
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CPropPanelPCB_Layers::OnTabForward()
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

BOOL CPropPanelPCB_Layers::CGrid::StartEdit(UINT /*key*/)
{
    // Sends the grid's own edit starts through StartCellEdit, so the rules for manual mode,
    // artwork layers and the material list hold however the edit begins.
    return m_pPanel && m_pPanel->StartCellEdit() ? TRUE : FALSE;
}

BOOL CPropPanelPCB_Layers::CGrid::OnEditFinish(int col, int row, const CString& text,
                                               BOOL cancelled)
{
    if (!m_pPanel || m_pPanel->m_bClosing)
        return TRUE;
    m_pPanel->m_nEditedColumn = kNoColumn;
    // EditLayerCell also gives false for text that is no number, so in the z column such text can
    // keep the editor open just as a position above the top does.
    if (!cancelled && !m_pPanel->EditLayerCell(row, col, text) && col == kZ)
    {
        // A z past the board's top is refused; after Enter, Tab or an arrow the editor stays
        // open for another try.
        const CInPlaceTextBox* editor = GetEditor();
        if (editor && editor->GetLastKey() != 0)
        {
            // The edit goes on, so the column is marked as edited again. Returning FALSE also
            // skips the refill below, which belongs to an edit that has ended.
            m_pPanel->m_nEditedColumn = kZ;
            return FALSE;
        }
    }
    // The grid writes the typed text into the cell after this: the table is rewritten once
    // it has.
    m_pPanel->PostMessage(WM_REFILL_LAYERS, 0, 0);
    return TRUE;
}

// The room dialog's pages.
#include "dialogs/datacenter/CPropPanelRoom.h"

#include "dialogs/datacenter/CCoolMdlPage.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "dialogs/properties/RangeValidation.h"
#include "ui/NumericExchange.h"

#include "objects/datacenter/CRoomSettings.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "model/tree/CGroupObj.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace dc;

// Edits the room's dimensions and the project's global settings through two pages on a common
// base. The base keeps the document and the unit labels, which derived constructors register and
// OnInitDialog binds. Each page loads document values into members, exchanges them with its
// controls, validates them and writes them back. Saving the dimensions also sets the project's
// snap steps and rebuilds the floor and ceiling, while saving the global settings recalculates the
// air's state, so both do more than copy fields.
IMPLEMENT_DYNAMIC(CRoomPageBase, CDlgPanelBase)
IMPLEMENT_DYNAMIC(CPropPanelRoomGeom, CRoomPageBase)
IMPLEMENT_DYNAMIC(CPropPanelRoomGlobal, CRoomPageBase)

BEGIN_MESSAGE_MAP(CPropPanelRoomGeom, CRoomPageBase)
    ON_BN_CLICKED(dc::IDC_RAISED_FLOOR, OnRaisedFloorClicked)
    ON_BN_CLICKED(dc::IDC_DROP_CEILING, OnDropCeilingClicked)
END_MESSAGE_MAP()

namespace
{
/// The turbulence model code of "Eddy Viscosity".
constexpr int kEddyViscosityModel = 3;

} // namespace

// ---- Base -----------------------------------------------------------------------------------

CRoomPageBase::CRoomPageBase(UINT templateId, CSorvikDoc* document)
    : CDlgPanelBase(true), m_pDocument(document)
{
    m_nIDTemplate = templateId;
}

CRoomPageBase::~CRoomPageBase() = default;

// Only records the pair. It is meant for derived constructors, where no window exists yet; a label
// added after OnInitDialog would miss the Bind there.
void CRoomPageBase::AddUnitLabel(int id, int quantity)
{
    m_labels.Add(id, quantity);
}

BOOL CRoomPageBase::OnInitDialog()
{
    // The first point at which the label controls exist, so the ids collected by the constructors
    // are connected to the units table and the host's listener here.
    m_labels.Bind(this, GetUnitsTable(), GetHostListener());
    return CDlgPanelBase::OnInitDialog();
}

void CRoomPageBase::UpdateUnitLabels()
{
    m_labels.Update();
}

// ---- Dimensions -----------------------------------------------------------------------------

CPropPanelRoomGeom::CPropPanelRoomGeom(CSorvikDoc* document)
    : CRoomPageBase(kRoomGeomTemplate, document)
{
    AddUnitLabel(IDC_ROOM_WIDTH_LABEL, kUnitLength);
    AddUnitLabel(IDC_ROOM_HEIGHT_LABEL, kUnitLength);
    AddUnitLabel(IDC_ROOM_DEPTH_LABEL, kUnitLength);
    AddUnitLabel(IDC_FLOOR_HEIGHT_LABEL, kUnitLength);
    AddUnitLabel(IDC_TILE_SIZE_LABEL, kUnitLength);
    AddUnitLabel(IDC_CEILING_HEIGHT_LABEL, kUnitLength);
}

CPropPanelRoomGeom::~CPropPanelRoomGeom() = default;

BOOL CPropPanelRoomGeom::OnInitDialog()
{
    CRoomPageBase::OnInitDialog();
    // Repeated after the base class's setup because a load before the window existed could not
    // reach the controls.
    UpdateEnabling();
    return TRUE;
}

void CPropPanelRoomGeom::LoadFromDocument()
{
    if (!m_pDocument)
        return;
    // The room's size is that of the model's root group: x is the width, y the height and z the
    // depth. SaveToDocument passes the three on in the same order. Without a root the members keep
    // their values.
    if (CGroupObj* root = m_pDocument->GetModelRoot())
    {
        const TPoint3D size = root->GetSize();
        m_width = size.x;
        m_height = size.y;
        m_depth = size.z;
    }
    // Floor and ceiling data come from a separate object, so either part loads even if the other
    // is absent.
    if (const CRoomSettings* room = FindRoomSettings(m_pDocument))
    {
        m_bRaisedFloor = room->RaisedFloor ? 1 : 0;
        m_floorHeight = room->FloorHeight;
        m_tileSize = room->TileSize;
        m_floorLeakage = room->FloorLeakage;
        m_bDropCeiling = room->DropCeiling ? 1 : 0;
        m_ceilingHeight = room->CeilingHeight;
        m_ceilingLeakage = room->CeilingLeakage;
        m_bReturnDucts = room->ReturnDucts ? 1 : 0;
    }
    UpdateEnabling();
}

// Greys the fields of a floor or ceiling that is switched off. Only the controls change; the
// members keep their numbers, so switching the box back on within the dialog brings them back into
// use.
void CPropPanelRoomGeom::UpdateEnabling()
{
    static const int kFloor[] = {IDC_FLOOR_HEIGHT,    IDC_FLOOR_HEIGHT_LABEL, IDC_TILE_SIZE,
                                 IDC_TILE_SIZE_LABEL, IDC_FLOOR_LEAKAGE,      IDC_FLOOR_LEAKAGE_LABEL,
                                 -1};
    static const int kCeiling[] = {IDC_CEILING_HEIGHT, IDC_CEILING_HEIGHT_LABEL,
                                   IDC_CEILING_LEAKAGE, IDC_CEILING_LEAKAGE_LABEL,
                                   IDC_RETURN_DUCTS, -1};
    EnableDlgItems(GetSafeHwnd(), kFloor, m_bRaisedFloor != 0);
    EnableDlgItems(GetSafeHwnd(), kCeiling, m_bDropCeiling != 0);
}

void CPropPanelRoomGeom::OnRaisedFloorClicked()
{
    // Takes the state from the button itself, as the member is otherwise updated only by a full
    // exchange.
    m_bRaisedFloor = IsDlgButtonChecked(IDC_RAISED_FLOOR) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
    if (m_bRaisedFloor && m_floorHeight == 0.0)
        SetDlgItemUnitDouble(this, IDC_FLOOR_HEIGHT, 0.0, GetUnitsTable(), kUnitLength);
}

void CPropPanelRoomGeom::OnDropCeilingClicked()
{
    m_bDropCeiling = IsDlgButtonChecked(IDC_DROP_CEILING) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

void CPropPanelRoomGeom::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_ROOM_WIDTH, m_width, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_ROOM_HEIGHT, m_height, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_ROOM_DEPTH, m_depth, units, kUnitLength, false);
    DDX_Check(pDX, IDC_RAISED_FLOOR, m_bRaisedFloor);
    DDX_UnitDouble(pDX, IDC_FLOOR_HEIGHT, m_floorHeight, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_TILE_SIZE, m_tileSize, units, kUnitLength, false);
    DDX_Double(pDX, IDC_FLOOR_LEAKAGE, m_floorLeakage, false);
    DDX_Check(pDX, IDC_DROP_CEILING, m_bDropCeiling);
    DDX_UnitDouble(pDX, IDC_CEILING_HEIGHT, m_ceilingHeight, units, kUnitLength, false);
    DDX_Double(pDX, IDC_CEILING_LEAKAGE, m_ceilingLeakage, false);
    DDX_Check(pDX, IDC_RETURN_DUCTS, m_bReturnDucts);
}

BOOL CPropPanelRoomGeom::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // The checks run from left to right and stop at the first failure. The tile size must be above
    // 0 even without a raised floor, because SaveToDocument uses it as a snap step in either case.
    // A floor height of 0 is accepted, since saving turns it into no raised floor.
    return ValidateGreater(m_width, 0.0, units, kUnitLength, this, IDC_ROOM_WIDTH, false) &&
           ValidateGreater(m_height, 0.0, units, kUnitLength, this, IDC_ROOM_HEIGHT, false) &&
           ValidateGreater(m_depth, 0.0, units, kUnitLength, this, IDC_ROOM_DEPTH, false) &&
           ValidateGreaterOrEqual(m_floorHeight, 0.0, units, kUnitLength, this,
                                  IDC_FLOOR_HEIGHT, false) &&
           ValidateGreater(m_tileSize, 0.0, units, kUnitLength, this, IDC_TILE_SIZE, false) &&
           ValidateRangeWithUnits(m_floorLeakage, 0.0, 100.0, nullptr, kUnitNone, this,
                                  IDC_FLOOR_LEAKAGE, false) &&
           ValidateRangeWithUnits(m_ceilingLeakage, 0.0, 100.0, nullptr, kUnitNone, this,
                                  IDC_CEILING_LEAKAGE, false) &&
           // A ceiling at or below the floor's top encloses no room.
           ValidateGreater(m_ceilingHeight, 0.0, units, kUnitLength, this, IDC_CEILING_HEIGHT,
                           false);
}

void CPropPanelRoomGeom::SaveToDocument()
{
    CRoomSettings* room = FindRoomSettings(m_pDocument);
    if (!room)
        return;
    // A raised floor of no height is the same as none. This test and the next keep flag and height
    // in step: afterwards either the floor is on with a height other than 0, or it is off with a
    // height of 0.
    if (m_bRaisedFloor && m_floorHeight == 0.0)
        m_bRaisedFloor = 0;
    if (!m_bRaisedFloor)
        m_floorHeight = 0.0;
    // Has to be read before the new height overwrites it, because CreateFloorAndCeiling below
    // needs the old one. Going from 0.3 to 0.6 m, the call receives 0.3 while the settings already
    // hold 0.6.
    const double previousFloorHeight = room->FloorHeight;
    room->TileSize = m_tileSize;
    room->FloorHeight = m_floorHeight;
    room->RaisedFloor = m_bRaisedFloor;
    room->DropCeiling = m_bDropCeiling;
    room->CeilingHeight = m_ceilingHeight;
    room->ReturnDucts = m_bReturnDucts;
    room->FloorLeakage = m_floorLeakage;
    room->CeilingLeakage = m_ceilingLeakage;
    // The grid follows the tiles in plan and the floor height vertically: tiles of 0.6 with a
    // floor of 0.3 give steps of 0.6, 0.3 and 0.6. Without a raised floor its height is 0, which
    // is no usable step, so the tile size takes its place.
    if (CProjectSettings* project = m_pDocument->GetProjectSettings())
    {
        project->m_fSnapStep[0] = m_tileSize;
        project->m_fSnapStep[1] = m_bRaisedFloor ? m_floorHeight : m_tileSize;
        project->m_fSnapStep[2] = m_tileSize;
    }
    // Comes last: it is given only the room's size and the old floor height, so the new floor and
    // ceiling values must already be in the settings.
    room->CreateFloorAndCeiling(TPoint3D(m_width, m_height, m_depth), previousFloorHeight);
}

// ---- Global Settings ------------------------------------------------------------------------

CPropPanelRoomGlobal::CPropPanelRoomGlobal(CSorvikDoc* document)
    : CRoomPageBase(kRoomGlobalTemplate, document)
{
    AddUnitLabel(IDC_ALTITUDE_LABEL, kUnitLength);
    AddUnitLabel(IDC_REF_TEMPERATURE_LABEL, kUnitTemperature);
    AddUnitLabel(IDC_GRAVITY_LABEL, kUnitAcceleration);
}

CPropPanelRoomGlobal::~CPropPanelRoomGlobal() = default;

void CPropPanelRoomGlobal::LoadFromDocument()
{
    if (!m_pDocument)
        return;
    if (const CGlobalSettings* global = m_pDocument->GetGlobalSettingsObject())
    {
        m_altitude = global->fAltitude;
        m_temperature = global->fTemperature;
        m_humidity = global->Gas_fRelHumidity;
        m_gravity[0] = global->fGVector0;
        m_gravity[1] = global->fGVector1;
        m_gravity[2] = global->fGVector2;
        m_turbulence = global->fTurbulence;
        // The exact model code is kept beside the radio index because the two radios cannot
        // express every code.
        m_nStoredModel = global->nTurbModel;
        // Code 3 selects the second radio and any other code the first. A stored 5 therefore loads
        // as 0, and saving with the radio still at 0 leaves the 5 in place; choosing the second
        // radio stores 3.
        m_nTurbulence = m_nStoredModel == kEddyViscosityModel ? 1 : 0;
        // The reference for SaveToDocument, which writes a model code only if the choice differs
        // from this one.
        m_nLoadedTurbulence = m_nTurbulence;
    }
    if (const CSolverSettings* solver = m_pDocument->GetSolverSettings())
        m_nTemporal = solver->nTemporalMode == 1 ? 1 : 0;
}

void CPropPanelRoomGlobal::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_ALTITUDE, m_altitude, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_REF_TEMPERATURE, m_temperature, units, kUnitTemperature, false);
    DDX_Double(pDX, IDC_HUMIDITY, m_humidity, false);
    DDX_UnitDouble(pDX, IDC_GX, m_gravity[0], units, kUnitAcceleration, true);
    DDX_UnitDouble(pDX, IDC_GY, m_gravity[1], units, kUnitAcceleration, true);
    DDX_UnitDouble(pDX, IDC_GZ, m_gravity[2], units, kUnitAcceleration, true);
    // A radio group is exchanged as the index of the chosen button counted from the group's first
    // one, so IDC_STEADY is 0 and the next button 1. The order of the buttons in the template
    // therefore fixes the meaning of the member.
    DDX_Radio(pDX, IDC_STEADY, m_nTemporal);
    DDX_Radio(pDX, IDC_ALGEBRAIC, m_nTurbulence);
    DDX_Double(pDX, IDC_TURBULENCE, m_turbulence, false);
}

BOOL CPropPanelRoomGlobal::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Limits apply to the members in stored units; the units table is handed over for the fields
    // that have a unit. Humidity is a percentage and gets none.
    return ValidateGreaterOrEqual(m_altitude, 0.0, units, kUnitLength, this, IDC_ALTITUDE,
                                  false) &&
           ValidateGreaterOrEqual(m_temperature, 0.0, units, kUnitTemperature, this,
                                  IDC_REF_TEMPERATURE, false) &&
           ValidateRangeWithUnits(m_humidity, 0.0, 100.0, nullptr, kUnitNone, this, IDC_HUMIDITY,
                                  false);
}

void CPropPanelRoomGlobal::SaveToDocument()
{
    if (!m_pDocument)
        return;
    if (CGlobalSettings* global = m_pDocument->GetGlobalSettingsObject())
    {
        // Altitude, temperature and humidity go in first, since the calls at the end of this block
        // take no arguments and work from the object's own fields.
        global->fAltitude = m_altitude;
        global->fTemperature = m_temperature;
        global->Gas_fRelHumidity = m_humidity;
        global->fGVector0 = m_gravity[0];
        global->fGVector1 = m_gravity[1];
        global->fGVector2 = m_gravity[2];
        global->bSpecifyAltitude = 1;
        // The radios know two of the models; another stored model stays while the choice
        // is the one shown at opening.
        if (m_nTurbulence != m_nLoadedTurbulence)
            global->nTurbModel = m_nTurbulence == 1 ? kEddyViscosityModel : 0;
        global->fTurbulence = m_turbulence;
        (void)global->PressureFromAltitude();
        // Follows the pressure call because the properties of humid air depend on pressure as well
        // as on temperature and humidity.
        global->UpdateHumidAirProperties();
    }
    // The solver settings are a separate object and are written even if the global settings are
    // absent.
    if (CSolverSettings* solver = m_pDocument->GetSolverSettings())
        solver->nTemporalMode = m_nTemporal == 1 ? 1 : 0;
}

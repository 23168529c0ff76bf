// The room of an HVAC layout: the rows of its three tables (blocks, supply openings, exhaust
// openings) and the model they build: an enclosure sized to the layout, solid blocks with floor
// patches, enclosure fans on the walls and flow sources inside, small openings merged.
#pragma once

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <string>
#include <vector>

class CCompObj;
class CPackageObj;
class CWnd;

/// One line of the blocks table; lengths in metres, temperatures in degrees Celsius.
struct HvacBlockRecord
{
    CString name;
    double x = 0.0, y = 0.0, z = 0.0;
    double sizeX = 0.0, sizeY = 0.0, sizeZ = 0.0;
    double density = 0.0;
    double heatCapacity = 0.0;
    double conductivity = 0.0;
    double power = 0.0;
    double emissivity = 0.0;
    /// The reciprocal of the floor patch's heat transfer coefficient.
    double floorResistance = 0.0;
    double floorTemperature = 0.0;
};

/// One line of the supply or exhaust table: a planar opening (its size along its normal 0).
struct HvacOpeningRecord
{
    CString name;
    double x = 0.0, y = 0.0, z = 0.0;
    double sizeX = 0.0, sizeY = 0.0, sizeZ = 0.0;
    double vx = 0.0, vy = 0.0, vz = 0.0;
    double temperature = 0.0;
    /// An interior opening that is never merged with its neighbours.
    bool keepSeparate = false;
};

/// What the HVAC import dialog hands over on OK.
struct HvacTables
{
    std::vector<HvacBlockRecord> blocks;
    std::vector<HvacOpeningRecord> inlets;
    std::vector<HvacOpeningRecord> exhausts;
    /// Largest size, in metres, of an interior inlet that may be merged.
    double threshold = 0.0;
};

/// The dialog that asks for the three tables, above the document; the model exchange registers
/// it. Headless, the dialog is cancelled.
class IHvacImportDialog
{
public:
    /// Runs the dialog modally; true on "Import" with the three tables read into `tables`.
    virtual bool RunHvacImportDialog(CWnd* parent, HvacTables& tables) = 0;

protected:
    IHvacImportDialog() = default;
    IHvacImportDialog(const IHvacImportDialog&) = default;
    IHvacImportDialog& operator=(const IHvacImportDialog&) = default;
    ~IHvacImportDialog() = default;
};

/// Headless: cancelled.
template <> IHvacImportDialog& TRegistry<IHvacImportDialog>::Headless();

/// The rows that built nothing because a value gave no sound object: a floor contact
/// resistance of 0 (no heat transfer coefficient), an opening of zero area or zero velocity
/// (no flow direction).
struct HvacSkipped
{
    std::vector<std::string> lines;
};

/// The groups "Blocks" (in the interior) and "Floor Patches" (on the floor, side 2).
void BuildHvacBlocks(CPackageObj& package, const std::vector<HvacBlockRecord>& rows,
                     HvacSkipped* skipped = nullptr);
/// The group "Inlets" or "Exhausts" of flow sources in the interior, and the enclosure fans
/// of the openings on the room's walls (within `tolerance` of them). `airDensity` turns the
/// volume flow of the tables into the flow sources' mass flow.
void BuildHvacOpenings(CPackageObj& package, const std::vector<HvacOpeningRecord>& rows,
                       bool inlet, double threshold, const TBox3D& room, double tolerance,
                       double airDensity, HvacSkipped* skipped = nullptr);
/// An enclosure fan of the opening's place, size and flow; null for no area or no flow.
ObjRefHolder<CCompObj> MakeHvacWallFan(const HvacOpeningRecord& row, bool inlet);
/// A flow source of the opening's place, size and flow (mass flow at `airDensity`); null for
/// no area or no flow.
ObjRefHolder<CCompObj> MakeHvacFlowSource(const HvacOpeningRecord& row, bool inlet,
                                          double airDensity);
/// Merges a cluster of openings into one opening per flow sense; returns 1 or 2.
int MergeHvacOpenings(const std::vector<HvacOpeningRecord>& rows, HvacOpeningRecord& first,
                      HvacOpeningRecord& second);
/// The box holding every block and opening of the tables.
TBox3D GetHvacRoomBox(const HvacTables& tables);
/// The new model of the tables: "Package" of the room's size with everything in it.
ObjRefHolder<CPackageObj> BuildHvacModel(const HvacTables& tables, double tolerance,
                                         double airDensity, HvacSkipped* skipped = nullptr);

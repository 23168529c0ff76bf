// A data-centre room of our own written as a solver input set: a raised floor, two racks, a
// CRAC and perforated tiles. Every flow source, plate and planar resistance of the equipment
// appears in the elements file with its values, and each outlet lists its own inlets.
#include "grid/solverinput/CSolverInputWriter.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/model/FakeDocumentSource.h"
#include "tests/platform/TempFolder.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"

#include "model/ActiveDocument.h"
#include "model/props/CProps_FSR.h"
#include "model/tree/CCompObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// One record of the elements file: its kind, its object's path, its keyed values and, for a
/// flow source, the paths of the inlets it lists.
struct TElementRecord
{
    std::string kind;
    std::string path;
    std::map<std::string, double> values;
    std::vector<std::string> inlets;
};

// Loads all lines first so a record can be recognised by looking three lines ahead. A start is a
// line of just "#", then a kind, an index and a path that begins with "/"; a "#" without that
// shape, such as a heading, is passed over.
std::vector<TElementRecord> ReadRecords(const std::string& text)
{
    std::vector<TElementRecord> records;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    // Adding 3 to the index, not taking 3 from the size, keeps the unsigned bound from wrapping
    // when the text has fewer than three lines.
    for (std::size_t i = 0; i + 3 < lines.size(); ++i)
    {
        // A record: "#", its kind alone on a line, its index, its path.
        if (lines[i] != "#" || lines[i + 1].empty() || lines[i + 1][0] == '#' ||
            lines[i + 3].empty() || lines[i + 3][0] != '/')
            continue;
        TElementRecord record;
        record.kind = lines[i + 1];
        record.path = lines[i + 3];
        // The body ends at the next line that is exactly "#", so keys that merely begin with it,
        // such as "#0: PERF.Velocity.dP", stay inside the record. The outer index is not moved on;
        // the body lines are visited again and rejected as starts.
        for (std::size_t k = i + 4; k < lines.size() && lines[k] != "#"; ++k)
        {
            // In a body, a line that begins with "/" is an inlet's path. It is kept in file order,
            // since the test compares whole lists.
            if (!lines[k].empty() && lines[k][0] == '/')
            {
                record.inlets.push_back(lines[k]);
                continue;
            }
            // The first word is the value and the rest of the line the key, with the padding
            // between them dropped: "  3.000000000E+02      T_amb" gives 300 under "T_amb".
            std::istringstream fields(lines[k]);
            std::string value;
            fields >> value;
            std::string key;
            std::getline(fields >> std::ws, key);
            // Flag lines (T or F) and lines of two numbers are not needed here.
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // The whole first word must be a number, so "T" is refused, and the last test refuses
            // an empty word, where strtod also stops at the terminator. Two numbers before "iBeg,
            // iEnd" leave the second one in the key, and the comma rules the line out. A key that
            // occurs twice keeps its last value.
            if (!key.empty() && key.find(',') == std::string::npos && end && *end == '\0' &&
                end != value.c_str())
                record.values[key] = number;
        }
        records.push_back(record);
    }
    return records;
}

// Returns the first match, or null when there is none. The pointer leads into the caller's vector,
// so that vector must outlive it and stay unchanged.
const TElementRecord* FindRecord(const std::vector<TElementRecord>& records, const char* kind,
                                 const std::string& path)
{
    for (const TElementRecord& record : records)
        if (record.kind == kind && record.path == path)
            return &record;
    return nullptr;
}

class DataCentreRoomInputTest : public CDocumentGridsFixture
{
protected:
    DataCentreRoomInputTest() { m_doc->SetPathName((m_project / "room.prj").c_str(), FALSE); }

    // Builds the same names on each call, so the test can write through one result and read the
    // elements file back through another.
    TSolverInputPaths Paths() const
    {
        TSolverInputPaths paths;
        paths.task = m_run / "task.dat";
        paths.elements = m_run / "elements.dat";
        paths.grid = m_run / "grid.dat";
        paths.model = m_run / "zuv.dat";
        return paths;
    }

    // The name given here becomes part of the path by which the records are looked up,
    // "/Interior/<name>/<part>". Regenerate runs on the layout as it is now; a caller that changes
    // the layout afterwards has to call it again.
    template <class T> T* Add(T* object, const char* name, const TPoint3D& at)
    {
        object->SetName(name);
        Interior().AddChild(object);
        object->GetTransform().SetTranslation(at);
        object->Regenerate();
        return object;
    }

    TempFolder m_project;
    TempFolder m_run;
    // Declared before m_active, which refers to it, so the registration is undone before the
    // source is destroyed.
    CFakeDocumentSource m_source{m_doc.get()};
    TScopedRegistration<IActiveDocumentSource> m_active{m_source};
};
} // namespace

TEST_F(DataCentreRoomInputTest, EquipmentOfARoomReachesTheElementsFile)
{
    auto* room = dynamic_cast<CRoomSettings*>(m_doc->GetRoomSettings());
    ASSERT_NE(room, nullptr);
    room->RaisedFloor = 1;
    // The same height as the y of the CRAC and the racks below, which stand on the raised floor.
    room->FloorHeight = 0.6;
    room->DropCeiling = 1;
    room->ReturnDucts = 1;
    room->CreateFloorAndCeiling(TPoint3D(6, 3.5, 6), 0.0);

    auto* crac = Add(new CCRAC, "CRAC-1", TPoint3D(0.5, 0.6, 0.5));
    crac->GetCRACLayout()->TurningVanes = true;
    crac->Regenerate();
    // A whole-rack entry split into bands, and a rack of three servers.
    auto* banded = Add(new CRack, "Rack-1", TPoint3D(3, 0.6, 3));
    banded->GetRackLayout()->Servers[0].FlowRate = 0.5;
    banded->GetRackLayout()->Servers[0].HeatLoad = 3000;
    banded->Regenerate();
    auto* servers = Add(new CRack, "Rack-2", TPoint3D(4, 0.6, 3));
    // A new rack already has an entry, the one Rack-1 changes through Servers[0]. Without this
    // call it would stay as a fourth server.
    servers->GetRackLayout()->Servers.RemoveAll();
    for (int i = 0; i < 3; ++i)
    {
        RackServer server;
        server.Height = 0.5;
        // Flows of 0.1, 0.2 and 0.3, so that servers written in the wrong order would show in the
        // inlets' values.
        server.FlowRate = 0.1 * (i + 1);
        server.HeatLoad = 500;
        servers->GetRackLayout()->Servers.Add(server);
    }
    servers->Regenerate();
    // An open tile, as a new tile is.
    Add(new CTile, "Tile-1", TPoint3D(3, 0, 4.2672));
    // The tiles lie side by side, 0.6096 apart in x: 3, 3.6096 and 4.2192.
    auto* damped = Add(new CTile, "Tile-3", TPoint3D(4.2192, 0, 4.2672));
    damped->GetTileLayout()->Damper = true;
    damped->GetTileLayout()->DamperPercentOpen = 50.0;
    damped->Regenerate();
    auto* solid = Add(new CTile, "Tile-2", TPoint3D(3.6096, 0, 4.2672));
    solid->GetTileLayout()->TileType = CTileLayout::TILE_SOLID;
    solid->Regenerate();

    TSolverInputResult result;
    ASSERT_TRUE(CSolverInputWriter::WriteSolverInput(*m_doc, m_grids->GetSolvElems(true), Paths(),
                                                     {}, result, SORVIK_PROGRAM_FOLDER))
        << result.message;
    const std::vector<TElementRecord> records = ReadRecords(ReadTextFile(Paths().elements));

    // Every flow source of the equipment, with its flow, supply data and own inlets.
    struct Linked
    {
        std::string outlet;
        std::vector<std::string> inlets;
    };
    // In Rack-1 an outlet lists only the inlet of its own number, checked on three samples. In
    // Rack-2 a single outlet lists the inlets of all three servers, and its number follows theirs.
    const std::vector<Linked> links = {
        {"/Interior/CRAC-1/Outlet-0", {"/Interior/CRAC-1/Inlet-0", "/Interior/CRAC-1/Inlet-1"}},
        {"/Interior/CRAC-1/Outlet-1", {"/Interior/CRAC-1/Inlet-0", "/Interior/CRAC-1/Inlet-1"}},
        {"/Interior/Rack-1/Outlet-1", {"/Interior/Rack-1/Inlet-1"}},
        {"/Interior/Rack-1/Outlet-4", {"/Interior/Rack-1/Inlet-4"}},
        {"/Interior/Rack-1/Outlet-7", {"/Interior/Rack-1/Inlet-7"}},
        {"/Interior/Rack-2/Outlet-4",
         {"/Interior/Rack-2/Inlet-1", "/Interior/Rack-2/Inlet-2", "/Interior/Rack-2/Inlet-3"}},
    };
    int sources = 0;
    // Expected values are taken from the objects themselves, child by child, so each flow source
    // must have its record in the file.
    for (CParametricObj* object : std::initializer_list<CParametricObj*>{crac, banded, servers})
        for (int i = 0; i < object->GetChildCount(); ++i)
        {
            const CNodeObj* part = object->GetChild(i);
            const auto* source = dynamic_cast<const CProps_FSR*>(part->AsCompObj()->GetProps());
            // Children with other properties, such as the duct walls, are not flow sources and are
            // left out of the count.
            if (!source)
                continue;
            ++sources;
            const std::string path =
                "/Interior/" + object->GetName().str() + "/" + part->GetName().str();
            SCOPED_TRACE(path);
            const TElementRecord* record = FindRecord(records, "MSRC", path);
            ASSERT_NE(record, nullptr);
            // The object holds its flow without a direction; in the file a sink's flow is
            // negative.
            const bool sink = source->GetSink() != FLOW_SOURCE;
            EXPECT_NEAR(record->values.at("MSRC.MassFlowRate"),
                        (sink ? -1 : 1) * source->GetMassFlowRate(), 1e-8);
            EXPECT_NEAR(record->values.at("MSRC.SupplyAirTemperature"),
                        source->GetSupplyAirTemperature(), 1e-6);
            EXPECT_NEAR(record->values.at("MSRC.Slope"), source->GetSlope(), 1e-9);
            // The written count must agree with the paths that follow it. This also holds for
            // outlets that have no entry in the links table.
            EXPECT_EQ(record->values.at("MSRC.NumberInlet"),
                      static_cast<double>(record->inlets.size()));
            if (sink)
            {
                EXPECT_TRUE(record->inlets.empty());
            }
            for (const Linked& link : links)
                if (link.outlet == path)
                {
                    EXPECT_EQ(record->inlets, link.inlets);
                }
        }
    // Two inlets and two outlets of the CRAC, 14 parts of Rack-1, and three inlets with one outlet
    // of Rack-2.
    EXPECT_EQ(sources, 4 + 14 + 4);
    // Each source was found above, so equal totals mean that the file has no further or repeated
    // MSRC record.
    int written = 0;
    for (const TElementRecord& record : records)
        written += record.kind == "MSRC" ? 1 : 0;
    EXPECT_EQ(written, sources);

    // The CRAC's values as its layout gives them: half the flow per opening, its operating
    // point in the outlets.
    const TElementRecord* inlet = FindRecord(records, "MSRC", "/Interior/CRAC-1/Inlet-1");
    ASSERT_NE(inlet, nullptr);
    // 3.30361 / 2 * 1.2 = 1.982166, negative here because the inlet is a sink and positive in the
    // outlet below.
    EXPECT_NEAR(inlet->values.at("MSRC.MassFlowRate"), -3.30361 / 2 * 1.2, 1e-8);
    const TElementRecord* outlet = FindRecord(records, "MSRC", "/Interior/CRAC-1/Outlet-0");
    ASSERT_NE(outlet, nullptr);
    EXPECT_NEAR(outlet->values.at("MSRC.MassFlowRate"), 3.30361 / 2 * 1.2, 1e-8);
    EXPECT_NEAR(outlet->values.at("MSRC.SupplyAirTemperature"), 287.85, 1e-6);
    EXPECT_NEAR(outlet->values.at("MSRC.ReturnAirTemperature"), 297.0388889, 1e-6);
    EXPECT_NEAR(outlet->values.at("MSRC.Slope"), 0.66, 1e-9);
    EXPECT_NEAR(outlet->values.at("MSRC.Turbulence"), 0.005, 1e-12);

    // Perforated tiles as planar resistances of their flow over the tile's area.
    const double area = 0.6096 * 0.6096;
    // 29.825 * 0.0118 = 0.351935. Over the area of 0.37161 this gives a velocity of about 0.94705
    // for the open tile and, times 0.739914, about 0.70074 for the damped one.
    const double flow = (25 * 0.245 + 23.7) * (25 * 0.000472);
    // The type spelled out on the first pair gives the list its element type; the second pair is
    // converted to it.
    for (const auto& [path, factor] : {std::pair<std::string, double>{"/Interior/Tile-1/Tile", 1.0},
                                       {"/Interior/Tile-3/Tile", 0.739914}})
    {
        SCOPED_TRACE(path);
        const TElementRecord* tile = FindRecord(records, "PERF", path);
        ASSERT_NE(tile, nullptr);
        EXPECT_NEAR(tile->values.at("kappa_PERF"), 0.249, 1e-9);
        EXPECT_NEAR(tile->values.at("h_PERF"), 0.05, 1e-12);
        EXPECT_NEAR(tile->values.at("#0: PERF.Velocity.dP"), 24.90889, 1e-6);
        // Of the values checked here only the velocity depends on the damper; the other three are
        // the same for both tiles.
        EXPECT_NEAR(tile->values.at("#0: PERF.Velocity.V"), flow * factor / area, 1e-8);
    }

    // Plates: the duct walls, the turning vanes and the solid tile.
    for (const char* path : {"/Interior/CRAC-1/Duct-0", "/Interior/CRAC-1/Duct-1",
                             "/Interior/CRAC-1/Duct-2", "/Interior/CRAC-1/Duct-3",
                             "/Interior/CRAC-1/Turning Vane-0", "/Interior/CRAC-1/Turning Vane-1",
                             "/Interior/CRAC-1/Turning Vane-2", "/Interior/Tile-2/Tile"})
        EXPECT_NE(FindRecord(records, "PLATE", path), nullptr) << path;
}

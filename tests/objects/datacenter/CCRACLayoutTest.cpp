// The CRAC unit's build on layouts of our own: its parts with their boxes, flows, supply data
// and linked inlets; the shell's heat power for each thermal model, the two-point model's
// degenerate inputs; the return duct and turning vanes in a room; the stored forms, the oldest
// included; the dialog's equality and the library row.
#include "objects/datacenter/CCRACLayout.h"

#include "objects/datacenter/CCRAC.h"

#include "tests/objects/datacenter/EquipmentTestSupport.h"
#include "tests/objects/datacenter/RoomDocFixture.h"
#include "tests/platform/ArchiveBytes.h"

#include "grid/elements/CSolvElem.h"

#include "model/tree/NodeFlags.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The default unit's size along x, y and z. The expected boxes below are written in terms of these
// three values, so a changed default shows up as many box failures at once.
constexpr double kCracW = 1.685;
constexpr double kCracH = 1.93;
constexpr double kCracD = 0.873;
constexpr double kNoPower = 0.0;

// The setup runs before Regenerate because the build makes the parts from the layout, so a later
// change would not show in them. The returned holder keeps the unit alive while the test reads its
// children.
ObjRefHolder<CCRAC> BuildUnit(const std::function<void(CCRACLayout&)>& setup)
{
    ObjRefHolder<CCRAC> unit(new CCRAC);
    setup(*unit->GetCRACLayout());
    unit->Regenerate();
    return unit;
}

/// Supply data an outlet is expected to carry.
struct Supply
{
    double temp;
    double returnTemp;
    double slope;
    double thermostat;
};
// What an outlet carries when the build gives it no temperature data. Its thermostat value also
// serves the cases whose model leaves the thermostat alone.
const Supply kNoSupply = {CProps_FSR::kDefaultAirTemperature, CProps_FSR::kDefaultAirTemperature,
                          CProps_FSR().GetSlope(), CProps_FSR().GetThermostatTemperature()};

struct ThermalCase
{
    const char* title;
    std::function<void(CCRACLayout&)> setup;
    Supply supply;
    // Negative when the unit takes heat out of the air. It is (supply - return) x flow x 1208.4,
    // so 290 K against 300 K at 2 m³/s gives -24168.
    double power;
    /// Lines the build adds to the session log.
    int logLines = 0;
};

// Two points of our own at 2 m³/s: 300 K removing 24168 kCracW (10 K) and 295 K removing 14500.8
// kCracW (6 K), so S1 = 290, S2 = 289 and the rise per 5 K is (290 - 289) x 5 / 5 = 1.
void TwoPoints(CCRACLayout& l)
{
    // The operating point is on by default, as the first case shows, and has to be switched off
    // before the two points count.
    l.UseOperatingPoint = false;
    l.FlowRate = 2.0;
    l.ReturnTemp1 = 300.0;
    l.SensibleHeat1 = 24168.0;
    l.ReturnTemp2 = 295.0;
    l.SensibleHeat2 = 14500.8;
}

// The table is a local static, so it is filled on the first call from a running test, when
// kNoSupply at namespace scope has already been initialised.
const std::vector<ThermalCase>& ThermalCases()
{
    static const std::vector<ThermalCase> cases = {
        {"operating point (the defaults): heat removed",
         [](CCRACLayout&) {},
         {287.85, 297.0388889, 3.3 * 0.2, kNoSupply.thermostat},
         (287.85 - 297.0388889) * 3.30361 * 1208.4},
        {"operating point with thermostat",
         [](CCRACLayout& l)
         {
             // The thermostat changes the outlets' thermostat temperature and nothing else:
             // supply, return, slope and shell power are those of the case above, about -36683.
             l.ThermostaticControl = true;
             l.ThermostatTemp = 296.0;
         },
         {287.85, 297.0388889, 0.66, 296.0},
         (287.85 - 297.0388889) * 3.30361 * 1208.4},
        {"constant supply: no return temperature or slope, no shell power, no thermostat",
         [](CCRACLayout& l)
         {
             l.ConstantSupply = true;
             l.ConstantSupplyTemp = 288.0;
             // The thermostat is switched on here on purpose. The expected thermostat temperature
             // is still the default one, which shows that a constant supply overrides it.
             l.ThermostaticControl = true;
             l.ThermostatTemp = 296.0;
         },
         {288.0, 0.0, 0.0, kNoSupply.thermostat},
         kNoPower},
        {"two points", TwoPoints, {290.0, 300.0, 0.2, kNoSupply.thermostat}, -10.0 * 2.0 * 1208.4},
        {"two points with thermostat",
         [](CCRACLayout& l)
         {
             // TwoPoints goes first because it sets the whole model, and the thermostat is then
             // laid over it.
             TwoPoints(l);
             l.ThermostaticControl = true;
             l.ThermostatTemp = 299.0;
         },
         {290.0, 300.0, 0.2, 299.0},
         -10.0 * 2.0 * 1208.4},
        {"two points without flow: no temperature data, no shell power",
         [](CCRACLayout& l)
         {
             TwoPoints(l);
             // The supply temperature comes from dividing the heat by the flow, so zero flow has
             // no answer. The build must fall back to the default air data and zero power, and say
             // so in one log line. The line has to follow TwoPoints, which sets the flow to 2.
             l.FlowRate = 0.0;
         },
         kNoSupply, 0.0, 1},
        {"two points at one return temperature: the first point's supply as a constant",
         [](CCRACLayout& l)
         {
             TwoPoints(l);
             // The rise is divided by the difference of the two return temperatures, here 300 -
             // 300 = 0. The first point alone still gives 300 - 10 = 290 K, so the outlets get
             // that as a constant, while the shell keeps the power of the first point.
             l.ReturnTemp2 = 300.0;
         },
         {290.0, 0.0, 0.0, kNoSupply.thermostat},
         -10.0 * 2.0 * 1208.4,
         1},
    };
    return cases;
}

class CCRACLayoutTest : public CRoomDocFixture
{
};

/// A test without a document: the builds see no room.
class CCRACBuildTest : public ::testing::Test
{
protected:
    // The log is declared before its registration because members are destroyed in reverse order,
    // so the registration ends while the log still exists.
    CRecordingProgramLog log;
    TScopedRegistration<IProgramLog> logRegistration{log};
};
} // namespace

TEST_F(CCRACBuildTest, DefaultUnitHasTopInletsAndBottomOutletsLinkedToBoth)
{
    const ObjRefHolder<CCRAC> unit = BuildUnit([](CCRACLayout&) {});
    EXPECT_EQ(unit->GetLabel(), "CRAC");
    EXPECT_FALSE(unit->HasFlags(NODE_SIZE_LOCKED));
    const EquipmentParts parts = CollectEquipmentParts(*unit);
    ASSERT_EQ(PartNames(parts), (std::vector<std::string>{"CRAC", "Device Body", "Inlet-0",
                                                          "Inlet-1", "Outlet-0", "Outlet-1"}));
    // The position in the tree is checked apart from the names: the shell is child 0 and the body
    // child 1, ahead of the openings.
    EXPECT_EQ(unit->GetChild(0)->GetName(), "CRAC");
    EXPECT_EQ(unit->GetChild(1)->GetName(), "Device Body");
    const TEquipmentPart& shell = parts.at("CRAC");
    EXPECT_EQ(shell.props, 25);
    EXPECT_EQ(shell.geom, 12);
    // Masking first means that both bits must be set while other flags are free to differ. The
    // flag checks below work the same way.
    EXPECT_EQ(shell.flags & 0x240000, 0x240000u);
    ExpectBox(shell.box, Box(0, 0, 0, kCracW, kCracH, kCracD));
    EXPECT_EQ(parts.at("Device Body").props, 0);
    EXPECT_EQ(parts.at("Device Body").flags & 0x110000, 0x110000u);
    EXPECT_EQ(unit->GetFlags() & 0x40200, 0x40200u);
    // The default volume flow. Two openings of a kind take half each, and the factor 1.2 turns
    // that into mass flow: 3.30361 / 2 x 1.2 = 1.982166.
    const double F = 3.30361;
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The offset of the opening along the width. The second one ends at 1.112 + 0.4 = 1.512,
        // inside the width of 1.685.
        const double d = i == 0 ? 0.3 : 1.112;
        const TEquipmentPart& inlet = parts.at("Inlet-" + std::to_string(i));
        // An opening lies in its face and has no thickness, so both y values of the box are the
        // unit's height. The outlet's are both 0.
        ExpectBox(inlet.box, Box(d, kCracH, 0.061, d + 0.4, kCracH, 0.061 + 0.334));
        EXPECT_TRUE(inlet.sink);
        EXPECT_NEAR(inlet.massFlow, F / 2 * 1.2, kPartTol);
        // Supply data goes to the outlets; an inlet keeps the default air temperature whatever the
        // thermal model.
        EXPECT_EQ(inlet.supplyTemp, CProps_FSR::kDefaultAirTemperature);
        EXPECT_EQ(inlet.flags & 0x250000, 0x250000u);
        const TEquipmentPart& outlet = parts.at("Outlet-" + std::to_string(i));
        ExpectBox(outlet.box, Box(d, 0, 0.061, d + 0.4, 0, 0.061 + 0.334));
        EXPECT_FALSE(outlet.sink);
        EXPECT_NEAR(outlet.massFlow, F / 2 * 1.2, kPartTol);
        EXPECT_EQ(LinkedNames(parts, outlet), (std::vector<std::string>{"Inlet-0", "Inlet-1"}));
        // The discharge angle tilts the outlet's air.
        EXPECT_NEAR(outlet.direction.y, std::sin(0.05), kPartTol);
        // Although the outlet lies in the bottom face, its air leaves almost level along +z: cos
        // 0.05 is about 0.9988, against 0.05 upwards.
        EXPECT_NEAR(outlet.direction.z, std::cos(0.05), kPartTol);
    }
}

TEST_F(CCRACBuildTest, OpeningsOnEachFaceShareTheFlow)
{
    // One inlet on each of the six faces and three outlets on the front, at 3 m³/s.
    const ObjRefHolder<CCRAC> unit = BuildUnit(
        [](CCRACLayout& l)
        {
            l.FlowRate = 3.0;
            // A new layout already has two inlets and two outlets. Left in place they would shift
            // the part numbers and take a share of the flow, 3 / 8 instead of 3 / 6 per inlet.
            l.Inlets.RemoveAll();
            l.Outlets.RemoveAll();
            for (int side = 0; side < 6; ++side)
                l.Inlets.Add(CFlow(CFlow::KIND_INLET, side, 0.1, 0.2, 0.3, 0.4));
            for (int j = 0; j < 3; ++j)
                l.Outlets.Add(CFlow(CFlow::KIND_OUTLET, CFlow::SIDE_FRONT, 0.5 * j, 0.0, 0.4, 0.5));
        });
    const EquipmentParts parts = CollectEquipmentParts(*unit);
    // The sides run -x, +x, -y, +y, -z, +z. The same offsets 0.1 and 0.2 with extents 0.3 and 0.4
    // fall on different axes: on the x faces the first pair runs along z and the second along y,
    // on the y faces along x and z, on the z faces along x and y.
    const TBox3D expected[6] = {
        Box(0, 0.2, 0.1, 0, 0.6, 0.4), Box(kCracW, 0.2, 0.1, kCracW, 0.6, 0.4),
        Box(0.1, 0, 0.2, 0.4, 0, 0.6), Box(0.1, kCracH, 0.2, 0.4, kCracH, 0.6),
        Box(0.1, 0.2, 0, 0.4, 0.6, 0), Box(0.1, 0.2, kCracD, 0.4, 0.6, kCracD),
    };
    for (int side = 0; side < 6; ++side)
    {
        SCOPED_TRACE(side);
        const TEquipmentPart& inlet = parts.at("Inlet-" + std::to_string(side));
        ExpectBox(inlet.box, expected[side]);
        // Inlets and outlets divide the full flow separately: 3 / 6 = 0.5 for each inlet, and 3 /
        // 3 = 1 for each outlet below.
        EXPECT_NEAR(inlet.massFlow, 0.5 * 1.2, kPartTol);
    }
    for (int j = 0; j < 3; ++j)
    {
        const TEquipmentPart& outlet = parts.at("Outlet-" + std::to_string(j));
        EXPECT_NEAR(outlet.massFlow, 1.0 * 1.2, kPartTol);
        // The links do not depend on the face: each outlet is fed by all six inlets.
        EXPECT_EQ(outlet.inlets.size(), 6u);
    }
}

TEST_F(CCRACBuildTest, ThermalModelsReachTheOutletsAndTheShell)
{
    for (const ThermalCase& test : ThermalCases())
    {
        SCOPED_TRACE(test.title);
        const ObjRefHolder<CCRAC> unit = BuildUnit(test.setup);
        // BuildUnit has already built the unit once and may have logged. Clearing here means that
        // the count below covers the second build alone, which runs under the new name.
        log.lines.clear();
        unit->SetName("Unit 7");
        unit->Regenerate();
        const EquipmentParts parts = CollectEquipmentParts(*unit);
        const double power = parts.at("CRAC").power;
        // Stated on its own so that a division by zero in the two degenerate cases is reported as
        // such and not just as a wrong number.
        EXPECT_TRUE(std::isfinite(power));
        EXPECT_NEAR(power, test.power, 1e-6);
        for (const char* name : {"Outlet-0", "Outlet-1"})
        {
            SCOPED_TRACE(name);
            const TEquipmentPart& outlet = parts.at(name);
            EXPECT_NEAR(outlet.supplyTemp, test.supply.temp, 1e-9);
            EXPECT_NEAR(outlet.returnTemp, test.supply.returnTemp, 1e-9);
            EXPECT_NEAR(outlet.slope, test.supply.slope, 1e-12);
            EXPECT_NEAR(outlet.thermostatTemp, test.supply.thermostat, 1e-12);
        }
        ASSERT_EQ(static_cast<int>(log.lines.size()), test.logLines);
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the line begins with the unit's name.
        for (const std::string& line : log.lines)
            EXPECT_EQ(line.rfind("Unit 7: ", 0), 0u) << line;
    }
}

TEST_F(CCRACBuildTest, FailedUnitKeepsShellBodyDuctAndNoOpenings)
{
    const ObjRefHolder<CCRAC> unit = BuildUnit(
        [](CCRACLayout& l)
        {
            // A unit that is turned off moves no air, so the build leaves out its inlets and
            // outlets but still makes the solid parts and the duct walls.
            l.TurnedOff = true;
            l.DuctHeight = 0.5;
        });
    EXPECT_EQ(unit->GetImageIndex(), 65);
    EXPECT_EQ(
        PartNames(CollectEquipmentParts(*unit)),
        (std::vector<std::string>{"CRAC", "Device Body", "Duct-0", "Duct-1", "Duct-2", "Duct-3"}));
    // A stored duct height without a ceiling of a room: the walls, no opening above.
    const TEquipmentPart duct = CollectEquipmentParts(*unit).at("Duct-3");
    EXPECT_EQ(duct.props, 3);
    // Duct-3 is the wall at x = width. It starts on top of the unit at 1.93 and ends at 1.93 + 0.5
    // = 2.43.
    ExpectBox(duct.box, Box(kCracW, kCracH, 0, kCracW, kCracH + 0.5, kCracD));
    // A running unit has another tree image, so the 65 above really comes from being turned off.
    EXPECT_EQ(CCRAC().GetImageIndex(), 54);
}

TEST_F(CCRACLayoutTest, ReturnDuctReachesTheDropCeiling)
{
    room->RaisedFloor = 1;
    room->FloorHeight = 0.6;
    // This has to be set before the unit is created and placed, because a new unit takes its duct
    // setting from the room.
    room->ReturnDucts = 1;
    struct Case
    {
        int dropCeiling;
        double duct;
    };
    // The unit stands on the raised floor at 0.6 and the ceiling is 2.4384 above that floor, so
    // the duct spans 2.4384 - 1.93 = 0.5084. Without a drop ceiling there is nothing to reach and
    // the height becomes 0.
    for (const Case& test : {Case{1, 0.5084}, Case{0, 0.0}})
    {
        SCOPED_TRACE(test.dropCeiling);
        room->DropCeiling = test.dropCeiling;
        auto* unit = Place(new CCRAC, "CRAC", TPoint3D(1, 0.6, 1));
        EXPECT_TRUE(unit->GetCRACLayout()->DuctToCeiling) << "a new unit takes the room's ducts";
        // Axis 1 is y. The height of this ducted unit cannot be edited, whether or not the room
        // has a drop ceiling.
        EXPECT_FALSE(unit->GetCRACLayout()->IsSizeAxisEditable(1));
        unit->Regenerate();
        EXPECT_NEAR(unit->GetCRACLayout()->DuctHeight, test.duct, 1e-12);
        const EquipmentParts parts = CollectEquipmentParts(*unit);
        // A duct height of 0 must leave out the duct parts altogether and not build walls without
        // area.
        EXPECT_EQ(parts.count("Duct-0"), test.duct > 0 ? 1u : 0u);
        if (test.duct > 0)
        {
            // Duct-4 is the flat opening across the top of the walls, at the height of the drop
            // ceiling. The unit built without a room above has no such part.
            const TEquipmentPart& cut = parts.at("Duct-4");
            EXPECT_EQ(cut.props, 12);
            EXPECT_EQ(cut.geom, 4);
            ExpectBox(cut.box, Box(0, kCracH + 0.5084, 0, kCracW, kCracH + 0.5084, kCracD));
            ExpectBox(parts.at("Duct-0").box, Box(0, kCracH, 0, kCracW, kCracH + 0.5084, 0));
            ExpectBox(parts.at("Duct-2").box, Box(0, kCracH, 0, 0, kCracH + 0.5084, kCracD));
        }
        // The unit is taken out so that the next pass places its own in an empty room.
        interior->RemoveChild(unit);
    }
    // A unit outside the model reaches the ceiling from the floor's top.
    room->DropCeiling = 1;
    // No parent owns this unit, so a holder does. It still finds the room through the open
    // document.
    ObjRefHolder<CCRAC> loose(new CCRAC);
    loose->Regenerate();
    EXPECT_NEAR(loose->GetCRACLayout()->DuctHeight, 2.4384 - kCracH, 1e-12);
}

TEST_F(CCRACLayoutTest, TurningVanesNeedARaisedFloor)
{
    for (const double floor : {0.0, 0.6})
    {
        SCOPED_TRACE(floor);
        room->RaisedFloor = floor > 0 ? 1 : 0;
        room->FloorHeight = floor;
        // The unit is not placed in the tree, yet its build sees the room's floor settings.
        const ObjRefHolder<CCRAC> unit = BuildUnit([](CCRACLayout& l) { l.TurningVanes = true; });
        const EquipmentParts parts = CollectEquipmentParts(*unit);
        EXPECT_EQ(parts.count("Turning Vane-0"), floor > 0 ? 1u : 0u);
        if (floor == 0)
            continue;
        // The vanes hang from the unit's base down through the raised floor, from y = 0 to -0.6,
        // at the rear, the left and the right.
        ExpectBox(parts.at("Turning Vane-0").box, Box(0, -0.6, 0, kCracW, 0, 0));
        ExpectBox(parts.at("Turning Vane-1").box, Box(0, -0.6, 0, 0, 0, kCracD));
        ExpectBox(parts.at("Turning Vane-2").box, Box(kCracW, -0.6, 0, kCracW, 0, kCracD));
        EXPECT_EQ(parts.at("Turning Vane-2").props, 3);
    }
}

TEST_F(CCRACLayoutTest, DisabledUnitDisablesItsNewParts)
{
    auto* unit = Place(new CCRAC, "CRAC", TPoint3D());
    unit->Regenerate();
    // The unit is disabled between two builds. The changed flow and the second build then make
    // parts that have to take the disabled state over from the unit.
    doc.SetNodeDisabled(unit, true);
    unit->GetCRACLayout()->FlowRate = 2.0;
    unit->Regenerate();
    EXPECT_TRUE(unit->HasFlags(NODE_DISABLED));
    for (int i = 0; i < unit->GetChildCount(); ++i)
        EXPECT_TRUE(unit->GetChild(i)->HasFlags(NODE_DISABLED)) << unit->GetChild(i)->GetName();
}

TEST(CCRACLayoutForms, StoreAndReadBack)
{
    CCRACLayout layout;
    layout.TurningVanes = true;
    layout.Alpha = 0.1;
    layout.DuctHeight = 0.25;
    layout.Outlets.Add(CFlow(CFlow::KIND_OUTLET, CFlow::SIDE_FRONT, 0, 0, 0.3, 1.0, -0.5));
    // WriteObject stores the class along with the fields, which lets the reader create the object
    // itself.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(&layout); });
    const ObjRefHolder<CCRACLayout> back = ReadLayoutAs<CCRACLayout>(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsSameAs(layout));
}

TEST(CCRACLayoutForms, OldestFormBecomesTopInletsAndOneBottomOutlet)
{
    // The base part of a unit 2 x 1.5 x 0.8 m, then the oldest fields: duct height, vanes,
    // alpha, two inlet records of four doubles, the duct flag.
    CCRACLayout base;
    base.Width = 2.0;
    base.Height = 1.5;
    base.Depth = 0.8;
    // The qualified call writes the base class's fields alone, so the older derived fields can be
    // appended by hand in the stream below.
    const Bytes basePart = StoreBytes([&](CArchive& ar) { base.CCoolMdlLayout::Serialize(ar); });
    // Schema 0 marks the oldest form. The bytes must follow its reading order exactly, since the
    // fields carry no names.
    const Bytes bytes = Cat({NewClass("CCRACLayout", 0), NewClass("CCoolMdlLayout", 0), basePart,
                             Dbl(0.0), Byte(1), Dbl(0.05), Int(2), Dbl(0.1), Dbl(0.2), Dbl(0.3),
                             Dbl(0.4), Dbl(0.5), Dbl(0.6), Dbl(0.7), Dbl(0.8), Byte(0)});
    const ObjRefHolder<CCRACLayout> back = ReadLayoutAs<CCRACLayout>(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->TurningVanes);
    // The old records are turned into ordinary top inlets and then dropped, so a later save has a
    // single list to write.
    EXPECT_EQ(back->LegacyInlets.GetCount(), 0);
    ASSERT_EQ(back->Inlets.GetCount(), 2);
    EXPECT_FALSE(back->Inlets[0].IsDifferent(CFlow(0, CFlow::SIDE_TOP, 0.1, 0.2, 0.3, 0.4)));
    EXPECT_FALSE(back->Inlets[1].IsDifferent(CFlow(0, CFlow::SIDE_TOP, 0.5, 0.6, 0.7, 0.8)));
    ASSERT_EQ(back->Outlets.GetCount(), 1);
    // The oldest form stores no outlets. The one made for it covers the whole bottom, width 2.0 by
    // depth 0.8, which come from the base part read just before.
    EXPECT_FALSE(back->Outlets[0].IsDifferent(CFlow(1, CFlow::SIDE_BOTTOM, 0, 0, 2.0, 0.8)));
}

TEST(CCRACLayoutForms, DamagedFormsAreRefused)
{
    CCRACLayout base;
    const Bytes basePart = StoreBytes([&](CArchive& ar) { base.CCoolMdlLayout::Serialize(ar); });
    // A sound beginning up to the inlet count, so that each case which appends to it fails at the
    // count and not earlier.
    const Bytes head = Cat({NewClass("CCRACLayout", 0), NewClass("CCoolMdlLayout", 0), basePart,
                            Dbl(0.0), Byte(0), Dbl(0.05)});
    struct Case
    {
        const char* title;
        Bytes bytes;
    };
    // A count has to be checked against the remaining bytes before memory is taken: a million
    // records of four doubles would need 32 MB, and one byte follows.
    const Case cases[] = {
        {"negative count of oldest inlets", Cat({head, Int(-1), Byte(0)})},
        {"more oldest inlets than bytes", Cat({head, Int(1000000), Byte(0)})},
        {"a schema beyond ours",
         Cat({NewClass("CCRACLayout", 2), NewClass("CCoolMdlLayout", 0), basePart, Dbl(0.0),
              Byte(0), Dbl(0.05), Byte(0), Int(0), Int(0)})},
        {"a base of another class",
         Cat({NewClass("CCRACLayout", 1), NewClass("CFlow", 11), Dbl(0.0)})},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.title);
        // Which cause is reported does not matter here; none would mean that the damaged bytes
        // were accepted.
        EXPECT_NE(ArchiveFailure([&] { ReadLayoutAs<CCRACLayout>(test.bytes); }),
                  CArchiveException::none);
    }
}

TEST(CCRACLayoutForms, SameAsComparesEveryFieldAndOpening)
{
    const CCRACLayout base;
    EXPECT_TRUE(CCRACLayout(base).IsSameAs(base));
    // Each entry changes one thing in a fresh copy, so a field left out of the comparison fails
    // under its own title. NaN is there because it compares false with everything, and a test for
    // a large difference would take it as equal.
    const std::vector<std::pair<const char*, std::function<void(CCRACLayout&)>>> changes = {
        {"colour", [](CCRACLayout& l) { l.Color = 1; }},
        {"duct height", [](CCRACLayout& l) { l.DuctHeight = 0.1; }},
        {"vanes", [](CCRACLayout& l) { l.TurningVanes = true; }},
        {"alpha", [](CCRACLayout& l) { l.Alpha = 0.0; }},
        {"duct to ceiling", [](CCRACLayout& l) { l.DuctToCeiling = !l.DuctToCeiling; }},
        {"one outlet fewer", [](CCRACLayout& l) { l.Outlets.RemoveAt(1); }},
        {"an inlet moved", [](CCRACLayout& l) { l.Inlets[1].D = 1.0; }},
        {"NaN alpha", [](CCRACLayout& l) { l.Alpha = std::nan(""); }},
    };
    for (const auto& [title, change] : changes)
    {
        SCOPED_TRACE(title);
        CCRACLayout other(base);
        change(other);
        // Asked both ways round, because a comparison that walks one side's openings could
        // overlook an extra one on the other side.
        EXPECT_FALSE(other.IsSameAs(base));
        EXPECT_FALSE(base.IsSameAs(other));
    }
    // A clone is the same; the oldest form's records are not copied.
    CCRACLayout withLegacy(base);
    // The records serve reading the oldest form and are no part of a layout's state, so neither
    // the clone nor the comparison takes them in.
    withLegacy.LegacyInlets.Add({});
    ObjRefHolder<CObjLayout> clone(withLegacy.Clone());
    EXPECT_TRUE(dynamic_cast<CCRACLayout*>(clone.Get())->IsSameAs(base));
    EXPECT_EQ(dynamic_cast<CCRACLayout*>(clone.Get())->LegacyInlets.GetCount(), 0);
}

TEST(CCRACLayoutForms, LibraryRowTakesAtMostFourOpenings)
{
    const double d[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    // Six is cut down to four, two is taken as it is, and zero must also clear the openings a new
    // unit starts with.
    for (const int count : {6, 2, 0})
    {
        SCOPED_TRACE(count);
        ObjRefHolder<CCRAC> unit(new CCRAC);
        // These two start out true so that the row is seen to reset them.
        unit->GetCRACLayout()->TurnedOff = true;
        unit->GetCRACLayout()->DuctToCeiling = true;
        // The size is passed as width 2.0, depth 1.0, height 1.8, while the point compared below
        // is in the order width, height, depth.
        unit->SetFromLibraryRow("Unit A", 4.0, 0.2, 2.0, 1.0, 1.8, 300.0, 290.0, 2.5, count, 0.5,
                                0.4, 0.05, d);
        const CCRACLayout& l = *unit->GetCRACLayout();
        EXPECT_EQ(unit->GetName(), "Unit A");
        EXPECT_EQ(TPoint3D(l.Width, l.Height, l.Depth), TPoint3D(2.0, 1.8, 1.0));
        EXPECT_TRUE(l.UseOperatingPoint);
        EXPECT_FALSE(l.TurnedOff || l.DuctToCeiling || l.TurningVanes);
        const int n = std::min(count, 4);
        ASSERT_EQ(l.Inlets.GetCount(), n);
        ASSERT_EQ(l.Outlets.GetCount(), n);
        for (int i = 0; i < n; ++i)
        {
            // All openings share the second offset and the extents 0.5 by 0.4, and differ in d[i]
            // alone. Inlet i on top and outlet i at the bottom sit at the same place.
            EXPECT_FALSE(l.Inlets[i].IsDifferent(CFlow(0, CFlow::SIDE_TOP, d[i], 0.05, 0.5, 0.4)));
            EXPECT_FALSE(
                l.Outlets[i].IsDifferent(CFlow(1, CFlow::SIDE_BOTTOM, d[i], 0.05, 0.5, 0.4)));
        }
    }
}

TEST(CCRACShell, BoxTrianglesAndEdgesInOrder)
{
    // No Regenerate is called: the shell's triangles and edges are available from a newly made
    // unit.
    ObjRefHolder<CCRAC> unit(new CCRAC);
    ASSERT_EQ(unit->GetFacetCount(), 12);
    ASSERT_EQ(unit->GetEdgeCount(), 12);
    // Edges: the rear face's loop from the origin, the front face's, then the joining ones.
    const TPoint3D c[8] = {
        {0, 0, 0},      {kCracW, 0, 0},      {kCracW, kCracH, 0},      {0, kCracH, 0},
        {0, 0, kCracD}, {kCracW, 0, kCracD}, {kCracW, kCracH, kCracD}, {0, kCracH, kCracD}};
    // Pairs of indices into the corners above. Both the order of the edges and the direction of
    // each one are part of what is checked.
    const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 12; ++i)
    {
        SurfaceEdge edge;
        ASSERT_TRUE(unit->GetEdge(i, edge));
        for (int e = 0; e < 2; ++e)
            EXPECT_EQ(TPoint3D(edge.ends[e][0], edge.ends[e][1], edge.ends[e][2]), c[pairs[i][e]])
                << i << " " << e;
    }
    SurfaceEdge untouched;
    // A marker value: an index past the last edge must return false and leave the caller's edge as
    // it was.
    untouched.flag = 7;
    EXPECT_FALSE(unit->GetEdge(12, untouched));
    EXPECT_EQ(untouched.flag, 7);
    // Two triangles per face, faces -x +x -y +y -z +z.
    for (int i = 0; i < 12; ++i)
    {
        SurfaceFacet facet;
        ASSERT_TRUE(unit->GetFacet(i, facet));
        // Triangle i belongs to face i / 2, whose axis is face / 2 and whose sign is face % 2.
        // Triangle 7 is on face 3, so axis 1 and positive: the top.
        const int face = i / 2;
        EXPECT_EQ(facet.normal[face / 2], face % 2 ? 1.0 : -1.0) << i;
    }
}

// The rack's build on layouts of our own: which parts it makes, where they lie, how the flow
// is shared among them and which inlets each outlet takes its air from; the heat the shell
// carries and the outlets' temperature rise; the stored form and the dialog's equality.
#include "objects/datacenter/CRackLayout.h"

#include "objects/datacenter/CRack.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/objects/datacenter/EquipmentTestSupport.h"
#include "tests/platform/ArchiveBytes.h"

#include "grid/elements/CSolvElem.h"
#include "grid/solverinput/CModelFileWriter.h"

#include "document/CRackUpdater.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CProps_PPR.h"
#include "model/props/PorousLossCoefficients.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeTree.h"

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
// Width, height and depth of a newly made rack, along x, y and z. The tables below depend on these
// defaults because their cases start from a new CRack and change only some fields.
constexpr double W = 0.6096;
constexpr double H = 1.9812;
constexpr double D = 1.016;
// Marks a part that is no flow source. NaN equals nothing, itself included, so it has to be tested
// with isnan; a plain comparison would never match.
constexpr double kNoFlow = std::numeric_limits<double>::quiet_NaN();
constexpr double kTol = 1e-9;

// The types used here are 0 for a server, 1 for an open slot and 2 for a blanking panel. The
// temperature rise and the flag for a given flow keep the defaults of RackServer.
RackServer Entry(int type, double height, double flow = 0.0, double heat = 0.0)
{
    RackServer entry;
    entry.Type = type;
    entry.Height = height;
    entry.FlowRate = flow;
    entry.HeatLoad = heat;
    return entry;
}

// Clears first because a new layout already holds one whole-rack entry, which would otherwise stay
// below the entries of the test.
void SetEntries(CRackLayout& layout, std::initializer_list<RackServer> entries)
{
    layout.Servers.RemoveAll();
    for (const RackServer& entry : entries)
        layout.Servers.Add(entry);
}

struct ExpectedPart
{
    ExpectedPart(std::string partName, const TBox3D& partBox, double flow = kNoFlow,
                 std::vector<std::string> inlets = {})
        : name(std::move(partName)), box(partBox), volumeFlow(flow), linked(std::move(inlets))
    {
    }

    std::string name;
    TBox3D box;
    /// Signed volume flow, m³/s (negative: an inlet); NaN for a part that is no flow source.
    double volumeFlow;
    /// The inlets an outlet is linked to, by name.
    std::vector<std::string> linked;
};

// One layout and the complete list of parts it must produce. A part that is built but not listed
// fails the test as much as a missing one.
struct RackCase
{
    const char* title;
    std::function<void(CRackLayout&)> setup;
    std::vector<ExpectedPart> parts;
};

/// The front face of the rack (z = depth) from y0 to y1.
TBox3D Front(double y0, double y1, double depth = D)
{
    return Box(0, y0, depth, W, y1, depth);
}

/// The rear face (z = 0) from y0 to y1.
TBox3D Rear(double y0, double y1)
{
    return Box(0, y0, 0, W, y1, 0);
}

// The shell and the body fill the same box; both take the depth as an argument because a rear door
// adds to it.
ExpectedPart Shell(double depth = D)
{
    return {"Rack", Box(0, 0, 0, W, H, depth)};
}

ExpectedPart Body(double depth = D)
{
    return {"Body", Box(0, 0, 0, W, H, depth)};
}

// The parts of a default-height rack blown through from front to rear: seven bands, each with an
// inlet in front and an outlet behind that draws on that inlet alone.
std::vector<ExpectedPart> Bands(double flow)
{
    std::vector<ExpectedPart> parts = {Shell(), Body()};
    for (int band = 0; band < 7; ++band)
    {
        const double y0 = band * CRackLayout::kBandHeight;
        // The last band ends at the rack's top instead of a full band height further up, so the
        // bands cover the face exactly.
        const double y1 = band == 6 ? H : y0 + CRackLayout::kBandHeight;
        // Each band carries flow in proportion to its height, so the shares add up to the whole
        // flow even though the last band differs in height.
        const double share = flow * (y1 - y0) / H;
        const std::string inlet = "Inlet-" + std::to_string(band + 1);
        parts.push_back({inlet, Front(y0, y1), -share});
        parts.push_back({"Outlet-" + std::to_string(band + 1), Rear(y0, y1), share, {inlet}});
    }
    return parts;
}

// Entries count from 1, and an inlet bears its entry's number. Outlets outside the banded case are
// numbered on from the entry count: with three entries the first server's outlet is Outlet-4 and
// the third's Outlet-6, while a single outlet over the whole rear takes the first free number.
const std::vector<RackCase>& Cases()
{
    static const std::vector<RackCase> cases = {
        {"default rack: no flow, shell and body only", [](CRackLayout&) {}, {Shell(), Body()}},
        {"whole rack front to rear: seven bands, each outlet on its own inlet",
         [](CRackLayout& l) { l.Servers[0].FlowRate = 0.5; }, Bands(0.5)},
        {"three servers: own inlets, the whole rear face open",
         [](CRackLayout& l) {
             // The entries fill only 1.5 m of the rack, yet the one outlet spans the full height
             // and carries the sum, 0.1 + 0.2 + 0.3 = 0.6.
             SetEntries(l, {Entry(0, 0.5, 0.1), Entry(0, 0.5, 0.2), Entry(0, 0.5, 0.3)});
         },
         {Shell(),
          Body(),
          {"Inlet-1", Front(0, 0.5), -0.1},
          {"Inlet-2", Front(0.5, 1.0), -0.2},
          {"Inlet-3", Front(1.0, 1.5), -0.3},
          {"Outlet-4", Rear(0, H), 0.6, {"Inlet-1", "Inlet-2", "Inlet-3"}}}},
        {"blanking panel: rear outlets per server over the open rear area",
         [](CRackLayout& l) {
             // The outlets share the total by rear area, not by what their own server draws: 0.3
             // over 1.0 m of open height gives each 0.5 m outlet 0.15, although the inlets take
             // 0.1 and 0.2.
             SetEntries(l, {Entry(0, 0.5, 0.1), Entry(2, 0.3), Entry(0, 0.5, 0.2)});
         },
         // The rear keeps W x (H - 0.3 - the 0.6812 above the last server) = W x 1.0 open.
         {Shell(),
          Body(),
          {"Inlet-1", Front(0, 0.5), -0.1},
          {"Inlet-3", Front(0.8, 1.3), -0.2},
          {"Outlet-4", Rear(0, 0.5), 0.15, {"Inlet-1", "Inlet-3"}},
          {"Outlet-6", Rear(0.8, 1.3), 0.15, {"Inlet-1", "Inlet-3"}}}},
        {"open slot: cut-out, permeable front and rear, side plates",
         [](CRackLayout& l) {
             // The open slot is entry 2 and lies from 0.5 to 0.7 m. Its parts share that number
             // with a thousands offset: none for the cut-out, 1000 for the rear, 2000 for the
             // front, 3000 and 4000 for the side plates at x = 0 and x = W.
             SetEntries(l, {Entry(0, 0.5, 0.1), Entry(1, 0.2), Entry(0, 0.5, 0.1)});
         },
         {Shell(),
          Body(),
          {"Inlet-1", Front(0, 0.5), -0.1},
          {"Rack Server-2", Box(0, 0.5, 0, W, 0.7, D)},
          {"Rack Server-1002", Rear(0.5, 0.7)},
          {"Rack Server-2002", Front(0.5, 0.7)},
          {"Rack Server-3002", Box(0, 0.5, 0, 0, 0.7, D)},
          {"Rack Server-4002", Box(W, 0.5, 0, W, 0.7, D)},
          {"Inlet-3", Front(0.7, 1.2), -0.1},
          {"Outlet-4", Rear(0, 0.5), 0.1, {"Inlet-1", "Inlet-3"}},
          {"Outlet-6", Rear(0.7, 1.2), 0.1, {"Inlet-1", "Inlet-3"}}}},
        {"a last entry ending near the top stretches to it",
         [](CRackLayout& l) {
             // The entries end at 0.9812 + 0.995 = 1.9762 m, 5 mm below the top. The last inlet
             // takes up that gap, and the rear counts as fully open, with one outlet.
             SetEntries(l, {Entry(0, 0.9812, 0.1), Entry(0, 0.995, 0.1)});
         },
         {Shell(),
          Body(),
          {"Inlet-1", Front(0, 0.9812), -0.1},
          {"Inlet-2", Front(0.9812, H), -0.1},
          {"Outlet-3", Rear(0, H), 0.2, {"Inlet-1", "Inlet-2"}}}},
        {"rear door: the door's thickness joins the depth",
         [](CRackLayout& l)
         {
             // The rear stays at z = 0 and the front moves out to 1.016 + 0.14224 = 1.15824 m, so
             // the inlet has to move with it.
             l.RearDoor = true;
             SetEntries(l, {Entry(0, H, 0.4)});
         },
         {Shell(D + 0.14224),
          Body(D + 0.14224),
          {"Inlet-1", Front(0, H, D + 0.14224), -0.4},
          {"Outlet-2", Rear(0, H), 0.4, {"Inlet-1"}}}},
        {"cable cutout: a square behind the rack, the rack moved along z",
         [](CRackLayout& l) { l.CableCutout = true; },
         {{"Rack", Box(0, 0, 0.254, W, H, 0.254 + D)},
          {"Body", Box(0, 0, 0.254, W, H, 0.254 + D)},
          {"Cable Cutout", Box(0, 0, 0, 0.254, 0, 0.254)}}},
        {"top exhaust duct: walls above the rack, the outlet over the duct's opening",
         [](CRackLayout& l)
         {
             // The opening is DuctA deep along z, starting DuctC from the rear, and DuctB wide
             // along x, ending DuctD short of the far side. So z runs from 0.2 to 0.5 and x from W
             // - 0.5 to W - 0.1. The walls rise 0.3048 m, the height a layout has when none is
             // set.
             l.FlowConfig = CRackLayout::FROM_FRONT | CRackLayout::TO_TOP;
             l.ExhaustDuct = true;
             l.DuctA = 0.3;
             l.DuctB = 0.4;
             l.DuctC = 0.2;
             l.DuctD = 0.1;
             l.Servers[0].FlowRate = 0.5;
         },
         {Shell(),
          Body(),
          {"Inlet-1", Front(0, H), -0.5},
          {"Outlet-2", Box(W - 0.5, H, 0.2, W - 0.1, H, 0.5), 0.5, {"Inlet-1"}},
          {"Duct-0", Box(W - 0.5, H, 0.2, W - 0.1, H + 0.3048, 0.2)},
          {"Duct-1", Box(W - 0.5, H, 0.5, W - 0.1, H + 0.3048, 0.5)},
          {"Duct-2", Box(W - 0.5, H, 0.2, W - 0.5, H + 0.3048, 0.5)},
          {"Duct-3", Box(W - 0.1, H, 0.2, W - 0.1, H + 0.3048, 0.5)}}},
        {"a duct without an opening makes no outlet rather than a flow over no area",
         [](CRackLayout& l)
         {
             l.FlowConfig = CRackLayout::FROM_FRONT | CRackLayout::TO_TOP;
             l.ExhaustDuct = true;
             // Only the width is set, so the opening is 0.4 by 0 m. The walls are still made, two
             // of them in the same place, but an outlet here would have no area to spread its flow
             // over.
             l.DuctB = 0.4;
             l.Servers[0].FlowRate = 0.5;
         },
         {Shell(),
          Body(),
          {"Inlet-1", Front(0, H), -0.5},
          {"Duct-0", Box(W - 0.4, H, 0, W, H + 0.3048, 0)},
          {"Duct-1", Box(W - 0.4, H, 0, W, H + 0.3048, 0)},
          {"Duct-2", Box(W - 0.4, H, 0, W - 0.4, H + 0.3048, 0)},
          {"Duct-3", Box(W, H, 0, W, H + 0.3048, 0)}}},
        {"no outflow face (older files): the inlet alone",
         [](CRackLayout& l)
         {
             // Only the inflow bit is set, so there is no face to put an outlet on.
             l.FlowConfig = CRackLayout::FROM_FRONT;
             l.Servers[0].FlowRate = 0.5;
         },
         {Shell(), Body(), {"Inlet-1", Front(0, H), -0.5}}},
        {"turned off: no openings",
         [](CRackLayout& l)
         {
             // The servers have flow and heat but get neither inlets nor outlets. The parts of the
             // open slot remain, since they are geometry and do not depend on the rack running.
             l.TurnedOff = true;
             SetEntries(l, {Entry(0, 0.5, 0.1, 100), Entry(1, 0.2), Entry(0, 0.5, 0.1, 100)});
         },
         {Shell(),
          Body(),
          {"Rack Server-2", Box(0, 0.5, 0, W, 0.7, D)},
          {"Rack Server-1002", Rear(0.5, 0.7)},
          {"Rack Server-2002", Front(0.5, 0.7)},
          {"Rack Server-3002", Box(0, 0.5, 0, 0, 0.7, D)},
          {"Rack Server-4002", Box(W, 0.5, 0, W, 0.7, D)}}},
    };
    return cases;
}

// Lets the setup change the layout in place and then rebuilds. Writing to the fields does not by
// itself renew the parts, so a test that skips the rebuild would look at an old set.
ObjRefHolder<CRack> BuildRack(const std::function<void(CRackLayout&)>& setup)
{
    ObjRefHolder<CRack> rack(new CRack);
    setup(*rack->GetRackLayout());
    rack->Regenerate();
    return rack;
}
} // namespace

TEST(CRackLayoutTest, BuildsThePartsOfEachLayout)
{
    for (const RackCase& test : Cases())
    {
        SCOPED_TRACE(test.title);
        const ObjRefHolder<CRack> rack = BuildRack(test.setup);
        const EquipmentParts parts = CollectEquipmentParts(*rack);
        // The names are sorted before the comparison, so the order in which the table lists the
        // parts does not matter.
        std::vector<std::string> expectedNames;
        for (const ExpectedPart& part : test.parts)
            expectedNames.push_back(part.name);
        std::sort(expectedNames.begin(), expectedNames.end());
        // Stops the test on a mismatch, because the loop below looks up each expected name and
        // at() throws for a missing one.
        ASSERT_EQ(PartNames(parts), expectedNames);
        EXPECT_EQ(rack->GetGeneratedCount(), static_cast<int>(parts.size()));
        for (const ExpectedPart& expected : test.parts)
        {
            SCOPED_TRACE(expected.name);
            const TEquipmentPart& part = parts.at(expected.name);
            ExpectBox(part.box, expected.box);
            // A part must be a flow source exactly when the table gives it a flow; the rest of the
            // loop applies to sources only.
            ASSERT_EQ(part.source, !std::isnan(expected.volumeFlow));
            if (!part.source)
                continue;
            // The part holds mass flow without a sign: 0.1 m³/s at 1.2 kg/m³ is 0.12 kg/s. The
            // direction is in the sink flag, which is set for inlets, the negative flows of the
            // table.
            EXPECT_NEAR(part.massFlow, std::fabs(expected.volumeFlow) * 1.2, kTol);
            EXPECT_EQ(part.sink, expected.volumeFlow < 0);
            EXPECT_TRUE(part.flags & 0x100000);
            // Links are stored as ids and are turned into names here. An id that belongs to no
            // part of the rack adds no name, so the count compared afterwards is what reveals it.
            std::vector<std::string> linked;
            for (const GUID& id : part.inlets)
                for (const auto& [name, other] : parts)
                    if (SameGuid(other.id, id))
                        linked.push_back(name);
            EXPECT_EQ(linked, expected.linked);
            EXPECT_EQ(part.inlets.size(), expected.linked.size()) << "links to unknown parts";
        }
    }
}

// The height comes from files as it stands: a rack a kilometre tall (or of no finite height)
// is built with a bounded number of bands that still cover it, never a part per 0.3 m.
TEST(CRackLayoutTest, BandCountStaysBoundedWhateverTheHeight)
{
    // Covers a height well past the limit, one of exactly the largest number of full bands, one
    // far too large to count in an int, and an infinite one, for which no bands are made at all.
    const struct
    {
        double height;
        int bands;
    } cases[] = {{1000.0, CRackLayout::kMaxBands},
                 {CRackLayout::kBandHeight * CRackLayout::kMaxBands, CRackLayout::kMaxBands},
                 {1e300, CRackLayout::kMaxBands},
                 {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.height);
        const ObjRefHolder<CRack> rack = BuildRack(
            [&](CRackLayout& l)
            {
                l.Height = test.height;
                // The whole-rack entry has a height of its own, so it has to grow with the rack to
                // fill it.
                l.Servers[0].Height = test.height;
                l.Servers[0].FlowRate = 0.5;
            });
        const EquipmentParts parts = CollectEquipmentParts(*rack);
        int inlets = 0;
        double top = 0.0;
        for (const auto& [name, part] : parts)
        {
            // A prefix test on the name, so that only the inlets are counted; there is one for
            // each band.
            if (name.rfind("Inlet-", 0) == 0)
            {
                ++inlets;
                top = std::max(top, part.box.max.y);
            }
        }
        EXPECT_EQ(inlets, test.bands);
        // Allows an inlet and an outlet for each band plus a few fixed parts such as the shell and
        // the body.
        EXPECT_LT(rack->GetGeneratedCount(), 2 * CRackLayout::kMaxBands + 8);
        if (test.bands > 0)
        {
            // The tolerance grows with the height, since no fixed one would suit both 1000 and
            // 1e300. The infinite case is left out because it has no bands and so no top.
            EXPECT_NEAR(top, test.height, test.height * 1e-9);
        }
    }
}

TEST(CRackLayoutTest, ShellHeatAndOutletRiseFollowTheRearDoor)
{
    struct Case
    {
        bool door;
        double removal;
        // The part of the heat that stays in the room: one minus the removal in percent, counted
        // only when there is a door and never below zero. A removal of 70 without a door leaves
        // 1.0, with a door 0.3, and 150 gives 0 rather than -0.5.
        double share;
    };
    // The rise of the outlet air: the heat left in the room over ρ cp F.
    for (const Case& test : {Case{false, 70.0, 1.0}, Case{true, 70.0, 0.3}, Case{true, 100.0, 0.0},
                             Case{true, 150.0, 0.0}})
    {
        SCOPED_TRACE(testing::Message() << test.door << " " << test.removal);
        const ObjRefHolder<CRack> rack = BuildRack(
            [&](CRackLayout& l)
            {
                l.RearDoor = test.door;
                l.HeatRemoval = test.removal;
                // Open and blanking entries carry no heat into the shell, but their load counts
                // in the outlet air.
                SetEntries(
                    l, {Entry(0, 0.5, 0.2, 600), Entry(0, 0.5, 0.3, 400), Entry(2, 0.1, 0.0, 0.0)});
            });
        const EquipmentParts parts = CollectEquipmentParts(*rack);
        // The two servers give 600 + 400 = 1000 W, so a door that removes 70 percent leaves 300 W
        // in the shell.
        EXPECT_NEAR(parts.at("Rack").power, 1000.0 * test.share, 1e-9);
        // The flow is 0.2 + 0.3 = 0.5 m³/s, so the full 1000 W warms the air by about 1.66 K, and
        // the 300 W behind the door by about 0.50 K.
        const double rise = 1000.0 * test.share / 1.2 / 1007.0 / 0.5;
        int outlets = 0;
        for (const auto& [name, part] : parts)
        {
            if (!part.source)
                continue;
            if (part.sink)
            {
                // Inlets keep the default temperature; the rise belongs to the outlets only.
                EXPECT_EQ(part.supplyTemp, CProps_FSR::kDefaultAirTemperature) << name;
                continue;
            }
            ++outlets;
            EXPECT_NEAR(part.supplyTemp, 297.15 + rise, 1e-9) << name;
            EXPECT_NEAR(part.slope, 1.0, 1e-12) << name;
            EXPECT_GE(part.supplyTemp, 297.15) << name;
        }
        // The blanking panel closes part of the rear, so each server gets an outlet of its own.
        // The count also shows that the checks in the loop have really run.
        EXPECT_EQ(outlets, 2);
    }
}

TEST(CRackLayoutTest, OpenSlotSidesShareOnePermeableSet)
{
    const ObjRefHolder<CRack> rack = BuildRack(
        [](CRackLayout& l) {
            SetEntries(l, {Entry(0, 0.5, 0.1), Entry(1, 0.2)});
        });
    const auto* rear = rack->FindChildByName("Rack Server-1002");
    const auto* front = rack->FindChildByName("Rack Server-2002");
    ASSERT_TRUE(rear && front);
    const CModelProps* props = rear->AsCompObj()->GetProps();
    // Compares the pointers, not the values: front and rear refer to one set, so a change made
    // through either side applies to both.
    EXPECT_EQ(props, front->AsCompObj()->GetProps());
    // The codes tell the kinds of part apart: 4 for the permeable faces, 12 for the cut-out
    // volume, 3 for a side plate and 25 for the shell.
    EXPECT_EQ(PropsCodeOf(rear), 4);
    EXPECT_EQ(PropsCodeOf(rack->FindChildByName("Rack Server-2")), 12);
    EXPECT_EQ(PropsCodeOf(rack->FindChildByName("Rack Server-3002")), 3);
    EXPECT_EQ(PropsCodeOf(rack->FindChildByName("Rack")), 25);
    EXPECT_EQ(GeomCodeOf(rack->FindChildByName("Rack")), 12);
}

TEST(CRackLayoutTest, CableCutoutResistance)
{
    const ObjRefHolder<CRack> rack = BuildRack(
        [](CRackLayout& l)
        {
            l.CableCutout = true;
            // Set in percent, but the resistance works with the fraction, 0.4.
            l.CutoutPercentOpen = 40.0;
        });
    const CNodeObj* cutout = rack->FindChildByName("Cable Cutout");
    ASSERT_NE(cutout, nullptr);
    const auto* porous = dynamic_cast<const CProps_PPR*>(cutout->AsCompObj()->GetProps());
    ASSERT_NE(porous, nullptr);
    EXPECT_EQ(porous->Values().type, RESISTANCE_COEFFICIENTS);
    EXPECT_DOUBLE_EQ(porous->Values().thickness, 0.05);
    // The open fraction enters squared and the thickness once: 2.8 / (0.4 × 0.4 × 0.05) = 350. A
    // smaller opening therefore raises the resistance steeply.
    EXPECT_DOUBLE_EQ(porous->Values().inertialResistance, 2.8 / (0.4 * 0.4 * 0.05));
    // The expert open ratio is a separate value and keeps its default; the layout's percentage
    // must not leak into it.
    EXPECT_EQ(porous->Values().expertOpenRatio, CProps_PPR::TValues().expertOpenRatio);
    EXPECT_EQ(cutout->GetFlags() & 0x250000, 0x250000u);
}

TEST(CRackLayoutTest, RebuildKeepsLooksByPartName)
{
    const ObjRefHolder<CRack> rack = BuildRack(
        [](CRackLayout& l) {
            SetEntries(l, {Entry(0, 0.5, 0.1), Entry(0, 0.5, 0.1)});
        });
    CNodeObj* inlet = rack->FindChildByName("Inlet-2");
    ASSERT_NE(inlet, nullptr);
    // Changes the look of one built part directly, as no field of the layout holds it. The rebuild
    // has to carry it over by the part's name.
    inlet->AsCompObj()->GetVisualProps()->SetColor(0x123456);
    rack->Regenerate();
    // The part is looked up again rather than reached through the earlier pointer, which a rebuild
    // may leave pointing at a replaced object.
    EXPECT_EQ(rack->FindChildByName("Inlet-2")->AsCompObj()->GetVisualProps()->GetColor(),
              0x123456u);
    // The other inlet must not take the colour, which shows that looks are matched part by part.
    EXPECT_NE(rack->FindChildByName("Inlet-1")->AsCompObj()->GetVisualProps()->GetColor(),
              0x123456u);
}

TEST(CRackLayoutTest, SizeRulesAndPlacement)
{
    ObjRefHolder<CRack> rack(new CRack);
    EXPECT_EQ(rack->GetLabel(), "Rack");
    EXPECT_FALSE(rack->HasFlags(0x20));
    EXPECT_EQ(rack->GetPlacementMode(), CCoolMdl::PLACE_ON_FLOOR);
    EXPECT_TRUE(rack->HasAxisSizeRule());
    // Only axis 1, the height, may be edited.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(rack->GetRackLayout()->IsSizeAxisEditable(axis), axis == 1) << axis;
    // Width and depth of the requested size are ignored: of 2.0, 1.5 and 3.0 only the 1.5 is
    // taken.
    rack->SetSize(TPoint3D(2.0, 1.5, 3.0));
    EXPECT_EQ(rack->GetSize(), TPoint3D(W, 1.5, D));
    rack->GetRackLayout()->RearDoor = true;
    // The size is worked out from the layout on each call, so the door's thickness shows in the
    // depth without a rebuild.
    EXPECT_EQ(rack->GetSize(), TPoint3D(W, 1.5, D + 0.14224));
    // The shell follows the new height at once.
    EXPECT_NEAR(CollectEquipmentParts(*rack).at("Rack").box.max.y, 1.5, kTol);
}

TEST(CRackLayoutTest, LibraryRowMakesOneWholeRackEntry)
{
    ObjRefHolder<CRack> rack(new CRack);
    // After the name come width, depth and height in that order, unlike the width, height, depth
    // of a TPoint3D. Then follow the flow configuration, the air flow, the heat, the inlet
    // temperature in °C and the four duct measures.
    rack->SetFromLibraryRow("R42", 0.6, 1.1, 2.0, 65, 0.25, 900.0, 25.0, 0.3, 0.4, 0.2, 0.1);
    const CRackLayout& l = *rack->GetRackLayout();
    EXPECT_EQ(rack->GetName(), "R42");
    EXPECT_EQ(TPoint3D(l.Width, l.Height, l.Depth), TPoint3D(0.6, 2.0, 1.1));
    EXPECT_EQ(l.FlowConfig, 65);
    EXPECT_TRUE(l.ExhaustDuct);
    EXPECT_EQ(l.DuctHeight, 0.0);
    // The row's 25 °C is stored in kelvin, 25 + 273.15.
    EXPECT_DOUBLE_EQ(l.MaxInletTemp, 298.15);
    // The row replaces the default entry instead of adding to it. The new one spans the rack's
    // full height and counts its air flow as given.
    ASSERT_EQ(l.Servers.GetCount(), 1);
    EXPECT_EQ(l.Servers[0].Type, RackServer::TYPE_WHOLE_RACK);
    EXPECT_EQ(l.Servers[0].FlowGiven, 1);
    EXPECT_EQ(l.Servers[0].Height, 2.0);
    EXPECT_EQ(l.Servers[0].FlowRate, 0.25);
    EXPECT_EQ(l.Servers[0].HeatLoad, 900.0);
}

// ---- Stored form ----------------------------------------------------------------------------

namespace
{
// The stored fields of the two base classes in file order. The order and the widths are the file
// format, with a single byte for a flag. The values come from the layout passed in, so these bytes
// pin the format and not the defaults.
Bytes BaseBytes(const CCoolMdlLayout& l)
{
    return Cat({NewClass("CCoolMdlLayout", 0),
                NewClass("CObjLayout", 0),
                Dbl(l.Depth),
                Dbl(l.Height),
                Dbl(l.Width),
                Byte(l.UseOperatingPoint),
                Byte(l.TurnedOff),
                Dbl(l.SupplyRisePer5K),
                Dbl(l.FlowRate),
                Dbl(l.ReturnTemp),
                Dbl(l.SupplyTemp),
                Dbl(l.ReturnTemp1),
                Dbl(l.ReturnTemp2),
                Dbl(l.SensibleHeat1),
                Dbl(l.SensibleHeat2),
                Byte(l.ConstantSupply),
                Dbl(l.ConstantSupplyTemp),
                Byte(l.ThermostaticControl),
                Dbl(l.ThermostatTemp),
                Int(static_cast<std::int32_t>(l.Color))});
}

/// The rack's fields up to the entry count (whose entries follow).
Bytes HeadBytes(const CRackLayout& l, std::int32_t count)
{
    // The count is passed in rather than taken from the layout, so that a test can claim more
    // entries than it writes.
    return Cat({Dbl(l.DuctA), Dbl(l.DuctB), Dbl(l.DuctC), Dbl(l.DuctD), Dbl(l.DuctHeight),
                Dbl(l.MaxInletTemp), Int(l.FlowConfig), Byte(l.RearDoor), Dbl(l.HeatRemoval),
                Byte(l.CableCutout), Dbl(l.CutoutArea), Int(count)});
}

// Sets many fields away from their defaults so that a swapped or forgotten one shows. The added
// server comes after the whole-rack entry a new layout already has, so the list holds two.
CRackLayout SampleLayout()
{
    CRackLayout l;
    l.DuctA = 0.1;
    l.DuctB = 0.2;
    l.DuctHeight = 0.25;
    l.FlowConfig = 65;
    l.RearDoor = true;
    l.CableCutout = true;
    l.CutoutPercentOpen = 35.0;
    l.RearDoorThickness = 0.2;
    RackServer server = Entry(0, 0.5, 0.1, 300);
    server.FlowGiven = 1;
    server.TempRise = 9.5;
    l.Servers.Add(server);
    return l;
}

/// The layout read from the bytes, held by a reference of the caller's.
ObjRefHolder<CRackLayout> Load(const Bytes& bytes)
{
    // Lives outside the callback so that the object outlasts the archive. If the bytes hold some
    // other class, the cast gives null and the holder stays empty.
    ObjRefHolder<CRackLayout> result;
    LoadBytes(bytes,
              [&](CArchive& ar) {
                  result =
                      ObjRefHolder<CRackLayout>(dynamic_cast<CRackLayout*>(ar.ReadObject(nullptr)));
              });
    return result;
}
} // namespace

TEST(CRackLayoutTest, StoresAgainstHandBuiltBytes)
{
    const CRackLayout l = SampleLayout();
    // Each entry is written as its version 11, then type, height, flow, heat, the flag for a given
    // flow and the rise. After the entries come the fields that schemas 1 to 3 added: the exhaust
    // duct flag, the door thickness and the open percentage.
    const Bytes expected = Cat({NewClass("CRackLayout", 3),
                                BaseBytes(l),
                                HeadBytes(l, 2),
                                Int(11),
                                Int(3),
                                Dbl(1.9812),
                                Dbl(0.0),
                                Dbl(0.0),
                                Int(0),
                                Dbl(11.1111),
                                Int(11),
                                Int(0),
                                Dbl(0.5),
                                Dbl(0.1),
                                Dbl(300.0),
                                Int(1),
                                Dbl(9.5),
                                Byte(0),
                                Dbl(0.2),
                                Dbl(35.0)});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(&l); }), expected);
    // Reads the hand-built bytes, not the stored ones, so reading and writing are each held to the
    // format. Two matching mistakes could otherwise cancel out in a round trip.
    const auto back = Load(expected);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsSameAs(l));
    EXPECT_TRUE(back->IsEqual(l));
}

TEST(CRackLayoutTest, ReadsOlderSchemasAndEntries)
{
    const CRackLayout l = SampleLayout();
    const CRackLayout defaults;
    // What a schema's tail holds and what its three fields must be after reading.
    struct Case
    {
        std::uint16_t schema;
        Bytes tail;
        bool exhaustDuct;
        double doorThickness;
        double percentOpen;
    };
    // One entry of each older form: a version of 10 (no temperature rise) and none at all.
    const Bytes entries = Cat({Int(10), Int(0), Dbl(0.5), Dbl(0.1), Dbl(300.0), Int(1), Int(2),
                               Dbl(0.25), Dbl(0.0), Dbl(0.0)});
    // Each schema adds one field to the tail of the one before. A field the file lacks takes a
    // fallback: schema 0 has no exhaust duct flag and must read as true, although a new layout, as
    // the storing test shows, has it off.
    for (const Case& test :
         {Case{0, {}, true, defaults.RearDoorThickness, defaults.CutoutPercentOpen},
          Case{1, Byte(0), false, defaults.RearDoorThickness, defaults.CutoutPercentOpen},
          Case{2, Cat({Byte(1), Dbl(0.3)}), true, 0.3, defaults.CutoutPercentOpen},
          Case{3, Cat({Byte(1), Dbl(0.3), Dbl(45.0)}), true, 0.3, 45.0}})
    {
        SCOPED_TRACE(test.schema);
        const auto back = Load(Cat({NewClass("CRackLayout", test.schema), BaseBytes(l),
                                    HeadBytes(l, 2), entries, test.tail}));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->ExhaustDuct, test.exhaustDuct);
        EXPECT_EQ(back->RearDoorThickness, test.doorThickness);
        EXPECT_EQ(back->CutoutPercentOpen, test.percentOpen);
        ASSERT_EQ(back->Servers.GetCount(), 2);
        EXPECT_EQ(back->Servers[0].FlowGiven, 1);
        // A version 10 entry ends with the flag for a given flow, so its rise has to come from the
        // default.
        EXPECT_EQ(back->Servers[0].TempRise, RackServer::kDefaultTempRise);
        EXPECT_EQ(back->Servers[0].HeatLoad, 300.0);
        // This entry starts directly with its type. The reader must tell from the first number
        // whether it is a version, such as 10, or already a type, such as 2.
        EXPECT_EQ(back->Servers[1].Type, RackServer::TYPE_BLANKING_PANEL);
        EXPECT_EQ(back->Servers[1].Height, 0.25);
        // The oldest form has no such flag either, so it reads as not given.
        EXPECT_EQ(back->Servers[1].FlowGiven, 0);
    }
}

TEST(CRackLayoutTest, RefusesAnEntryCountTheBytesCannotHold)
{
    const CRackLayout l = SampleLayout();
    // The bytes hold a single entry in the oldest form. A count of 3 runs out while reading, a
    // million must not lead to a huge list, and a negative count must not pass as an empty one;
    // all three end as a premature end of file.
    for (std::int32_t count : {3, 1000000, -1})
    {
        SCOPED_TRACE(count);
        const Bytes bytes = Cat({NewClass("CRackLayout", 3), BaseBytes(l), HeadBytes(l, count),
                                 Int(2), Dbl(0.25), Dbl(0.0), Dbl(0.0)});
        EXPECT_EQ(ArchiveFailure([&] { Load(bytes); }), CArchiveException::endOfFile);
    }
    // The stored base must be a CCoolMdlLayout; its own base in that place is a different class
    // and is refused as such.
    EXPECT_EQ(ArchiveFailure(
                  [&] {
                      Load(Cat({NewClass("CRackLayout", 3), NewClass("CObjLayout", 0)}));
                  }),
              CArchiveException::badClass);
}

TEST(CRackLayoutTest, SameAsComparesEveryFieldAndEntry)
{
    const CRackLayout base = SampleLayout();
    // Each change touches one thing only, so a comparison that forgets that field is found by its
    // title. A new field of the layout or of an entry needs a line here.
    const std::vector<std::pair<const char*, std::function<void(CRackLayout&)>>> changes = {
        {"colour", [](CRackLayout& l) { l.Color = 1; }},
        {"duct D", [](CRackLayout& l) { l.DuctD = 0.01; }},
        {"exhaust duct", [](CRackLayout& l) { l.ExhaustDuct = !l.ExhaustDuct; }},
        {"flow", [](CRackLayout& l) { l.FlowConfig = 33; }},
        {"door thickness", [](CRackLayout& l) { l.RearDoorThickness = 0.1; }},
        {"percent open", [](CRackLayout& l) { l.CutoutPercentOpen = 1.0; }},
        {"list length", [](CRackLayout& l) { l.Servers.Add(RackServer()); }},
        {"entry rise", [](CRackLayout& l) { l.Servers[1].TempRise = 1.0; }},
        {"entry flow given", [](CRackLayout& l) { l.Servers[1].FlowGiven = 0; }},
        {"NaN", [](CRackLayout& l) { l.MaxInletTemp = std::nan(""); }},
    };
    // An unchanged copy must compare equal; otherwise the differences below would prove nothing.
    EXPECT_TRUE(CRackLayout(base).IsSameAs(base));
    for (const auto& [title, change] : changes)
    {
        SCOPED_TRACE(title);
        CRackLayout other(base);
        change(other);
        // Asked both ways round, so that the result cannot depend on which layout has the longer
        // list or the NaN.
        EXPECT_FALSE(other.IsSameAs(base));
        EXPECT_FALSE(base.IsSameAs(other));
    }
}

TEST(CRackLayoutTest, LoadUpdaterRebuildsRacksOnly)
{
    CGroupObj root;
    auto* rack = TDocWithObjects::Add(&root, new CRack, "Rack");
    rack->Regenerate();
    // Changed after the build and without a rebuild, so the parts are out of date; the missing
    // inlet shows this later.
    rack->GetRackLayout()->Servers[0].FlowRate = 0.5;
    // A rack whose layout is of another kind is left as it is.
    auto* other = TDocWithObjects::Add(&root, new CRack, "Other");
    other->SetLayout(new CCoolMdlLayout);
    CRackUpdater updater;
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    TraverseNodeTree(setup, &root);
    // The walk only collects racks with a rack layout, so the second one is not counted.
    EXPECT_EQ(updater.GetCount(), 1);
    EXPECT_EQ(rack->FindChildByName("Inlet-1"), nullptr) << "nothing changes during the walk";
    // The rebuild is a step of its own after the walk, because it changes the children of nodes
    // the walk may still be visiting.
    updater.Run();
    EXPECT_NE(rack->FindChildByName("Inlet-1"), nullptr);
    // The rack with the foreign layout has never been built and must still have no parts.
    EXPECT_EQ(other->GetChildCount(), 0);
}

TEST(CRackLayoutTest, ModelFileNamesTheRackByItsGroupCode)
{
    CRack rack;
    CCoolMdl equipment;
    // The rack has its own group code, 48.
    EXPECT_EQ(CModelFileWriter::GroupTypeCode(rack), 48);
    // The base is no kind of its own there: a plain group.
    EXPECT_EQ(CModelFileWriter::GroupTypeCode(equipment), 18);
}

TEST(CRackLayoutTest, ShellTrianglesAndEdgesCloseTheBox)
{
    ObjRefHolder<CRack> rack(new CRack);
    // The door makes the depth larger than the stored one, so a shell drawn from the bare layout
    // depth would fail the checks against the size.
    rack->GetRackLayout()->RearDoor = true;
    const TPoint3D s = rack->GetSize();
    // Two triangles for each of the six faces, and the twelve edges of a box.
    ASSERT_EQ(rack->GetFacetCount(), 12);
    ASSERT_EQ(rack->GetEdgeCount(), 12);
    double area = 0.0;
    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE(i);
        SurfaceFacet facet;
        ASSERT_TRUE(rack->GetFacet(i, facet));
        EXPECT_EQ(facet.kind, 2);
        const TPoint3D a(facet.vertices[0][0], facet.vertices[0][1], facet.vertices[0][2]);
        const TPoint3D b(facet.vertices[1][0], facet.vertices[1][1], facet.vertices[1][2]);
        const TPoint3D c(facet.vertices[2][0], facet.vertices[2][1], facet.vertices[2][2]);
        const TPoint3D n(facet.normal[0], facet.normal[1], facet.normal[2]);
        const TPoint3D ab(b.x - a.x, b.y - a.y, b.z - a.z);
        const TPoint3D ac(c.x - a.x, c.y - a.y, c.z - a.z);
        // The cross product of two sides gives the winding's direction, and its length is twice
        // the triangle's area.
        const TPoint3D cross(ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z,
                             ab.x * ac.y - ab.y * ac.x);
        // Counter-clockwise seen from outside: the winding's normal is the outward one.
        EXPECT_GT(DotProduct(cross, n), 0.0);
        area += 0.5 * std::sqrt(DotProduct(cross, cross));
        // Every corner lies on the face the normal leaves by.
        const int axis = n.x != 0 ? 0 : n.y != 0 ? 1 : 2;
        // On the axis of the normal, each corner must lie at the full size for an outward positive
        // normal and at 0 for a negative one.
        for (const TPoint3D& p : {a, b, c})
            EXPECT_EQ(p[axis], n[axis] > 0 ? s[axis] : 0.0);
    }
    // With all triangles on the outer faces, the total must match the box's surface; a missing
    // triangle would leave it short.
    EXPECT_NEAR(area, 2 * (s.x * s.y + s.y * s.z + s.x * s.z), 1e-12);
    double length = 0.0;
    for (int i = 0; i < 12; ++i)
    {
        SurfaceEdge edge;
        ASSERT_TRUE(rack->GetEdge(i, edge));
        // For an edge parallel to an axis, two of the three differences are zero, so their sum is
        // its length. A diagonal would add more than its length and upset the total of four edges
        // along each axis.
        for (int k = 0; k < 3; ++k)
            length += std::fabs(edge.ends[1][k] - edge.ends[0][k]);
    }
    EXPECT_NEAR(length, 4 * (s.x + s.y + s.z), 1e-12);
    SurfaceFacet facet;
    // An index past the end or below zero is answered with false instead of being read.
    EXPECT_FALSE(rack->GetFacet(12, facet));
    EXPECT_FALSE(rack->GetFacet(-1, facet));
    // The base has no shell.
    EXPECT_EQ(CCoolMdl().GetFacetCount(), 0);
}

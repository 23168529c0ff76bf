// The document's services: the automatic solver values on a table of cases, the model's
// temperature probes and their indexes, the lookup by identifier, and the total power.
#include "DocCommandTestSupport.h"

#include "document/CGlobalSettings.h"
#include "document/CPowerCollector.h"
#include "document/CSolverSettings.h"
#include "document/SolverAutoValues.h"

#include "model/GuidValues.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

namespace
{
struct TCurNumCase
{
    const char* name;
    std::array<long long, 3> cells;
    int fans;
    // 0, 1 and 2 stand for x, y and z; -1 means that there is no fan or that the fans do not share
    // one axis.
    int fanAxis;
    TPoint3D gravity;
    double expected;
};
} // namespace

// With one deciding axis the value is half its cells, cut to a whole number: 17 cells give 8, not
// 8.5. Without fans that axis is the one with gravity's largest component, or x when there is no
// gravity. Fans on several axes take a sixth of the sum of all cells: 40 + 30 + 20 = 90 gives 15,
// and 10 + 4 + 3 = 17 gives 2. The limit of 20 comes last, so 1000 cells give 20 and not 500.
TEST(CSorvikDocAutoValuesTest, CurNumFollowsTheFlowOrGravityAxisAndStopsAt20)
{
    const TPoint3D down(0, -9.81, 0);
    const TCurNumCase cases[] = {
        {"no fan: gravity's axis", {40, 30, 20}, 0, -1, down, 15},
        {"no fan: gravity along z", {40, 30, 20}, 0, -1, TPoint3D(0.1, 0, -9.81), 10},
        {"no fan, no gravity: x", {17, 30, 20}, 0, -1, TPoint3D(), 8},
        {"fans along x", {30, 12, 2}, 2, 0, down, 15},
        {"fans along z", {30, 12, 7}, 1, 2, down, 3},
        {"fans along x and y", {40, 30, 20}, 2, -1, down, 15},
        {"sum truncates", {10, 4, 3}, 3, -1, down, 2},
        {"at most 20 along an axis", {41, 1000, 1}, 1, 1, down, 20},
        {"at most 20 over all axes", {200, 200, 200}, 2, -1, down, 20},
        {"no grid yet", {0, 0, 0}, 1, 0, down, 0},
    };
    for (const TCurNumCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeAutoCurNum(c.cells, c.fans, c.fanAxis, c.gravity), c.expected);
    }
}

TEST(CSorvikDocAutoValuesTest, HtcReferenceIsTheTemperatureLessOneAndNeverNegative)
{
    CSorvikDoc doc;
    doc.InitNewDocument();
    const struct
    {
        double temperature;
        // One less than the temperature, held at zero from below: 1.5 gives 0.5, while 0.5 and -20
        // both give 0.
        double expected;
    } cases[] = {{0.5, 0.0}, {1.0, 0.0}, {-20.0, 0.0}, {1.5, 0.5}, {300.0, 299.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.temperature);
        doc.GetGlobalSettingsObject()->fTemperature = c.temperature;
        EXPECT_DOUBLE_EQ(GetAutoHtcRefTemperature(doc), c.expected);
    }
    doc.GetSolverSettings()->fConvergPrec = 2.5e-4;
    // Compared exactly, because the value is taken over from the solver settings without any
    // arithmetic.
    EXPECT_EQ(GetAutoHeatPrecision(doc), 2.5e-4);
    // Without grids the model has no cells to count.
    EXPECT_EQ(GetAutoCurNum(doc), 0.0);
}

namespace
{
class CSorvikDocServicesTest : public ::testing::Test
{
protected:
    // The local holder lets go on return, so the plain pointer handed back stays valid only
    // because the parent now keeps the component.
    CCompObj* AddComponent(CGroupObj* parent, int kind, const char* name)
    {
        const ObjRefHolder<CCompObj> node = CreateComponent(kind, 1);
        node->SetName(name);
        parent->AddChild(node.Get());
        return node.Get();
    }
    CInteriorObj* Interior() const { return w.doc.GetPackageRoot()->GetInterior(); }

    TDocWithObjects w;
};
} // namespace

TEST_F(CSorvikDocServicesTest, MonitoredObjectsAreTheProbesInModelOrder)
{
    // Added last to the group, yet first in the expected list: the group precedes everything else
    // in the interior, and the order follows the tree.
    CCompObj* probe = AddComponent(w.group, PROPS_MPO, "Probe");
    CCompObj* watched = AddComponent(Interior(), PROPS_SBL, "Watched");
    // A component of this kind counts as a probe only with its extra flag set; "Plain" below is
    // the same kind without it. The resistors form a like pair, with the flag at 2.
    static_cast<CProps_SBL*>(watched->GetProps())->SetExtraFlag(1);
    AddComponent(Interior(), PROPS_SBL, "Plain");
    CCompObj* gauge = AddComponent(Interior(), PROPS_GAU, "Gauge");
    CCompObj* resistor = AddComponent(Interior(), PROPS_RES, "Resistor");
    static_cast<CProps_RES*>(resistor->GetProps())->SetExtraFlag(2);
    AddComponent(Interior(), PROPS_RES, "Untyped");

    std::vector<CNodeObj*> list;
    EXPECT_EQ(w.doc.CollectMonitoredObjects(list, false), 3);
    EXPECT_EQ(list, (std::vector<CNodeObj*>{probe, watched, resistor}));
    // Emptied so that the second comparison sees the results of the second call alone.
    list.clear();
    EXPECT_EQ(w.doc.CollectMonitoredObjects(list, true), 4);
    EXPECT_EQ(list, (std::vector<CNodeObj*>{probe, watched, gauge, resistor}));

    CNodeObj* root = w.doc.GetPackageRoot();
    // The index counts in the list without gauges: probe 0, watched 1, resistor 2. With the gauge
    // included the resistor would be at 3.
    EXPECT_EQ(w.doc.GetProbeIndex(GetNodePath(resistor, root, false)), 2);
    EXPECT_EQ(w.doc.GetProbeIndex(GetNodePath(probe, root, false)), 0);
    // A gauge counts only where gauges are asked for; a path naming nothing is no probe.
    EXPECT_EQ(w.doc.GetProbeIndex(GetNodePath(gauge, root, false)), -1);
    EXPECT_EQ(w.doc.GetProbeIndex(GetNodePath(w.c, root, false)), -1);
    EXPECT_EQ(w.doc.GetProbeIndex("/Nothing/Here"), -1);
    EXPECT_EQ(w.doc.GetProbeIndex(""), -1);
}

TEST_F(CSorvikDocServicesTest, FindsANodeByItsIdentifierDepthFirst)
{
    // Gives the model's nodes identifiers of their own first, so that the only twins are the pair
    // made on purpose below.
    AssignNewGuids(w.doc.GetPackageRoot());
    EXPECT_EQ(w.doc.FindNodeById(w.b->GetGuid()), w.b);
    EXPECT_EQ(w.doc.FindNodeById(w.doc.GetPackageRoot()->GetGuid()), w.doc.GetPackageRoot());
    // A twin identifier further on is not reached; the other tree is not searched.
    const GUID id = w.a->GetGuid();
    w.c->SetGuid(id);
    EXPECT_EQ(w.doc.FindNodeById(id), w.a);
    AssignNewGuids(w.q);
    // q does have an identifier, but it lies among the project objects, and the search covers only
    // the model's tree.
    EXPECT_EQ(w.doc.FindNodeById(w.q->GetGuid()), nullptr);
    EXPECT_EQ(w.doc.FindNodeById(CreateNewGuid()), nullptr);
}

TEST_F(CSorvikDocServicesTest, PowerCollectorAddsTheEnabledComponentsPowers)
{
    const auto setPower = [](CCompObj* node, double watts)
    {
        TObjRef<IDependentProp> power;
        // ASSERT_TRUE leaves only this lambda when it fails, not the test; the power is then not
        // set and the total below would not match.
        ASSERT_TRUE(node->GetProps()->GetHeatPowerProp(power));
        power->SetIndependentValue(watts);
    };
    setPower(AddComponent(Interior(), PROPS_HS3, "H1"), 5.0);
    setPower(AddComponent(w.group, PROPS_HS3, "H2"), 2.5);
    CCompObj* off = AddComponent(Interior(), PROPS_HS3, "H3");
    setPower(off, 7.0);
    // Disabled after getting its 7 watts, so counting it by mistake would show as 14.5 instead of
    // 7.5.
    off->ModifyFlags(NODE_DISABLED, 0);
    AddComponent(Interior(), PROPS_CUT, "Hole");
    // A source at zero watts adds nothing and is not counted as powered.
    setPower(AddComponent(Interior(), PROPS_HS3, "H0"), 0.0);
    for (const bool useMaximum : {false, true})
    {
        // A new collector for each pass, so that no sum or count carries over from the first to
        // the second.
        CPowerCollector collector(useMaximum);
        NodeTraversalSetup setup;
        setup.processor = &collector;
        // The traversal is not asked to visit groups, yet it still reaches the components inside
        // them: the total of 7.5 is 5.0 from H1 plus 2.5 from H2, which sits in the group.
        TraverseNodeTree(setup, w.doc.GetPackageRoot());
        EXPECT_DOUBLE_EQ(collector.GetTotal(), 7.5);
        EXPECT_EQ(collector.GetPoweredCount(), 2);
    }
}

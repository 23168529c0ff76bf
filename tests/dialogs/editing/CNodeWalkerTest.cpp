// The scan of a group before its conversion to a resistor block: which content refuses it (in
// flag order), how power is counted, and the boxes it hands to the compact model.
#include "dialogs/editing/CNodeWalker.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"
#include "objects/packages/CCompactModel.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A conducting box-shaped block of `power` watts at `corner`.
ObjRefHolder<CCompObj> Block(const TPoint3D& corner, const TPoint3D& size, double power,
                             double k = 100.0)
{
    ObjRefHolder<CCompObj> block = CreateComponent(0, GEOM_BOX);
    auto* props = dynamic_cast<CProps_SBL*>(block->GetProps());
    props->SetType(1);
    props->SetConductivity(k, k, k);
    props->GetHeatSource().SetPower(power);
    block->SetSize(size);
    CTransform at;
    at.SetTranslation(corner);
    block->SetTransform(at);
    return block;
}

/// A conducting plate (rectangle) of thickness 1 mm at height z.
ObjRefHolder<CCompObj> Plate(double z, int thermalModel = 1, int shape = GEOM_RECT)
{
    ObjRefHolder<CCompObj> plate = CreateComponent(3, shape);
    auto* props = dynamic_cast<CProps_PLT*>(plate->GetProps());
    props->SetType(thermalModel);
    props->SetThickness(0.001);
    props->SetConductivity(10.0, 10.0, 2.0);
    plate->SetSize({0.02, 0.02, 0.0});
    CTransform at;
    at.SetTranslation({0.0, 0.0, z});
    plate->SetTransform(at);
    return plate;
}

/// Walks the group with the walker.
void Scan(CGroupObj& group, CNodeWalker& walker)
{
    NodeTraversalSetup setup;
    setup.processor = &walker;
    setup.visitGroups = true;
    ASSERT_EQ(TraverseNodeTree(setup, &group), 1);
}

class CNodeWalkerTest : public ::testing::Test
{
protected:
    /// One powered block between two passive plates.
    void SetUp() override
    {
        Add(Plate(0.0));
        Add(Block({0.005, 0.005, 0.0}, {0.01, 0.01, 0.002}, 5.0));
        Add(Plate(0.002));
    }
    CNodeObj* Add(const ObjRefHolder<CCompObj>& node)
    {
        m_group->AddChild(node.Get());
        return node.Get();
    }

    ObjRefHolder<CGroupObj> m_group{new CGroupObj};
};

TEST_F(CNodeWalkerTest, PoweredBlockOnPlatesPassesTheScan)
{
    CNodeWalker walker;
    Scan(*m_group, walker);
    EXPECT_FALSE(walker.AnyFlag());
    EXPECT_EQ(walker.GetPoweredCount(), 1);
    EXPECT_DOUBLE_EQ(walker.GetTotalPower(), 5.0);
}

TEST_F(CNodeWalkerTest, ConversionHandsTheBoxesToTheCompactModel)
{
    CCompactModel model;
    CNodeWalker walker(&model, 5.0);
    Scan(*m_group, walker);
    // The plates thickened along their normal, the block with the whole power.
    EXPECT_EQ(CCompactModel::FormatInput(model.GetBoxes()),
              "3\r\n"
              "SOLID\r\n3\r\n0\r\n0\r\n0\r\n0.02\r\n0.02\r\n0.001\r\n10\r\n10\r\n2\r\n0\r\n"
              "SOLID\r\n0\r\n0.005\r\n0.005\r\n0\r\n0.01\r\n0.01\r\n0.002\r\n100\r\n100\r\n100\r\n1\r\n"
              "SOLID\r\n3\r\n0\r\n0\r\n0.002\r\n0.02\r\n0.02\r\n0.001\r\n10\r\n10\r\n2\r\n0\r\n");
}

TEST_F(CNodeWalkerTest, ResistorNetworkSolverTakesTheScannedBoxes)
{
    // The plates reach the solver as thin layers on the block's faces: it answers both
    // resistances, and the plates' resistance across lies in the case side's path.
    const TempFolder folder("walker rnetcalc");
    TCompactRunSetup setup;
    setup.program = RNETCALC_PROGRAM;
    setup.workFolder = (folder.Path().string() + "/").c_str();
    setup.timeLimitMs = 60000;
    double junctionCase[2] = {0.0, 0.0};
    for (int withTopPlate = 0; withTopPlate < 2; ++withTopPlate)
    {
        SCOPED_TRACE(withTopPlate);
        if (!withTopPlate)
            m_group->RemoveChild(m_group->GetChild(2));
        else
            m_group->AddChild(Plate(0.002).Get());
        CCompactModel model;
        CNodeWalker walker(&model, 5.0);
        Scan(*m_group, walker);
        CString message;
        ASSERT_TRUE(model.RunSolver(setup, 1, 1, 0, message)) << message.GetString();
        EXPECT_GT(model.GetJunctionBoard(), 0.0);
        junctionCase[withTopPlate] = model.GetJunctionCase();
    }
    EXPECT_GT(junctionCase[1], junctionCase[0]);
}

TEST_F(CNodeWalkerTest, ProhibitedContentIsNamedInFlagOrder)
{
    const struct
    {
        const char* name;
        std::vector<ObjRefHolder<CCompObj>> added;
        const char* names;
    } cases[] = {
        {"a fan", {CreateComponent(5, GEOM_RECT)}, "Fan"},
        // Added cylinder first, named after the baffle all the same.
        {"a cylinder and a baffle", {CreateComponent(0, GEOM_CYLINDER), Plate(0.001, 1, GEOM_BAFFLE)},
         "Baffle, Cylinder"},
        {"fixed-temperature and cold plates", {Plate(0.001, 2), Plate(0.001, 0)},
         "Specified Temperature Plate, ColdPlate Plate"},
        {"a resistor model", {CreateComponent(21, GEOM_BOX)}, "Resistor Model"},
        {"a monitor probe is ignored", {CreateComponent(17, GEOM_POINT)}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ObjRefHolder<CGroupObj> group{new CGroupObj};
        group->AddChild(Block({0, 0, 0}, {0.01, 0.01, 0.01}, 1.0).Get());
        for (const ObjRefHolder<CCompObj>& node : c.added)
        {
            ASSERT_NE(node.Get(), nullptr);
            group->AddChild(node.Get());
        }
        CNodeWalker walker;
        Scan(*group, walker);
        EXPECT_EQ(walker.AnyFlag(), *c.names != 0);
        EXPECT_EQ(std::string(walker.GetProhibitedNames().GetString()), c.names);
    }
    EXPECT_STREQ(CNodeWalker::GetFlagName(0), "Solid Block");
    EXPECT_STREQ(CNodeWalker::GetFlagName(39), "Inclined Block");
    EXPECT_STREQ(CNodeWalker::GetFlagName(40), "");
}

TEST_F(CNodeWalkerTest, PowerIsCountedOnlyForEnabledTakingPartComponents)
{
    // A second powered block makes two; disabled, it counts for nothing.
    CNodeObj* second = Add(Block({0.0, 0.0, 0.003}, {0.01, 0.01, 0.001}, 5.0));
    {
        CNodeWalker walker;
        Scan(*m_group, walker);
        EXPECT_EQ(walker.GetPoweredCount(), 2);
        EXPECT_DOUBLE_EQ(walker.GetTotalPower(), 10.0);
    }
    second->ModifyFlags(NODE_DISABLED, 0);
    {
        CNodeWalker walker;
        Scan(*m_group, walker);
        EXPECT_EQ(walker.GetPoweredCount(), 1);
        EXPECT_DOUBLE_EQ(walker.GetTotalPower(), 5.0);
    }
    // Only the component's own flag counts: a disabled group around it does not.
    ObjRefHolder<CGroupObj> inner{new CGroupObj};
    inner->AddChild(Block({0.0, 0.0, 0.004}, {0.01, 0.01, 0.001}, 2.0).Get());
    inner->ModifyFlags(NODE_DISABLED, 0);
    m_group->AddChild(inner.Get());
    CNodeWalker walker;
    Scan(*m_group, walker);
    EXPECT_EQ(walker.GetPoweredCount(), 2);
    EXPECT_DOUBLE_EQ(walker.GetTotalPower(), 7.0);
}

} // namespace

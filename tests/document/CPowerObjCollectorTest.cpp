// The objects with power: which objects the walk takes (dialog, no-properties flag, parts of
// parametric objects, the selection), the parameter that carries the power, the paths without
// hidden levels, and matching imported rows with objects and setting their powers.
#include "document/CPowerObjCollector.h"

#include "document/PowerFile.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
/// A node with a power on one parameter id (or none) and a properties dialog or not.
class CFakePowerNode : public CNodeObj
{
public:
    // A param that is neither 7 nor 75, such as -1, makes a node without power, since the other
    // methods answer for this one id only.
    CFakePowerNode(const char* name, int param, bool dialog, double power)
        : m_param(param), m_dialog(dialog), m_power(power)
    {
        SetName(name);
    }
    bool HasPropertiesDialog() const override { return m_dialog; }
    bool IsParamSupported(int type) const override { return type == m_param; }
    bool GetParamDependent(int type, CDependentPropImpl& value) const override
    {
        // For another id the caller's value is left untouched and only the result tells of it.
        if (type != m_param)
            return false;
        value.Assign(m_power);
        return true;
    }
    bool SetParamDependent(int type, const CDependentPropImpl& value) override
    {
        // Refusing foreign ids lets a test see which parameter a power was really written through.
        if (type != m_param)
            return false;
        m_power.Assign(value);
        return true;
    }
    const CDependentPropImpl& Power() const { return m_power; }

private:
    int m_param;
    bool m_dialog;
    CDependentPropImpl m_power;
};

/// A group that answers as a parametric object; only the kind test matters here, and the
/// class itself is not part of this library.
class CFakeParametricGroup : public CGroupObj
{
public:
    // The returned pointer does not point to a real CParametricObj, so it may only be compared
    // with null. Calling anything through it would be undefined behaviour.
    CParametricObj* AsParametricObj() override { return reinterpret_cast<CParametricObj*>(this); }
    const CParametricObj* AsParametricObj() const override
    {
        return reinterpret_cast<const CParametricObj*>(this);
    }
};

// The group comes in as a pointer so that a caller can pass a derived class. The holder keeps it
// alive until the parent has taken it, and the returned pointer is good for as long as the tree
// keeps the group.
CGroupObj* AddGroup(CGroupObj& parent, CGroupObj* group, const char* name, std::uint32_t flags = 0)
{
    ObjRefHolder<CGroupObj> held(group);
    held->SetName(name);
    held->ModifyFlags(flags, 0);
    parent.AddChild(held.Get());
    return group;
}

// The defaults describe a node the collector takes: parameter 7, a dialog, no flags. A call
// therefore spells out only what makes its node different.
CFakePowerNode* AddNode(CGroupObj& parent, const char* name, int param = 7, bool dialog = true,
                        double power = 1.0, std::uint32_t flags = 0)
{
    ObjRefHolder<CFakePowerNode> node(new CFakePowerNode(name, param, dialog, power));
    node->ModifyFlags(flags, 0);
    parent.AddChild(node.Get());
    return node.Get();
}

std::vector<std::string> Paths(const std::vector<TPowerObject>& objects)
{
    std::vector<std::string> paths;
    for (const TPowerObject& object : objects)
        paths.push_back(object.path.str());
    return paths;
}

class CPowerObjCollectorTest : public ::testing::Test
{
protected:
    // Probe, NoDialog, Locked and Fin each fail one condition, so each rule for leaving an object
    // out has its own witness. The order of the first three children matters, because a test
    // fetches Wall and Probe by the indexes 1 and 2.
    CPowerObjCollectorTest() : m_root(new CGroupObj)
    {
        m_root->SetName("Package");
        AddNode(*m_root, "Block");
        AddNode(*m_root, "Wall", 75, true, 2.0);
        AddNode(*m_root, "Probe", -1);
        AddNode(*m_root, "NoDialog", 7, false);
        AddNode(*m_root, "Locked", 7, true, 1.0, NODE_NO_PROPERTIES);
        CGroupObj* boards = AddGroup(*m_root, new CGroupObj, "Boards", NODE_SELECTED);
        AddNode(*boards, "Chip");
        // The hidden level lies between Boards and Resistor, so the path reads /Boards/Resistor
        // although the node sits one level deeper.
        CGroupObj* hidden = AddGroup(*boards, new CGroupObj, "Inner", NODE_PATH_HIDDEN);
        AddNode(*hidden, "Resistor");
        CGroupObj* sink = AddGroup(*m_root, new CFakeParametricGroup, "Sink");
        // Selected on purpose: being picked must not bring a part of a parametric object into the
        // list.
        AddNode(*sink, "Fin", 7, true, 1.0, NODE_SELECTED);
        AddNode(*m_root, "Picked", 7, true, 3.0, NODE_SELECTED);
    }

    ObjRefHolder<CGroupObj> m_root;
};

TEST_F(CPowerObjCollectorTest, TakesObjectsWithADialogAndPowerOutsideParametricObjects)
{
    const std::vector<TPowerObject> objects = CollectPowerObjects(m_root.Get(), false);
    // The paths follow the order of the tree and leave out the root's name, so Block is /Block and
    // not /Package/Block.
    const std::vector<std::string> expected = {"/Block", "/Wall", "/Boards/Chip",
                                               "/Boards/Resistor", "/Picked"};
    EXPECT_EQ(Paths(objects), expected);
    ASSERT_EQ(objects.size(), 5u);
    EXPECT_EQ(objects[1].power.GetIndependentValue(), 2.0); // through parameter 75
    EXPECT_EQ(objects[4].power.GetIndependentValue(), 3.0);
    EXPECT_EQ(objects[0].node->GetName(), "Block");
}

TEST_F(CPowerObjCollectorTest, SelectedObjectsAreSelectedOrBelowASelectedGroup)
{
    // Chip and Resistor carry no selection flag themselves. They count because Boards above them
    // is selected, for Resistor even through the hidden level.
    const std::vector<std::string> expected = {"/Boards/Chip", "/Boards/Resistor", "/Picked"};
    EXPECT_EQ(Paths(CollectPowerObjects(m_root.Get(), true)), expected);
}

TEST_F(CPowerObjCollectorTest, PowerGoesToParameterSevenBeforeSeventyFive)
{
    CFakePowerNode* wall = static_cast<CFakePowerNode*>(m_root->GetChild(1));
    // Wall answers to 75 only, so success here means that the setter went on after 7 was refused.
    EXPECT_TRUE(SetObjectPower(*wall, CDependentPropImpl(9.0)));
    EXPECT_EQ(wall->Power().GetIndependentValue(), 9.0);
    CFakePowerNode* probe = static_cast<CFakePowerNode*>(m_root->GetChild(2));
    CDependentPropImpl power;
    // Probe supports neither parameter, so both reading and writing report failure.
    EXPECT_FALSE(GetObjectPower(*probe, power));
    EXPECT_FALSE(SetObjectPower(*probe, CDependentPropImpl(9.0)));
}

// A row matches when its trimmed text, ignoring case, is the whole end of exactly one object's
// path, beginning at a level boundary. With two such objects the row is marked ambiguous and gets
// no object. A leading slash does not tie the name to the root: "/chip" still fits both
// /Boards/Chip and /Spare/Chip.
TEST_F(CPowerObjCollectorTest, RowsMatchOneObjectByItsExactNameOrTheEndOfItsPath)
{
    AddNode(*m_root, "U10");
    AddNode(*m_root, "u1");
    // The group's name ends in U1 but after a hyphen, not a slash, and the group itself has no
    // power. Its child gives it an object below, whose path ends in Cap.
    AddNode(*AddGroup(*m_root, new CGroupObj, "BOARD-U1"), "Cap");
    AddNode(*AddGroup(*m_root, new CGroupObj, "Spare"), "Chip");
    struct TCase
    {
        const char* name;
        /// The matched object's path; empty for none.
        std::string path;
        bool ambiguous;
    } const cases[] = {
        {"U1", "/u1", false}, // neither U10 nor the group BOARD-U1
        {" u10 ", "/U10", false},
        {"/boards/CHIP", "/Boards/Chip", false},
        {"boards/chip", "/Boards/Chip", false},
        {"oards/Chip", "", false}, // a path ends at a level boundary
        {"Chip", "", true},        // /Boards/Chip and /Spare/Chip
        {"/chip", "", true},
        {"o", "", false}, // no longer any object whose path contains it
        {"", "", false},
        {"/Nothing", "", false},
        {"resistor", "/Boards/Resistor", false},
        {"/Boards/Inner/Resistor", "", false}, // hidden levels are not part of paths
    };
    std::vector<TPowerEntry> entries(std::size(cases));
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        entries[i].name = cases[i].name;
        entries[i].object = m_root.Get(); // a stale match is cleared
        entries[i].ambiguous = true;
    }
    MatchPowerEntries(m_root.Get(), entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        // Going back from the object to its path shows the tree's own spelling, as in /u1 for the
        // row "U1". A row without an object gives an empty string, which is also what an ambiguous
        // row must give.
        const std::string path =
            entries[i].object ? GetNodePath(entries[i].object, m_root.Get(), true).str() : "";
        EXPECT_EQ(path, cases[i].path);
        EXPECT_EQ(entries[i].ambiguous, cases[i].ambiguous);
    }
}

TEST(PowerImportTest, ApplyingRowsSetsThePowersOfRealComponents)
{
    ObjRefHolder<CGroupObj> root(new CGroupObj);
    root->SetName("Package");
    const ObjRefHolder<CCompObj> block = CreateComponent(PROPS_HS3, GEOM_BOX);
    block->SetName("Block");
    root->AddChild(block.Get());
    const ObjRefHolder<CCompObj> chip = CreateComponent(PROPS_HS3, GEOM_BOX);
    chip->SetName("Chip");
    root->AddChild(chip.Get());

    // The rows stand in another order than the components, chip before block, so a match by
    // position instead of name would put the powers on the wrong objects.
    std::vector<TPowerEntry> entries(3);
    entries[0].name = "/chip";
    // 1.1f widened to double is about 1.10000002, not 1.1. Such a value passes through a float
    // unchanged, so the exact comparison below holds even if the number is narrowed on its way.
    entries[0].value = CDependentPropImpl(double(1.1f));
    entries[1].name = "/Block";
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({20, 1});
    points.Add({80, 2});
    const ObjRefHolder<CPieceLinearFunc> func(new CPieceLinearFunc(std::move(points)));
    entries[1].value.SetDependenceFunc(func.Get());
    entries[2].name = "/Missing";
    MatchPowerEntries(root.Get(), entries);
    // The count covers only rows that found an object: chip and block make 2, and /Missing is
    // passed over.
    EXPECT_EQ(ApplyPowerEntries(entries), 2);

    CDependentPropImpl power;
    ASSERT_TRUE(GetObjectPower(*chip, power));
    EXPECT_EQ(power.GetIndependentValue(), double(1.1f));
    EXPECT_FALSE(power.IsDependent());
    // The same variable held chip's plain number a moment ago, so this read must also turn it into
    // a dependent value.
    ASSERT_TRUE(GetObjectPower(*block, power));
    EXPECT_TRUE(power.IsDependent());
    ASSERT_NE(power.GetTableInForce(), nullptr);
    // The two points are the rows (20, 1) and (80, 2) set above, so the whole table has arrived at
    // the component.
    EXPECT_EQ(power.GetTableInForce()->GetCount(), 2);

    // The same components are what an export collects, with their paths.
    const std::vector<std::string> expected = {"/Block", "/Chip"};
    EXPECT_EQ(Paths(CollectPowerObjects(root.Get(), false)), expected);
}
} // namespace

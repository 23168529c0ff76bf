// Parts mounted on a PCB object: packages, resistor blocks, cylinders, contact resistances and
// heat sinks put on a board of a real project (names, sizes, places on the board face), parts
// refused outside the PCB, the flip to the other face and its test, and the document commands
// that call them, each one undo step.
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "objects/packages/CChipObj.h"
#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "dialogs/pcb/CPcbCommands.h"

#include "exchange/commands/CExchangeCommands.h"

#include "document/CDocUndo.h"
#include "document/CSorvikDoc.h"

#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CommandIds.h"
#include "foundation/TBox3D.h"

#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace
{
// The kinds made by class name must be linked in.
[[gnu::used]] const CRuntimeClass* const g_keepKinds[] = {
    RUNTIME_CLASS(CChipObj), RUNTIME_CLASS(CHeatSinkPinsObj), RUNTIME_CLASS(CRadialHeatSinkObj)};

constexpr double kPartTol = 1e-12;

void ExpectNear(const TPoint3D& actual, const TPoint3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kPartTol);
    EXPECT_NEAR(actual.y, expected.y, kPartTol);
    EXPECT_NEAR(actual.z, expected.z, kPartTol);
}

// Positions are sums of floating-point offsets and get a tolerance. Orientations are built from
// quarter turns, which only exchange axes and signs, so they must match exactly.
void ExpectSamePlacement(const CTransform& actual, const CTransform& expected)
{
    ExpectNear(actual.GetTranslation(), expected.GetTranslation());
    EXPECT_EQ(actual.GetOrientation(), expected.GetOrientation());
}
} // namespace

// Gives each test a document with a freshly inserted PCB, made through the insert command as a
// user would make it. Tests then either call the PCB object directly or send command ids through
// Run, and compare Trees() snapshots to see what changed or was undone.
class CNewPcbPartsTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override
    {
        // The headless windows go in before the first command runs and come out again in TearDown.
        windows.Install();
        doc.SetCurrentObject(w.c, false, false, false);
        Run(ID_INSERT_NEWPCB);
        pcb = doc.GetCurrentObject() ? doc.GetCurrentObject()->AsNewPcbObj() : nullptr;
        // A fatal failure in SetUp keeps the test body from running, so tests may use pcb without
        // checking it.
        ASSERT_NE(pcb, nullptr);
        // Kept apart from the object, since the pointer is of no use after an undo and the name is
        // what Undo searches by.
        pcbName = pcb->GetName();
    }
    void TearDown() override { windows.Uninstall(); }

    void Run(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    /// Undo rebuilds the trees: the PCB and its package are found again by name.
    void Undo()
    {
        const CString name = pcbName;
        doc.GetUndo().OnEditUndo();
        pcb = nullptr;
        // Only the direct children of the package root's interior are searched, which is where the
        // insert command put the PCB.
        CGroupObj* parent = doc.GetPackageRoot()->GetInterior();
        for (int i = 0; i < parent->GetChildCount() && !pcb; ++i)
            if (parent->GetChild(i)->GetName() == name)
                pcb = parent->GetChild(i)->AsNewPcbObj();
        ASSERT_NE(pcb, nullptr);
    }
    // Looks the package up anew by path, because a pointer taken before an undo no longer belongs
    // to the current tree. U1 is the name the first package gets.
    CNodeObj* Package() { return FindNodeByPath(pcb, "/U1"); }
    bool Enabled(UINT id)
    {
        // Starts as false, so a rule that leaves it untouched counts as disabled; the result needs
        // both the return value and this flag.
        bool enabled = false;
        int check = -1;
        return doc.EvaluateCommandRule(id, enabled, check) && enabled;
    }
    // Stores both object trees into one archive. Equal bytes mean that everything the objects
    // store is equal, so one comparison covers names, sizes, placements and grouping at once.
    Bytes Trees()
    {
        return StoreBytes(
            [&](CArchive& ar)
            {
                ar.WriteObject(doc.GetPackageRoot());
                ar.WriteObject(doc.GetComponentsRoot());
            });
    }
    // Placement in the model root rather than in the parent. Adding a part can move a component
    // into a new group, and this makes positions before and after such a move comparable.
    CTransform InRoot(const CNodeObj* node) const
    {
        CTransform t;
        EXPECT_TRUE(GetRelativeTransform(t, node, doc.GetModelRoot()));
        return t;
    }
    /// The node's box in the PCB's frame, whose z is the board's thickness direction.
    TBox3D BoxInPcb(const CNodeObj* node) const
    {
        CTransform t;
        EXPECT_TRUE(GetRelativeTransform(t, node, pcb));
        TBox3D box;
        node->GetBoundingBox(box, t);
        return box;
    }
    /// The board block's top face origin corner, in the PCB's frame.
    CTransform BoardTopCorner() const
    {
        const CNewPcbBoardGrp* board = pcb->GetBoardGroup();
        CTransform t;
        // Chains the block's place in the board group with the group's place in the PCB, giving
        // the block's place in the PCB.
        t.SetProduct(board->GetTransform(), board->GetChild(0)->GetTransform());
        // Translate moves along the transform's own axes, so this climbs the block's own z from
        // its bottom to its top face.
        t.Translate({0.0, 0.0, pcb->GetBoardThickness()});
        return t;
    }

    CHeadlessHost windows;
    CPcbBoardAccess access;
    // The registration follows the object it registers, and the command scope below follows its
    // command set: destruction runs backwards and ends each registration first.
    TScopedRegistration<IPcbBoardAccess> accessRegistration{access};
    CPcbCommands pcbCommands;
    CDocCommandSetScope pcbCommandsScope{EDocFeature::pcb, pcbCommands};
    CNewPcbObj* pcb = nullptr;
    CString pcbName;
};

TEST_F(CNewPcbPartsTest, CreatePcbPlacesANewBoardAndMakesItCurrent)
{
    // A nonzero tree number shows that the PCB really hangs in one of the document's trees.
    EXPECT_NE(doc.GetNodeTree(pcb), 0);
    EXPECT_EQ(pcb->GetLayerCount(), 4);
    ASSERT_NE(pcb->GetBoardGroup(), nullptr);
    EXPECT_EQ(pcb->GetChild(0), pcb->GetBoardGroup());
    EXPECT_EQ(pcb->GetName(), CString("PCB-1"));
}

TEST_F(CNewPcbPartsTest, PartsOnTheBoardTakeTheirSizesPlacesAndUniqueNames)
{
    // Two packages in a row show the numbering: the second must see U1 among the existing names
    // and take U2.
    CNodeObj* u1 = pcb->AddResistorPackage(&doc);
    CNodeObj* u2 = pcb->AddResistorPackage(&doc);
    ASSERT_NE(u1, nullptr);
    ASSERT_NE(u2, nullptr);
    EXPECT_NE(dynamic_cast<CChipObj*>(u1), nullptr);
    EXPECT_STREQ(u1->GetName(), "U1");
    EXPECT_STREQ(u2->GetName(), "U2");
    EXPECT_EQ(u1->GetParent(), pcb);
    // On the board block's top face, at its origin corner.
    EXPECT_NEAR(pcb->GetBoardThickness(), 0.0016, kPartTol);
    ExpectSamePlacement(u1->GetTransform(), BoardTopCorner());
    const CTransform& block = pcb->GetBoardGroup()->GetChild(0)->GetTransform();
    // Checks the height once more without BoardTopCorner, so a mistake in that helper cannot hide
    // one in the placement.
    EXPECT_NEAR(u1->GetTransform().GetTranslation().z - block.GetTranslation().z, 0.0016, kPartTol);

    struct Case
    {
        int kind;
        const char* name;
        int propsCode;
        int geometryCode;
        TPoint3D size;
    };
    // The resistor blocks share the packages' "%d" numbering; the others count "-%d".
    const Case cases[] = {
        {0, "U3", PROPS_RES, GEOM_BOX, {0.04, 0.04, 0.003}},
        {1, "Cylinder", PROPS_SBL, GEOM_CYLINDER, {0.02, 0.02, 0.01}},
        {1, "Cylinder-1", PROPS_SBL, GEOM_CYLINDER, {0.02, 0.02, 0.01}},
        {2, "Resistance", PROPS_CTR, GEOM_RECT, {0.04, 0.04, 0.0}},
        {2, "Resistance-1", PROPS_CTR, GEOM_RECT, {0.04, 0.04, 0.0}},
    };
    // These parts start from the board group's own origin, raised by the thickness. Packages start
    // from the corner of the block inside that group, which BoardTopCorner gives.
    CTransform onBoard = pcb->GetBoardGroup()->GetTransform();
    onBoard.Translate({0.0, 0.0, pcb->GetBoardThickness()});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A null component means that the part goes on the board itself and becomes a direct child
        // of the PCB.
        CNodeObj* part = pcb->AddPcbComponent(&doc, c.kind, nullptr);
        ASSERT_NE(part, nullptr);
        EXPECT_STREQ(part->GetName(), c.name);
        EXPECT_EQ(part->GetParent(), pcb);
        EXPECT_EQ(PropsCodeOf(part), c.propsCode);
        EXPECT_EQ(GeomCodeOf(part), c.geometryCode);
        ExpectNear(part->GetSize(), c.size);
        ExpectSamePlacement(part->GetTransform(), onBoard);
    }
    // Parts are appended, so the last three children are Cylinder-1, Resistance and Resistance-1;
    // counting back three lands on Cylinder-1.
    const auto* cylinder = dynamic_cast<const CProps_SBL*>(
        pcb->GetChild(pcb->GetChildCount() - 3)->AsCompObj()->GetProps());
    ASSERT_NE(cylinder, nullptr);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_DOUBLE_EQ(cylinder->GetConductivity(axis), 2.0);

    // Kinds run from 0 to 2. A kind on either side of that range gives null, and the unchanged
    // child count shows that no half-made part stays behind.
    const int children = pcb->GetChildCount();
    EXPECT_EQ(pcb->AddPcbComponent(&doc, 3, nullptr), nullptr);
    EXPECT_EQ(pcb->AddPcbComponent(&doc, -1, nullptr), nullptr);
    EXPECT_EQ(pcb->GetChildCount(), children);
}

TEST_F(CNewPcbPartsTest, APartOnAComponentCoversItsTopFaceAlongItsOwnAxes)
{
    CNodeObj* resistor = pcb->AddPcbComponent(&doc, 0, nullptr);
    ASSERT_NE(resistor, nullptr);
    // Three different sides, so that a swapped axis shows in the size of the part put on top.
    resistor->SetSize({0.01, 0.02, 0.005});
    // Turned upside down: "above" is then along the component's own z, downwards.
    CTransform turned = resistor->GetTransform();
    // A half turn about x reverses y and z and swings the footprint from 0..0.02 to -0.02..0 in y.
    // The move of -0.02 along the turned y, which is +0.02 in the old direction, brings it back to
    // 0..0.02.
    turned.RotateQuarterTurns(0, 2);
    turned.Translate({0.0, -0.02, 0.0});
    resistor->SetTransform(turned);
    // Taken before the call, because the call moves the resistor under a new group and its parent
    // changes.
    CTransform expected = InRoot(resistor);
    expected.Translate({0.0, 0.0, 0.005});

    CNodeObj* contact = pcb->AddPcbComponent(&doc, 2, resistor);
    ASSERT_NE(contact, nullptr);
    // The contact takes the resistor's x and y sides with zero thickness, in place of the 0.04
    // square it gets on the bare board.
    ExpectNear(contact->GetSize(), {0.01, 0.02, 0.0});
    ExpectSamePlacement(InRoot(contact), expected);
    // Beside the component right on the PCB: both go into a group named after the component.
    CGroupObj* group = contact->GetParent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetParent(), pcb);
    EXPECT_EQ(resistor->GetParent(), group);
    EXPECT_STREQ(group->GetName(), "U1");
    EXPECT_STREQ(contact->GetName(), "Resistance");

    // A second part on the same component stays in that group and is numbered there.
    CNodeObj* second = pcb->AddPcbComponent(&doc, 2, resistor);
    // The group from the first call is reused; wrapping the resistor again would nest one group in
    // another.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetParent(), group);
    EXPECT_STREQ(second->GetName(), "Resistance-1");
}

TEST_F(CNewPcbPartsTest, AHeatSinkSitsOnThePackageTopFace)
{
    CNodeObj* package = pcb->AddResistorPackage(&doc);
    ASSERT_NE(package, nullptr);
    // Measured once before the loop. The first heat sink moves the package into a group, but a box
    // in the PCB's frame does not depend on the parent.
    const TBox3D packageBox = BoxInPcb(package);
    struct Case
    {
        int command;
        bool radial;
    };
    // Each sink is compared with the package and not with the sink before it, so the three end up
    // in the same place and the order of the commands does not matter.
    for (const Case c : {Case{32949, false}, Case{32950, false}, Case{32951, true}})
    {
        SCOPED_TRACE(c.command);
        CNodeObj* sink = pcb->AddHeatSink(&doc, package, c.command);
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(dynamic_cast<CRadialHeatSinkObj*>(sink) != nullptr, c.radial);
        if (auto* pins = dynamic_cast<CHeatSinkPinsObj*>(sink))
        {
            // 32949 and 32950 both make a CHeatSinkPinsObj; the PinFins flag of its layout is what
            // tells them apart. The radial kind fails the cast and skips this check.
            EXPECT_EQ(pins->GetHeatSinkLayout()->PinFins != 0, c.command == 32950);
        }
        // The parent is read anew each round, since the first sink changes it from the PCB to the
        // group.
        EXPECT_EQ(sink->GetParent(), package->GetParent());
        const TBox3D box = BoxInPcb(sink);
        // The sink's lowest z meets the package's highest, and the equal minimum x and y below put
        // the two on the same corner.
        EXPECT_NEAR(box.min.z, packageBox.max.z, 1e-9);
        EXPECT_NEAR(box.min.x, packageBox.min.x, 1e-9);
        EXPECT_NEAR(box.min.y, packageBox.min.y, 1e-9);
    }
    // Rules out that package and sinks simply lie side by side on the PCB, which the equal-parent
    // check in the loop would accept.
    ASSERT_NE(package->GetParent(), pcb);
    EXPECT_STREQ(package->GetParent()->GetName(), "U1");
    EXPECT_EQ(package->GetParent()->GetParent(), pcb);
}

TEST_F(CNewPcbPartsTest, PartsForComponentsOutsideThePcbAreRefusedWithTheTreeUnchanged)
{
    CNodeObj* package = pcb->AddResistorPackage(&doc);
    ASSERT_NE(package, nullptr);
    // Taken after the package is in place, so that only the refused calls can make a difference.
    const Bytes before = Trees();
    EXPECT_EQ(pcb->AddHeatSink(&doc, w.a, 32949), nullptr);
    EXPECT_EQ(pcb->AddHeatSink(&doc, w.c, 32951), nullptr);
    // Here the package is a good target and the command id is not one of the heat sink kinds; the
    // next call has a good id and no component.
    EXPECT_EQ(pcb->AddHeatSink(&doc, package, 32844), nullptr);
    EXPECT_EQ(pcb->AddHeatSink(&doc, nullptr, 32949), nullptr);
    EXPECT_EQ(pcb->AddPcbComponent(&doc, 2, w.a), nullptr);
    EXPECT_EQ(pcb->AddPcbComponent(&doc, 1, w.c), nullptr);
    // Refused both as a question (true) and as an actual flip (false).
    EXPECT_FALSE(pcb->FlipComponentSide(&doc, true, w.a));
    EXPECT_FALSE(pcb->FlipComponentSide(&doc, false, w.c));
    EXPECT_EQ(Trees(), before);
}

TEST_F(CNewPcbPartsTest, FlipTestsTheFaceAndTwoFlipsGiveTheFirstPlacementBack)
{
    CNodeObj* part = pcb->AddPcbComponent(&doc, 0, nullptr);
    ASSERT_NE(part, nullptr);
    part->SetSize({0.01, 0.02, 0.003});
    const CTransform first = part->GetTransform();
    // With true the call only tests whether a flip is possible and leaves the part where it is;
    // with false it carries the flip out.
    EXPECT_TRUE(pcb->FlipComponentSide(&doc, true, part));

    // Hovering above the board by more than the smallest object size, or turned so that its
    // thickness runs along the board: no side to flip from.
    CTransform hover = first;
    hover.Translate({0.0, 0.0, 0.001});
    part->SetTransform(hover);
    EXPECT_FALSE(pcb->FlipComponentSide(&doc, true, part));
    CTransform edgewise = first;
    edgewise.RotateQuarterTurns(0, 1);
    part->SetTransform(edgewise);
    EXPECT_FALSE(pcb->FlipComponentSide(&doc, true, part));
    // Reaching past the board's edge.
    CTransform over = first;
    // Moves the part by half of its 0.01 width, so that it no longer lies wholly on the board
    // face.
    over.Translate({-0.005, 0.0, 0.0});
    part->SetTransform(over);
    EXPECT_FALSE(pcb->FlipComponentSide(&doc, true, part));
    // Back to the placement that passed the test; from any of the three above the flip would be
    // refused.
    part->SetTransform(first);

    const TBox3D boardBox = BoxInPcb(pcb->GetBoardGroup());
    ASSERT_TRUE(pcb->FlipComponentSide(&doc, false, part));
    // Now hanging from the lower face, same footprint, its thickness pointing down.
    const TBox3D flipped = BoxInPcb(part);
    EXPECT_NEAR(flipped.max.z, boardBox.min.z, 1e-12);
    // The thickness is still 0.003: the part was turned over, not squeezed or sunk into the board.
    EXPECT_NEAR(flipped.max.z - flipped.min.z, 0.003, 1e-12);
    CTransform inPcb;
    ASSERT_TRUE(GetRelativeTransform(inPcb, part, pcb));
    // The part's z still runs along the PCB's z, and the sign of -1 on the next line says that it
    // points the other way, down.
    EXPECT_EQ(inPcb.GetLocalAxis(2), 2);
    EXPECT_EQ(inPcb.GetOrientation().entry[2].sign, -1);
    // A part on the lower face passes the same test, so a flip can always be followed by the flip
    // back.
    EXPECT_TRUE(pcb->FlipComponentSide(&doc, true, part));

    ASSERT_TRUE(pcb->FlipComponentSide(&doc, false, part));
    // The orientation must match exactly, so the second flip has to turn the part back and not
    // merely bring it to the same height.
    ExpectSamePlacement(part->GetTransform(), first);
}

TEST_F(CNewPcbPartsTest, CommandsActOnThePcbAndEachIsOneUndoStep)
{
    // The snapshots work like a stack: fresh, then withPackage. Each later command is undone back
    // to withPackage, and one last undo leads back to fresh.
    const Bytes fresh = Trees();
    // Add IC Package on the current PCB.
    ASSERT_TRUE(Enabled(32969));
    Run(32969);
    CNodeObj* package = doc.GetCurrentObject();
    ASSERT_NE(dynamic_cast<CChipObj*>(package), nullptr);
    EXPECT_EQ(package->GetParent(), pcb);
    const Bytes withPackage = Trees();

    // Change Side: enabled on the package on the board face; the package goes under the board.
    ASSERT_TRUE(Enabled(32979));
    const CTransform onTop = package->GetTransform();
    Run(32979);
    EXPECT_NE(package->GetTransform(), onTop);
    // The flip moves the object in place and keeps it current, so the package pointer still holds
    // here. It is looked up again only after the undo.
    EXPECT_EQ(doc.GetCurrentObject(), package);
    Undo();
    EXPECT_EQ(Trees(), withPackage);

    // A cylinder insert on a PCB part goes on the board.
    package = Package();
    ASSERT_NE(package, nullptr);
    doc.SetCurrentObject(package, false, false, false);
    Run(ID_INSERT_SBL_CYL);
    CNodeObj* cylinder = doc.GetCurrentObject();
    ASSERT_NE(cylinder, nullptr);
    // Though the package is current, the cylinder becomes a child of the PCB and no group is made;
    // the heat sink below is treated differently.
    EXPECT_EQ(cylinder->GetParent(), pcb);
    EXPECT_STREQ(cylinder->GetName(), "Cylinder");
    Undo();
    EXPECT_EQ(Trees(), withPackage);

    // A heat sink on the package, grouped with it.
    package = Package();
    ASSERT_NE(package, nullptr);
    doc.SetCurrentObject(package, false, false, false);
    Run(ID_INSERT_POBJ_HEAT_SINK_PLATE);
    CNodeObj* sink = doc.GetCurrentObject();
    ASSERT_NE(dynamic_cast<CHeatSinkPinsObj*>(sink), nullptr);
    // The parent must be a new group directly under the PCB, not the PCB itself.
    ASSERT_NE(sink->GetParent(), pcb);
    EXPECT_EQ(sink->GetParent()->GetParent(), pcb);
    Undo();
    EXPECT_EQ(Trees(), withPackage);

    // Takes back the very first command. Reaching fresh with a single undo shows that the commands
    // undone in between left no steps of their own.
    Undo();
    EXPECT_EQ(Trees(), fresh);

    // Outside every PCB the PCB commands are off.
    doc.SetCurrentObject(doc.GetPackageRoot()->GetInterior()->GetChild(0), false, false, false);
    // Adding a package, changing side and inserting a via all need a current object that belongs
    // to a PCB.
    EXPECT_FALSE(Enabled(32969));
    EXPECT_FALSE(Enabled(32979));
    EXPECT_FALSE(Enabled(32973));
}

TEST_F(CNewPcbPartsTest, AViaGoesUnderAPackageOrOnTheBoard)
{
    const double t = pcb->GetBoardThickness();
    // With the PCB itself current there is no package to go under, so the via lands on the board
    // with its default 0.012 square, as deep as the board is thick.
    doc.SetCurrentObject(pcb, false, false, false);
    Run(32973);
    CNodeObj* boardVia = doc.GetCurrentObject();
    ASSERT_NE(boardVia, nullptr);
    EXPECT_EQ(PropsCodeOf(boardVia), PROPS_THV);
    EXPECT_EQ(boardVia->GetParent(), pcb);
    EXPECT_STREQ(boardVia->GetName(), "Thermal Via");
    ExpectNear(boardVia->GetSize(), {0.012, 0.012, t});

    CNodeObj* package = pcb->AddResistorPackage(&doc);
    ASSERT_NE(package, nullptr);
    // Placement and size are read before the command, which puts the package and the via into a
    // group.
    const CTransform packageInRoot = InRoot(package);
    const TPoint3D size = package->GetSize();
    doc.SetCurrentObject(package, false, false, false);
    const Bytes before = Trees();
    Run(32973);
    CNodeObj* via = doc.GetCurrentObject();
    ASSERT_NE(via, nullptr);
    ASSERT_NE(via, boardVia);
    // The via ends up inside group U1, yet it is numbered against the one on the board. Compare
    // the contact on a resistor, which is still plain "Resistance" when it is the first of its
    // name.
    EXPECT_STREQ(via->GetName(), "Thermal Via-1");
    ExpectNear(via->GetSize(), {size.x, size.y, t});
    CTransform expected = packageInRoot;
    // The package stands on the top face, so going down by the thickness along its own z starts
    // the via at the lower face. With 0.0016 it fills the board from -0.0016 up to 0 below the
    // package.
    expected.Translate({0.0, 0.0, -t});
    ExpectSamePlacement(InRoot(via), expected);
    EXPECT_EQ(via->GetParent(), package->GetParent());
    EXPECT_STREQ(via->GetParent()->GetName(), "U1");
    Undo();
    // The package was added by a direct call, not a command. It survives the undo, which goes back
    // to the state just before the via command.
    EXPECT_EQ(Trees(), before);
}

TEST_F(CNewPcbPartsTest, ALayoutFileImportsAsOneUndoableGroupOrIsRefusedWithItsMessage)
{
    const TempFolder folder{"sorvik-pcbl-import"};
    struct Case
    {
        const char* name;
        const char* body;
        const char* message;
    };
    const char* units = "SORVIK-PCB-LAYOUT (1) UNITS (\"Length\" = \"mm\", \"Power\" = \"W\", "
                        "\"Thermal Conductivity\" = \"W/m*K\")\n";
    // The first board has too few numbers, and the second has 0 where the good file below has 1.
    // The third has a valid board, but its component begins with 5, 1 where the good one has 1, 5,
    // so its range runs backwards.
    const Case cases[] = {
        {"syntax.pcbl", "BOARD (\"B\", SOLID, 1, 2, 3)", "Invalid PCB layout file"},
        {"thin.pcbl", "BOARD (\"B\", SOLID, 10, 20, 0, 0, 1, 1, 1)", "Invalid PCB layout file"},
        {"inverted.pcbl",
         "BOARD (\"B\", SOLID, 10, 20, 1, 0, 1, 1, 1) COMPONENT (\"C\", 5, 1, 1, 2, 1, 0, 1, 1, "
         "1, 0)",
         "Invalid component position"},
    };
    const Bytes before = Trees();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.Path() / c.name).string();
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the import opens it.
        std::ofstream(path, std::ios::binary) << units << c.body;
        // Cleared for each case, so the count of one below belongs to this import alone.
        windows.ClearMessageBoxes();
        EXPECT_FALSE(CExchangeCommands::ImportPcbLayoutFile(doc, path.c_str()));
        ASSERT_EQ(windows.GetMessageBoxes().size(), 1u);
        EXPECT_STREQ(windows.GetMessageBoxes()[0].text, c.message);
        EXPECT_EQ(Trees(), before);
    }
    EXPECT_FALSE(CExchangeCommands::ImportPcbLayoutFile(
        doc, (folder.Path() / "missing.pcbl").string().c_str()));

    // The extension is in capitals and the lines below end in CR LF, while the units line ends in
    // a bare LF: the import has to accept all of these.
    const std::string path = (folder.Path() / "good.PCBL").string();
    std::ofstream(path, std::ios::binary)
        << units << "BOARD (\"B\", PLATE, 10, 20, 1, 0, 1, 1, 1)\r\n"
        << "COMPONENT (\"C\", 1, 5, 1, 2, 1, 0, 1, 1, 1, 0)\r\n";
    windows.ClearMessageBoxes();
    ASSERT_TRUE(CExchangeCommands::ImportPcbLayoutFile(doc, path.c_str()));
    EXPECT_TRUE(windows.GetMessageBoxes().empty());
    CNodeObj* group = doc.GetCurrentObject();
    ASSERT_NE(group, nullptr);
    // The group takes the file name as it is, extension and capitals included.
    EXPECT_STREQ(group->GetName(), "good.PCBL");
    // An imported layout goes into the components tree, not beside the PCB of the fixture, which
    // stands in the package tree.
    EXPECT_EQ(group->GetParent(), doc.GetComponentsRoot());
    // On a PLATE board a top component stands at z = 0.
    ASSERT_EQ(group->AsGroupObj()->GetChildCount(), 2);
    // The board comes first and the component after it.
    EXPECT_EQ(PropsCodeOf(group->AsGroupObj()->GetChild(0)), PROPS_PLT);
    EXPECT_DOUBLE_EQ(group->AsGroupObj()->GetChild(1)->GetTransform().GetTranslation().z, 0.0);
    Undo();
    EXPECT_EQ(Trees(), before);
}

// The insert commands: every component insert of the command map with its kind, shape,
// placement and name as one undoable edit; the new empty assembly, the grid zones and the
// monitor probe at an object; the Axial Fan id that has no kind; the project-objects insert.
#include "DocCommandTestSupport.h"

#include "document/CDocHistory.h"
#include "document/DocCommandTable.h"

#include "grid/CObjectGridFactory.h"

#include "model/IObjectGrid.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/NodeFlags.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

// Fixture for the insert tests. Each test starts from the shared document, sends raw command ids
// through the document's own command routing, and then reads the tree, the current object, the
// undo records and the host's bookkeeping to see what the insert did.
class CSorvikDocInsertTest : public CDocWithObjectsTestBase
{
protected:
    // The result tells only that the document handled the id, not that anything was inserted. A
    // refused insert, such as one during an open edit, still gives true, so callers must check the
    // tree and the undo count themselves.
    bool Run(UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
    // Looked up from the package root on every call rather than kept, so a count taken after Undo
    // reads the tree as it then stands.
    CInteriorObj* Interior() const { return doc.GetPackageRoot()->GetInterior(); }
};

// Compares axis by axis with an absolute tolerance of 1e-12, which absorbs rounding in products
// such as 3.5 * 0.0254 but no real difference in size or position.
void ExpectNear(const TPoint3D& actual, const TPoint3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

/// Where an insert puts its component in package mode.
enum class EWhere
{
    interior,
    side,
};

/// What size the new component ends with.
enum class ESize
{
    /// The history's size for the placement.
    remembered,
    /// The same, without thickness.
    flat,
    /// A size of the kind's own.
    own,
};

// One expected outcome per command. The rows are filled by position, so the field order here must
// match them: {32824, PROPS_EFN, GEOM_RECT, side, flat} expects a rectangle on the history's
// enclosure side with the remembered width and height and z of 0.
struct TInsertCase
{
    UINT command;
    int kind;
    int geometry;
    EWhere where;
    ESize size;
};

// The command map, written out here independently of the document's own table.
const TInsertCase kInserts[] = {
    {32822, PROPS_CLP, GEOM_BOX, EWhere::interior, ESize::remembered},
    {32823, PROPS_CUT, GEOM_CUTOUT_BOX, EWhere::interior, ESize::remembered},
    {32824, PROPS_EFN, GEOM_RECT, EWhere::side, ESize::flat},
    {32825, PROPS_EOP, GEOM_RECT, EWhere::side, ESize::flat},
    {32826, PROPS_EVT, GEOM_RECT, EWhere::side, ESize::flat},
    {32827, PROPS_EWP, GEOM_RECT, EWhere::side, ESize::flat},
    {32829, PROPS_FSR, GEOM_RECT, EWhere::interior, ESize::flat},
    {32830, PROPS_GAU, GEOM_RECT, EWhere::interior, ESize::flat},
    {32831, PROPS_HS2, GEOM_RECT, EWhere::interior, ESize::flat},
    {32832, PROPS_HS3, GEOM_BOX, EWhere::interior, ESize::remembered},
    {32834, PROPS_PLT, GEOM_BAFFLE, EWhere::interior, ESize::flat},
    {32835, PROPS_PLT, GEOM_BAFFLE, EWhere::interior, ESize::remembered},
    {32840, PROPS_PPR, GEOM_RECT, EWhere::interior, ESize::flat},
    {32841, PROPS_PVR, GEOM_BOX, EWhere::interior, ESize::remembered},
    {32842, PROPS_SBL, GEOM_BOX, EWhere::interior, ESize::remembered},
    {32843, PROPS_SBL, GEOM_CAP, EWhere::interior, ESize::remembered},
    {32844, PROPS_SBL, GEOM_CYLINDER, EWhere::interior, ESize::remembered},
    {32845, PROPS_SBL, GEOM_PRISM, EWhere::interior, ESize::remembered},
    {32846, PROPS_SBL, GEOM_PYRAMID, EWhere::interior, ESize::remembered},
    {32847, PROPS_SBL, GEOM_TETRAHEDRON, EWhere::interior, ESize::remembered},
    {32848, PROPS_SMO, GEOM_BOX, EWhere::interior, ESize::remembered},
    {32922, PROPS_MPO, GEOM_POINT, EWhere::interior, ESize::own},
    {32940, PROPS_CTR, GEOM_RECT, EWhere::interior, ESize::flat},
    {32947, PROPS_TEC, GEOM_BOX, EWhere::interior, ESize::remembered},
    {32994, PROPS_RGN, GEOM_BOX, EWhere::interior, ESize::remembered},
    {33016, PROPS_SBL, GEOM_IBLOCK, EWhere::interior, ESize::remembered},
    {33047, PROPS_HPP, GEOM_BOX, EWhere::interior, ESize::own},
    {33068, PROPS_CPL, GEOM_BOX, EWhere::interior, ESize::own},
    {33079, PROPS_PCM, GEOM_BOX, EWhere::interior, ESize::remembered},
    {33089, PROPS_FAN, GEOM_BAFFLE, EWhere::interior, ESize::remembered},
};
} // namespace

// Walks the document's table and looks each insert row up in kInserts. The opposite direction is
// covered by the next test, which runs each id of kInserts and fails if the document does not
// handle it.
TEST(DocInsertTableTest, EveryAvailableComponentInsertIsInTheMap)
{
    std::set<UINT> mapped;
    for (const TInsertCase& c : kInserts)
        mapped.insert(c.command);
    for (const TDocCommand& row : GetDocCommands())
    {
        // Menu buttons are not compared with the map: a button such as 33006 posts its menu's
        // remembered choice instead of naming a component itself.
        if (row.rule != EDocRule::componentInsert || (row.flags & kDocCmdMenuButton))
            continue;
        SCOPED_TRACE(row.id);
        // The two checks together demand that a row is both available and mapped. A new component
        // insert in the document's table therefore fails here until kInserts gets a row for it.
        EXPECT_EQ(row.IsAvailable(), mapped.count(row.id) == 1);
        EXPECT_TRUE(row.IsAvailable());
    }
}

// Runs every row of kInserts against its own document: note the state, insert, compare, undo,
// compare again. Sharing one document would let earlier inserts move the placement and use up the
// name Comp-1.
TEST_F(CSorvikDocInsertTest, EachComponentInsertAddsItsKindAndShapeAsOneUndoableEdit)
{
    for (const TInsertCase& c : kInserts)
    {
        SCOPED_TRACE(c.command);
        // A document per case, with undo files of its own.
        CFolderUndoHost caseUndo;
        // Declared before the document and after the undo host, so that destruction runs in
        // reverse: the document goes first, then the registration, then the host it refers to.
        const TScopedRegistration<const IUndoHost> caseRegistration(caseUndo);
        TDocWithObjects fresh;
        CSorvikDoc& d = fresh.doc;
        const CDocHistory& history = *d.GetHistory();
        const bool side = c.where == EWhere::side;
        // Placement and size are copied before the command runs, because an insert steps the
        // remembered position on; read afterwards, the history would give the place of the next
        // component.
        const CTransform placement =
            side ? history.GetSideTransform() : history.GetInteriorTransform();
        const TPoint3D remembered = side ? history.GetSideSize() : history.GetInteriorSize();
        CInteriorObj* interior = d.GetPackageRoot()->GetInterior();
        // The casts give both branches of the conditional one pointer type. For a side insert the
        // parent is the enclosure side the history currently names.
        CGroupObj* parent =
            side ? static_cast<CGroupObj*>(
                       d.GetPackageRoot()->GetEnclosure()->GetSide(history.GetSide()))
                 : static_cast<CGroupObj*>(interior);
        const int childrenBefore = parent->GetChildCount();
        const int recordsBefore = d.GetUndo().GetRecordCount();
        // Cleared first so that the later IsModified check can only be satisfied by the insert.
        d.SetModifiedFlag(FALSE);

        ASSERT_TRUE(d.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));

        CNodeObj* node = d.GetCurrentObject();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(PropsCodeOf(node), c.kind);
        EXPECT_EQ(GeomCodeOf(node), c.geometry);
        EXPECT_EQ(node->GetParent(), parent);
        EXPECT_EQ(parent->GetChildCount(), childrenBefore + 1);
        EXPECT_EQ(node->GetName(), CString("Comp-1"));
        ExpectNear(node->GetTransform().GetTranslation(), placement.GetTranslation());
        const TPoint3D size = node->GetSize();
        // Only the remembered and flat cases are measured here. The rows with a size of their own
        // are left to the separate test of heat pipe, cold plate and probe.
        switch (c.size)
        {
        case ESize::remembered:
            ExpectNear(size, remembered);
            break;
        case ESize::flat:
            EXPECT_NEAR(size.x, remembered.x, 1e-12);
            EXPECT_NEAR(size.y, remembered.y, 1e-12);
            // Exact comparison on purpose: a flat component must have a thickness of precisely
            // zero, not merely a very small one.
            EXPECT_EQ(size.z, 0.0);
            break;
        case ESize::own:
            break;
        }
        EXPECT_TRUE(d.IsModified());
        // A depth of 0 shows that no edit was left open, and exactly one more record shows that
        // adding, naming and placing the component undo together.
        EXPECT_EQ(d.GetUndo().GetDepth(), 0);
        EXPECT_EQ(d.GetUndo().GetRecordCount(), recordsBefore + 1);
        // One batch: the new current object with its settings.
        EXPECT_EQ(fresh.recorder.Last(), kHintPropertiesApplied | 0x8000);

        d.GetUndo().OnEditUndo();
        // Package root and parent are fetched afresh after Undo; the parent and node pointers
        // taken before it are not used again, since Undo may have put other objects in their
        // place.
        CPackageObj* package = d.GetPackageRoot();
        CGroupObj* after =
            side ? static_cast<CGroupObj*>(package->GetEnclosure()->GetSide(history.GetSide()))
                 : static_cast<CGroupObj*>(package->GetInterior());
        EXPECT_EQ(after->GetChildCount(), childrenBefore);
        EXPECT_EQ(after->FindChildByName("Comp-1"), nullptr);
    }
}

TEST_F(CSorvikDocInsertTest, TheOwnSizesOfHeatPipeColdPlateAndProbe)
{
    ASSERT_TRUE(Run(33047));
    ExpectNear(doc.GetCurrentObject()->GetSize(), TPoint3D(0.01, 0.01, 0.1));
    ASSERT_TRUE(Run(33068));
    // Works out to 0.1524 by 0.0889 by 0.0127, whatever size the history remembers for the
    // interior.
    ExpectNear(doc.GetCurrentObject()->GetSize(), TPoint3D(6 * 0.0254, 3.5 * 0.0254, 0.0127));
    ASSERT_TRUE(Run(32922));
    // A probe is a point: its size is locked.
    EXPECT_TRUE(doc.GetCurrentObject()->GetFlags() & NODE_SIZE_LOCKED);
}

// Both commands give the same kind and the same baffle shape, so thickness is the only thing that
// tells their results apart.
TEST_F(CSorvikDocInsertTest, PlateIsFlatAndBaffleKeepsTheRememberedThickness)
{
    ASSERT_TRUE(Run(32834));
    const CNodeObj* plate = doc.GetCurrentObject();
    ASSERT_TRUE(Run(32835));
    const CNodeObj* baffle = doc.GetCurrentObject();
    // Had the second command inserted nothing, the current object would still be the plate and the
    // comparisons below would look at one node twice.
    ASSERT_NE(plate, baffle);
    EXPECT_EQ(PropsCodeOf(plate), PropsCodeOf(baffle));
    EXPECT_EQ(plate->GetSize().z, 0.0);
    EXPECT_GT(baffle->GetSize().z, 0.0);
}

TEST_F(CSorvikDocInsertTest, SeriesOfInsertsCountsNamesOnAndStepsThePosition)
{
    // Taken before the first insert, which uses this position and then moves it on. The second
    // component is only required to lie further along x; the size of the step is left open.
    const TPoint3D first = doc.GetHistory()->GetInteriorTransform().GetTranslation();
    ASSERT_TRUE(Run(32842));
    CNodeObj* one = doc.GetCurrentObject();
    ASSERT_TRUE(Run(32842));
    CNodeObj* two = doc.GetCurrentObject();
    EXPECT_EQ(one->GetName(), CString("Comp-1"));
    EXPECT_EQ(two->GetName(), CString("Comp-2"));
    ExpectNear(one->GetTransform().GetTranslation(), first);
    EXPECT_GT(two->GetTransform().GetTranslation().x, first.x);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 2);
}

TEST_F(CSorvikDocInsertTest, ComponentsModeInsertsIntoTheProjectObjects)
{
    // The components root is made current before the switch to mode 1, the components mode, so the
    // insert has the project objects as its target instead of the package interior.
    ASSERT_EQ(doc.SetCurrentObject(doc.GetComponentsRoot(), false, true, true), 1);
    ASSERT_TRUE(doc.SetDocumentMode(1));
    ASSERT_TRUE(Run(32832));
    CNodeObj* node = doc.GetCurrentObject();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetParent(), doc.GetComponentsRoot());
    EXPECT_EQ(doc.GetNodeTree(node), 2);
    EXPECT_EQ(doc.GetMode(), 1);
    ExpectNear(node->GetSize(), doc.GetHistory()->GetComponentsSize());
}

// Each drop-down menu keeps its last used member in a numbered slot of host.choices. Inserting
// 32845 sets slot 4, and 33006 later posts that same id, even though 32829, 32835 and 32844 ran in
// between.
TEST_F(CSorvikDocInsertTest, DropDownMembersBecomeTheirMenusChoice)
{
    ASSERT_TRUE(Run(32845));
    EXPECT_EQ(host.choices[4], 32845);
    ASSERT_TRUE(Run(32829));
    EXPECT_EQ(host.choices[3], 32829);
    ASSERT_TRUE(Run(32835));
    EXPECT_EQ(host.choices[6], 32835);
    // The cylinder has its own button: it leaves the complex-shape menu's choice alone.
    ASSERT_TRUE(Run(32844));
    EXPECT_EQ(host.choices[4], 32845);
    // The menu button posts the remembered choice.
    ASSERT_TRUE(Run(33006));
    // Stops the test before back() is called on an empty container, which would be undefined
    // behaviour.
    ASSERT_FALSE(host.posted.empty());
    EXPECT_EQ(host.posted.back(), 32845u);
}

// Tries the two refusals separately: the edit flag is cleared again before the switch to mode 2,
// so the second refusal can only come from grid mode. Both commands still count as handled.
TEST_F(CSorvikDocInsertTest, InsertsRefuseWhileAnEditIsOpenOrInGridMode)
{
    const int before = Interior()->GetChildCount();
    doc.SetObjectEditOpen(true);
    ASSERT_TRUE(Run(32842));
    doc.SetObjectEditOpen(false);
    ASSERT_TRUE(doc.SetDocumentMode(2));
    ASSERT_TRUE(Run(32842));
    EXPECT_EQ(Interior()->GetChildCount(), before);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

TEST_F(CSorvikDocInsertTest, AWrongKindForTheShownGroupLeavesNothing)
{
    // An open group of the project objects with interior parts refuses an enclosure vent.
    ASSERT_EQ(doc.SetCurrentObject(w.q, true, true, true), 1);
    // Clearing the collapsed flag opens the group, which makes it the shown root and thereby the
    // target of the insert.
    w.loose->ModifyFlags(0, NODE_COLLAPSED);
    w.q->AsCompObj()->SetProps(CreateModelProps(PROPS_SBL));
    // Without this precondition the vent could be aimed at another parent, and the unchanged child
    // count below would prove nothing.
    ASSERT_EQ(doc.GetShownRoot(), w.loose);
    const int before = w.loose->GetChildCount();
    ASSERT_TRUE(Run(32826));
    EXPECT_EQ(w.loose->GetChildCount(), before);
    EXPECT_EQ(doc.GetCurrentObject(), w.q);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    // The refusal must also close whatever edit it began; a depth left above 0 would draw later
    // changes into the abandoned step.
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

TEST_F(CSorvikDocInsertTest, TheSecondAxialFanIdNeverInserts)
{
    // It carries the Axial Fan prompt but names no kind: disabled in every state, and a posted
    // command changes nothing.
    bool enabled = true;
    // The flag starts as true, so the false expected below has to be written by the rule and
    // cannot be a leftover initial value.
    int check = 0;
    ASSERT_TRUE(doc.EvaluateCommandRule(32992, enabled, check));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(FindDocCommand(32992)->IsAvailable());
    const int before = Interior()->GetChildCount();
    // Unlike a refused insert, which reports true, this id is not handled at all, so Run gives
    // false.
    EXPECT_FALSE(Run(32992));
    EXPECT_EQ(Interior()->GetChildCount(), before);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
}

// Starts with a package object current and checks that the command switches to the project objects
// by itself, and that Undo takes back both the group and the switch of mode.
TEST_F(CSorvikDocInsertTest, NewObjectIsAnOpenAssemblyOfTheProjectObjects)
{
    ASSERT_EQ(doc.SetCurrentObject(w.c, false, true, true), 1);
    ASSERT_TRUE(Run(32833));
    CNodeObj* group = doc.GetCurrentObject();
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->AsGroupObj(), nullptr);
    EXPECT_EQ(group->GetParent(), doc.GetComponentsRoot());
    EXPECT_EQ(group->GetName(), CString("Obj-1"));
    EXPECT_FALSE(group->GetFlags() & NODE_COLLAPSED);
    EXPECT_EQ(doc.GetMode(), 1);
    EXPECT_EQ(w.recorder.Last(), kHintNewObjectShown);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 1);
    // Made from package mode, the group goes with Undo although its tree was not shown.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(doc.GetComponentsRoot()->FindChildByName("Obj-1"), nullptr);
    EXPECT_EQ(doc.GetMode(), 0);
    ASSERT_TRUE(Run(32833));
    // The next one counts on.
    ASSERT_TRUE(Run(32833));
    // Undo had freed Obj-1, so the two runs give Obj-1 and Obj-2. The following Undo removes only
    // the later one.
    EXPECT_EQ(doc.GetCurrentObject()->GetName(), CString("Obj-2"));
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(doc.GetComponentsRoot()->FindChildByName("Obj-2"), nullptr);
    EXPECT_NE(doc.GetComponentsRoot()->FindChildByName("Obj-1"), nullptr);
}

TEST_F(CSorvikDocInsertTest, GridZonesAlwaysLeaveTheDocumentInPackageMode)
{
    CObjectGridFactory grids;
    // The zone's grid comes from the registered factory. Without this registration the same
    // command adds nothing, as the next test shows.
    const TScopedRegistration<IObjectGridFactory> gridRegistration(grids);
    for (const UINT id : {33008u, 33009u})
    {
        SCOPED_TRACE(id);
        // Selected again in every pass, because the previous zone left the document in package
        // mode and each pass must start from components mode.
        ASSERT_EQ(doc.SetCurrentObject(w.q, false, true, true), 1);
        ASSERT_EQ(doc.GetMode(), 1);
        ASSERT_TRUE(Run(id));
        CNodeObj* zone = doc.GetCurrentObject();
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(zone->AsGroupObj(), nullptr);
        const IObjectGrid* grid = zone->AsGroupObj()->GetObjectGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetZoneKind(), id == 33009 ? GRID_ZONE_HTC : GRID_ZONE);
        EXPECT_EQ(zone->GetParent(), Interior());
        // Masks three flags and expects one: the zone refuses inserts into it, yet is neither
        // collapsed nor locked in size. Other flags are ignored.
        EXPECT_EQ(zone->GetFlags() & (NODE_COLLAPSED | NODE_SIZE_LOCKED | NODE_NO_INSERT),
                  static_cast<std::uint32_t>(NODE_NO_INSERT));
        EXPECT_EQ(doc.GetMode(), 0);
        EXPECT_EQ(host.choices[5], static_cast<int>(id));
        EXPECT_EQ(w.recorder.Last(), kHintNewObjectShown);
    }
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 2);
    // Made from components mode, the zone still goes with Undo.
    const auto zones = [this]
    {
        // Counts only interior children that are groups carrying a grid, so ordinary parts do not
        // matter. Two zones were made in two steps, hence a single Undo must leave one.
        int count = 0;
        for (int i = 0; i < Interior()->GetChildCount(); ++i)
            if (const CGroupObj* group = Interior()->GetChild(i)->AsGroupObj())
                count += group->GetObjectGrid() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(zones(), 2);
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(zones(), 1);
}

// No grid factory is registered here, so the command is handled but cannot finish; it must leave
// neither a half-built zone nor an undo record nor an open edit.
TEST_F(CSorvikDocInsertTest, AGridZoneWithoutAGridLibraryLeavesNoStep)
{
    const int before = Interior()->GetChildCount();
    ASSERT_TRUE(Run(33008));
    EXPECT_EQ(Interior()->GetChildCount(), before);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 0);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

TEST_F(CSorvikDocInsertTest, AMonitorProbeLandsRightAfterItsObjectAtItsCentre)
{
    auto* block = new CCompObj;
    auto* shape = new CGeom_Box;
    shape->SetSize(TPoint3D(2, 4, 6));
    block->SetGeometry(shape);
    block->SetProps(CreateModelProps(PROPS_SBL));
    CTransform at;
    at.SetTranslation(TPoint3D(10, 0, 0));
    block->SetTransform(at);
    // The block deliberately takes the name that the probe of A would get, to force the numbered
    // suffix.
    TDocWithObjects::Add(w.group, block, "A - Probe");
    // The group now holds A, B, "A - Probe"; the probe of A takes the next free name, by the
    // unique-name rule of every "-%d" name ("A - Probe" gives "A - Probe-1").
    ASSERT_EQ(doc.SetCurrentObject(w.a, false, true, true), 1);
    ASSERT_TRUE(Run(33081));
    CNodeObj* probe = doc.GetCurrentObject();
    ASSERT_NE(probe, w.a);
    EXPECT_EQ(PropsCodeOf(probe), PROPS_MPO);
    EXPECT_EQ(GeomCodeOf(probe), GEOM_POINT);
    EXPECT_EQ(probe->GetName(), CString("A - Probe-1"));
    // Position among the siblings matters, not just membership: A, B, block becomes A, probe, B,
    // block. The second probe is then placed after the block, which has meanwhile moved from index
    // 2 to 3.
    EXPECT_EQ(w.group->IndexOfChild(probe), w.group->IndexOfChild(w.a) + 1);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 1);

    // At the centre of the object's box in the parent's frame.
    ASSERT_EQ(doc.SetCurrentObject(block, false, true, true), 1);
    ASSERT_TRUE(Run(33081));
    probe = doc.GetCurrentObject();
    EXPECT_EQ(probe->GetName(), CString("A - Probe - Probe"));
    EXPECT_EQ(w.group->IndexOfChild(probe), w.group->IndexOfChild(block) + 1);
    TBox3D box;
    // Passing the block's own transform gives the box in the parent's frame, the frame in which
    // the probe's translation is expressed. The offset of 10 along x would expose a centre taken
    // in local coordinates.
    block->GetBoundingBox(box, block->GetTransform());
    ExpectNear(probe->GetTransform().GetTranslation(), (box.min + box.max) * 0.5);
    // The probe needs an identity of its own rather than one carried over from the object it was
    // made for.
    EXPECT_NE(probe->GetGuid(), block->GetGuid());
}

// Calls the document directly instead of sending a command, with a node built by the caller. The
// document must attach it, make it current and switch to components mode within one undo record.
TEST_F(CSorvikDocInsertTest, InsertNodeAddsToTheProjectObjectsInOneStep)
{
    auto* node = new CGroupObj;
    node->SetName("Imported");
    doc.InsertNode(node, true);
    EXPECT_EQ(node->GetParent(), doc.GetComponentsRoot());
    EXPECT_EQ(doc.GetCurrentObject(), node);
    EXPECT_EQ(doc.GetMode(), 1);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), 1);
    // Tests a single bit of the last hint, so other bits may be set beside it.
    EXPECT_TRUE(w.recorder.Last() & 0x400);
    doc.GetUndo().OnEditUndo();
    // Searches by name instead of using the node pointer, which need not be valid once Undo has
    // removed the object.
    EXPECT_EQ(doc.GetComponentsRoot()->FindChildByName("Imported"), nullptr);
}

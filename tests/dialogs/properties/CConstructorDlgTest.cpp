// The shape constructor commands on a real document with the program's constructor dialogs,
// driven headless by control id: the command places a current empty group and opens its
// dialog, which builds at once; Apply rebuilds from the fields; OK keeps the group as one undo
// step; Cancel leaves the tree as it was; the same in the objects library; refused fields keep
// the dialog open; a dialog whose window goes without OK or Cancel is forgotten.
#include "dialogs/properties/CBlockWithHoleDlg.h"
#include "dialogs/properties/CConstructorCommands.h"
#include "dialogs/properties/CConstructorDialogs.h"
#include "dialogs/properties/CCylinderCutoutDlg.h"
#include "dialogs/properties/CCylinderSectorDlg.h"
#include "dialogs/properties/CHollowCylinderDlg.h"
#include "dialogs/properties/CInclinedBlockDlg.h"

#include "tests/dialogs/properties/FlowDialogTestSupport.h"

#include "ui/NumericExchange.h"

#include "model/NodeTreeCodes.h"
#include "model/library/CObjLib.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Unit kind shared by SelectUnit and the unit-aware field helpers. Both must get the same number,
// or a field would be written in a unit that SetUp did not choose.
constexpr int kLength = 9;
constexpr int kAngle = 1;

// Fixture for the constructor dialogs. Its members register the dialog factory and the commands
// for as long as one test runs; tests open a dialog through Construct, work it by control id and
// then compare the document with counts taken before the command.
class CConstructorDlgTest : public CFlowDialogTest
{
protected:
    // Fixes the units first, because some tests compare message texts that contain a formatted
    // length, such as 50.000 mm.
    void SetUp() override
    {
        CFlowDialogTest::SetUp();
        SelectUnit(kLength, "mm");
        SelectUnit(kAngle, "deg");
        // The remembered fields are static and outlive a dialog, so values applied in one test
        // would become the start values of the next. Clearing all five keeps the part counts
        // independent of the order of the tests.
        CBlockWithHoleDlg::Remembered() = {};
        CCylinderCutoutDlg::Remembered() = {};
        CCylinderSectorDlg::Remembered() = {};
        CHollowCylinderDlg::Remembered() = {};
        CInclinedBlockDlg::Remembered() = {};
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test with its dialog still open. It has to go while the
        // document and the host still exist, so this comes before the base class is torn down; the
        // dialog deletes itself, hence no delete here.
        if (CDialog* open = doc.GetWindows().GetConstructorDialog())
            open->DestroyWindow();
        CFlowDialogTest::TearDown();
    }
    /// Runs the constructor command; its dialog, or null.
    CConstructorDlgBase* Construct(UINT command)
    {
        // The command goes through the document's routing, as from a menu, and must be handled. If
        // no dialog is open afterwards, the cast of a null pointer gives null, which callers
        // assert against.
        EXPECT_TRUE(doc.OnCmdMsg(command, CN_COMMAND, nullptr, nullptr));
        return dynamic_cast<CConstructorDlgBase*>(doc.GetWindows().GetConstructorDialog());
    }
    // Gives null when nothing is current as well as when the current node is not a group, so a
    // test can tell that the command has made its own group current.
    CGroupObj* CurrentGroup() const
    {
        CNodeObj* current = doc.GetCurrentObject();
        return current ? current->AsGroupObj() : nullptr;
    }
    // Takes metres whatever unit is shown: with mm selected, 0.2 is written into the field as 200.
    // Every length in these tests is therefore in metres, as in the model.
    void SetLength(CWnd& dialog, int id, double metres)
    {
        SetDlgItemUnitDouble(&dialog, id, metres, m_units, kLength);
    }
    // A click that finds no taker is recorded as a failure but does not stop the test, so the
    // checks after it still run.
    static void Press(CWnd& dialog, int id) { EXPECT_TRUE(CHeadlessHost::Click(dialog, id)); }
    // Counts direct children only: a constructed group adds one here, however many parts it holds.
    int InteriorCount() const
    {
        return doc.GetPackageRoot()->GetInterior()->GetChildCount();
    }

    // The order of these four members matters. Each registration refers to the object declared
    // before it, and as members are destroyed in reverse, the registration ends before its object
    // does.
    CConstructorDialogs m_constructors;
    TScopedRegistration<IConstructorDialogs> m_constructorRegistration{m_constructors};
    CConstructorCommands m_constructorCommands;
    CDocCommandSetScope m_commandScope{EDocFeature::constructors, m_constructorCommands};
};
} // namespace

TEST_F(CConstructorDlgTest, EachCommandOpensItsDialogOnACurrentGroupBuiltWithTheStartValues)
{
    struct TCase
    {
        UINT command;
        int parts;
    };
    // Block with hole 12 segments: 12 prisms, 8 boxes; cutout 7 slabs; sector 12 prisms and 8
    // boxes; hollow cylinder 12 plates; inclined block upright: one box.
    const TCase cases[] = {{ID_CONSTRUCT_BLOCK_WITH_HOLE, 20},
                           {ID_CONSTRUCT_CYLINDER_CUTOUT, 7},
                           {ID_CONSTRUCT_CYLINDER_SECTOR, 20},
                           {ID_CONSTRUCT_HOLLOW_CYLINDER, 12},
                           {ID_CONSTRUCT_INCLINED_BLOCK, 1}};
    // Each round ends with Cancel, which closes the edit; without that the constructor command
    // would still be disabled in the next round.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Both counts are taken before the command, since it places and builds its group at once.
        const int before = InteriorCount();
        const int records = doc.GetUndo().GetRecordCount();
        CConstructorDlgBase* dialog = Construct(c.command);
        ASSERT_NE(dialog, nullptr);
        CGroupObj* group = CurrentGroup();
        ASSERT_NE(group, nullptr);
        // The dialog must work on the very group the document has made current, otherwise Apply
        // would rebuild one node while the tree shows another.
        EXPECT_EQ(dialog->GetGroup(), group);
        EXPECT_EQ(group->GetChildCount(), c.parts);
        EXPECT_EQ(InteriorCount(), before + 1);
        // While the dialog is open no other edit starts, nor a second constructor.
        EXPECT_TRUE(doc.IsObjectEditOpen());
        // Starts as true so that the false expected below can only come from the command's rule.
        // The ASSERT makes sure that a rule was found at all.
        bool enabled = true;
        int check = 0;
        ASSERT_TRUE(doc.EvaluateCommandRule(ID_CONSTRUCT_BLOCK_WITH_HOLE, enabled, check));
        EXPECT_FALSE(enabled);
        // The built group shows the fields: Apply waits for a change.
        EXPECT_FALSE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CPropDlgBase::kApplyCommand));
        // Cancel has to undo the placing as well as the building: the interior count is back, no
        // undo record is left behind and the document accepts edits again.
        Press(*dialog, IDCANCEL);
        EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), nullptr);
        EXPECT_EQ(InteriorCount(), before);
        EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
        EXPECT_FALSE(doc.IsObjectEditOpen());
    }
}

TEST_F(CConstructorDlgTest, ApplyRebuildsFromTheFieldsAndOkKeepsTheGroupAsOneUndoStep)
{
    // Baselines for the whole test. The group is built twice, on opening and on Apply, yet both
    // builds together may add one child and one undo record.
    const int before = InteriorCount();
    const int records = doc.GetUndo().GetRecordCount();
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_BLOCK_WITH_HOLE);
    ASSERT_NE(dialog, nullptr);
    CGroupObj* group = CurrentGroup();
    ASSERT_NE(group, nullptr);
    dialog->SetDlgItemText(CBlockWithHoleDlg::IDC_NAME, "Holder");
    // X and Y get different values below, so the elliptic shape is chosen before they are set.
    Press(*dialog, CBlockWithHoleDlg::IDC_ELLIPTIC);
    SetLength(*dialog, CBlockWithHoleDlg::IDC_X, 0.2);
    SetLength(*dialog, CBlockWithHoleDlg::IDC_Y, 0.05);
    // Entry 0 of the list stands for the 8 segments counted below. The dialog remembers this
    // index, not the number of segments.
    dialog->SendDlgItemMessage(CBlockWithHoleDlg::IDC_SEGMENTS, CB_SETCURSEL, 0);
    // The four quadrant boxes have consecutive ids, so +2 is the third. Clearing it leaves three
    // quadrants of three parts each, 3 x 3 = 9.
    dialog->CheckDlgButton(CBlockWithHoleDlg::IDC_QUADRANT0 + 2, BST_UNCHECKED);
    EXPECT_TRUE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CPropDlgBase::kApplyCommand));
    // Apply refills the same group object instead of replacing it, so the pointer taken before
    // stays good for the checks that follow.
    Press(*dialog, CPropDlgBase::kApplyCommand);
    // 8 segments, three quadrants: per quadrant two prisms and one box.
    EXPECT_EQ(group->GetChildCount(), 9);
    EXPECT_EQ(group->GetName(), CString("Holder"));
    TBox3D box;
    // Sizes are compared as differences of the corners, so the place of the group does not matter.
    // Three quadrants still reach all four sides, which is why the full 0.2 by 0.05 is expected
    // although one is left out.
    group->GetBoundingBox(box, CTransform());
    EXPECT_NEAR(box.max.x - box.min.x, 0.2, 1e-12);
    EXPECT_NEAR(box.max.y - box.min.y, 0.05, 1e-12);

    // Nothing has changed since Apply, so OK must keep the nine parts as they are and close the
    // edit with a single record.
    Press(*dialog, IDOK);
    EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), nullptr);
    ASSERT_EQ(CurrentGroup(), group);
    EXPECT_EQ(group->GetChildCount(), 9);
    EXPECT_EQ(InteriorCount(), before + 1);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(doc.IsModified());
    // The next dialog starts from what was applied.
    EXPECT_EQ(CBlockWithHoleDlg::Remembered().segmentIndex, 0);
    EXPECT_DOUBLE_EQ(CBlockWithHoleDlg::Remembered().x, 0.2);
    // One undo takes away the whole group. Its pointer is not used after this; the interior count
    // alone tells the result.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(InteriorCount(), before);
}

TEST_F(CConstructorDlgTest, CircularShapeMakesTheYFieldFollowX)
{
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_CYLINDER_CUTOUT);
    ASSERT_NE(dialog, nullptr);
    // The dialog starts with the circular shape, where Y is not open to input.
    EXPECT_FALSE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CCylinderCutoutDlg::IDC_Y));
    // Writing X is enough to update Y, with no Apply between. The texts are compared, so both
    // fields must also be formatted alike.
    SetLength(*dialog, CCylinderCutoutDlg::IDC_X, 0.04);
    EXPECT_EQ(dialog->GetDlgItemText(CCylinderCutoutDlg::IDC_Y),
              dialog->GetDlgItemText(CCylinderCutoutDlg::IDC_X));
    // The elliptic shape cuts the link: Y can now be set to 0.1 while X stays at 0.04.
    Press(*dialog, CCylinderCutoutDlg::IDC_ELLIPTIC);
    EXPECT_TRUE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CCylinderCutoutDlg::IDC_Y));
    SetLength(*dialog, CCylinderCutoutDlg::IDC_Y, 0.1);
    Press(*dialog, IDOK);
    // The dialog is gone after OK, so the group is fetched from the document.
    const CGroupObj* group = CurrentGroup();
    ASSERT_NE(group, nullptr);
    TBox3D box;
    group->GetBoundingBox(box, CTransform());
    // Y must be met exactly, while X is checked from above only: the slabs may span less than the
    // full 40 mm, but must not exceed it.
    EXPECT_NEAR(box.max.y - box.min.y, 0.1, 1e-12);
    EXPECT_LT(box.max.x - box.min.x, 0.04 + 1e-12);
}

TEST_F(CConstructorDlgTest, RefusedFieldsKeepTheDialogOpenAndTheGroupAsBuilt)
{
    struct TCase
    {
        UINT command;
        int field;
        double metres;
        const char* message;
    };
    // One bad length for each dialog, with zero and a negative number both refused. The sector's
    // interior diameter is checked here although the test does not press IDC_HOLLOW first.
    const TCase cases[] = {
        {ID_CONSTRUCT_BLOCK_WITH_HOLE, CBlockWithHoleDlg::IDC_Z, 0,
         "Please enter a number greater than 0"},
        {ID_CONSTRUCT_CYLINDER_CUTOUT, CCylinderCutoutDlg::IDC_HEIGHT, -1,
         "Please enter a number greater than 0"},
        {ID_CONSTRUCT_HOLLOW_CYLINDER, CHollowCylinderDlg::IDC_WALL, 0,
         "Please enter a number greater than 0"},
        {ID_CONSTRUCT_INCLINED_BLOCK, CInclinedBlockDlg::IDC_DEPTH, 0,
         "Please enter a number greater than 0"},
        {ID_CONSTRUCT_CYLINDER_SECTOR, CCylinderSectorDlg::IDC_INTERIOR, 0,
         "Please enter a number greater than 0"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Messages() is compared as a whole list, so the message of the previous round has to be
        // cleared.
        m_host.ClearMessageBoxes();
        CConstructorDlgBase* dialog = Construct(c.command);
        ASSERT_NE(dialog, nullptr);
        // The count is taken from the build with the start values. It must be unchanged after the
        // refusal, which shows that the fields are checked before the old parts are removed.
        const int parts = dialog->GetGroup()->GetChildCount();
        SetLength(*dialog, c.field, c.metres);
        Press(*dialog, IDOK);
        EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), dialog);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(dialog->GetGroup()->GetChildCount(), parts);
        // Closes the refused dialog, so that the command of the next case is enabled again.
        Press(*dialog, IDCANCEL);
    }
}

TEST_F(CConstructorDlgTest, InclinedRatioIsRefusedBeforeAnythingIsBuiltOrCommitted)
{
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_INCLINED_BLOCK);
    ASSERT_NE(dialog, nullptr);
    CGroupObj* group = dialog->GetGroup();
    // The upright start position needs a single box. That makes a count of 1 the sign that nothing
    // has been rebuilt, and a larger count the sign of a leaning block.
    ASSERT_EQ(group->GetChildCount(), 1);
    // 1 m high, leaning half a degree, 1 mm deep: a slant of 1000 depths.
    SetLength(*dialog, CInclinedBlockDlg::IDC_HEIGHT, 1.0);
    SetLength(*dialog, CInclinedBlockDlg::IDC_DEPTH, 0.001);
    // Angles are passed in radians and shown in the selected unit, so this puts half a degree into
    // the field.
    SetDlgItemUnitDouble(dialog, CInclinedBlockDlg::IDC_ALPHA, 0.5 * std::numbers::pi / 180,
                         m_units, kAngle);
    Press(*dialog, IDOK);
    EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), dialog);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please decrease length / depth ratio"});
    EXPECT_EQ(group->GetChildCount(), 1);
    // A deeper slab goes through.
    SetLength(*dialog, CInclinedBlockDlg::IDC_DEPTH, 0.1);
    // With the depth at 0.1 m the slant is about 10 depths instead of 1000, and the same dialog
    // accepts it. The group stays in the tree after OK, so its pointer can still be read.
    Press(*dialog, IDOK);
    EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), nullptr);
    EXPECT_GT(group->GetChildCount(), 1);
}

TEST_F(CConstructorDlgTest, InclinedLinksRewriteTheDependentFields)
{
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_INCLINED_BLOCK);
    ASSERT_NE(dialog, nullptr);
    // The height is set before the angle. The overhang and the length are not typed; they must
    // follow from these two.
    SetLength(*dialog, CInclinedBlockDlg::IDC_HEIGHT, 0.3);
    SetDlgItemUnitDouble(dialog, CInclinedBlockDlg::IDC_ALPHA, std::numbers::pi / 4, m_units,
                         kAngle);
    double overhang = 0, length = 0;
    ASSERT_TRUE(GetDlgItemUnitDouble(dialog, CInclinedBlockDlg::IDC_OVERHANG, overhang, m_units,
                                     kLength, false));
    ASSERT_TRUE(GetDlgItemUnitDouble(dialog, CInclinedBlockDlg::IDC_LENGTH, length, m_units,
                                     kLength, false));
    // At 45 degrees the overhang is 0.3 x tan 45 = 0.3 and the slanted length 0.3 / cos 45 =
    // 0.424. The tolerance is wide because both values are read back from the displayed text.
    EXPECT_NEAR(overhang, 0.3, 1e-6);
    EXPECT_NEAR(length, 0.3 * std::sqrt(2.0), 1e-6);
    Press(*dialog, IDOK);
    // alpha 45 degrees, d = 0.1 m, H = 0.3 m: six prisms.
    EXPECT_EQ(CurrentGroup()->GetChildCount(), 6);
}

TEST_F(CConstructorDlgTest, SectorInteriorDiameterAtItsLimitIsTakenAndAboveItRefused)
{
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_CYLINDER_SECTOR);
    ASSERT_NE(dialog, nullptr);
    // The cast gives access to the diameter limit, which the test asks of the sector dialog's own
    // class.
    auto* sector = dynamic_cast<CCylinderSectorDlg*>(dialog);
    ASSERT_NE(sector, nullptr);
    // The interior diameter opens for input once the hollow shape is chosen.
    Press(*dialog, CCylinderSectorDlg::IDC_HOLLOW);
    EXPECT_TRUE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CCylinderSectorDlg::IDC_INTERIOR));
    // 100 mm and 12 segments: the limit is 50 mm.
    EXPECT_NEAR(sector->GetInteriorDiameterLimit(), 0.05, 1e-12);
    // 50.1 mm is just 0.1 mm over the limit. The double blank in the expected message is part of
    // the text, as the comparison is exact.
    SetLength(*dialog, CCylinderSectorDlg::IDC_INTERIOR, 0.0501);
    Press(*dialog, CPropDlgBase::kApplyCommand);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Interior diameter cannot exceed  50.000 mm."});
    // The limit itself is allowed: 50 mm passes, and the list still holds just the one message
    // from the Apply before.
    SetLength(*dialog, CCylinderSectorDlg::IDC_INTERIOR, 0.05);
    Press(*dialog, IDOK);
    EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), nullptr);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(CConstructorDlgTest, HollowCylinderAnglesAreCheckedEvenWithoutTheArc)
{
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_HOLLOW_CYLINDER);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CHollowCylinderDlg::IDC_START));
    // 180 degrees makes the start equal to the end angle the dialog opened with. The field is
    // disabled, but its text is still checked, so OK is refused.
    SetDlgItemUnitDouble(dialog, CHollowCylinderDlg::IDC_START, std::numbers::pi, m_units,
                         kAngle);
    Press(*dialog, IDOK);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Start Angle and End Angle should not be equal."});
    EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), dialog);
    // An arc across 0 from 300 to 60 degrees.
    Press(*dialog, CHollowCylinderDlg::IDC_ARC);
    EXPECT_TRUE(IsDlgItemEnabled(dialog->GetSafeHwnd(), CHollowCylinderDlg::IDC_START));
    // The start is larger than the end, so the arc runs through 0 and spans 60 + 360 - 300 = 120
    // degrees. It takes 5 plates where the full ring has 12.
    SetDlgItemUnitDouble(dialog, CHollowCylinderDlg::IDC_START, 300 * std::numbers::pi / 180,
                         m_units, kAngle);
    SetDlgItemUnitDouble(dialog, CHollowCylinderDlg::IDC_END, std::numbers::pi / 3, m_units,
                         kAngle);
    Press(*dialog, IDOK);
    EXPECT_EQ(CurrentGroup()->GetChildCount(), 5);
}

TEST_F(CConstructorDlgTest, AWindowGoneWithoutOkOrCancelIsForgottenByTheDocument)
{
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_BLOCK_WITH_HOLE);
    ASSERT_NE(dialog, nullptr);
    CGroupObj* group = CurrentGroup();
    // Taken while the dialog is open, so the one record expected later is the one written when the
    // window goes.
    const int records = doc.GetUndo().GetRecordCount();
    // As when its parent window closes: the dialog deletes itself.
    dialog->DestroyWindow();
    // The dialog pointer is dead from here on. The document must have dropped its own copy too, or
    // it would refuse the next constructor and hold a dangling pointer.
    EXPECT_EQ(doc.GetWindows().GetConstructorDialog(), nullptr);
    EXPECT_FALSE(doc.IsObjectEditOpen());
    // What it built stays, and the edit it was part of is closed.
    EXPECT_EQ(CurrentGroup(), group);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    // A new constructor opens, so no state of the lost dialog blocks it. This one is left open for
    // TearDown to close.
    EXPECT_NE(Construct(ID_CONSTRUCT_CYLINDER_CUTOUT), nullptr);
}

namespace
{
/// An undo host whose objects library is the test's.
class CLibraryUndoHost : public CFolderUndoHost
{
public:
    CObjLib* GetOpenObjLib() const override { return library; }
    // Not owned. SetUp points it to the fixture's library and TearDown clears it; while it is null
    // the host reports no open library.
    CObjLib* library = nullptr;
};

// Runs the same commands with a current object that lies in an objects library instead of the
// document's package, so placing, cancelling and undo have to work on the library's tree.
class CConstructorDlgLibraryTest : public CConstructorDlgTest
{
protected:
    // The library must exist and be known to the undo host before the document is given a current
    // object inside it.
    void SetUp() override
    {
        CConstructorDlgTest::SetUp();
        ASSERT_TRUE(library.New());
        undo.library = &library;
        // Kept as a plain pointer and not deleted by the fixture: from AddChild on, the shelf
        // belongs to the library's tree.
        shelf = new CGroupObj;
        shelf->SetName("Shelf");
        shelf->ModifyFlags(0, NODE_COLLAPSED);
        library.GetContent()->AddChild(shelf);
        // Clears any mark left by adding the shelf, so that a modified library later on can only
        // be the work of the command.
        library.SetModified(false);
        // The current object decides where the new group goes; making the shelf current sends it
        // into the library.
        ASSERT_EQ(doc.SetCurrentObject(shelf, false, true, true), 1);
    }
    // The base class goes first because it may still have to close a dialog whose group is in the
    // library. The undo host loses its pointer after that.
    void TearDown() override
    {
        CConstructorDlgTest::TearDown();
        undo.library = nullptr;
    }
    /// Every node below the library's content.
    static int CountNodes(const CGroupObj& group)
    {
        // The group itself is not counted. A shelf that receives a group of 20 parts therefore
        // adds 1 + 20 = 21 to the result for the content.
        int count = group.GetChildCount();
        for (int i = 0; i < group.GetChildCount(); ++i)
            if (const CGroupObj* inner = group.GetChild(i)->AsGroupObj())
                count += CountNodes(*inner);
        return count;
    }

    // Declared before the undo host and its registration, so the library is destroyed after both
    // of them.
    CObjLib library{nullptr};
    CLibraryUndoHost undo;
    TScopedRegistration<const IUndoHost> undoRegistration{undo};
    CGroupObj* shelf = nullptr;
};
} // namespace

TEST_F(CConstructorDlgLibraryTest, OkKeepsTheGroupWithTheLibrarysStepAndCancelLeavesItAsItWas)
{
    const int nodes = CountNodes(*library.GetContent());
    const int records = doc.GetUndo().GetRecordCount();
    CConstructorDlgBase* dialog = Construct(ID_CONSTRUCT_CYLINDER_SECTOR);
    ASSERT_NE(dialog, nullptr);
    CGroupObj* group = dialog->GetGroup();
    ASSERT_EQ(CurrentGroup(), group);
    // Asked while the dialog is open, since Cancel takes the group away and the pointer must not
    // be used afterwards. The answer is checked further down.
    const bool inLibrary = doc.GetNodeTree(group) == kTreeLibrary;
    Press(*dialog, IDCANCEL);
    EXPECT_EQ(CountNodes(*library.GetContent()), nodes);
    EXPECT_FALSE(library.IsModified());
    // No step may be left to undo in the library: a cancelled constructor leaves its history as
    // empty as it was.
    EXPECT_FALSE(library.Undo(true));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);

    // The second run starts from the same tree, so the node count from the beginning still serves
    // as its baseline.
    dialog = Construct(ID_CONSTRUCT_CYLINDER_SECTOR);
    ASSERT_NE(dialog, nullptr);
    group = dialog->GetGroup();
    Press(*dialog, IDOK);
    EXPECT_EQ(CurrentGroup(), group);
    EXPECT_EQ(group->GetChildCount(), 20);
    EXPECT_TRUE(inLibrary);
    // The group and its 20 parts make 21 new nodes.
    EXPECT_EQ(CountNodes(*library.GetContent()), nodes + 21);
    EXPECT_TRUE(library.IsModified());
    // The document's own edit closes without a step of its own.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
}

// The drags of the views: snapping in the display unit, anchor lines and the snap grid, the
// limits of the enclosure, resizes by the low face, the enclosure's own resize, the grid-line
// drag, and each drag as exactly one undoable edit (or none when cancelled).
#include "EditTestSupport.h"

#include "document/CCurObjManipulator.h"
#include "document/CDocHistory.h"
#include "document/CGridLineManipulator.h"
#include "document/CProjectSettings.h"
#include "document/IGridEditing.h"

#include "model/tree/NodeTree.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/WindowMessages.h"

#include <cmath>

namespace
{
// Absolute tolerance for positions and sizes reached by adding or subtracting, where rounding may
// leave the last bits off. Values a cancelled drag restores are compared exactly instead.
constexpr double kTight = 1e-12;

/// How far a value lies from the nearest multiple of the step, in steps.
double OffGrid(double value, double step)
{
    // With a value of 0.1123 and a step of 0.001 this is 112.3 steps, so the result is 0.3. The
    // result lies between 0 and 0.5, and the step must not be zero.
    const double steps = value / step;
    return std::fabs(steps - std::round(steps));
}

// The numbers in the tests rest on one layout: the block starts at (0.1, 0.2, 0.3) with sides of
// 0.2, so along x it spans 0.1 to 0.3 in an enclosure from 0 to 1. A drag goes through the
// document: BeginManipulation returns it, Drag moves the object at once, and EndManipulation
// commits or cancels it. After a commit or an undo the tests look the block up by name instead of
// using the fixture's pointer.
class CDocManipulatorTest : public CEditTestBase
{
protected:
    // An object drag needs a current object, so the block is selected first. Tests that drag the
    // enclosure or a looked-up node select again.
    void SetUp() override { ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1); }

    /// One whole drag: begin, the offsets in turn, end.
    void DragOnce(int kind, const TPoint3D& direction, std::initializer_list<TPoint3D> offsets,
                  bool commit, double scale = 1.0)
    {
        CDocManipulator* drag = doc.BeginManipulation(kind, direction, scale);
        // A fatal assertion leaves only this helper; the calling test still runs on to its own
        // checks.
        ASSERT_NE(drag, nullptr);
        // Each offset counts from the start of the drag, not from the previous offset: 0.1
        // followed by 0.2 takes an origin of 0.1 to 0.3, not to 0.4.
        for (const TPoint3D& offset : offsets)
            drag->Drag(offset);
        doc.EndManipulation(drag, commit);
    }
};
} // namespace

// The expected step is scale times 10^-decimals metres, converted to the display unit, raised to
// the next power of ten unless it already is one, and converted back. For inches, 0.001 m is
// 0.0394 in, which becomes 0.1 in, or 0.00254 m.
TEST(ComputeSnapStepTest, PowersOfTenInTheDisplayUnitGivenBackInMetres)
{
    struct TCase
    {
        double scale;
        int decimals;
        // Display units in one metre. The last row has zero here and expects a step of zero.
        double perMetre;
        double step;
    } const cases[] = {
        {1.0, 3, 1.0, 0.001},          // metres: exactly 10^-3, not pushed to 10^-2
        {1.0, 3, 1.0 / 0.0254, 0.00254}, // inches: 0.0394 in gives 0.1 in
        {1.0, 3, 1000.0, 0.001},       // millimetres: 1 mm
        {0.5, 3, 1.0, 0.001},          // 0.0005 m rounds up to 0.001 m
        {2.0, 2, 1.0, 0.1},            // 0.02 m rounds up to 0.1 m
        {1.0, 0, 1.0, 1.0},
        {0.0, 3, 1.0, 0.0},            // no scale, no step
        {1.0, 3, 0.0, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.decimals << " " << c.perMetre);
        // The tolerance is relative to the step, so the rows that expect zero demand exactly zero.
        EXPECT_NEAR(ComputeSnapStep(c.scale, c.decimals, c.perMetre), c.step, c.step * 1e-12);
    }
}

// What lands on a step is the resulting origin, not the offset. In inches the start of 0.1 m is
// itself off the grid, at 39.37 steps, so rounding only the offset would leave the origin off it
// too.
TEST_F(CDocManipulatorTest, DragsPutTheOriginOnStepsOfTheDisplayUnit)
{
    struct TCase
    {
        const char* unit;
        double step;
    } const cases[] = {{"m", 0.001}, {"in", 0.00254}, {"mm", 0.001}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.unit);
        SelectLengthUnit(c.unit);
        CNodeObj* node = Interior("Block");
        ASSERT_EQ(doc.SetCurrentObject(node, true, true, true), 1);
        auto* drag = static_cast<CCurObjManipulator*>(
            doc.BeginManipulation(0, TPoint3D(1, 1, 1), 1.0));
        ASSERT_NE(drag, nullptr);
        EXPECT_NEAR(drag->GetStep(), c.step, 1e-15);
        // Along x the raw origin is 0.112345. With a step of 0.001 it becomes 0.112; with 0.00254
        // it is 44.23 steps and becomes 44 steps, or 0.11176.
        drag->Drag(TPoint3D(0.012345, 0.0271, -0.0437));
        const TPoint3D origin = node->GetTransform().GetTranslation();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LT(OffGrid(origin[axis], c.step), 1e-9) << axis << ": " << origin[axis];
        // The offset moved by less than one step from what the mouse said.
        EXPECT_NEAR(origin.x, 0.1 + 0.012345, c.step);
        // Cancelling puts the block back exactly, so the next unit starts from the same origin.
        doc.EndManipulation(drag, false);
        EXPECT_EQ(node->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
    }
}

// In a move, a zero component of the direction locks that axis. The offset asks for 0.05 on all
// three, but y has to stay at 0.2.
TEST_F(CDocManipulatorTest, AxesWithoutDirectionDoNotMove)
{
    DragOnce(0, TPoint3D(1, 0, 1), {TPoint3D(0.05, 0.05, 0.05)}, true);
    const TPoint3D origin = Interior("Block")->GetTransform().GetTranslation();
    EXPECT_NEAR(origin.x, 0.15, kTight);
    EXPECT_DOUBLE_EQ(origin.y, 0.2);
    EXPECT_NEAR(origin.z, 0.35, kTight);
}

// The block is 0.2 wide, so its origin can range from 0 to 0.8. An offset of 0.9 would put the
// origin at 1.0 and the high edge at 1.2; the move is cut back to 0.8 rather than refused.
TEST_F(CDocManipulatorTest, AMoveStopsWithTheEdgeExactlyOnTheEnclosure)
{
    struct TCase
    {
        double offset;
        double origin;
    } const cases[] = {
        {0.9, 0.8},  // the high edge would pass 1.0: it stops on it
        {0.7, 0.8},  // an exact touch of the high face
        {-0.5, 0.0}, // the low edge stops on 0
        {0.3, 0.4},  // well inside
        {-0.1, 0.0}, // an exact touch of the low face
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.offset);
        CNodeObj* node = Interior("Block");
        ASSERT_EQ(doc.SetCurrentObject(node, true, true, true), 1);
        // Sets the start explicitly, so each row's expected origin is 0.1 plus the offset, within
        // the limits.
        node->GetTransform().SetTranslation(TPoint3D(0.1, 0.2, 0.3));
        auto* drag = doc.BeginManipulation(0, TPoint3D(1, 1, 1), 1.0);
        ASSERT_NE(drag, nullptr);
        drag->Drag(TPoint3D(c.offset, 0, 0));
        EXPECT_NEAR(node->GetTransform().GetTranslation().x, c.origin, kTight);
        // The box is checked as well as the origin, because the limit applies to the edges.
        TBox3D box;
        node->GetBoundingBox(box, node->GetTransform());
        EXPECT_LE(box.max.x, 1.0 + kTight);
        EXPECT_GE(box.min.x, -kTight);
        doc.EndManipulation(drag, false);
    }
}

// Kind 1 resizes, and the sign of the direction picks the face. Pulling the low face by -0.02 has
// to change size and origin together, to 0.22 and 0.08, so that the high face stays at 0.3.
TEST_F(CDocManipulatorTest, ALowFaceResizeMovesTheOriginAndCancellingRestoresBoth)
{
    const int records = doc.GetUndo().GetRecordCount();
    auto* drag = doc.BeginManipulation(1, TPoint3D(-1, 0, 0), 1.0);
    ASSERT_NE(drag, nullptr);
    drag->Drag(TPoint3D(-0.02, 0, 0));
    EXPECT_NEAR(block->GetSize().x, 0.22, kTight);
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.08, kTight);
    EXPECT_DOUBLE_EQ(block->GetSize().y, 0.2);
    // Views are told of the change while the drag is still running, before anything is committed.
    EXPECT_EQ(recorder.Last(), kHintMoving);
    doc.EndManipulation(drag, false);
    EXPECT_EQ(block->GetSize(), TPoint3D(0.2, 0.2, 0.2));
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records) << "a cancelled drag leaves no undo step";
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    // The document must let go of the drag on cancel as well.
    EXPECT_EQ(doc.GetManipulator(), nullptr);
}

// The block spans 0.1 to 0.3 along x. A face may reach the opposite one, giving a size of zero,
// but not pass it: the low face moved by 0.5 would land on 0.6 and stops at 0.3. The high face
// moved by 0.9 would land on 1.2 and stops at 1.0, which leaves a size of 0.9.
TEST_F(CDocManipulatorTest, ResizesStopAtTheOppositeFaceAndTheEnclosure)
{
    struct TCase
    {
        TPoint3D direction;
        double offset;
        double size;
        double origin;
    } const cases[] = {
        {{1, 0, 0}, -0.5, 0.0, 0.1},  // the high face stops on the low one
        {{1, 0, 0}, 0.9, 0.9, 0.1},   // ... and on the enclosure
        {{-1, 0, 0}, 0.5, 0.0, 0.3},  // the low face stops on the high one
        {{-1, 0, 0}, -0.5, 0.3, 0.0}, // ... and on the enclosure's low face
        {{1, 0, 0}, 0.05, 0.25, 0.1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.direction.x << " " << c.offset);
        auto* drag = static_cast<CCurObjManipulator*>(doc.BeginManipulation(1, c.direction, 1.0));
        ASSERT_NE(drag, nullptr);
        drag->Drag(TPoint3D(c.offset, 0, 0));
        EXPECT_NEAR(block->GetSize().x, c.size, kTight);
        EXPECT_NEAR(block->GetTransform().GetTranslation().x, c.origin, kTight);
        // Cancelling restores the size of 0.2 from which the next row is reckoned.
        doc.EndManipulation(drag, false);
        EXPECT_EQ(block->GetSize(), TPoint3D(0.2, 0.2, 0.2));
    }
}

// The direction is given in world axes, while the size is stored along local ones. Here the
// world's high y face belongs to the low end of local x, so pulling it outwards must move the
// origin from 0.6 to 0.7 and lengthen local x from 0.2 to 0.3.
TEST_F(CDocManipulatorTest, AResizeOfATurnedObjectGrowsAlongItsOwnAxis)
{
    // Local x along world -y: the world's high y face is the local origin's face.
    CTransform turned(TPoint3D(0.5, 0.6, 0.3), TAxesOrientation::QuarterTurn(2, 3));
    block->SetTransform(turned);
    TBox3D box;
    block->GetBoundingBox(box, turned);
    // Confirms the starting layout, a box from 0.4 to 0.6 in y, before the drag relies on it.
    ASSERT_NEAR(box.max.y, 0.6, kTight);
    DragOnce(1, TPoint3D(0, 1, 0), {TPoint3D(0, 0.1, 0)}, true);
    CNodeObj* node = Interior("Block");
    EXPECT_NEAR(node->GetSize().x, 0.3, kTight);
    node->GetBoundingBox(box, node->GetTransform());
    EXPECT_NEAR(box.max.y, 0.7, kTight);
    // The face opposite the dragged one must not have moved.
    EXPECT_NEAR(box.min.y, 0.4, kTight);
}

TEST_F(CDocManipulatorTest, AnchorLinesWinOverTheStepWithinTheTolerance)
{
    // The low edge at 0.6071 is off the 0.001 grid, so the two kinds of snapping give different
    // results: the anchor line puts the origin at 0.4071, whereas the step would round 0.4041 to
    // 0.404.
    AddBox(doc.GetPackageRoot()->GetInterior(), "Other", TPoint3D(0.6071, 0.6, 0.6),
           TPoint3D(0.1, 0.1, 0.1));
    manipulatorHost.snapToAnchorLines = true;
    auto* drag = static_cast<CCurObjManipulator*>(doc.BeginManipulation(0, TPoint3D(1, 1, 1), 1.0));
    ASSERT_NE(drag, nullptr);
    EXPECT_DOUBLE_EQ(drag->GetTolerance(), 0.01);
    // The high edge (0.3) dragged to 0.6041: the other's low edge at 0.6071 is 0.003 away.
    drag->Drag(TPoint3D(0.3041, 0, 0));
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.4071, kTight);
    // Far from every line: the step rounds the origin.
    drag->Drag(TPoint3D(0.1234, 0, 0));
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.223, kTight);
    doc.EndManipulation(drag, false);
}

TEST_F(CDocManipulatorTest, TheSnapGridKeepsTheEdgeThatNeedsLessCorrection)
{
    manipulatorHost.snapToGrid = true;
    CProjectSettings* settings = doc.GetProjectSettings();
    // Only the x step is set, and the drag moves only along x. It is set before the drag begins.
    settings->m_fSnapStep[0] = 0.05;
    auto* drag = doc.BeginManipulation(0, TPoint3D(1, 0, 0), 1.0);
    ASSERT_NE(drag, nullptr);
    // Low edge 0.1 + 0.07 = 0.17 (0.02 from 0.15); high edge 0.37 (0.02 from 0.35): a tie
    // keeps the high edge's move.
    drag->Drag(TPoint3D(0.07, 0, 0));
    // The display step of 0.001 alone would leave the origin at 0.17, so 0.15 shows that the snap
    // grid was used.
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.15, kTight);
    doc.EndManipulation(drag, false);
}

// Two offsets within one drag add a single undo record, and the host is asked for confirmation
// once, at the end, not once per movement.
TEST_F(CDocManipulatorTest, ACommittedDragIsOneUndoStepAndTheHistoryRemembersTheObject)
{
    const int records = doc.GetUndo().GetRecordCount();
    DragOnce(0, TPoint3D(1, 1, 1), {TPoint3D(0.1, 0, 0), TPoint3D(0.2, 0, 0)}, true);
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(recorder.Last(), 0x22000u);
    EXPECT_EQ(doc.GetHistory()->GetName(), "Block");
    EXPECT_EQ(manipulatorHost.confirmations, 1);
    EXPECT_NEAR(Interior("Block")->GetTransform().GetTranslation().x, 0.3, kTight);
    EXPECT_FALSE(doc.IsManipulating());

    // One undo takes back the whole drag, straight to the starting position and not to the
    // intermediate one at 0.2.
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Interior("Block")->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
}

// The drag is ended with commit set, but the host answers no. The outcome must equal a cancel:
// geometry restored, no undo record added and the document not marked as modified.
TEST_F(CDocManipulatorTest, ADeclinedConfirmationPutsTheObjectBack)
{
    manipulatorHost.confirm = false;
    const int records = doc.GetUndo().GetRecordCount();
    DragOnce(1, TPoint3D(1, 0, 0), {TPoint3D(0.1, 0, 0)}, true);
    EXPECT_EQ(block->GetSize(), TPoint3D(0.2, 0.2, 0.2));
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(CDocManipulatorTest, ModesAndKindsThatDoNotGoTogetherGiveNoDrag)
{
    EXPECT_EQ(doc.BeginManipulation(2, TPoint3D(1, 1, 1), 1.0), nullptr);
    EXPECT_EQ(doc.BeginManipulation(4, TPoint3D(1, 1, 1), 1.0), nullptr);
    EXPECT_NE(doc.BeginManipulation(3, TPoint3D(1, 0, 0), 1.0), nullptr);
    // The drag of kind 3 did start, so it has to be ended before the next attempt.
    doc.EndManipulation(doc.GetManipulator(), false);
    // Without a current object even the plain move of kind 0 is refused. The refused starts must
    // leave no drag and no open undo level behind.
    doc.GetSelection().ClearCurrentObject();
    EXPECT_EQ(doc.BeginManipulation(0, TPoint3D(1, 1, 1), 1.0), nullptr);
    EXPECT_FALSE(doc.IsManipulating());
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
}

// The block's high edge at 0.1 + 0.2 = 0.3 sets the minimum. An offset of -0.9 would leave the
// enclosure at 0.1, so it stops at 0.3, and the block itself does not move.
TEST_F(CDocManipulatorTest, TheEnclosureShrinksNoFurtherThanItsContents)
{
    ASSERT_EQ(doc.SetCurrentObject(doc.GetPackageRoot(), true, true, true), 1);
    auto* drag = static_cast<CCurObjManipulator_Size*>(
        doc.BeginManipulation(1, TPoint3D(1, 0, 0), 1.0));
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->IsEnclosure());
    EXPECT_NEAR(drag->GetMinSize().x, 0.3, kTight);
    drag->Drag(TPoint3D(-0.9, 0, 0));
    EXPECT_NEAR(doc.GetPackageRoot()->GetSize().x, 0.3, kTight);
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
    doc.EndManipulation(drag, true);
    EXPECT_NEAR(doc.GetPackageRoot()->GetSize().x, 0.3, kTight);
    doc.GetUndo().OnEditUndo();
    EXPECT_DOUBLE_EQ(doc.GetPackageRoot()->GetSize().x, 1.0);
}

TEST_F(CDocManipulatorTest, WithShiftTheContentsFollowTheEnclosureFaces)
{
    auto& screen = static_cast<CHeadlessHost&>(TRegistry<IWindowHost>::Get());
    // The key is down only while the drag begins. The contents still follow in the later Drag
    // calls, so the mode is settled at the start. Clearing the flags before the assertion keeps
    // them from leaking into other tests through the registered host, even if the assertion fails.
    screen.SetMouseKeyFlags(MK_SHIFT);
    ASSERT_EQ(doc.SetCurrentObject(doc.GetPackageRoot(), true, true, true), 1);
    auto* drag = static_cast<CCurObjManipulator_Size*>(
        doc.BeginManipulation(1, TPoint3D(1, 0, 0), 1.0));
    screen.SetMouseKeyFlags(0);
    ASSERT_NE(drag, nullptr);
    // With the contents following, what limits is the room below them: 1 - 0.1.
    EXPECT_NEAR(drag->GetMinSize().x, 0.9, kTight);
    // The high face goes from 1.0 to 1.5 and the block shifts by the same 0.5, from 0.1 to 0.6.
    drag->Drag(TPoint3D(0.5, 0, 0));
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.6, kTight);
    // An offset of -0.5 asks for a size of 0.5. The drag stops at 0.9, where the block has moved
    // by -0.1 and touches the low face.
    drag->Drag(TPoint3D(-0.5, 0, 0));
    EXPECT_NEAR(doc.GetPackageRoot()->GetSize().x, 0.9, kTight);
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.0, kTight);
    doc.EndManipulation(drag, false);
    EXPECT_DOUBLE_EQ(doc.GetPackageRoot()->GetSize().x, 1.0);
    EXPECT_EQ(block->GetTransform().GetTranslation(), TPoint3D(0.1, 0.2, 0.3));
}

namespace
{
/// One editable grid line on each axis, moving freely.
class CFakeGridLines : public IGridLineEditor
{
public:
    bool GetSelectedGridLine(int& axis, int& index) const override
    {
        axis = selectedAxis;
        index = selectedIndex;
        // A negative index stands for no selected line.
        return selectedIndex >= 0;
    }
    bool IsSelectedGridLineEditable() const override { return editable; }
    double GetSelectedGridLineCoordinate() const override { return coordinate; }
    bool GetGridSteps(double (&out)[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = steps[i];
        // The steps are filled in either way; the return value tells the caller whether to use
        // them.
        return hasSteps;
    }
    bool MoveSelectedGridLine(double value) override
    {
        coordinate = value;
        return true;
    }
    void ApplyGridLineEdit() override { ++applied; }
    int FindGridLine(int axis, double value) const override
    {
        // Knows a single line, at 0.25 on axis 1. The exact comparison works because the test
        // passes that same literal.
        return axis == 1 && value == 0.25 ? 7 : -1;
    }
    void SelectGridLine(int axis, int index) override
    {
        selectedAxis = axis;
        selectedIndex = index;
    }

    int selectedAxis = 1;
    // Differs from the 7 that FindGridLine returns, so the final check can tell that the selection
    // really changed.
    int selectedIndex = 3;
    bool editable = true;
    double coordinate = 0.25;
    bool hasSteps = false;
    double steps[3] = {0.01, 0.02, 0.04};
    // Counts the edits applied, which separates a committed drag from a cancelled one.
    int applied = 0;
};

class CGridDoc : public CQuietDoc
{
public:
    IGridLineEditor* GetGridLineEditor() const override { return lines; }
    // Borrowed from the test, not owned.
    CFakeGridLines* lines = nullptr;
};
} // namespace

TEST(CGridLineManipulatorTest, TheLineMovesInRoundedStepsAndGoesBackWhenCancelled)
{
    CFolderUndoHost undoHost;
    const TScopedRegistration<const IUndoHost> registration(undoHost);
    CGridDoc doc;
    CFakeGridLines lines;
    doc.lines = &lines;
    doc.InitNewDocument();
    // A grid-line drag is kind 2 and is begun in document mode 2.
    ASSERT_TRUE(doc.SetDocumentMode(2));

    auto* drag = static_cast<CGridLineManipulator*>(
        doc.BeginManipulation(2, TPoint3D(1, 1, 1), 0.001));
    ASSERT_NE(drag, nullptr);
    EXPECT_DOUBLE_EQ(drag->GetStep(), 1e-5);
    drag->Drag(TPoint3D(0.5, 0.0123456, 0.5));
    EXPECT_NEAR(lines.coordinate, 0.26235, 1e-12);
    doc.EndManipulation(drag, false);
    EXPECT_DOUBLE_EQ(lines.coordinate, 0.25);
    // Cancelling moves the line back without applying an edit.
    EXPECT_EQ(lines.applied, 0);

    lines.hasSteps = true;
    const int records = doc.GetUndo().GetRecordCount();
    drag = static_cast<CGridLineManipulator*>(doc.BeginManipulation(2, TPoint3D(), 0.001));
    ASSERT_NE(drag, nullptr);
    EXPECT_DOUBLE_EQ(drag->GetStep(), 0.002);
    drag->Drag(TPoint3D(0, 0.0123456, 0));
    doc.EndManipulation(drag, true);
    EXPECT_NEAR(lines.coordinate, 0.262, 1e-12);
    EXPECT_EQ(lines.applied, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);

    // No drag without an editable selected line.
    lines.editable = false;
    EXPECT_EQ(doc.BeginManipulation(2, TPoint3D(), 0.001), nullptr);
    lines.editable = true;
    lines.selectedIndex = -1;
    EXPECT_EQ(doc.BeginManipulation(2, TPoint3D(), 0.001), nullptr);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);

    // The model check shows a line: grid mode, the line selected.
    doc.ShowGridLine(1, 0.25, CString());
    EXPECT_EQ(lines.selectedAxis, 1);
    EXPECT_EQ(lines.selectedIndex, 7);
}

// Mode 2 is accepted here too, but this document was given no grid-line editor, so the drag is
// refused with null.
TEST(CGridLineManipulatorTest, WithoutTheGridLayerNoLineCanBeDragged)
{
    CSorvikDoc doc;
    doc.InitNewDocument();
    ASSERT_TRUE(doc.SetDocumentMode(2));
    EXPECT_EQ(doc.BeginManipulation(2, TPoint3D(), 1.0), nullptr);
}

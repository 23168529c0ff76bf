// The numeric tools of the current object through the document's commands: the Distance
// Toolkit's placement page (Move and Resize over every column, a plain and a quarter-turned
// block, the permissions of a turned object), Set Reference Point (snaps, Enter, OK), Measure
// (picks, typed distances and their refusals), the size dialog's modes, Selected/Move and the
// commands' rules.
#include "dialogs/editing/CBoxPlacementPage.h"
#include "dialogs/editing/CDistanceMeasureDlg.h"
#include "dialogs/editing/CEditToolCommands.h"
#include "dialogs/editing/CObjPlacementDlg.h"
#include "dialogs/editing/CObjectSizeDlg.h"
#include "dialogs/editing/CSetRefPointDlg.h"

#include "tests/dialogs/editing/EditToolTestSupport.h"

#include "model/shapes/TRefPoint.h"
#include "model/tree/CESideObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/DialogUtils.h"

#include <cmath>

namespace
{
// Tolerance in model units for values that survive the trip through a text field without rounding.
// Where a field has to round an irrational number, the checks below use 1e-5, 1e-6 or 1e-3
// instead.
constexpr double kTight = 1e-9;

using Page = CBoxPlacementPage;

// Adds the placement toolkit's opening sequence and a few geometry helpers to the shared fixture.
// The document, the block and the recorder used by the tests come from the base class, and gtest
// builds a new fixture for each test, so a reference point or lock set in one test does not carry
// over in the fixture's own members.
class CEditToolsTest : public CEditToolTest
{
protected:
    // Makes the object current before sending the command, because the toolkit has a page to show
    // only when there is a current object. The returned page belongs to the toolkit window, so the
    // reference must not be used after that window closes.
    CBoxPlacementPage& OpenToolkit(CNodeObj* current)
    {
        EXPECT_EQ(doc.SetCurrentObject(current, true, true, true), 1);
        EXPECT_TRUE(Command(ID_EDIT_OBJPLACEMENT));
        auto* toolkit =
            dynamic_cast<CObjPlacementDlg*>(doc.GetWindows().GetTool(EEditTool::placement));
        EXPECT_NE(toolkit, nullptr);
        EXPECT_NE(toolkit->GetShownPage(), nullptr);
        return *toolkit->GetShownPage();
    }
    // Writes the point straight into the document's data, which by itself tells nobody. The
    // notification is what makes an open toolkit show its distances from the new point.
    void SetRefPoint(const TPoint3D& point)
    {
        doc.GetRefPoints()->m_refPoint = point;
        doc.NotifyUpdate(nullptr, kHintRefPoints, nullptr);
    }
    /// Vertex `index` of a box component in the world.
    TPoint3D Vertex(const CCompObj* node, int index) const
    {
        // The geometry gives the vertex in the component's own axes. It is turned by the world
        // orientation first and shifted by the world translation after; in the other order the
        // translation would be turned as well.
        TRefPoint ref;
        EXPECT_TRUE(node->GetGeometry()->GetReferencePoint(static_cast<unsigned>(index), ref));
        CTransform world;
        EXPECT_TRUE(doc.GetNodeWorldTransform(node, world));
        TPoint3D turned;
        world.GetOrientation().Apply(ref.point, turned);
        return turned + world.GetTranslation();
    }
    static void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, kTight);
        EXPECT_NEAR(actual.y, expected.y, kTight);
        EXPECT_NEAR(actual.z, expected.z, kTight);
    }
};
} // namespace

// Covers Move mode in two parts: the loop types into one x column at a time and cancels, then a
// second page applies edits and counts the undo steps. The reference point set in the loop stays
// in force for the second part.
TEST_F(CEditToolsTest, PlacementPageMovesThePreviewFromEveryColumnAndApplyCommitsOnce)
{
    // Block x runs from 0.2 to 0.3, origin at 0.2; the reference point sits at x = 0.1.
    struct TCase
    {
        // Which x field gets the typed text. The typed 0.5 is a distance from the reference point
        // at 0.1, so that column lands on 0.6 in the world and the 0.1 wide block follows. For the
        // centre this gives 0.6 - 0.05 = 0.55 as min and 0.65 as max.
        int column;
        /// Working min, max and origin on x after typing 0.5 (0.6 in the world).
        double min, max, origin;
    } const cases[] = {{Page::kMin, 0.6, 0.7, 0.6},
                       {Page::kCenter, 0.55, 0.65, 0.55},
                       {Page::kMax, 0.5, 0.6, 0.5},
                       {Page::kOrigin, 0.6, 0.7, 0.6}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.column);
        CBoxPlacementPage& page = OpenToolkit(block);
        SetRefPoint(TPoint3D(0.1, 0.0, 0.0));
        // The block's min at 0.2 less the reference point at 0.1: the field shows a distance, not
        // a world coordinate.
        EXPECT_NEAR(Number(page, Page::kEdits[0][Page::kMin]), 0.1, kTight);
        EXPECT_TRUE(CHeadlessHost::Type(page, Page::kEdits[0][c.column], "0.5"));
        EXPECT_NEAR(page.GetWorkingBox().min.x, c.min, kTight);
        EXPECT_NEAR(page.GetWorkingBox().max.x, c.max, kTight);
        EXPECT_NEAR(page.GetWorkingOrigin().x, c.origin, kTight);
        // The typed text stays; the others show the preview from the reference point.
        EXPECT_EQ(page.GetDlgItemText(Page::kEdits[0][c.column]), "0.5");
        // Looks at the column after the typed one, wrapping round at four, and picks the matching
        // world value from the case. It then takes off 0.1 because fields count from the reference
        // point: with Max typed, an origin at 0.5 must read 0.4.
        EXPECT_NEAR(Number(page, Page::kEdits[0][(c.column + 1) % 4]),
                    (c.column + 1) % 4 == Page::kCenter ? (c.min + c.max) / 2 - 0.1
                    : (c.column + 1) % 4 == Page::kMax  ? c.max - 0.1
                    : (c.column + 1) % 4 == Page::kMin  ? c.min - 0.1
                                                        : c.origin - 0.1,
                    kTight);
        // Nothing reached the model before Apply; closing drops the preview.
        EXPECT_EQ(block->GetTransform().GetTranslation().x, 0.2);
        // The close is also needed for the next round, since the command would otherwise activate
        // the window already open, with its preview still in place.
        EXPECT_TRUE(
            CHeadlessHost::Click(*doc.GetWindows().GetTool(EEditTool::placement), IDCANCEL));
        EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::placement), nullptr);
        EXPECT_EQ(block->GetTransform().GetTranslation().x, 0.2);
    }

    CBoxPlacementPage& page = OpenToolkit(block);
    // Taken before any typing, so the checks below count undo steps from the applies alone.
    const int records = doc.GetUndo().GetRecordCount();
    // An expression is accepted in a field. The y centre goes to 2*pi/10, and as the block is 0.2
    // deep its origin ends 0.1 lower.
    EXPECT_TRUE(CHeadlessHost::Type(page, Page::kEdits[1][Page::kCenter], "2*pi/10"));
    // Text that does not evaluate must leave its axis alone without holding up the others: z stays
    // at 0.4 while the y edit is still applied.
    EXPECT_TRUE(CHeadlessHost::Type(page, Page::kEdits[2][Page::kMin], "abc"));
    EXPECT_TRUE(CHeadlessHost::Click(page, Page::kApplyCommand));
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    ExpectPoint(block->GetTransform().GetTranslation(), TPoint3D(0.2, 2 * M_PI / 10 - 0.1, 0.4));
    EXPECT_EQ(recorder.Last() & kHintMoved, kHintMoved);
    // The refresh that followed shows the new state as the base.
    EXPECT_NEAR(Number(page, Page::kEdits[1][Page::kMin]), 2 * M_PI / 10 - 0.1, 1e-5);
    // Enter in the toolkit applies the page as well.
    EXPECT_TRUE(CHeadlessHost::Type(page, Page::kEdits[0][Page::kOrigin], "0"));
    // Sends the OK command to the toolkit window rather than to the page, which is the route Enter
    // takes when the outer dialog handles it.
    doc.GetWindows()
        .GetTool(EEditTool::placement)
        ->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // From the reference point at x = 0.1.
    EXPECT_NEAR(block->GetTransform().GetTranslation().x, 0.1, kTight);
    // One step for each of the two applies, although the first one had edits on two axes.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 2);
}

// Resize moves one face and leaves the opposite one in place. The quarter-turned block is the
// harder case, because its origin lies on the max face in world x, so the origin itself has to
// move when that face does.
TEST_F(CEditToolsTest, PlacementPageResizesPlainAndQuarterTurnedBlocks)
{
    // A turn about z: the block's local x runs along world y, its local y against world x.
    CCompObj* turned = AddBlock("Turned", TPoint3D(0.6, 0.2, 0.1), TPoint3D(0.1, 0.2, 0.3),
                                TAxesOrientation::QuarterTurn(2, 1));
    // With its origin at x = 0.6 and its local y of 0.2 running against world x, the turned block
    // covers 0.4 to 0.6 in x and 0.2 to 0.3 in y.
    for (CCompObj* node : {block, turned})
    {
        SCOPED_TRACE(node->GetName().GetString());
        CBoxPlacementPage& page = OpenToolkit(node);
        EXPECT_TRUE(CHeadlessHost::Click(page, Page::IDC_RESIZE));
        const TBox3D before = WorldBox(node);
        const TPoint3D origin = node->GetTransform().GetTranslation();
        TPoint3D sign;
        // Turning (1, 1, 1) leaves a plus or minus one on each world axis. A minus means that a
        // local axis runs against that world axis, so the box extends downwards from the origin
        // and the origin sits on the max face. The turned block gives -1 on x.
        node->GetTransform().GetOrientation().Apply(TPoint3D(1, 1, 1), sign);
        // Max on x grows the box by 0.05; Min on y moves the lower face down by 0.05.
        EXPECT_TRUE(CHeadlessHost::Type(page, Page::kEdits[0][Page::kMax],
                                        FormatString("%g", before.max.x + 0.05)));
        EXPECT_TRUE(CHeadlessHost::Type(page, Page::kEdits[1][Page::kMin],
                                        FormatString("%g", before.min.y - 0.05)));
        // The origin follows the face it lies on: the min face where the local axis runs
        // along the world axis, else the max face.
        EXPECT_NEAR(page.GetWorkingOrigin().x, origin.x + (sign.x < 0 ? 0.05 : 0.0), kTight);
        EXPECT_NEAR(page.GetWorkingOrigin().y, origin.y + (sign.y > 0 ? -0.05 : 0.0), kTight);
        // A centre cannot say which face should move, so its field is closed while Resize is on.
        EXPECT_FALSE(IsDlgItemEnabled(page.GetSafeHwnd(), Page::kEdits[0][Page::kCenter]));
        EXPECT_TRUE(CHeadlessHost::Click(page, Page::kApplyCommand));
        const TBox3D after = WorldBox(node);
        // The moved faces are checked together with the ones opposite them. A resize that shifted
        // the whole box would pass the first check and fail the second.
        EXPECT_NEAR(after.max.x, before.max.x + 0.05, kTight);
        EXPECT_NEAR(after.min.x, before.min.x, kTight);
        EXPECT_NEAR(after.min.y, before.min.y - 0.05, kTight);
        EXPECT_NEAR(after.max.y, before.max.y, kTight);
        EXPECT_NEAR(after.max.z, before.max.z, kTight);
        // Gives the second block a newly opened toolkit instead of the one left in Resize mode.
        doc.GetWindows().CloseTool(EEditTool::placement);
    }
}

TEST_F(CEditToolsTest, ATurnedObjectsPermissionsStayWithItsWorldAxes)
{
    // Flat along its local z, which the quarter turn about y lays along world x: it can move
    // along world z and y, never along world x.
    CCompObj* flat = AddBlock("Flat", TPoint3D(0.5, 0.1, 0.1), TPoint3D(0.2, 0.3, 0.0),
                              TAxesOrientation::QuarterTurn(1, 1));
    CBoxPlacementPage& page = OpenToolkit(flat);
    // Two groups of three flags in world axis order. World x is refused in both, because the
    // block's zero thickness lies along it after the turn.
    const std::array<bool, 6> expected = {false, true, true, false, true, true};
    EXPECT_EQ(page.GetPermissions(), expected);
    EXPECT_FALSE(IsDlgItemEnabled(page.GetSafeHwnd(), Page::kEdits[0][Page::kMin]));
    EXPECT_TRUE(IsDlgItemEnabled(page.GetSafeHwnd(), Page::kEdits[2][Page::kMin]));

    // A locked position keeps Resize to the faces away from the origin.
    flat->ModifyFlags(NODE_POS_LOCKED, 0);
    doc.NotifyUpdate(nullptr, kHintCurrentObject, flat);
    EXPECT_TRUE(CHeadlessHost::Click(page, Page::IDC_RESIZE));
    // Starts at 1 because world x is already closed by the zero thickness.
    for (int axis = 1; axis < 3; ++axis)
    {
        SCOPED_TRACE(axis);
        TPoint3D sign;
        flat->GetTransform().GetOrientation().Apply(TPoint3D(1, 1, 1), sign);
        // On a flipped axis the origin lies on the max face. With the position locked that face
        // must stay, which leaves Min as the one that can be typed; on an unflipped axis it is
        // Max.
        const bool flipped = sign[axis] < 0;
        EXPECT_EQ(IsDlgItemEnabled(page.GetSafeHwnd(), Page::kEdits[axis][Page::kMax]), !flipped);
        EXPECT_EQ(IsDlgItemEnabled(page.GetSafeHwnd(), Page::kEdits[axis][Page::kMin]), flipped);
    }
}

TEST_F(CEditToolsTest, TheToolkitFollowsTheCurrentObjectAndShowsTinyValuesAsZero)
{
    // With no current object the command still opens the toolkit, but there is no page in it. The
    // reference point fields belong to the outer window and work without one.
    ASSERT_EQ(doc.SetCurrentObject(nullptr, false, false, true), 1);
    ASSERT_TRUE(Command(ID_EDIT_OBJPLACEMENT));
    auto* toolkit = dynamic_cast<CObjPlacementDlg*>(doc.GetWindows().GetTool(EEditTool::placement));
    ASSERT_NE(toolkit, nullptr);
    EXPECT_EQ(toolkit->GetShownPage(), nullptr);
    // The x value is far below what the field should show, so it must read as a plain 0 and not as
    // 3e-08. The y value proves that ordinary fractions are kept.
    SetRefPoint(TPoint3D(3e-8, 0.25, 0.0));
    EXPECT_EQ(toolkit->GetDlgItemText(CObjPlacementDlg::IDC_REF_X), "0");
    EXPECT_EQ(toolkit->GetDlgItemText(CObjPlacementDlg::IDC_REF_X + 1), "0.25");
    // The window stays open while the current object changes, and the page must appear in it
    // without a new command.
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    ASSERT_NE(toolkit->GetShownPage(), nullptr);
    EXPECT_EQ(toolkit->GetShownPage()->GetDlgItemText(Page::IDC_OBJECT_NAME),
              "Distance to Object \"Block\"");
    // A second command activates the open window.
    EXPECT_TRUE(Command(ID_EDIT_OBJPLACEMENT));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::placement), toolkit);
    // Its Edit... button opens Set Reference Point.
    EXPECT_TRUE(CHeadlessHost::Click(*toolkit, ID_EDIT_REFPOINT));
    EXPECT_NE(doc.GetWindows().GetTool(EEditTool::refPoint), nullptr);
    // Close on the page applies and closes the toolkit.
    EXPECT_TRUE(CHeadlessHost::Type(*toolkit->GetShownPage(), Page::kEdits[2][Page::kMin], "0"));
    EXPECT_TRUE(CHeadlessHost::Click(*toolkit->GetShownPage(), IDOK));
    // The close is asked for from inside the page, so the host's pending work is run before
    // looking for the window. The toolkit pointer must not be used from here on.
    m_host.RunPending();
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::placement), nullptr);
    EXPECT_EQ(block->GetTransform().GetTranslation().z, 0.0);
}

// Follows one dialog from snapping to a stored point. A snap ties a coordinate to the current
// object until something is typed in its field; OK then stores three coordinates that came from
// different sources.
TEST_F(CEditToolsTest, SetReferencePointSnapsEvaluatesAndStores)
{
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    ASSERT_TRUE(Command(ID_EDIT_REFPOINT));
    auto* d = dynamic_cast<CSetRefPointDlg*>(doc.GetWindows().GetTool(EEditTool::refPoint));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetDlgItemText(CSetRefPointDlg::IDC_OBJECT_GROUP), "&Object \"Block\"");
    // Snaps: x to the centre, y to the centre, z to the origin.
    EXPECT_TRUE(CHeadlessHost::Click(*d, CSetRefPointDlg::kSnaps[0][1]));
    EXPECT_TRUE(CHeadlessHost::Click(*d, CSetRefPointDlg::kSnaps[1][1]));
    EXPECT_TRUE(CHeadlessHost::Click(*d, CSetRefPointDlg::kSnaps[2][3]));
    EXPECT_NEAR(Number(*d, CSetRefPointDlg::kEdits[0]), 0.25, kTight);
    EXPECT_NEAR(Number(*d, CSetRefPointDlg::kEdits[1]), 0.4, kTight);
    EXPECT_NEAR(Number(*d, CSetRefPointDlg::kEdits[2]), 0.4, kTight);
    // The object moves: the snapped coordinates follow it.
    ASSERT_EQ(doc.SetCurrentObjectOrigin(TPoint3D(0.2, 0.5, 0.4)), 1);
    EXPECT_NEAR(Number(*d, CSetRefPointDlg::kEdits[1]), 0.6, kTight);
    // Typing clears the axis's snap.
    EXPECT_TRUE(CHeadlessHost::Type(*d, CSetRefPointDlg::kEdits[1], "1+1"));
    EXPECT_EQ(d->GetSnap(1), -1);
    EXPECT_EQ(d->IsDlgButtonChecked(CSetRefPointDlg::kSnaps[1][1]), BST_UNCHECKED);
    // Moves the object again to show that the link is gone: the typed text stays as it is, not
    // even evaluated yet.
    ASSERT_EQ(doc.SetCurrentObjectOrigin(TPoint3D(0.2, 0.3, 0.4)), 1);
    EXPECT_EQ(d->GetDlgItemText(CSetRefPointDlg::kEdits[1]), "1+1");
    // Enter in the field evaluates it and keeps the window.
    CHeadlessHost::Focus(*d, CSetRefPointDlg::kEdits[1]);
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDOK));
    EXPECT_EQ(d->GetDlgItemText(CSetRefPointDlg::kEdits[1]), "2");
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::refPoint), d);
    // A text that does not evaluate keeps it too.
    EXPECT_TRUE(CHeadlessHost::Type(*d, CSetRefPointDlg::kEdits[0], "abc"));
    CHeadlessHost::Focus(*d, IDOK);
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDOK));
    // A list with one entry also shows that evaluating 1+1 earlier raised no message.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter a valid expression"});
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::refPoint), d);
    EXPECT_TRUE(CHeadlessHost::Type(*d, CSetRefPointDlg::kEdits[0], "0.5"));
    CHeadlessHost::Focus(*d, IDOK);
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDOK));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::refPoint), nullptr);
    // The x was typed as 0.5, the y came from 1+1, and the z is still the snap to the block's
    // origin at 0.4.
    ExpectPoint(doc.GetRefPoints()->m_refPoint, TPoint3D(0.5, 2.0, 0.4));
    EXPECT_EQ(recorder.Last(), kHintRefPoints | kHintViewOptions);

    // Reset zeroes the point; Cancel keeps the stored one.
    ASSERT_TRUE(Command(ID_EDIT_REFPOINT));
    // The earlier window is gone after OK, so the pointer has to be fetched again before it is
    // used.
    d = dynamic_cast<CSetRefPointDlg*>(doc.GetWindows().GetTool(EEditTool::refPoint));
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(Number(*d, CSetRefPointDlg::kEdits[0]), 0.5, kTight);
    EXPECT_TRUE(CHeadlessHost::Click(*d, CSetRefPointDlg::IDC_RESET));
    EXPECT_EQ(d->GetDlgItemText(CSetRefPointDlg::kEdits[1]), "0");
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDCANCEL));
    ExpectPoint(doc.GetRefPoints()->m_refPoint, TPoint3D(0.5, 2.0, 0.4));
}

TEST_F(CEditToolsTest, MeasurePicksShowTheVectorAndATypedDistanceMovesThePickedVertex)
{
    // The fields show millimetres while the model's coordinates here are in metres, hence the
    // factor of 1000 in the comparisons below.
    SelectLengthUnit("mm");
    ASSERT_TRUE(Command(ID_EDIT_DIST_MEASURE));
    auto* d = dynamic_cast<CDistanceMeasureDlg*>(doc.GetWindows().GetTool(EEditTool::measure));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(doc.GetWindows().IsMeasureActive());
    EXPECT_EQ(Checked(ID_EDIT_DIST_MEASURE), 1);
    // Unlocked: consecutive picks measure from the last picked point.
    EXPECT_EQ(d->IsDlgButtonChecked(CDistanceMeasureDlg::IDC_LOCK), BST_CHECKED);
    // The lock is on when the window opens, and this click takes it off. The first pick then
    // becomes the base once the second is made, so the distance runs from vertex 0 to vertex 6.
    EXPECT_TRUE(CHeadlessHost::Click(*d, CDistanceMeasureDlg::IDC_LOCK));
    doc.GetWindows().MeasurePickFace(block, 0);
    doc.GetWindows().MeasurePickFace(block, 6);
    const TPoint3D a = Vertex(block, 0);
    const TPoint3D b = Vertex(block, 6);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(Number(*d, CDistanceMeasureDlg::kBaseEdits[static_cast<std::size_t>(axis)]),
                    a[axis] * 1000, 1e-6);
        EXPECT_NEAR(Number(*d, CDistanceMeasureDlg::kDistanceEdits[static_cast<std::size_t>(axis)]),
                    (b[axis] - a[axis]) * 1000, 1e-6);
    }
    const TPoint3D ab = b - a;
    EXPECT_NEAR(Number(*d, CDistanceMeasureDlg::IDC_LENGTH),
                std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z) * 1000, 1e-3);
    // Makes sure the two vertices are well over 0.1 apart. If they coincided, the comparisons
    // above would hold with nothing but zeros.
    EXPECT_GT(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z, 0.01);
    EXPECT_EQ(d->GetDlgItemText(CDistanceMeasureDlg::IDC_OBJECT), "Object: Block");

    // Locked at a typed base: a typed distance puts the picked vertex at base + distance.
    EXPECT_TRUE(CHeadlessHost::Click(*d, CDistanceMeasureDlg::IDC_LOCK));
    const int records = doc.GetUndo().GetRecordCount();
    // Base plus distance gives the target per axis: 100 + 400, 100 + 300 and 100 + 200 mm, which
    // is (0.5, 0.4, 0.3) in metres for the picked vertex.
    const char* base[] = {"100", "100", "100"};
    const char* distance[] = {"400", "300", "200"};
    for (std::size_t axis = 0; axis < 3; ++axis)
    {
        EXPECT_TRUE(CHeadlessHost::Type(*d, CDistanceMeasureDlg::kBaseEdits[axis], base[axis]));
        EXPECT_TRUE(
            CHeadlessHost::Type(*d, CDistanceMeasureDlg::kDistanceEdits[axis], distance[axis]));
    }
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDOK));
    ExpectPoint(Vertex(block, 6), TPoint3D(0.5, 0.4, 0.3));
    // The move along three axes is a single undo step, and the window stays open for the next
    // measurement.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::measure), d);
    ExpectPoint(doc.GetRefPoints()->m_measureEnd, TPoint3D(0.5, 0.4, 0.3));

    // The picked object leaves the model: nothing is selected any more.
    doc.OnUpdate(nullptr, kHintNodeDeleted, block);
    EXPECT_EQ(d->GetDlgItemText(CDistanceMeasureDlg::IDC_OBJECT), "Object: Not Selected");

    // Close resets the measure and the views stop drawing it.
    EXPECT_TRUE(CHeadlessHost::Click(*d, IDCANCEL));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::measure), nullptr);
    EXPECT_FALSE(doc.GetWindows().IsMeasureActive());
    EXPECT_EQ(Checked(ID_EDIT_DIST_MEASURE), 0);
    EXPECT_EQ(doc.GetRefPoints()->m_pEndObject, nullptr);
}

// Each refused apply must give exactly one message and leave both the block and the stored base
// point as they were.
TEST_F(CEditToolsTest, MeasureApplyRefusesUnreadableFieldsAndPointsOutsideTheModel)
{
    ASSERT_TRUE(Command(ID_EDIT_DIST_MEASURE));
    auto* d = dynamic_cast<CDistanceMeasureDlg*>(doc.GetWindows().GetTool(EEditTool::measure));
    ASSERT_NE(d, nullptr);
    doc.GetWindows().MeasurePickFace(block, 0);
    const TPoint3D origin = block->GetTransform().GetTranslation();
    // The base point stays at the origin (locked) unless the case types its y.
    struct TCase
    {
        // The limits in the messages depend on the field. A base may go up to the model's edge at
        // 1, while a distance is limited by its base: from y = 0.3 the lowest target of 0 allows
        // -0.3, so -0.5 is refused.
        const char* name;
        const char* baseY;
        int id;
        const char* text;
        const char* message;
    } const cases[] = {
        {"base beyond the model", "0", CDistanceMeasureDlg::kBaseEdits[0], "1.5",
         "Please enter a number less than or equal to 1."},
        {"target below the model", "0.3", CDistanceMeasureDlg::kDistanceEdits[1], "-0.5",
         "Please enter a number greater than or equal to -0.3."},
        {"unreadable distance", "0", CDistanceMeasureDlg::kDistanceEdits[2], "abc",
         "Please enter a valid expression"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        // Picking again has to refill the fields from the stored points. Otherwise the base x of
        // 1.5 left by the first case would get the second one refused for the wrong reason.
        doc.GetWindows().MeasurePickFace(block, 0);
        const TPoint3D base = doc.GetRefPoints()->m_measureStart;
        EXPECT_TRUE(CHeadlessHost::Type(*d, CDistanceMeasureDlg::kBaseEdits[1], c.baseY));
        EXPECT_TRUE(CHeadlessHost::Type(*d, c.id, c.text));
        EXPECT_TRUE(CHeadlessHost::Click(*d, IDOK));
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(block->GetTransform().GetTranslation(), origin);
        EXPECT_EQ(doc.GetRefPoints()->m_measureStart, base);
    }
    // A change of units shows every field in the new unit.
    doc.GetWindows().MeasurePickFace(block, 6);
    const double dx = Number(*d, CDistanceMeasureDlg::kDistanceEdits[0]);
    const double dy = Number(*d, CDistanceMeasureDlg::kDistanceEdits[1]);
    // The two notices must enclose the switch: the first goes out while the old unit still
    // applies, the second when the new one does. The same distance must then read 1000 times as
    // much.
    NotifyUnitsChanging();
    SelectLengthUnit("mm");
    NotifyUnitsChanged();
    EXPECT_NEAR(Number(*d, CDistanceMeasureDlg::kDistanceEdits[0]), dx * 1000, 1e-6);
    EXPECT_NEAR(Number(*d, CDistanceMeasureDlg::kDistanceEdits[1]), dy * 1000, 1e-6);
    NotifyUnitsChanging();
    SelectLengthUnit("m");
    NotifyUnitsChanged();
    // A length typed without a direction is shared equally.
    doc.GetRefPoints()->ResetMeasure();
    // A pick of nothing brings the dialog in line with the reset data. It leaves no direction, the
    // state in which a typed length has to be split.
    doc.GetWindows().MeasurePickFace(nullptr, -1);
    EXPECT_FALSE(d->HasDirection());
    // With equal shares the length is the root of three times the square of one share, so each is
    // 0.3 / sqrt(3), about 0.1732.
    EXPECT_TRUE(CHeadlessHost::Type(*d, CDistanceMeasureDlg::IDC_LENGTH, "0.3"));
    for (const int id : CDistanceMeasureDlg::kDistanceEdits)
        EXPECT_NEAR(Number(*d, id), 0.3 / std::sqrt(3.0), 1e-6);
}

TEST_F(CEditToolsTest, TheToolCommandsFollowModeAndOpenDialogs)
{
    for (const UINT id : {ID_EDIT_OBJPLACEMENT, ID_EDIT_REFPOINT, ID_EDIT_DIST_MEASURE})
    {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Enabled(id));
        doc.SetObjectEditOpen(true);
        EXPECT_FALSE(Enabled(id));
        // Puts the state back for the next command in the loop, which has to start out enabled.
        doc.SetObjectEditOpen(false);
    }
    // One window of each kind.
    ASSERT_TRUE(Command(ID_EDIT_DIST_MEASURE));
    CDialog* measure = doc.GetWindows().GetTool(EEditTool::measure);
    ASSERT_TRUE(Command(ID_EDIT_DIST_MEASURE));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::measure), measure);
    // Rotation is carried out by the editing tools' command set: without it the command
    // stays grey, with it a box block can be turned.
    ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    CEditToolCommands commands;
    // Registering returns the set that was there before, and it is kept so it can be put back. The
    // local set lives on the stack, so it must be unregistered before the test ends. The checks in
    // between are EXPECT and not ASSERT, as a failed ASSERT would return early and leave its
    // address registered.
    IDocCommandSet* const registered = SetDocCommandSet(EDocFeature::editTools, nullptr);
    EXPECT_FALSE(Enabled(ID_OBJECT_ROTATE));
    (void)SetDocCommandSet(EDocFeature::editTools, &commands);
    EXPECT_TRUE(Enabled(ID_OBJECT_ROTATE));
    (void)SetDocCommandSet(EDocFeature::editTools, registered);
    // Grid mode closes the measure and disables the tools.
    ASSERT_TRUE(doc.SetDocumentMode(kModeGrid));
    EXPECT_EQ(doc.GetWindows().GetTool(EEditTool::measure), nullptr);
    for (const UINT id : {ID_EDIT_OBJPLACEMENT, ID_EDIT_REFPOINT, ID_EDIT_DIST_MEASURE})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(CEditToolsTest, TheSizeDialogInItsModes)
{
    struct TCase
    {
        const char* name;
        // These go to the dialog as mode switches. Thickness asks for a third value above zero,
        // shift turns the dialog into Move Object, and limit goes with a mask that closes some
        // axes.
        int thickness, shift, limit;
        // One bit per axis, x lowest. The mask of 5 opens x and z and closes y, while checks holds
        // the initial state of the check boxes.
        std::uint8_t mask, checks;
        TPoint3D typed;
        bool accepted;
        TPoint3D result;
        std::uint8_t bits;
    } const cases[] = {
        {"size", 0, 0, 0, 7, 7, {1, 0, 0}, true, {1, 0, 0}, 7},
        {"negative dy", 0, 0, 0, 7, 7, {1, -1, 1}, false, {}, 0},
        {"thickness 0", 1, 0, 0, 7, 7, {1, 1, 0}, false, {}, 0},
        {"thickness", 1, 0, 0, 7, 7, {1, 1, 0.5}, true, {1, 1, 0.5}, 7},
        {"shift takes negatives", 0, 1, 0, 7, 7, {-1, -2, -3}, true, {-1, -2, -3}, 0},
        {"mask 0b101", 0, 0, 1, 5, 7, {1, 2, 3}, true, {1, 0.5, 3}, 7},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        // Starts at 0.5 on each axis, so an axis that was closed can be told from one that was
        // typed: the mask case types 2 for y and still ends with 0.5.
        TPoint3D point(0.5, 0.5, 0.5);
        CObjectSizeDlg dialog(nullptr, point, c.thickness, c.shift, c.limit, c.mask, c.checks);
        // The handler has to be set before DoModal, which does not return until the dialog ends.
        // It runs inside that call, so its references to the case and the other locals stay valid.
        m_host.OnModal(
            [&](CDialog& d)
            {
                const HWND w = d.GetSafeHwnd();
                for (std::size_t axis = 0; axis < 3; ++axis)
                {
                    const int edit = CObjectSizeDlg::kEdits[axis];
                    // A closed axis cannot be typed into, so it is passed over and its value must
                    // come back unchanged.
                    if (IsDlgItemEnabled(w, edit))
                    {
                        EXPECT_TRUE(CHeadlessHost::Type(
                            d, edit, FormatString("%g", c.typed[static_cast<int>(axis)])));
                    }
                    if (c.shift)
                    {
                        EXPECT_FALSE((d.GetDlgItem(CObjectSizeDlg::kChecks[axis])->GetStyle() &
                                      WS_VISIBLE) != 0);
                    }
                }
                if (c.limit)
                {
                    EXPECT_FALSE(IsDlgItemEnabled(w, CObjectSizeDlg::kEdits[1]));
                    EXPECT_FALSE(IsDlgItemEnabled(w, CObjectSizeDlg::kChecks[1]));
                }
                if (c.shift)
                {
                    EXPECT_EQ(d.GetWindowText(), "Move Object");
                }
                if (c.thickness)
                {
                    EXPECT_EQ(d.GetDlgItemText(CObjectSizeDlg::kRowLabels[2]), "Thick.:");
                }
                EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
                if (!c.accepted)
                {
                    // A refused OK leaves the dialog open, so the test has to cancel it or DoModal
                    // would not return.
                    EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
                }
            });
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (!c.accepted)
        {
            // Covers both a negative size and a zero thickness. A plain size of zero is not
            // refused, as the first case shows with two zeros.
            EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter a number greater than 0"});
            continue;
        }
        ExpectPoint(point, c.result);
        EXPECT_EQ(dialog.GetCheckBits(), c.bits);
    }
}

// The same world shift goes to a plain block, a turned one and one on a side of the enclosure. The
// expected result is stated in world boxes, so a shift applied in local axes without converting it
// would show up on the turned block.
TEST_F(CEditToolsTest, SelectedMoveShiftsEachObjectInItsOwnAxes)
{
    CCompObj* turned = AddBlock("Turned", TPoint3D(0.6, 0.2, 0.1), TPoint3D(0.1, 0.2, 0.3),
                                TAxesOrientation::QuarterTurn(2, 1));
    CESideObj* side = doc.GetPackageRoot()->GetEnclosure()->GetSide(0);
    ObjRefHolder<CCompObj> onSide = CreateComponent(0, GEOM_BOX);
    onSide->SetName("On side");
    onSide->SetSize(TPoint3D(0.1, 0.1, 0.1));
    side->AddChild(onSide.Get());
    // Nothing selected; then only a locked object.
    EXPECT_TRUE(Command(ID_SELECTED_MOVE));
    EXPECT_EQ(doc.messages.back(), "Please select at least one component.");
    block->ModifyFlags(NODE_POS_LOCKED, 0);
    // With a selection made up of one locked object there is nothing left to move, which has its
    // own message, different from that for an empty selection.
    doc.GetSelection().SelectNodes({block});
    EXPECT_TRUE(Command(ID_SELECTED_MOVE));
    EXPECT_EQ(doc.messages.back(), "Selected objects cannot be moved");
    // Clears the lock again, since the same block has to move below.
    block->ModifyFlags(0, NODE_POS_LOCKED);

    // A rubber band never takes objects on the enclosure: the side's object is clicked.
    doc.GetSelection().SelectNodes({block, turned});
    doc.GetSelection().ToggleNodeSelection(onSide.Get(), false);
    // Filled in the same order as the list of nodes below, because the final loop pairs the two by
    // index.
    std::vector<TBox3D> before;
    for (const CNodeObj* node : {static_cast<CNodeObj*>(block), static_cast<CNodeObj*>(turned),
                                 static_cast<CNodeObj*>(onSide.Get())})
        before.push_back(WorldBox(node));
    CTransform sideWorld;
    ASSERT_TRUE(doc.GetNodeWorldTransform(side, sideWorld));
    // The world axis along which the side's local z lies, that is, the one leading out of its
    // plane. The object on the side must not move along it.
    const int normal = sideWorld.GetLocalAxis(2);
    const int records = doc.GetUndo().GetRecordCount();
    // Three different amounts, so that swapped axes would give a wrong box and not pass by chance.
    const TPoint3D shift(0.01, 0.02, 0.03);
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetWindowText(), "Move Object");
            for (std::size_t axis = 0; axis < 3; ++axis)
                EXPECT_TRUE(CHeadlessHost::Type(d, CObjectSizeDlg::kEdits[axis],
                                                FormatString("%g", shift[static_cast<int>(axis)])));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_TRUE(Command(ID_SELECTED_MOVE));
    // Three objects move in one undo step.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
    EXPECT_EQ(recorder.Last(), 0xC00u);
    const std::vector<CNodeObj*> nodes = {block, turned, onSide.Get()};
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        SCOPED_TRACE(nodes[i]->GetName().GetString());
        TPoint3D expected = shift;
        // On the side it stays in the side's plane.
        if (i == 2)
            expected[normal] = 0.0;
        ExpectPoint(WorldBox(nodes[i]).min, before[i].min + expected);
    }
    // Cancel moves nothing and keeps no step.
    m_host.OnModal([&](CDialog& d) { EXPECT_TRUE(CHeadlessHost::Click(d, IDCANCEL)); });
    EXPECT_TRUE(Command(ID_SELECTED_MOVE));
    // The count is still that of the first move, so the cancelled dialog has added nothing.
    EXPECT_EQ(doc.GetUndo().GetRecordCount(), records + 1);
}

TEST_F(CEditToolsTest, EachToolReopensWhereItWasClosed)
{
    struct TCase
    {
        UINT command;
        EEditTool tool;
        // Top left corner the window is dragged to. The three differ, so tools sharing one
        // remembered place would be noticed.
        CPoint moved;
    } const cases[] = {{ID_EDIT_OBJPLACEMENT, EEditTool::placement, {120, 90}},
                       {ID_EDIT_REFPOINT, EEditTool::refPoint, {200, 60}},
                       {ID_EDIT_DIST_MEASURE, EEditTool::measure, {40, 300}}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(Command(c.command));
        CDialog* d = doc.GetWindows().GetTool(c.tool);
        ASSERT_NE(d, nullptr);
        CRect rect;
        d->GetWindowRect(&rect);
        // Keeps the size and changes the position alone; the close that follows must remember the
        // place even though it is a cancel.
        d->MoveWindow(c.moved.x, c.moved.y, rect.Width(), rect.Height());
        EXPECT_TRUE(CHeadlessHost::Click(*d, IDCANCEL));
        // The window must really be gone, because the command would otherwise activate the old one
        // and the position check would prove nothing.
        ASSERT_EQ(doc.GetWindows().GetTool(c.tool), nullptr);
        ASSERT_TRUE(Command(c.command));
        doc.GetWindows().GetTool(c.tool)->GetWindowRect(&rect);
        EXPECT_EQ(rect.TopLeft(), c.moved);
    }
    // The loop leaves its three reopened windows on screen. They are closed before the remembered
    // places are read, and closing them again must not change those places.
    doc.GetWindows().CloseTools();
    // Every kind keeps its own place.
    EXPECT_EQ(CObjPlacementDlg::RememberedRect().TopLeft(), CPoint(120, 90));
    EXPECT_EQ(CDistanceMeasureDlg::RememberedRect().TopLeft(), CPoint(40, 300));
}

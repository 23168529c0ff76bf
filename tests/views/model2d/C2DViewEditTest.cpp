// The 2-D view's editing on a real document: the select row's constrained drags and their
// cursors, clicks on enclosure sides, the double click that opens a group's grid, the rubber
// band, the grid sub-modes' clicks and cursors, and aligning and equal spacing in the front
// and rear views with pinned objects, normalised groups and one undo step.
#include "tests/views/model2d/C2DViewTestSupport.h"

#include "ui/CSelectionFrame.h"

#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include <algorithm>

using namespace view2d_test;

namespace
{
// Drives the 2-D view through mouse and key messages or direct calls to its click and align
// handlers, then reads the outcome from the document: node boxes and flags, the current object,
// grid line counts and the undo index. The tests that need objects put them in the interior before
// MakeView builds the view for a side, 0 being the front and 1 the rear. Table-driven cases share
// one document and view, so state left by one case reaches the next; baselines are read again
// inside the loops or the state is reset there. The helpers give boxes in root coordinates and
// find nodes by name after an undo.
class C2DViewEditTest : public C2DViewFixture
{
protected:
    /// The box in root coordinates.
    TBox3D BoxOf(const CNodeObj* node) const
    {
        // A failed transform is reported but does not stop the helper, so the box returned after
        // such a failure means nothing.
        CTransform toRoot;
        EXPECT_TRUE(GetRelativeTransform(toRoot, node, m_doc->GetPackageRoot()));
        TBox3D box;
        node->GetBoundingBox(box, toRoot);
        return box;
    }
    /// The interior's child of the name, as the document holds it now (an undo replaces the
    /// nodes).
    CNodeObj* Named(const char* name) const
    {
        return m_doc->GetPackageRoot()->GetInterior()->FindChildByName(name);
    }
    CCompObj* NamedBox(const char* name, const TPoint3D& at, const TPoint3D& size)
    {
        CCompObj* box = AddBox(at, size);
        box->SetName(name);
        return box;
    }
    /// Clicks the node in the view and shows its frame.
    void MakeCurrent(CNodeObj* node)
    {
        (void)m_doc->SelectNode(node, true, true);
        // The node was selected on the document directly, with no mouse message, so the view is
        // given the current-object hint by hand before its frame or handles are used.
        m_view->OnUpdate(nullptr, kHintCurrentObject, nullptr);
    }
    int MessageBoxes(const char* text) const
    {
        // The whole text has to match; a box that only contains the words does not count.
        return static_cast<int>(std::count_if(m_host.GetMessageBoxes().begin(),
                                              m_host.GetMessageBoxes().end(),
                                              [&](const auto& box) { return box.text == text; }));
    }
};
} // namespace

// The key goes down after the drag has begun, so the constraint has to take effect on a drag
// already under way. The case with key 0 is the control: the same drag with no key moves the box
// on both axes.
TEST_F(C2DViewEditTest, ConstrainedDragsMoveAlongOneAxisAndTheCursorFollowsTheKeys)
{
    CCompObj* box = NamedBox("B", TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.3, 0.3, 0.3));
    MakeView(0);
    HideWalls();
    struct TCase
    {
        UINT key;
        int cursor;
        bool xMoves, yMoves;
    };
    const TCase cases[] = {{C2DView::kKeyH, IDC_SIZEWE, true, false},
                           {C2DView::kKeyV, IDC_SIZENS, false, true},
                           {0, 0, true, true}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        MakeCurrent(box);
        // Read again for each case because the box keeps the place the previous drag gave it; the
        // grab point, the middle of its 0.3 square, follows from it.
        const TPoint3D before = box->GetTransform().GetTranslation();
        const int undo = m_doc->GetUndo().GetIndex();
        const CPoint from = Pixel(before + TPoint3D(0.15, 0.15, 0));
        CHeadlessHost::MouseDown(*m_view, from);
        // A first move of 4 pixels starts the drag, and the asserts below make sure a manipulator
        // exists before the key is sent.
        CHeadlessHost::MouseMove(*m_view, CPoint(from.x + 4, from.y), MK_LBUTTON);
        ASSERT_TRUE(m_view->IsDragging());
        ASSERT_TRUE(m_view->GetManipulator());
        if (c.key)
        {
            m_view->SendMessage(WM_KEYDOWN, c.key, 1);
            EXPECT_EQ(m_view->GetForcedCursor(), LoadCursor(nullptr, c.cursor));
        }
        // The move has a part on both screen axes, 40 pixels right and 30 up, so a constraint that
        // failed would show as a change on the axis that should stay.
        CHeadlessHost::MouseMove(*m_view, CPoint(from.x + 40, from.y - 30), MK_LBUTTON);
        CHeadlessHost::MouseUp(*m_view, CPoint(from.x + 40, from.y - 30));
        // Released after the button, so the constraint holds through the end of the drag and the
        // next case starts with the key up.
        if (c.key)
            m_view->SendMessage(WM_KEYUP, c.key, 1);
        EXPECT_EQ(m_view->GetManipulator(), nullptr);
        const TPoint3D after = box->GetTransform().GetTranslation();
        EXPECT_EQ(after.x != before.x, c.xMoves);
        EXPECT_EQ(after.y != before.y, c.yMoves);
        // A drag in the front view must leave the depth exactly as it was, hence no tolerance.
        EXPECT_EQ(after.z, before.z);
        EXPECT_EQ(m_doc->GetUndo().GetIndex(), undo + 1) << "one undo step per drag";
        Refresh();
    }

    // Both keys: releasing 'H' while 'V' is held shows the vertical cursor; releasing 'V'
    // then gives back the cursor shown before the first key.
    MakeCurrent(box);
    const CPoint from = Pixel(box->GetTransform().GetTranslation() + TPoint3D(0.15, 0.15, 0));
    CHeadlessHost::MouseDown(*m_view, from);
    CHeadlessHost::MouseMove(*m_view, CPoint(from.x + 4, from.y), MK_LBUTTON);
    // Sets a known cursor before the first key goes down; the last check expects this one back
    // once both keys are up.
    SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
    m_view->SendMessage(WM_KEYDOWN, C2DView::kKeyH, 1);
    m_view->SendMessage(WM_KEYDOWN, C2DView::kKeyV, 1);
    EXPECT_EQ(m_view->GetForcedCursor(), LoadCursor(nullptr, IDC_SIZENS));
    m_view->SendMessage(WM_KEYUP, C2DView::kKeyH, 1);
    EXPECT_EQ(m_view->GetForcedCursor(), LoadCursor(nullptr, IDC_SIZENS));
    m_view->SendMessage(WM_KEYUP, C2DView::kKeyV, 1);
    EXPECT_EQ(m_view->GetForcedCursor(), LoadCursor(nullptr, IDC_SIZEALL));
    CHeadlessHost::MouseUp(*m_view, CPoint(from.x + 4, from.y));
}

// A handle that a per-axis size rule removes cannot be dragged: the drag there moves the
// object (or does nothing) and its size along that axis stays.
TEST_F(C2DViewEditTest, HandleDragsSizeOnlyTheAxesTheSetAllows)
{
    // The rule is given to one of two boxes that share the same place and size, so a difference in
    // the results comes from the rule and not from the geometry.
    const ObjRefHolder<CModelProps> yOnly(new CYOnlyProps);
    CCompObj* ruled = NamedBox("Y", TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.3, 0.3, 0.3));
    ruled->SetProps(yOnly.Get());
    CCompObj* plain = NamedBox("P", TPoint3D(0.3, 0.3, 0.3), TPoint3D(0.3, 0.3, 0.3));
    MakeView(0);
    // Screen y runs down, so the top handle 4 has direction (0, -1). Dragging a handle along its
    // own direction pulls it away from the box, which enlarges an axis that may be sized.
    HideWalls();
    // Handle directions on the screen: corners 0..3, then top, right, bottom, left.
    const CPoint outward[CSelectionFrame::kHandleCount] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                                           {0, -1},  {1, 0},  {0, 1},  {-1, 0}};
    struct TCase
    {
        CCompObj* node;
        int handle;
        bool xSized, ySized;
    };
    // On the plain box corner 1 sizes both axes. On the ruled box the top and bottom handles size
    // y, but the corners size nothing, not even y, because a corner needs both axes.
    const TCase cases[] = {
        {plain, 5, true, false}, {plain, 4, false, true}, {plain, 1, true, true},
        {ruled, 4, false, true}, {ruled, 6, false, true}, {ruled, 5, false, false},
        {ruled, 7, false, false}, {ruled, 1, false, false}, {ruled, 3, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.node->GetName().GetString() << " " << c.handle);
        const std::uint32_t hidden = NODE_HIDDEN;
        // The first argument sets flags and the second clears them. The plain box is shown for its
        // own cases and hidden for the ruled ones, since both lie in the same place.
        plain->ModifyFlags(c.node == plain ? 0u : hidden, c.node == plain ? hidden : 0u);
        Refresh();
        MakeCurrent(c.node);
        const TPoint3D before = c.node->GetSize();
        // The handle is looked up after MakeCurrent, when the frame belongs to this case's node;
        // an earlier drag may also have moved that node.
        const CPoint from =
            m_view->GetSelectionFrame().GetHandleRect(c.handle).CenterPoint();
        const CPoint to(from.x + 30 * outward[c.handle].x, from.y + 30 * outward[c.handle].y);
        Drag(from, to);
        const TPoint3D after = c.node->GetSize();
        EXPECT_EQ(after.x != before.x, c.xSized) << before.x << " -> " << after.x;
        EXPECT_EQ(after.y != before.y, c.ySized) << before.y << " -> " << after.y;
        EXPECT_EQ(after.z, before.z);
        // Only the size is put back, so every case starts from 0.3 on each axis while the position
        // may differ.
        c.node->SetSize(before);
    }
}

// The same click on the vent is repeated with different flags, and the flags alone decide whether
// the vent or the package becomes current.
TEST_F(C2DViewEditTest, ClicksSelectAndAVentOnTheEnclosureStandsForThePackage)
{
    CCompObj* box = NamedBox("B", TPoint3D(0.1, 0.1, 0.3), TPoint3D(0.2, 0.2, 0.2));
    ObjRefHolder<CCompObj> vent = CreateComponent(8, 0);
    vent->SetSize(TPoint3D(0.3, 0.3, 0));
    vent->GetTransform().SetTranslation(TPoint3D(0.5, 0.5, 0.95));
    Interior().AddChild(vent.Get());
    MakeView(0);
    HideWalls();
    // The vent covers 0.5 to 0.8 on x and y, so this is its middle, well clear of the box that
    // ends at 0.3.
    const CPoint onVent = Pixel(TPoint3D(0.65, 0.65, 0));
    struct TCase
    {
        std::uint32_t flags;
        bool package;
    };
    // 0x55E0 does not contain bit 0x200, so the first two cases differ in that one bit: without it
    // the click gives the package, with it the vent. The third keeps just 0x20, which 0x55E0 also
    // has, and gives the vent.
    const TCase cases[] = {{0x55E0, true}, {0x55E0 | 0x200, false}, {0x20, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.flags);
        vent->SetFlags(c.flags);
        (void)m_doc->SetCurrentObject(nullptr, false, false, false);
        // The current object is cleared before the click, so the result cannot be left over from
        // the previous case.
        m_view->OnUpdate(nullptr, kHintCurrentObject, nullptr);
        m_view->SelectLButtonDown(onVent);
        EXPECT_EQ(m_doc->GetCurrentObject(),
                  c.package ? static_cast<CNodeObj*>(m_doc->GetPackageRoot()) : vent.Get());
    }
    // Ctrl toggles the selection of what was hit; a plain click in the void clears.
    m_host.SetMouseKeyFlags(MK_CONTROL);
    m_view->SelectLButtonDown(Pixel(TPoint3D(0.2, 0.2, 0)));
    EXPECT_NE(box->GetFlags() & NODE_SELECTED, 0u);
    m_view->SelectLButtonDown(Pixel(TPoint3D(0.2, 0.2, 0)));
    EXPECT_EQ(box->GetFlags() & NODE_SELECTED, 0u);
    m_host.SetMouseKeyFlags(0);
    // x 0.45 lies between the box, which ends at 0.3, and the vent, which begins at 0.5, so the
    // click hits neither.
    m_view->SelectLButtonDown(Pixel(TPoint3D(0.45, 0.2, 0)));
    EXPECT_EQ(m_doc->GetCurrentObject(), nullptr);
}

// A double click on a plain box sends one command and leaves the mode alone; on the group it also
// switches the document to grid mode and sends a different command.
TEST_F(C2DViewEditTest, DoubleClicksOpenPropertiesOrTheGroupsGrid)
{
    CCompObj* box = NamedBox("B", TPoint3D(0.1, 0.1, 0.3), TPoint3D(0.2, 0.2, 0.2));
    CGroupObj& zone = AddGridZone(Interior(), "Zone", {0.6, 0.6, 0.3}, {0.2, 0.2, 0.2});
    zone.SetFlags(zone.GetFlags() | NODE_COLLAPSED);
    MakeView(0);
    HideWalls();
    // A reference to the view's own list, so clearing it below makes the second check see the
    // second double click's commands alone.
    std::vector<UINT>& commands = m_view->commands;

    m_view->SelectDblClk(Pixel(TPoint3D(0.2, 0.2, 0)));
    // The host's pending work has to run before the commands are compared.
    m_host.RunPending();
    EXPECT_EQ(m_doc->GetCurrentObject(), box);
    EXPECT_EQ(commands, std::vector<UINT>{32798});
    EXPECT_EQ(m_doc->GetMode(), kModePackage);

    commands.clear();
    m_view->SelectDblClk(Pixel(TPoint3D(0.7, 0.7, 0)));
    m_host.RunPending();
    EXPECT_EQ(m_doc->GetCurrentObject(), &zone);
    EXPECT_EQ(m_doc->GetMode(), kModeGrid);
    EXPECT_EQ(commands, std::vector<UINT>{32820});

    // Ctrl hides what was clicked, and shows it again.
    ASSERT_TRUE(m_doc->SetDocumentMode(kModePackage));
    // The group's double click left the document in grid mode; the Ctrl case needs package mode
    // and a view that has caught up with it.
    Refresh();
    m_host.SetMouseKeyFlags(MK_CONTROL);
    m_view->SelectDblClk(Pixel(TPoint3D(0.2, 0.2, 0)));
    EXPECT_NE(box->GetFlags() & NODE_HIDDEN, 0u);
}

TEST_F(C2DViewEditTest, ARubberBandSelectsWhatItMeetsAndAFlatOneNothing)
{
    CCompObj* a = NamedBox("A", TPoint3D(0.1, 0.1, 0.3), TPoint3D(0.2, 0.2, 0.2));
    CCompObj* b = NamedBox("B", TPoint3D(0.6, 0.6, 0.3), TPoint3D(0.2, 0.2, 0.2));
    MakeView(0);
    HideWalls();
    // The start point lies in neither box, so the drag opens a band instead of moving an object.
    // The band spans 0.05 to 0.45 on both axes: A, at 0.1 to 0.3, is inside and B, from 0.6, is
    // not.
    const CPoint from = Pixel(TPoint3D(0.05, 0.45, 0));
    Drag(from, Pixel(TPoint3D(0.45, 0.05, 0)));
    EXPECT_NE(a->GetFlags() & NODE_SELECTED, 0u);
    EXPECT_EQ(b->GetFlags() & NODE_SELECTED, 0u);
    // Without this A would still be selected from the first band and the check below would fail.
    m_doc->GetSelection().UnselectAll();
    // Start and end share one pixel row, so the band has no height. It runs at y 0.45, above A and
    // below B.
    Drag(from, CPoint(Pixel(TPoint3D(0.95, 0, 0)).x, from.y));
    EXPECT_EQ(a->GetFlags() & NODE_SELECTED, 0u);
    EXPECT_EQ(b->GetFlags() & NODE_SELECTED, 0u);
}

// The cases form one sequence on the same grid and their order matters: the delete case removes
// the line at x 0.8 that the case before it added.
TEST_F(C2DViewEditTest, GridSubModesAddSelectDeleteAndInsertLines)
{
    MakeView(0);
    CSolverGrid* grid = ManualGrid(0.5, 0.5);
    ASSERT_TRUE(grid);
    CGridUi* ui = m_gridUi;
    const int xLines = grid->GetAxis(0).GetCount();
    const int yLines = grid->GetAxis(1).GetCount();
    struct TCase
    {
        const char* what;
        int subMode;
        TPoint3D at;
        int cursor;
        int xChange, yChange;  // the sign of the change in each axis's line count
        TGridLineRef selected; // (-2, -2): not looked at
    };
    // In a line reference the first number is the axis, 0 for x and 1 for y, and the second the
    // line's index on it. The third case shows that an add sub-mode selects when the click lands
    // on an existing line, leaving both counts as they were.
    const TCase cases[] = {
        {"select an x line", 0, {0.5, 0.3, 0}, 140, 0, 0, {0, 1}},
        {"select a y line", 0, {0.3, 0.5, 0}, 137, 0, 0, {1, 1}},
        {"a horizontal line on the y line selects it", 2, {0.3, 0.5, 0}, 137, 0, 0, {1, 1}},
        {"a horizontal line in a cell", 2, {0.3, 0.7, 0}, 127, 0, 1, {-2, -2}},
        {"a vertical line in a cell", 3, {0.8, 0.3, 0}, 128, 1, 0, {-2, -2}},
        {"delete the new vertical line", 1, {0.8, 0.3, 0}, 139, -1, 0, {-2, -2}},
        {"lines into a cell up the view", 4, {0.2, 0.2, 0}, 130, 0, 1, {-2, -2}},
        {"lines into a cell across the view", 5, {0.2, 0.2, 0}, 134, 1, 0, {-2, -2}},
    };
    ui->SetAddType(0);
    ui->SetAddAmount(2);
    // Reduces a change in line count to -1, 0 or 1, so the cases that add several lines need not
    // say how many.
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    int x = xLines;
    int y = yLines;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_doc->GetViewModeState().SetGridMode(c.subMode);
        const CPoint at = Pixel(c.at);
        // Asked before the click, because the click can put a line under this very point: at x 0.8
        // the cursor is 128 while the cell is empty, and 139 in the delete case once the line is
        // there.
        EXPECT_EQ(m_view->GridCursorId(at), c.cursor);
        m_view->GridLButtonDown(at);
        EXPECT_EQ(sign(grid->GetAxis(0).GetCount() - x), c.xChange);
        EXPECT_EQ(sign(grid->GetAxis(1).GetCount() - y), c.yChange);
        // The new counts become the baseline, so the next case measures its own change and not the
        // sum so far.
        x = grid->GetAxis(0).GetCount();
        y = grid->GetAxis(1).GetCount();
        if (c.selected.axis != -2)
        {
            EXPECT_EQ(ui->GetSelectedGridLine(), c.selected);
        }
    }
    // Outside the grid: the default cursor.
    EXPECT_EQ(m_view->GridCursorId(CPoint(m_view->GetDrawRect().right - 2, 30)), 117);
}

// ---- Aligning and equal spacing ----------------------------------------------------------------

TEST_F(C2DViewEditTest, AlignEveryKindToThePackageInFrontAndRearViews)
{
    struct TCase
    {
        int side;
        int kind;
        int axis;
        double min; // every box's min on the axis afterwards (boxes 0.2 wide)
    };
    // Kinds 0 to 3 are left, right, top and bottom; 4 centres on the vertical axis and 5 on the
    // horizontal one. The package is 1 wide, so a 0.2 box ends at 1 - 0.2 = 0.8 against the far
    // end and at (1 - 0.2) / 2 = 0.4 when centred.
    const TCase cases[] = {
        {0, 0, 0, 0.0},
        {0, 1, 0, 0.8},
        {0, 2, 1, 0.8},
        {0, 3, 1, 0.0},
        {0, 4, 1, 0.4},
        {0, 5, 0, 0.4},
        // The rear view's horizontal axis runs against x: left is the package's far end.
        {1, 0, 0, 0.8},
        {1, 1, 0, 0.0},
        {1, 2, 1, 0.8},
        {1, 3, 1, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.kind));
        // Empties the interior, so boxes already aligned by the previous case do not remain and
        // the names A and B stay unique.
        while (Interior().GetChildCount() > 0)
            Interior().RemoveChild(Interior().GetChild(0));
        CCompObj* a = NamedBox("A", TPoint3D(0.1, 0.3, 0.2), TPoint3D(0.2, 0.2, 0.2));
        CCompObj* b = NamedBox("B", TPoint3D(0.5, 0.6, 0.5), TPoint3D(0.2, 0.2, 0.2));
        MakeView(c.side);
        const int undo = m_doc->GetUndo().GetIndex();
        m_view->AlignObjects(c.kind, m_doc->GetPackageRoot(), {a, b});
        for (CCompObj* node : {a, b})
        {
            const TBox3D box = BoxOf(node);
            EXPECT_NEAR(c.axis == 0 ? box.min.x : box.min.y, c.min, 1e-12) << node->GetName();
            EXPECT_NEAR(box.min.z, node == a ? 0.2 : 0.5, 1e-12) << "depth stays";
        }
        // Both boxes moved, but the alignment counts as a single undo step.
        EXPECT_EQ(m_doc->GetUndo().GetIndex(), undo + 1);
    }
}

TEST_F(C2DViewEditTest, AlignToAnObjectAndOneUndoRestoresEveryObject)
{
    // R's top is at 0.4 + 0.3 = 0.7. A has to rise to it and B to come down, so both directions
    // are covered by one call.
    CCompObj* ref = NamedBox("R", TPoint3D(0.4, 0.4, 0.4), TPoint3D(0.2, 0.3, 0.2));
    NamedBox("A", TPoint3D(0.1, 0.1, 0.1), TPoint3D(0.1, 0.1, 0.1));
    NamedBox("B", TPoint3D(0.7, 0.8, 0.1), TPoint3D(0.2, 0.1, 0.1));
    MakeView(0);
    m_view->AlignObjects(2, ref, {Named("A"), Named("B")}); // top
    EXPECT_NEAR(BoxOf(Named("A")).max.y, 0.7, 1e-12);
    EXPECT_NEAR(BoxOf(Named("B")).max.y, 0.7, 1e-12);
    EXPECT_NEAR(BoxOf(Named("R")).max.y, 0.7, 1e-12);
    // One undo has to bring back both boxes. Pointers taken before it would be stale, so the boxes
    // are found by name.
    m_doc->GetUndo().OnEditUndo();
    EXPECT_NEAR(BoxOf(Named("A")).min.y, 0.1, 1e-12);
    EXPECT_NEAR(BoxOf(Named("B")).min.y, 0.8, 1e-12);
}

// The gap is the free space less the inner size, shared between two gaps. For 0.2 it is (0.8 -
// 0.2) / 2 = 0.3, so the middle box starts at 0.1 + 0.3 = 0.4; for 1.0 it is (0.8 - 1.0) / 2 =
// -0.1, so it starts at 0.
TEST_F(C2DViewEditTest, EquispaceMovesTheInnerObjectsToEqualGaps)
{
    struct TCase
    {
        const char* what;
        double innerSize;
        double expectedLow; // the middle object's new min x
    };
    // Outer boxes at 0..0.1 and 0.9..1: the space between is 0.8.
    const TCase cases[] = {
        {"room to spare", 0.2, 0.4},
        {"inner larger than the space: a negative gap", 1.0, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        while (Interior().GetChildCount() > 0)
            Interior().RemoveChild(Interior().GetChild(0));
        CCompObj* left = NamedBox("L", TPoint3D(0, 0.1, 0.1), TPoint3D(0.1, 0.1, 0.1));
        // M starts between L and R in both cases, but at size 1.0 it reaches 1.15, past the end of
        // R, and must still count as the inner box.
        CCompObj* middle = NamedBox("M", TPoint3D(0.15, 0.3, 0.1), TPoint3D(c.innerSize, 0.1, 0.1));
        CCompObj* right = NamedBox("R", TPoint3D(0.9, 0.5, 0.1), TPoint3D(0.1, 0.1, 0.1));
        MakeView(0);
        // The boxes are passed from right to left, so the result must come from their positions
        // and not from the order of the list.
        m_view->AlignObjects(6, m_doc->GetPackageRoot(), {right, middle, left});
        EXPECT_NEAR(BoxOf(left).min.x, 0, 1e-12);
        EXPECT_NEAR(BoxOf(right).min.x, 0.9, 1e-12);
        EXPECT_NEAR(BoxOf(middle).min.x, c.expectedLow, 1e-12);
        const double gapLeft = BoxOf(middle).min.x - BoxOf(left).max.x;
        const double gapRight = BoxOf(right).min.x - BoxOf(middle).max.x;
        EXPECT_NEAR(gapLeft, gapRight, 1e-12);
    }
    // Two objects only: nothing moves, no edit.
    const int undo = m_doc->GetUndo().GetIndex();
    m_view->AlignObjects(7, m_doc->GetPackageRoot(), {Named("L"), Named("R")});
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), undo);
}

// The vent is a child of an enclosure side, so it can slide within the side's plane but not along
// its normal. Aligning along x must leave it in place while the free boxes still move; aligning
// along y moves it too.
TEST_F(C2DViewEditTest, APinnedVentStaysAndTheMessageShowsOnce)
{
    // The side whose normal runs along x.
    CEnclosureObj* enclosure = m_doc->GetPackageRoot()->GetEnclosure();
    ASSERT_TRUE(enclosure);
    CESideObj* side = nullptr;
    // Takes the first side whose local axis 2, its normal, falls on root axis 0; the loop stops as
    // soon as one is found.
    for (int i = 0; i < 6 && !side; ++i)
    {
        CTransform toRoot;
        CESideObj* candidate = enclosure->GetSide(i);
        if (candidate && GetRelativeTransform(toRoot, candidate, m_doc->GetPackageRoot()) &&
            toRoot.GetLocalAxis(2) == 0)
            side = candidate;
    }
    ASSERT_TRUE(side);
    ObjRefHolder<CCompObj> vent = CreateComponent(8, 0);
    vent->SetName("Vent");
    vent->SetSize(TPoint3D(0.2, 0.2, 0));
    // These are the side's own coordinates, since the vent becomes its child; BoxOf turns them
    // into root coordinates for the checks.
    vent->GetTransform().SetTranslation(TPoint3D(0.3, 0.3, 0));
    side->AddChild(vent.Get());
    CCompObj* a = NamedBox("A", TPoint3D(0.4, 0.3, 0.3), TPoint3D(0.2, 0.2, 0.2));
    CCompObj* b = NamedBox("B", TPoint3D(0.6, 0.6, 0.3), TPoint3D(0.2, 0.2, 0.2));
    MakeView(0);
    const TBox3D ventBefore = BoxOf(vent.Get());
    m_host.ClearMessageBoxes();
    m_view->AlignObjects(0, m_doc->GetPackageRoot(), {vent.Get(), a, b});
    // Compared exactly: a pinned object must not be touched at all, not even by rounding.
    EXPECT_EQ(BoxOf(vent.Get()).min.x, ventBefore.min.x);
    EXPECT_NEAR(BoxOf(a).min.x, 0, 1e-12);
    EXPECT_NEAR(BoxOf(b).min.x, 0, 1e-12);
    EXPECT_EQ(MessageBoxes("Some objects cannot be aligned in specified direction."), 1);

    // Along y the side does not hold it.
    m_host.ClearMessageBoxes();
    m_view->AlignObjects(3, m_doc->GetPackageRoot(), {vent.Get(), a});
    EXPECT_NEAR(BoxOf(vent.Get()).min.y, 0, 1e-12);
    EXPECT_EQ(m_host.GetMessageBoxes().size(), 0u);
}

// Aligning a group also moves its origin to the low corner of its contents and shifts the children
// back by the same amount, so nothing moves in root coordinates.
TEST_F(C2DViewEditTest, AGroupIsNormalisedWithoutMovingItsContents)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName("G");
    group->GetTransform().SetTranslation(TPoint3D(0.1, 0.1, 0.1));
    Interior().AddChild(group.Get());
    // In root coordinates this is the group's origin plus the offset: (0.1 + 0.2, 0.1 + 0.5, 0.1 +
    // 0.4) = (0.3, 0.6, 0.5). Its bottom equals that of O, at 0.6, so the alignment itself has no
    // distance to cover.
    CCompObj* inner = AddBox(TPoint3D(0.2, 0.5, 0.4), TPoint3D(0.1, 0.1, 0.1), group.Get());
    CCompObj* other = NamedBox("O", TPoint3D(0.3, 0.6, 0.1), TPoint3D(0.1, 0.1, 0.1));
    MakeView(0);
    // The group's contents already sit at the reference's bottom: only the origin moves.
    m_view->AlignObjects(3, other, {group.Get()});
    EXPECT_NEAR(BoxOf(inner).min.x, 0.3, 1e-12);
    EXPECT_NEAR(BoxOf(inner).min.y, 0.6, 1e-12);
    EXPECT_NEAR(BoxOf(inner).min.z, 0.5, 1e-12);
    // The origin has gone from (0.1, 0.1, 0.1) to the contents' low corner on all three axes,
    // though the alignment was along y alone.
    const TPoint3D origin = group->GetTransform().GetTranslation();
    EXPECT_NEAR(origin.x, 0.3, 1e-12);
    EXPECT_NEAR(origin.y, 0.6, 1e-12);
    EXPECT_NEAR(origin.z, 0.5, 1e-12);
    // The child's old offset (0.2, 0.5, 0.4) has passed into the group's origin, leaving zero.
    EXPECT_EQ(inner->GetTransform().GetTranslation(), TPoint3D(0, 0, 0));
}

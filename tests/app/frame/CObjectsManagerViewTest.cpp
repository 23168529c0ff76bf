// Tests of the objects manager's tree on the headless host: the rows and their images, the
// parts of the composed images a click falls on, choosing rows, clicks and Shift ranges,
// renaming in place, the drop rules of drags, and the update hints.
#include "app/frame/CObjectsManagerView.h"

#include "tests/app/THeadlessAppTest.h"

#include "app/frame/CObjectsManagerFrame.h"

#include "ui/ResourceBitmaps.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CGroupObjDummy.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CNodeNotes.h"
#include "model/tree/CPackageObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/FrameworkCommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Drives the objects manager's view against a real document and a tree control in a headless
// dialog, with no display. The fixture builds a small model, attaches the view to the tree and
// hands out helpers that turn nodes into rows and rows into click points. The tests then call the
// view, its window peer or the document, and check that the other sides followed: node flags,
// current object, undo records, row images and message boxes. Flags changed straight on a node
// need an update hint before the rows are checked, and clicks need the host's pending work run.
// The last test needs no window, since it checks static layout arithmetic.
constexpr int kTreeId = 100;

// Starts each test with the same three nodes: Group, holding Inner, and Block beside Group. The
// view is built on a tree control of its own, apart from the application's frames, so a test that
// needs command routing to reach it registers it there first.
class CObjectsManagerViewTest : public THeadlessAppTest<>
{
protected:
    CObjectsManagerViewTest() : THeadlessAppTest("objects-manager") {}
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns only from that function. The wrapper makes
        // this one return too, before m_app is used.
        ASSERT_NO_FATAL_FAILURE(THeadlessAppTest::SetUp());
        m_doc = m_app->GetCurrentDocument();
        ASSERT_NE(m_doc, nullptr);
        // The model: an open group with a block in it, and a second block beside it.
        CInteriorObj* interior = m_doc->GetPackageRoot()->GetInterior();
        m_group = new CGroupObj;
        m_group->SetName("Group");
        // The first argument sets flags and the second clears them, so this opens the group. Inner
        // then has a visible row that the tests can measure and click.
        m_group->ModifyFlags(0, NODE_COLLAPSED);
        interior->AddChild(m_group);
        m_inner = new CCompObj;
        m_inner->SetName("Inner");
        m_group->AddChild(m_inner);
        m_block = new CCompObj;
        m_block->SetName("Block");
        interior->AddChild(m_block);

        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9410, "caption": "Objects", "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "treeview", "size": [300, 400]}]})",
            "inline");
        ASSERT_TRUE(m_dlg.CreateIndirect(tpl));
        // The model is complete before the view attaches, so the rows are there when AttachTree
        // returns and no test has to send a first update.
        m_view = std::make_unique<CObjectsManagerView>(*m_app);
        ASSERT_TRUE(m_view->AttachTree(m_dlg.GetDlgItem(kTreeId)->GetSafeHwnd()));
    }
    void TearDown() override
    {
        // The view works on both the tree window and the application, so it goes before either.
        // GoogleTest runs TearDown even after a fatal failure in SetUp; m_view may then still be
        // null, which reset accepts.
        m_view.reset();
        m_dlg.DestroyWindow();
        THeadlessAppTest::TearDown();
    }

    /// The first top-level item after the open objects library's.
    HTREEITEM FirstTopItem() const
    {
        const HTREEITEM root = m_view->GetRootItem();
        // When the library is open, its row is the root item and the wanted row is the next one.
        // Row positions counted from here are the same with or without a library.
        return m_doc->GetObjLibRoot() ? m_view->GetNextSiblingItem(root) : root;
    }
    std::vector<CString> TopLevelTexts() const
    {
        std::vector<CString> texts;
        for (HTREEITEM i = FirstTopItem(); i; i = m_view->GetNextSiblingItem(i))
            texts.push_back(m_view->GetItemText(i));
        return texts;
    }
    // Gives null for a node that has no row, which the tests use to check that a node was left out
    // of the tree.
    HTREEITEM Item(const CNodeObj* node) const { return m_view->FindItem(node); }
    /// The left edge of the item's normal image (state: its state image) in client pixels.
    int ImageLeft(HTREEITEM item, bool state) const
    {
        CRect row;
        // FALSE asks for the whole row, not just its label, so the scan below covers the images to
        // the left of the text. The helper returns a value, so it can use only non-fatal checks.
        EXPECT_TRUE(m_view->GetItemRect(item, &row, FALSE));
        for (int x = 0; x < row.right; ++x)
        {
            // Moves right one pixel at a time, just below the row's top, until the hit test names
            // this item and the wanted image. The first such x is the image's left edge, whatever
            // the row's indentation.
            UINT flags = 0;
            if (m_view->HitTest(CPoint(x, row.top + 1), &flags) == item &&
                (flags & (state ? TVHT_ONITEMSTATEICON : TVHT_ONITEMICON)))
                return x;
        }
        ADD_FAILURE() << "no image on the row";
        return 0;
    }
    CPoint InImage(HTREEITEM item, bool state, CPoint offset) const
    {
        CRect row;
        m_view->GetItemRect(item, &row, FALSE);
        // The offset counts from the image's left edge and the row's top, the same image
        // coordinates that the layer test below uses.
        return CPoint(ImageLeft(item, state) + offset.x, row.top + offset.y);
    }
    CPoint OnLabel(HTREEITEM item) const
    {
        CRect label;
        EXPECT_TRUE(m_view->GetItemRect(item, &label, TRUE));
        return label.CenterPoint();
    }

    // These pointers are good only while the document keeps the nodes. Deleting the contents or
    // undoing an edit can leave them behind, so the tests look at names or fresh nodes after that.
    CSorvikDoc* m_doc = nullptr;
    CGroupObj* m_group = nullptr;
    CCompObj* m_inner = nullptr;
    CCompObj* m_block = nullptr;
    CDialog m_dlg;
    std::unique_ptr<CObjectsManagerView> m_view;
};

TEST_F(CObjectsManagerViewTest, TheTreeListsTheTreesTheFixedRowsAndAnEmptyMatesGroup)
{
    // The open objects library comes first.
    if (const CNodeObj* library = m_doc->GetObjLibRoot())
    {
        EXPECT_EQ(m_view->NodeOf(m_view->GetRootItem()), library);
    }
    const std::vector<CString> top = TopLevelTexts();
    // Fatal, because the checks below index the vector. The library's row is not counted, so six
    // holds whether or not one is open.
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(top[0], m_doc->GetComponentsRoot()->GetName());
    EXPECT_EQ(top[1], "Global Settings");
    EXPECT_EQ(top[2], "Solver Settings");
    EXPECT_EQ(top[3], "Grid Settings");
    EXPECT_EQ(top[4], m_doc->GetPackageRoot()->GetName());
    EXPECT_EQ(top[5], "Mates");
    EXPECT_EQ(m_view->GetMatesItem(), m_view->FindItem(m_view->GetMatesGroup()));
    EXPECT_FALSE(m_view->ItemHasChildren(m_view->GetMatesItem()));

    // The settings rows: text, image and value in order; every fixed row protected.
    struct TRow
    {
        const char* text;
        int image;
    };
    // The outer index is the row kind and the inner one the row value, so the order matters.
    // Images are bare icon numbers before any offset, and they need not rise with the rows: Plot
    // File has 78 and Restart File after it 77.
    const std::vector<std::vector<TRow>> expected = {
        {{"Environment", 46}, {"Fluid", 47}, {"Flow", 48}, {"Heat Transfer", 49}},
        {{"Steady/Transient", 74},
         {"Solver Selection", 75},
         {"Listing File", 76},
         {"Plot File", 78},
         {"Restart File", 77}},
        {{"Cell Distribution", 80}, {"Parameters", 81}},
    };
    const int groupImages[] = {51, 73, 79};
    // Skips the components root. The three settings groups follow it as consecutive siblings, in
    // the order of the table.
    HTREEITEM group = m_view->GetNextSiblingItem(FirstTopItem());
    for (size_t g = 0; g < expected.size(); ++g, group = m_view->GetNextSiblingItem(group))
    {
        SCOPED_TRACE(g);
        const CNodeObj* node = m_view->NodeOf(group);
        EXPECT_EQ(CObjectsManagerView::GetRowKind(node), static_cast<int>(g));
        // A group's own row carries the kind but no value; values from 0 up belong to the rows
        // under it.
        EXPECT_EQ(CObjectsManagerView::GetRowValue(node), -1);
        EXPECT_EQ(node->GetFlags() & CObjectsManagerView::kFixedRowFlags,
                  CObjectsManagerView::kFixedRowFlags);
        int image = 0;
        int selected = 0;
        m_view->GetItemImage(group, image, selected);
        // Three overlay images come first in the list, then 85 plain icons, then the same 85 with
        // the marker. Global Settings has icon 51, so its image is 54 and its selected image 139.
        EXPECT_EQ(image, 3 + groupImages[g]);
        EXPECT_EQ(selected, 3 + groupImages[g] + 85);
        EXPECT_TRUE(m_view->GetItemState(group, TVIS_BOLD));
        int value = 0;
        for (HTREEITEM row = m_view->GetChildItem(group); row;
             row = m_view->GetNextSiblingItem(row), ++value)
        {
            // Stops at a surplus row before it would index past the table. The count after the
            // loop finds a row too few.
            ASSERT_LT(static_cast<size_t>(value), expected[g].size());
            EXPECT_EQ(m_view->GetItemText(row), expected[g][static_cast<size_t>(value)].text);
            m_view->GetItemImage(row, image, selected);
            EXPECT_EQ(image, 3 + expected[g][static_cast<size_t>(value)].image);
            EXPECT_EQ(CObjectsManagerView::GetRowValue(m_view->NodeOf(row)), value);
            EXPECT_EQ(m_view->GetItemStateImage(row), 0) << "fixed rows have no state image";
        }
        EXPECT_EQ(static_cast<size_t>(value), expected[g].size());
    }
}

TEST_F(CObjectsManagerViewTest, NodeRowsComposeImagesOverlaysStatesAndBoldFromTheNode)
{
    // Hidden, selected and with notes: the state image beyond 15 that the item bits hold.
    m_block->ModifyFlags(NODE_HIDDEN | NODE_SELECTED, 0);
    m_block->SetNotes(new CNodeNotes);
    m_inner->ModifyFlags(NODE_POS_LOCKED, 0);
    m_group->ModifyFlags(NODE_DISABLED, 0);
    // The flags were changed straight on the nodes, so the test itself sends the hint that makes
    // the view read them again.
    m_view->OnUpdate(nullptr, 0x40, nullptr);

    const HTREEITEM block = Item(m_block);
    ASSERT_NE(block, nullptr);
    int image = 0;
    int selected = 0;
    m_view->GetItemImage(block, image, selected);
    // A node without an icon of its own has a negative index and is shown with icon 0.
    const int icon = std::max(0, m_block->GetImageIndex());
    EXPECT_EQ(image, 3 + icon);
    EXPECT_EQ(selected, 3 + icon + 85);
    // The state list holds an image 0 for rows without a state, then 6 looks times 2 ticks times 2
    // notes, so valid numbers run from 1 to 24. The item's state bits have only four for this
    // index, so 22 has to reach the tree another way.
    EXPECT_EQ(m_view->GetItemStateImage(block), 22);
    EXPECT_EQ(CObjectsManagerView::StateImage(CObjectsManagerView::kWireframe, false, false), 1);
    // Overlay numbers count from one: 1 marks a disabled node, 2 a node locked in position, and 0
    // means no overlay.
    EXPECT_EQ(m_view->GetItemState(Item(m_group), TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(m_view->GetItemState(Item(m_inner), TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(2));
    EXPECT_EQ(m_view->GetItemState(block, TVIS_OVERLAYMASK), 0u);
    EXPECT_TRUE(m_view->GetItemState(Item(m_doc->GetPackageRoot()), TVIS_BOLD));
    EXPECT_FALSE(m_view->GetItemState(block, TVIS_BOLD));
    EXPECT_TRUE(m_view->GetItemState(Item(m_group), TVIS_EXPANDED));

    // A node left out of the tree takes its subtree with it; its group's button goes too.
    m_inner->ModifyFlags(NODE_PATH_HIDDEN, 0);
    m_view->OnUpdate(nullptr, 0x400, nullptr);
    EXPECT_EQ(Item(m_inner), nullptr);
    EXPECT_FALSE(m_view->ItemHasChildren(Item(m_group)));
    // The flags swap places: Inner could be shown again by its own flags, so its missing row can
    // come only from the group above it.
    m_group->ModifyFlags(NODE_INTERNAL, 0);
    m_inner->ModifyFlags(0, NODE_PATH_HIDDEN);
    m_view->OnUpdate(nullptr, 0x400, nullptr);
    EXPECT_EQ(Item(m_group), nullptr);
    EXPECT_EQ(Item(m_inner), nullptr);
}

TEST_F(CObjectsManagerViewTest, OverlayImagesAreTheStripsFramesWithMagentaLeftClear)
{
    // A strip two and a half frames wide and shorter than the images, every pixel its own
    // colour but for a magenta diagonal: what the strip lacks stays clear.
    const CSize size = CObjectsManagerView::kImageSize;
    // The third frame is only half there. For image 2 the source column is 2 * cx + x, which stays
    // inside the strip while x is below cx / 2; the rest of that image has to be clear.
    const int stripWidth = 5 * size.cx / 2;
    const int stripHeight = size.cy - 4;
    // Column goes into green and row plus one into blue, so the pixel at 3, 5 is 0x000306. Red
    // stays zero for columns below 256, so no pixel off the diagonal can turn out magenta by
    // chance, and a shifted or mirrored copy shows up as a wrong colour.
    const auto colourAt = [](int x, int y) -> std::uint32_t
    { return x == y ? 0xFF00FFu : (static_cast<std::uint32_t>(x) << 8) | (y + 1); };
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, stripWidth, stripHeight));
    for (int y = 0; y < stripHeight; ++y)
        for (int x = 0; x < stripWidth; ++x)
        {
            const std::uint32_t rgb = colourAt(x, y);
            // The packed value has red in its high byte while a COLORREF has it in the low one, so
            // the channels are split and put together again by RGB.
            strip.SetPixelColor(x, y, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
        }
    AddResourceBitmap(CObjectsManagerView::kOverlayBitmap, strip);
    // The strip has to be registered before this view is built and attached. The assignment also
    // destroys the fixture's first view, so two views are not attached to the same tree at once.
    m_view = std::make_unique<CObjectsManagerView>(*m_app);
    // The result is kept, not asserted here, so that the strip is replaced by an empty bitmap even
    // when attaching fails. A fatal check at this point would leave it registered for later tests.
    const bool attached = m_view->AttachTree(m_dlg.GetDlgItem(kTreeId)->GetSafeHwnd());
    AddResourceBitmap(CObjectsManagerView::kOverlayBitmap, CBitmap());
    ASSERT_TRUE(attached);

    const CImageList* images = m_view->GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    ASSERT_GE(images->GetImageCount(), CObjectsManagerView::kOverlayCount);
    for (int i = 0; i < CObjectsManagerView::kOverlayCount; ++i)
    {
        SCOPED_TRACE(i);
        const CImageEntry& image = images->GetImage(i);
        // Makes sure there is one entry for each pixel before the loops index row by row.
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(size.cx) * size.cy);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
            {
                const int sx = i * size.cx + x;
                const std::uint32_t rgb = colourAt(sx, y);
                const bool drawn = sx < stripWidth && y < stripHeight && rgb != 0xFF00FFu;
                // Drawn pixels are fully opaque, with 0xFF in the top byte. A clear pixel is zero
                // as a whole, so no magenta is left under a transparent alpha.
                ASSERT_EQ(image.pixels[static_cast<size_t>(y) * size.cx + x],
                          drawn ? 0xFF000000u | rgb : 0u)
                    << x << ", " << y;
            }
    }
}

TEST_F(CObjectsManagerViewTest, APointInAComposedImageNamesItsLayer)
{
    // One probe: which of the row's two images, a point in that image, and the layer expected
    // there, with -1 for a gap between layers.
    struct TCase
    {
        bool state;
        CPoint at;
        int layer;
    };
    // The points sit on the edges of the layers. In the normal image layer 0 reaches column 16,
    // column 17 is a gap and layer 1 covers 18 to 28. In the state image the layers are not
    // numbered from left to right: 1 covers columns 1 to 11, 0 covers 13 to 28 and 2 covers 30 to
    // 41. The last case is in layer 1's columns but above its top.
    const TCase cases[] = {
        {false, {1, 0}, 0},   {false, {16, 15}, 0}, {false, {17, 5}, -1}, {false, {18, 1}, 1},
        {false, {28, 14}, 1}, {false, {29, 5}, -1}, {true, {0, 5}, -1},   {true, {1, 3}, 1},
        {true, {11, 13}, 1},  {true, {12, 5}, -1},  {true, {13, 0}, 0},   {true, {28, 15}, 0},
        {true, {30, 1}, 2},   {true, {41, 14}, 2},  {true, {42, 5}, -1},  {true, {5, 1}, -1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.at.x << "," << c.at.y);
        EXPECT_EQ(m_view->HitImageLayer(c.state, c.at), c.layer);
    }
}

TEST_F(CObjectsManagerViewTest, ChoosingRowsSetsTheCurrentObjectUnlessTheDocumentRefuses)
{
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    EXPECT_EQ(m_doc->GetCurrentObject(), m_block);
    EXPECT_EQ(m_view->GetCurrentRow(), m_block);

    // A settings row clears the current object; the tree moves to it all the same.
    const HTREEITEM fluid = m_view->GetNextSiblingItem(
        m_view->GetChildItem(m_view->GetNextSiblingItem(FirstTopItem())));
    // The second child of Global Settings, the Fluid row. It stands for a setting and not for a
    // model object, so the document is left with no current object.
    ASSERT_TRUE(m_view->SelectItem(fluid));
    EXPECT_EQ(m_doc->GetCurrentObject(), nullptr);
    EXPECT_EQ(m_view->GetSelectedItem(), fluid);
    EXPECT_EQ(CObjectsManagerView::GetRowKind(m_view->GetCurrentRow()),
              CObjectsManagerView::kGlobalSettingsRow);

    // While an edit is open the document keeps its current object, and the tree its row.
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    // An open edit makes the document refuse a new current object. SelectItem then reports false
    // and the caret stays, so the tree and the document cannot disagree.
    m_doc->SetObjectEditOpen(true);
    EXPECT_FALSE(m_view->SelectItem(Item(m_group)));
    EXPECT_EQ(m_view->GetSelectedItem(), Item(m_block));
    EXPECT_EQ(m_doc->GetCurrentObject(), m_block);
    m_doc->SetObjectEditOpen(false);

    // The document's own choice moves the caret.
    ASSERT_EQ(m_doc->SetCurrentObject(m_inner, true, true, true), 1);
    // No hint is sent by the test: the view learns of the document's choice by itself.
    EXPECT_EQ(m_view->GetSelectedItem(), Item(m_inner));
    EXPECT_EQ(m_view->GetCurrentRow(), m_inner);
}

TEST_F(CObjectsManagerViewTest, ClicksOnImagePartsActOnTheClickedNode)
{
    // Starts on another row, so the click below has to change the current object before it can act
    // on the node.
    ASSERT_TRUE(m_view->SelectItem(Item(m_group)));
    // The tick box of an unselected node selects exactly that node once it is current.
    m_view->OnClickAt(InImage(Item(m_block), true, CPoint(5, 8)), false, false);
    // Part of a click's work may still be waiting in the host's queue. Running it here lets the
    // checks see the final state.
    m_host.RunPending();
    EXPECT_EQ(m_doc->GetCurrentObject(), m_block);
    EXPECT_TRUE(m_block->HasFlags(NODE_SELECTED));
    EXPECT_FALSE(m_group->HasFlags(NODE_SELECTED));
    EXPECT_FALSE(m_inner->HasFlags(NODE_SELECTED));
    EXPECT_EQ(m_view->GetItemStateImage(Item(m_block)),
              CObjectsManagerView::StateImage(CObjectsManagerView::kTypeColour, true, false));

    // The appearance part hides, the kind icon disables.
    m_view->OnClickAt(InImage(Item(m_inner), true, CPoint(20, 8)), false, false);
    // Offset 20, 8 falls in layer 0 of the state image, while the tick box at 5, 8 above is in
    // layer 1.
    m_host.RunPending();
    EXPECT_EQ(m_doc->GetCurrentObject(), m_inner);
    EXPECT_TRUE(m_inner->HasFlags(NODE_HIDDEN));
    m_view->OnClickAt(InImage(Item(m_block), false, CPoint(8, 8)), false, false);
    m_host.RunPending();
    EXPECT_TRUE(m_block->HasFlags(NODE_DISABLED));
    EXPECT_EQ(m_view->GetItemState(Item(m_block), TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
    // The marker part of the image does nothing.
    m_view->OnClickAt(InImage(Item(m_group), false, CPoint(22, 8)), false, false);
    m_host.RunPending();
    // Offset 22, 8 is in layer 1 of the normal image. Only layer 0 there, the kind icon, toggles
    // the disabled flag.
    EXPECT_FALSE(m_group->HasFlags(NODE_DISABLED));
}

TEST_F(CObjectsManagerViewTest, ShiftClickMarksTheSameRangeEitherWayButNeverTheProjectRoot)
{
    const HTREEITEM projects = Item(m_doc->GetComponentsRoot());
    // Collects the selected nodes in one fixed order, whichever way the range was drawn, so two
    // results can be compared directly. The casts give the braced list a single element type.
    auto marked = [this]
    {
        std::vector<const CNodeObj*> nodes;
        for (const CNodeObj* n :
             {static_cast<const CNodeObj*>(m_doc->GetPackageRoot()),
              static_cast<const CNodeObj*>(m_group), static_cast<const CNodeObj*>(m_inner),
              static_cast<const CNodeObj*>(m_block)})
            if (n->HasFlags(NODE_SELECTED))
                nodes.push_back(n);
        return nodes;
    };
    ASSERT_TRUE(m_view->SelectItem(Item(m_group)));
    // The last argument is the Shift key. The range runs from the current row to the clicked one
    // through the visible rows, so Inner, between the two, is marked as well.
    m_view->OnClickAt(OnLabel(Item(m_block)), false, true);
    const std::vector<const CNodeObj*> down = marked();
    EXPECT_EQ(down, (std::vector<const CNodeObj*>{m_group, m_inner, m_block}));
    // Clears the first range's marks; otherwise the second comparison would hold even if the
    // upward click marked nothing.
    for (CNodeObj* n : {static_cast<CNodeObj*>(m_group), static_cast<CNodeObj*>(m_inner),
                        static_cast<CNodeObj*>(m_block)})
        n->ModifyFlags(0, NODE_SELECTED);

    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    m_view->OnClickAt(OnLabel(Item(m_group)), false, true);
    EXPECT_EQ(marked(), down);

    // From the model up past the fixed rows to the project objects' root: never that root.
    ASSERT_TRUE(m_view->SelectItem(Item(m_doc->GetPackageRoot())));
    m_view->OnClickAt(OnLabel(projects), false, true);
    EXPECT_FALSE(m_doc->GetComponentsRoot()->HasFlags(NODE_SELECTED));
    EXPECT_TRUE(m_doc->GetPackageRoot()->HasFlags(NODE_SELECTED));
}

TEST_F(CObjectsManagerViewTest, RenamingInPlaceKeepsTheLabelOnlyWhenTheDocumentAccepts)
{
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    CWndPeer* peer = m_view->GetPeer();
    ASSERT_TRUE(m_view->EditLabel(Item(m_block)));
    EXPECT_TRUE(m_view->AreAcceleratorsTaken());
    const CString name("Heat Sink");
    // Ends the edit through the window peer, as typing a name and confirming it would. A null
    // pointer stands for a cancelled edit.
    ASSERT_TRUE(peer->EndNodeLabelEdit(&name));
    EXPECT_FALSE(m_view->AreAcceleratorsTaken());
    EXPECT_EQ(m_block->GetName(), "Heat Sink");
    EXPECT_EQ(m_view->GetItemText(Item(m_block)), "Heat Sink");

    // A refused name: the message, and the old label stays.
    ASSERT_TRUE(m_view->EditLabel(Item(m_block)));
    const CString bad("a/b");
    // True here means that an edit was open and has ended, not that the name was taken. The label
    // shown afterwards comes from the node's unchanged name.
    ASSERT_TRUE(peer->EndNodeLabelEdit(&bad));
    EXPECT_EQ(m_block->GetName(), "Heat Sink");
    EXPECT_EQ(m_view->GetItemText(Item(m_block)), "Heat Sink");
    EXPECT_FALSE(m_host.GetMessageBoxes().empty());

    // Cancelled: nothing changes. Fixed rows refuse to start.
    ASSERT_TRUE(m_view->EditLabel(Item(m_block)));
    ASSERT_TRUE(peer->EndNodeLabelEdit(nullptr));
    EXPECT_EQ(m_block->GetName(), "Heat Sink");
    EXPECT_FALSE(m_view->EditLabel(m_view->GetMatesItem()));
    // A refused start must not leave the accelerators taken, or the shortcuts would stay off with
    // no edit box open.
    EXPECT_FALSE(m_view->AreAcceleratorsTaken());
}

TEST_F(CObjectsManagerViewTest, DraggingIntoAGroupIsOneUndoableEdit)
{
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    const int records = m_doc->GetUndo().GetIndex();
    m_view->BeginDrag(Item(m_block));
    ASSERT_TRUE(m_view->IsDragging());
    // The drag opens an undo edit when it starts, and whichever way it ends has to close it again.
    // That is why the depth is checked after every kind of ending.
    EXPECT_EQ(m_doc->GetUndo().GetDepth(), 1);
    CRect target;
    ASSERT_TRUE(m_view->GetItemRect(Item(m_group), &target, TRUE));
    // TrackDrag tells what a drop at this point would do: 2 is a move into the target, 0 a
    // refusal. The cursor and the highlighted row follow the same answer.
    EXPECT_EQ(m_view->TrackDrag(target.CenterPoint(), false), 2);
    EXPECT_EQ(::GetCursor(), LoadCursor(nullptr, IDC_DRAGMOVE));
    EXPECT_EQ(m_view->GetDropHilightItem(), Item(m_group));
    m_view->EndDrag(target.CenterPoint(), false);
    EXPECT_FALSE(m_view->IsDragging());
    EXPECT_EQ(m_doc->GetUndo().GetDepth(), 0);
    EXPECT_EQ(m_block->GetParent(), m_group);
    EXPECT_EQ(m_view->GetParentItem(Item(m_block)), Item(m_group));
    EXPECT_EQ(m_view->GetDropHilightItem(), nullptr);
    // The whole drag leaves exactly one record, so a single Undo takes it back.
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), records + 1);

    // Undo takes the block back out of the group, and the tree follows.
    ASSERT_TRUE(m_app->GetCommandRoute().OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr));
    // The interior is fetched again and its rows are compared by label, because Undo can bring
    // back nodes of its own and m_block may no longer be the one in the tree. The order matters
    // too: Block returns to its place after Group.
    const CGroupObj* interior = m_doc->GetPackageRoot()->GetInterior();
    std::vector<CString> shown;
    for (HTREEITEM i = m_view->GetChildItem(Item(interior)); i; i = m_view->GetNextSiblingItem(i))
        shown.push_back(m_view->GetItemText(i));
    EXPECT_EQ(shown, (std::vector<CString>{"Group", "Block"}));
}

TEST_F(CObjectsManagerViewTest, EdgeScrollBeforeTheFirstMoveLooksAtThePointer)
{
    // An earlier drag ended at the top edge; the next one starts with the pointer over the
    // group and no move yet. The scroll timer must not act on the old point.
    CRect top;
    ASSERT_TRUE(m_view->GetItemRect(m_view->GetRootItem(), &top, TRUE));
    m_view->BeginDrag(Item(m_block));
    ASSERT_TRUE(m_view->IsDragging());
    // A y of 0 lies at the top edge, where a drag scrolls the tree. The cancel below ends this
    // drag with that as its last point.
    m_view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(top.left + 1, 0));
    m_view->CancelDrag();

    CRect group;
    ASSERT_TRUE(m_view->GetItemRect(Item(m_group), &group, TRUE));
    CPoint pointer = group.CenterPoint();
    // The host keeps the pointer in screen coordinates, while item rectangles are in client ones.
    m_view->ClientToScreen(&pointer);
    m_host.SetCursorScreenPos(pointer);
    m_view->BeginDrag(Item(m_block));
    ASSERT_TRUE(m_view->IsDragging());
    // Lets the scroll timer run for three periods with no mouse move in between.
    m_host.AdvanceTime(3 * CObjectsManagerView::kDragTimerPeriod);
    EXPECT_EQ(m_view->GetDropHilightItem(), nullptr);
    m_view->CancelDrag();
}

TEST_F(CObjectsManagerViewTest, RefusedAndCancelledDragsChangeNothingAndCloseTheEdit)
{
    ASSERT_TRUE(m_view->SelectItem(Item(m_group)));
    const int records = m_doc->GetUndo().GetIndex();
    // Onto its own descendant: the slashed circle, and the drop does nothing.
    m_view->BeginDrag(Item(m_group));
    CRect inner;
    ASSERT_TRUE(m_view->GetItemRect(Item(m_inner), &inner, TRUE));
    EXPECT_EQ(m_view->TrackDrag(inner.CenterPoint(), false), 0);
    EXPECT_EQ(::GetCursor(), LoadCursor(nullptr, IDC_NO));
    // The drop is still delivered at the refused point. The edit opened by the drag must close
    // without adding a record, since nothing moved.
    m_view->EndDrag(inner.CenterPoint(), false);
    EXPECT_EQ(m_inner->GetParent(), m_group);
    EXPECT_EQ(m_doc->GetUndo().GetDepth(), 0);
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), records);

    // Cancel mode mid-drag: nothing changes and no edit stays open.
    m_view->BeginDrag(Item(m_block));
    CRect group;
    ASSERT_TRUE(m_view->GetItemRect(Item(m_group), &group, TRUE));
    EXPECT_EQ(m_view->TrackDrag(group.CenterPoint(), false), 2);
    // The last point tracked was a valid target, so only the cancel keeps the block from moving.
    m_view->SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_view->IsDragging());
    EXPECT_EQ(m_doc->GetUndo().GetDepth(), 0);
    EXPECT_NE(m_block->GetParent(), m_group);
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), records);
    // The next edit is undoable as usual.
    ASSERT_EQ(m_doc->SetCurrentObject(m_block, true, true, true), 1);
    ASSERT_EQ(m_doc->RenameCurrentObject("Renamed"), 1);
    // Had the cancelled drag left its edit open, this rename would become part of it and not a
    // record of its own.
    EXPECT_EQ(m_doc->GetUndo().GetIndex(), records + 1);

    // Fixed rows and the model's root cannot be dragged.
    m_view->BeginDrag(m_view->GetMatesItem());
    EXPECT_FALSE(m_view->IsDragging());
    m_view->BeginDrag(Item(m_doc->GetPackageRoot()));
    EXPECT_FALSE(m_view->IsDragging());
}

TEST_F(CObjectsManagerViewTest, AppearanceHintsRefreshRowsWithoutRebuildingTheTree)
{
    // Kept for comparison: a rebuilt tree would have new items, and the handle would no longer
    // match.
    const HTREEITEM block = Item(m_block);
    m_block->ModifyFlags(NODE_HIDDEN, 0);
    m_view->OnUpdate(nullptr, 0x1000, m_block);
    EXPECT_EQ(Item(m_block), block) << "the same item, not a new tree";
    EXPECT_EQ(m_view->GetItemStateImage(block),
              CObjectsManagerView::StateImage(CObjectsManagerView::kHiddenLook, false, false));
    // A collapsed flag collapses the row on the next refresh.
    m_group->ModifyFlags(NODE_COLLAPSED, 0);
    // A null object refreshes all rows, where the call above named the one node that had changed.
    m_view->OnUpdate(nullptr, 0x1000, nullptr);
    EXPECT_FALSE(m_view->GetItemState(Item(m_group), TVIS_EXPANDED));
    // Collapsing by the user tells the document, which keeps the flag.
    m_view->Expand(Item(m_group), TVE_EXPAND);
    // A tree item's handle is the peer's node pointer, hence the cast. The peer call stands for
    // the user's click on the button, which has to be written back to the node's flag, unlike a
    // refresh that only reads it.
    m_view->GetPeer()->UserExpandNode(reinterpret_cast<CTreeNode*>(Item(m_group)), false);
    EXPECT_TRUE(m_group->HasFlags(NODE_COLLAPSED));
    m_view->GetPeer()->UserExpandNode(reinterpret_cast<CTreeNode*>(Item(m_group)), true);
    EXPECT_FALSE(m_group->HasFlags(NODE_COLLAPSED));
}

TEST_F(CObjectsManagerViewTest, TheViewTakesCommandsFirstAndItsMenusComeFromTheResource)
{
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    m_app->GetCommandRoute().SetObjectsManager(m_view.get());
    // Rename through the route starts the edit on the caret.
    ASSERT_TRUE(m_app->GetCommandRoute().OnCmdMsg(32800, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_view->GetEditedItem(), Item(m_block));
    // TRUE cancels the edit, so the block keeps its name for the rest of the test.
    m_view->EndEditLabelNow(TRUE);
    // Mates: disabled on a node no mate names.
    CProbeCmdUI mates;
    mates.m_nID = 33074;
    mates.DoUpdate(&m_app->GetCommandRoute(), TRUE);
    EXPECT_FALSE(mates.m_enabled);

    // The row's menu: the six entries of the resource, at the click.
    m_host.OnPopupMenu([](const std::vector<CMenuItemInfo>&) { return 0u; });
    // The handler above answers 0, as if the menu were dismissed, so it is recorded but no command
    // runs.
    CRect label;
    ASSERT_TRUE(m_view->GetItemRect(Item(m_block), &label, TRUE));
    m_view->OnRightClickAt(label.CenterPoint());
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    EXPECT_EQ(m_host.GetPopupMenus()[0].items.size(), 6u);
    EXPECT_EQ(m_host.GetPopupMenus()[0].owner, m_view->GetSafeHwnd());
    // The route holds a plain pointer to the view, and TearDown destroys the view before the
    // application. It is taken out here so that no command can reach a view that is gone.
    m_app->GetCommandRoute().SetObjectsManager(nullptr);
}

TEST_F(CObjectsManagerViewTest, AFileThatCannotBeReadLeavesTheProjectAndItsRowsAlone)
{
    const std::string good = (m_folder / "good.hcc").string();
    const std::string bad = (m_folder / "bad.hcc").string();
    ASSERT_TRUE(m_doc->DoSave(good.c_str()));
    std::string saved;
    {
        std::ifstream in(good, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Makes the damaged copies differ as meant: with at least 201 bytes the shortened file keeps
    // 134 or more, well beyond the 64 taken for the header case.
    ASSERT_GT(saved.size(), 200u);
    const std::string noise = NoiseBytes(4096);
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"random bytes", noise},
        {"a project cut short", saved.substr(0, saved.size() * 2 / 3)},
        {"a project's header, then noise", saved.substr(0, 64) + noise},
    };
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    // Marked after the save, so there is an unsaved change that a failed open could lose.
    m_doc->SetModifiedFlag(TRUE);
    // Compared by address later: the project must be the same object, not an equal one read or
    // built again.
    CPackageObj* const package = m_doc->GetPackageRoot();
    const CString title = m_doc->GetTitle();
    const CString path = m_doc->GetPathName();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(bad, std::ios::binary | std::ios::trunc);
            // The inner scope closes the file, so all bytes are on disk before the document opens
            // it. Each case overwrites the one before.
            out << c.bytes;
        }
        // The count below is then for this case alone. The project is not restored between cases,
        // so each one also relies on the last having left it whole.
        m_host.ClearMessageBoxes();
        EXPECT_FALSE(m_doc->OpenDocumentFile(bad.c_str()));
        EXPECT_EQ(m_host.GetMessageBoxes().size(), 1u) << "the error is reported";
        // Nothing of the project went: the same trees, current object, title and changes.
        EXPECT_EQ(m_doc->GetPackageRoot(), package);
        EXPECT_EQ(m_doc->GetCurrentObject(), m_block);
        EXPECT_EQ(m_doc->GetTitle(), title);
        EXPECT_EQ(m_doc->GetPathName(), path);
        EXPECT_TRUE(m_doc->IsModified());
        EXPECT_EQ(m_view->GetCurrentRow(), m_block);
        EXPECT_EQ(m_view->GetSelectedItem(), Item(m_block));
    }
}

TEST_F(CObjectsManagerViewTest, EmptiedTreesTakeTheirRowsAndTheChosenRowAtOnce)
{
    ASSERT_TRUE(m_view->SelectItem(Item(m_block)));
    ASSERT_EQ(m_view->GetCurrentRow(), m_block);
    // The names are copied first, because the nodes that hold them are gone after the contents are
    // deleted.
    const CString model = m_doc->GetPackageRoot()->GetName();
    const CString objects = m_doc->GetComponentsRoot()->GetName();
    // The contents go without a refill notice (as while a project is replaced): the rows of
    // the gone trees must not wait for one.
    m_doc->DeleteContents();
    // Checked with no hint sent: the view has to drop the chosen row as the trees go, or it would
    // still point at a deleted node.
    EXPECT_EQ(m_view->GetCurrentRow(), nullptr);
    const std::vector<CString> top = TopLevelTexts();
    EXPECT_EQ(std::count(top.begin(), top.end(), model), 0);
    EXPECT_EQ(std::count(top.begin(), top.end(), objects), 0);
    // The settings rows do not come from the deleted trees, so they stay, and only once.
    EXPECT_EQ(std::count(top.begin(), top.end(), CString("Global Settings")), 1);
    // What the menus and the update pass ask of the tree now reads no node that is gone.
    CProbeCmdUI mates;
    mates.m_nID = 33074;
    // Asks the view directly, since this test never registers it with the command route.
    mates.DoUpdate(m_view.get(), TRUE);
    EXPECT_FALSE(mates.m_enabled);
    ASSERT_TRUE(m_doc->NewDocument());
    EXPECT_EQ(TopLevelTexts().size(), 6u) << "the new project's rows";
}

TEST(CObjectsManagerFrameTest, PlacementAndSplitterStartFromTheLayoutRecord)
{
    int splitter = 0;
    WINDOWPLACEMENT none;
    // An untouched record stands for no stored layout. The window then gets the default 900 by 640
    // and the splitter 360; the stored width of 250 is not used.
    const WINDOWPLACEMENT first = CObjectsManagerFrame::InitialPlacement(none, 250, splitter);
    // The size of the Win32 structure: three 4-byte fields, two points of 8 bytes and a rectangle
    // of 16 make 44.
    EXPECT_EQ(first.length, 44u);
    EXPECT_EQ(first.flags, 1u);
    EXPECT_EQ(first.rcNormalPosition.right, 900);
    EXPECT_EQ(first.rcNormalPosition.bottom, 640);
    EXPECT_EQ(splitter, 360);

    WINDOWPLACEMENT stored;
    stored.length = 44;
    // Show command 3 is maximized. The stored rectangle and the width of 250 are taken over, but
    // the window comes back in its normal state.
    stored.showCmd = 3;
    stored.rcNormalPosition = {10, 20, 510, 620};
    const WINDOWPLACEMENT again = CObjectsManagerFrame::InitialPlacement(stored, 250, splitter);
    EXPECT_EQ(again.rcNormalPosition, stored.rcNormalPosition);
    EXPECT_EQ(again.showCmd, 1u) << "applied with show-normal";
    EXPECT_EQ(splitter, 250);

    EXPECT_EQ(CObjectsManagerFrame::SplitterColumnWidth(360, 900), 360);
    // A width below zero or beyond the window falls back to half of it: 900 / 2 = 450. One that
    // fits, such as 360, is kept.
    EXPECT_EQ(CObjectsManagerFrame::SplitterColumnWidth(-1, 900), 450);
    EXPECT_EQ(CObjectsManagerFrame::SplitterColumnWidth(1000, 900), 450);
}
} // namespace

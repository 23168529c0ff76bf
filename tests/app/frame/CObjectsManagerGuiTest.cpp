// GUI test of the objects manager on the toolkit: the floating window opens with the main
// window, shows the model's tree with composed images, renames an object in place through the
// edit box and moves one into a group by dragging it with the mouse, as one undoable edit.
// Each step waits for the window to show its effect, never for a fixed time.
#include "tests/app/frame/MainFrameGuiSession.h"

#include "CWxObjectsManager.h"

#include "app/frame/CObjectInfoPage.h"
#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CObjectsManagerView.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CPointerWatch.h"

#include <gtest/gtest.h>

#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
namespace fs = std::filesystem;

TEST(CObjectsManagerGuiTest, ShowsTheModelRenamesInPlaceAndDragsIntoAGroupUndoably)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("objects-manager-gui");
    const fs::path folder = testFolder.Path();
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();

    // The objects manager opens with the main window, as a fresh layout has it.
    CObjectsManagerFrame* manager = frame->GetMainFrameWnd().GetObjectsManager();
    ASSERT_NE(manager, nullptr);
    auto* window = dynamic_cast<CWxObjectsManager*>(manager->GetWindow());
    ASSERT_NE(window, nullptr);
    window->Raise();
    ASSERT_TRUE(WaitFor([window] { return window->IsShownOnScreen(); }));
    EXPECT_EQ(window->GetTitle(), "Objects Manager");
    wxTreeCtrl& tree = *window->GetTree();
    CObjectsManagerView& view = manager->GetView();

    // A model with a group and a block; the document's notice refills the tree.
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    auto* group = new CGroupObj;
    group->SetName("Group");
    group->ModifyFlags(0, NODE_COLLAPSED);
    doc->GetPackageRoot()->GetInterior()->AddChild(group);
    auto* block = new CCompObj;
    block->SetName("Block");
    doc->GetPackageRoot()->GetInterior()->AddChild(block);
    doc->NotifyUpdate(nullptr, 0x400, nullptr);
    ASSERT_TRUE(WaitFor([&] { return FindWxItem(tree, tree.GetRootItem(), "Block").IsOk(); }));

    // Composed images: the normal list holds the overlays and every kind icon with and
    // without the marker; the state list every appearance, tick and notes combination.
    ASSERT_NE(tree.GetImageList(), nullptr);
    ASSERT_NE(tree.GetStateImageList(), nullptr);
    EXPECT_GE(tree.GetImageList()->GetImageCount(), 3 + 2 * 85);
    EXPECT_EQ(tree.GetStateImageList()->GetImageCount(), 1 + 6 * 2 * 2);
    const wxTreeItemId blockId = FindWxItem(tree, tree.GetRootItem(), "Block");
    EXPECT_EQ(tree.GetItemImage(blockId), 3 + std::max(0, block->GetImageIndex()));
    EXPECT_EQ(tree.GetItemState(blockId),
              CObjectsManagerView::StateImage(CObjectsManagerView::kTypeColour, false, false));
    EXPECT_TRUE(tree.IsBold(FindWxItem(tree, tree.GetRootItem(), "Global Settings")));
    Pump();
    if (const auto shot = KeptPicturePath("tree.png"))
        SaveScreenshot(*window, shot->c_str());

    // Rename in place: the edit box opens on the caret, the typed name is taken on Enter.
    ASSERT_TRUE(view.SelectItem(view.FindItem(block)));
    ASSERT_EQ(doc->GetCurrentObject(), block);
    // The information page beside the tree reports the chosen object after the idle pass.
    (void)app.OnIdle(0);
    EXPECT_GE(window->GetInfoPage().GetText().Find("Block"), 0)
        << window->GetInfoPage().GetText().GetString();
    ASSERT_TRUE(view.EditLabel(view.FindItem(block)));
    ASSERT_TRUE(WaitFor([&] { return tree.GetEditControl() && tree.GetEditControl()->IsShown(); }));
    EXPECT_TRUE(frame->GetMainFrameWnd().AreAcceleratorsTaken());
    wxTextCtrl* edit = tree.GetEditControl();
    edit->SetFocus();
    edit->SelectAll();
    wxUIActionSimulator input;
    input.Text("Heat Sink");
    ASSERT_TRUE(WaitFor([edit] { return edit->GetValue() == "Heat Sink"; }));
    input.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([block] { return block->GetName() == "Heat Sink"; }));
    EXPECT_FALSE(frame->GetMainFrameWnd().AreAcceleratorsTaken());
    ASSERT_TRUE(WaitFor([&] { return FindWxItem(tree, tree.GetRootItem(), "Heat Sink").IsOk(); }));

    // Drag the block onto the group with the mouse.
    const int undoBefore = doc->GetUndo().GetIndex();
    auto labelCentre = [&](const char* text)
    {
        wxRect r;
        EXPECT_TRUE(tree.GetBoundingRect(FindWxItem(tree, tree.GetRootItem(), text), r, true));
        return tree.ClientToScreen(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    };
    {
        // The watch is gone before the session closes the tree.
        CPointerWatch pointer(tree);
        const wxPoint from = labelCentre("Heat Sink");
        const wxPoint to = labelCentre("Group");
        ASSERT_TRUE(pointer.MoveTo(input, from));
        input.MouseDown();
        for (int step = 1; step <= 8 && !view.IsDragging(); ++step)
            ASSERT_TRUE(pointer.MoveTo(input, from + wxPoint(0, (to.y - from.y) * step / 16)));
        ASSERT_TRUE(WaitFor([&] { return view.IsDragging(); }));
        ASSERT_TRUE(pointer.MoveTo(input, to));
        ASSERT_TRUE(WaitFor([&] { return view.GetDropTarget() == group; }));
        input.MouseUp();
    }
    ASSERT_TRUE(WaitFor([&] { return block->GetParent() == group; }));
    EXPECT_FALSE(view.IsDragging());
    EXPECT_EQ(doc->GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc->GetUndo().GetIndex(), undoBefore + 1);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const wxTreeItemId moved = FindWxItem(tree, tree.GetRootItem(), "Heat Sink");
            return moved.IsOk() && tree.GetItemText(tree.GetItemParent(moved)) == "Group";
        }));

    // Undo puts the block back beside the group.
    ASSERT_TRUE(app.GetCommandRoute().OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr));
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const wxTreeItemId back = FindWxItem(tree, tree.GetRootItem(), "Heat Sink");
            return back.IsOk() && tree.GetItemText(tree.GetItemParent(back)) != "Group";
        }));

    // A disabled group shows its icon under the red cross: an image made for the pair. Undo
    // brought back nodes of its own.
    const CGroupObj* interior = doc->GetPackageRoot()->GetInterior();
    for (int i = 0; i < interior->GetChildCount(); ++i)
    {
        CNodeObj* node = interior->GetChild(i);
        if (node->GetName() == "Group")
            node->ModifyFlags(NODE_DISABLED, 0);
        else if (node->GetName() == "Heat Sink")
            node->ModifyFlags(NODE_HIDDEN | NODE_SELECTED, 0);
    }
    doc->NotifyUpdate(nullptr, 0x1000, nullptr);
    const int plain = 3 + 2 * 85;
    ASSERT_TRUE(WaitFor(
        [&] { return tree.GetItemImage(FindWxItem(tree, tree.GetRootItem(), "Group")) >= plain; }));
    EXPECT_EQ(tree.GetItemState(FindWxItem(tree, tree.GetRootItem(), "Heat Sink")),
              CObjectsManagerView::StateImage(CObjectsManagerView::kHiddenLook, true, false));
    if (const auto shot = KeptPicturePath("disabled-group.png"))
    {
        tree.EnsureVisible(FindWxItem(tree, tree.GetRootItem(), "Group"));
        Pump();
        SaveScreenshot(*window, shot->c_str());
    }

    session.Finish();
}

/// The shown top-level X window titled `title` (without a window manager, a child of the
/// root window) and its place in the stack from the bottom; 0 and -1 when there is none.
std::pair<Window, int> FindTopLevel(Display* display, const std::string& title)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::pair<Window, int> found{0, -1};
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name)
        {
            if (title == name)
                found = {children[i], static_cast<int>(i)};
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

TEST(CObjectsManagerGuiTest, ReopenedItIsAToolWindowOfTheMainWindowAboveIt)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("objects-manager-owner-gui");
    RunSession(
        testFolder.Path(),
        [](CAppObj& app, CWxMainFrame& frame)
        {
            // Closed and opened again from the View menu, after the main window showed.
            for (int i = 0; i < 2; ++i)
            {
                app.GetCommandRoute().OnCmdMsg(ID_VIEW_OBJECTSMANAGER, CN_COMMAND, nullptr,
                                               nullptr);
                Pump();
            }
            CObjectsManagerFrame* manager = frame.GetMainFrameWnd().GetObjectsManager();
            ASSERT_NE(manager, nullptr);
            auto* window = dynamic_cast<CWxObjectsManager*>(manager->GetWindow());
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(WaitFor([window] { return window->IsShownOnScreen(); }));

            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            const auto [own, ownPlace] = FindTopLevel(display, "Objects Manager");
            const auto [main, mainPlace] =
                FindTopLevel(display, frame.GetTitle().ToStdString());
            ASSERT_NE(own, 0u);
            ASSERT_NE(main, 0u);
            // It belongs to the main window, as a tool window, which keeps it above.
            Window owner = 0;
            EXPECT_TRUE(XGetTransientForHint(display, own, &owner));
            EXPECT_EQ(owner, main);
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, own, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False),
                                   0, 1, False, XA_ATOM, &type, &format, &items, &after,
                                   &data) == Success &&
                data)
            {
                EXPECT_EQ(items, 1u);
                EXPECT_EQ(*reinterpret_cast<Atom*>(data),
                          XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False));
                XFree(data);
            }
            else
                ADD_FAILURE() << "no window type";
            EXPECT_GT(ownPlace, mainPlace);
            XCloseDisplay(display);
        });
}
} // namespace

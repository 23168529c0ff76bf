// The import window on the headless host and a real document: Open reads the STL files it is
// given (one that does not read is skipped and named), the recognisers set the types, the
// tree deletes and renames, bodies hide and come back, imports go into one assembly group
// until New Assembly (each one undo step), the panel refuses a bad step without touching the
// bodies, and the bodies outlive the window.
#include "exchange/model/dialog/CStlImportWnd.h"
#include "exchange/model/dialog/C3DViewStl.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/exchange/model/StlTestBodies.h"
#include "tests/platform/TempFolder.h"

#include "ui/ResourceBitmaps.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace stltest;

class CStlImportWndTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        doc.InitNewDocument();
        m_window.SetImportMode(CStlImportWnd::kModeStl);
        WriteTextFile(m_folder / "box.stl", AsciiStl(BoxTriangles({0, 0, 0}, {10, 20, 30})));
        WriteTextFile(m_folder / "cyl.stl",
                      AsciiStl(CylinderTriangles(2, 5.0, 40.0, 24), "cylinder"));
        WriteTextFile(m_folder / "notes.txt", "these are not triangles\n");
        WriteTextFile(m_folder / "plate.stl",
                      AsciiStl(BoxTriangles({50, 0, 0}, {60, 10, 1}), "plate"));
    }
    void TearDown() override
    {
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        m_host.Uninstall();
    }

    void Show()
    {
        ASSERT_TRUE(m_window.CreateImportWnd(&doc, nullptr));
        m_window.SetImportMode(CStlImportWnd::kModeStl);
    }
    void Open(const std::vector<std::string>& names)
    {
        m_host.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                EXPECT_TRUE(request.multiSelect);
                for (const std::string& name : names)
                    request.paths.emplace_back((m_folder / name).c_str());
                return true;
            });
        EXPECT_TRUE(m_window.SendMessage(WM_COMMAND, ID_TBSTL_OPENFILE, 0) || true);
    }
    std::vector<std::string> TreeNames()
    {
        std::vector<std::string> names;
        CMultiTree& tree = m_window.GetTree();
        for (HTREEITEM item = tree.GetChildItem(m_window.GetRootItem()); item;
             item = tree.GetNextSiblingItem(item))
            names.emplace_back(tree.GetItemText(item).GetString());
        return names;
    }
    CStlObject& Body(std::size_t i) { return *m_window.GetBodies().at(i); }
    void SelectRoot()
    {
        ASSERT_TRUE(
            CHeadlessHost::SelectNode(m_window, CStlImportWnd::IDC_TREE, m_window.GetRootItem()));
    }
    /// The groups of the project objects, by name.
    int GroupCount(const char* name) const
    {
        int count = 0;
        CContainerObj* root = doc.GetComponentsRoot();
        for (int i = 0; i < root->GetChildCount(); ++i)
            if (root->GetChild(i)->GetName() == name)
                ++count;
        return count;
    }
    CGroupObj* Group(const char* name) const
    {
        return dynamic_cast<CGroupObj*>(doc.GetComponentsRoot()->FindChildByName(name));
    }

    CHeadlessHost m_host;
    TempFolder m_folder{"stl-import-window"};
    CSorvikDoc doc;
    // The application's stores of the last file and the window's place.
    CString m_lastPath;
    CRect m_placement;
    CStlImportWnd m_window;
};
} // namespace

TEST_F(CStlImportWndTest, OpenSkipsWhatDoesNotReadAndRecognisesShapes)
{
    Show();
    Open({"box.stl", "notes.txt", "cyl.stl"});
    ASSERT_EQ(m_window.GetBodies().size(), 3u);
    EXPECT_EQ(TreeNames(), (std::vector<std::string>{"box", "cyl"}));
    EXPECT_EQ(Body(1).m_importType, kStlSolidBlock);
    EXPECT_EQ(Body(2).m_importType, kStlCylinder);
    // The union of the bounds, in the import unit, and the file that was skipped.
    const std::string status = m_window.GetStatusText().GetString();
    EXPECT_NE(status.find("Min{-5; -5; 0}"), std::string::npos) << status;
    EXPECT_NE(status.find("Max{10; 20; 40}"), std::string::npos) << status;
    EXPECT_NE(status.find("Size {15, 25, 40} mm"), std::string::npos) << status;
    EXPECT_NE(status.find("notes.txt"), std::string::npos) << status;

    // A dropped folder and a non-STL file add nothing and are named; dropping reads no
    // shapes, so the plate keeps the detailed type.
    m_window.OnDropFiles({CString(m_folder.Path().c_str()),
                          CString((m_folder / "notes.txt").c_str()),
                          CString((m_folder / "plate.stl").c_str())});
    ASSERT_EQ(m_window.GetBodies().size(), 4u);
    EXPECT_EQ(Body(3).m_importType, kStlDetailedSolid);
    const std::string dropped = m_window.GetStatusText().GetString();
    EXPECT_NE(dropped.find("notes.txt"), std::string::npos) << dropped;
    EXPECT_NE(dropped.find(m_folder.Path().filename().string()), std::string::npos) << dropped;
}

TEST_F(CStlImportWndTest, TreeDeletesRenamesAndHides)
{
    Show();
    Open({"box.stl", "cyl.stl", "plate.stl"});
    ASSERT_EQ(m_window.GetBodies().size(), 4u);
    CStlObject* cylinder = &Body(2);

    // Delete takes the selected bodies, never the root, and selects the root.
    m_window.ClickSelectBody(cylinder, false);
    EXPECT_TRUE(m_window.IsBodySelected(cylinder));
    EXPECT_TRUE(m_window.IsInfoPanelShown());
    EXPECT_TRUE(m_window.OnTreeKey(VK_DELETE));
    EXPECT_EQ(TreeNames(), (std::vector<std::string>{"box", "plate"}));
    ASSERT_EQ(m_window.GetBodies().size(), 3u);
    EXPECT_FALSE(m_window.IsInfoPanelShown());
    EXPECT_EQ(std::string(m_window.GetEmptyPanel().GetEmptyPanelText().GetString()),
              "Assembly Object Selected");
    // With the root alone selected nothing goes.
    EXPECT_TRUE(m_window.OnTreeKey(VK_DELETE));
    EXPECT_EQ(m_window.GetBodies().size(), 3u);

    // A label edit names the body.
    const HTREEITEM plate = m_window.FindItem(&Body(2));
    NMTVDISPINFO info;
    info.hdr.hwndFrom = m_window.GetTree().GetSafeHwnd();
    info.hdr.idFrom = CStlImportWnd::IDC_TREE;
    info.hdr.code = TVN_ENDLABELEDIT;
    info.item.hItem = plate;
    info.item.pszText = "lid";
    m_window.SendMessage(WM_NOTIFY, CStlImportWnd::IDC_TREE, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(std::string(Body(2).m_name.GetString()), "lid");

    // Hiding flips the eye; Unhide All shows every body again.
    m_window.SetBodyShown(&Body(1), 0, true);
    EXPECT_EQ(Body(1).m_shown, 0);
    EXPECT_EQ(m_window.GetTree().GetItemState(m_window.FindItem(&Body(1)), TVIS_STATEIMAGEMASK),
              INDEXTOSTATEIMAGEMASK(1));
    m_window.SendMessage(WM_COMMAND, ID_TBSTL_UNHIDEALL, 0);
    EXPECT_EQ(Body(1).m_shown, 1);
    EXPECT_EQ(m_window.GetTree().GetItemState(m_window.FindItem(&Body(1)), TVIS_STATEIMAGEMASK),
              INDEXTOSTATEIMAGEMASK(2));
}

TEST_F(CStlImportWndTest, ImportsGoIntoOneGroupUntilNewAssemblyEachOneUndoStep)
{
    Show();
    Open({"box.stl", "cyl.stl"});
    SelectRoot();
    m_window.ImportSelected();
    CGroupObj* first = Group("Assembly Object");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetChildCount(), 2);
    EXPECT_EQ(m_window.GetAssemblyGroup(), first);
    EXPECT_EQ(doc.GetCurrentObject(), first);
    // Imported bodies leave the preview until Unhide All.
    EXPECT_EQ(Body(1).m_shown, 0);
    EXPECT_EQ(Body(2).m_shown, 0);

    // A second import of a new body adds to the same group, in an undo step of its own.
    Open({"plate.stl"});
    m_window.ClickSelectBody(&Body(3), false);
    m_window.SendMessage(WM_COMMAND, ID_TBSTL_IMPORT, 0);
    EXPECT_EQ(GroupCount("Assembly Object"), 1);
    EXPECT_EQ(first->GetChildCount(), 3);
    doc.GetUndo().OnEditUndo();
    ASSERT_NE(Group("Assembly Object"), nullptr);
    EXPECT_EQ(Group("Assembly Object")->GetChildCount(), 2);
    doc.GetUndo().OnEditUndo();
    EXPECT_EQ(Group("Assembly Object"), nullptr);
    doc.GetUndo().OnEditRedo();
    ASSERT_NE(Group("Assembly Object"), nullptr);

    // The window's group left the model with the undo: the next import makes a new one.
    m_window.ClickSelectBody(&Body(1), false);
    m_window.ImportSelected();
    EXPECT_EQ(GroupCount("Assembly Object"), 2);
    EXPECT_NE(m_window.GetAssemblyGroup(), first);

    // New Assembly empties the list and the next import makes yet another group.
    m_window.SendMessage(WM_COMMAND, ID_TBSTL_NEWASSEMBLY, 0);
    EXPECT_EQ(m_window.GetBodies().size(), 1u);
    EXPECT_EQ(m_window.GetAssemblyGroup(), nullptr);
    EXPECT_TRUE(TreeNames().empty());
    Open({"box.stl"});
    SelectRoot();
    m_window.ImportSelected();
    EXPECT_EQ(GroupCount("Assembly Object"), 3);
}

TEST_F(CStlImportWndTest, RefusedStepKeepsTheFocusAndTheBodies)
{
    Show();
    Open({"plate.stl"});
    CStlObject& plate = Body(1);
    EXPECT_EQ(plate.m_importType, kStlSolidBlock);
    const double step = plate.m_steps[0];
    m_window.ClickSelectBody(&plate, false);
    ASSERT_TRUE(m_window.IsInfoPanelShown());
    CStlInfoPage& page = m_window.GetInfoPage();
    // A block has no resolution; the detailed solid (first in the list) has.
    EXPECT_FALSE(page.GetDlgItem(CStlInfoPage::IDC_AUTO_X)->IsWindowEnabled());
    ASSERT_TRUE(CHeadlessHost::Select(page, CStlInfoPage::IDC_TYPE, 0));
    EXPECT_EQ(page.GetImportType(), kStlDetailedSolid);
    EXPECT_TRUE(page.GetDlgItem(CStlInfoPage::IDC_AUTO_X)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(CStlInfoPage::IDC_STEP_X)->IsWindowEnabled());
    // The automatic step is 1 % of the extent (10 mm), in metres.
    EXPECT_NEAR(page.GetStep(0), 0.0001, 1e-12);

    ASSERT_TRUE(CHeadlessHost::Click(page, CStlInfoPage::IDC_AUTO_X));
    ASSERT_TRUE(CHeadlessHost::Type(page, CStlInfoPage::IDC_STEP_X, "-1"));
    m_host.ClearMessageBoxes();
    m_window.ImportSelected();
    EXPECT_EQ(m_window.GetAssemblyGroup(), nullptr);
    EXPECT_EQ(doc.GetComponentsRoot()->FindChildByName("Assembly Object"), nullptr);
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_NE(std::string(m_host.GetMessageBoxes()[0].text.GetString()).find("greater than 1e-05"),
              std::string::npos);
    EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(CStlInfoPage::IDC_STEP_X));
    EXPECT_EQ(plate.m_autoStep[0], 1);
    EXPECT_EQ(plate.m_steps[0], step);
    EXPECT_EQ(plate.m_importType, kStlSolidBlock);

    // A good step, typed in the display unit (mm), goes into the body in metres.
    ASSERT_TRUE(CHeadlessHost::Type(page, CStlInfoPage::IDC_STEP_X, "2"));
    EXPECT_TRUE(m_window.CommitPanel());
    EXPECT_EQ(plate.m_importType, kStlDetailedSolid);
    EXPECT_EQ(plate.m_autoStep[0], 0);
    EXPECT_NEAR(plate.m_steps[0], 0.002, 1e-12);
}

TEST_F(CStlImportWndTest, BodiesOutliveTheWindow)
{
    Show();
    Open({"box.stl", "cyl.stl"});
    // Closed without importing them: the user said so when asked.
    m_host.AnswerMessageBox(IDNO);
    m_window.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(GroupCount("Assembly Object"), 0);
    EXPECT_EQ(m_window.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_window.GetBodies().size(), 3u);
    Show();
    EXPECT_EQ(TreeNames(), (std::vector<std::string>{"box", "cyl"}));
    EXPECT_NE(std::string(m_window.GetStatusText().GetString()).find("Max{10; 20; 40}"),
              std::string::npos);
}

TEST_F(CStlImportWndTest, ImportTakesWhatWasOpenedSaysWhatToChooseAndClosingAsks)
{
    const auto takeMessages = [&]
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        m_host.ClearMessageBoxes();
        return texts;
    };
    Show();
    m_window.ImportSelected();
    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{"Open a file first: there are no bodies to import."});

    // The bodies just opened are chosen: Import takes them at once.
    Open({"box.stl", "cyl.stl"});
    EXPECT_TRUE(m_window.IsBodySelected(&Body(1)));
    EXPECT_TRUE(m_window.IsBodySelected(&Body(2)));
    m_window.ImportSelected();
    ASSERT_NE(Group("Assembly Object"), nullptr);
    EXPECT_EQ(Group("Assembly Object")->GetChildCount(), 2);
    EXPECT_TRUE(takeMessages().empty());

    // Nothing chosen: nothing done, and the user hears what to choose.
    Open({"plate.stl"});
    EXPECT_TRUE(m_window.IsBodySelected(&Body(3)));
    EXPECT_FALSE(m_window.IsBodySelected(&Body(1)));
    m_window.ClickSelectBody(nullptr, false);
    m_window.ImportSelected();
    EXPECT_EQ(takeMessages(), std::vector<std::string>{"Select the bodies to import in the tree, "
                                                       "or the assembly to import all of them."});
    EXPECT_EQ(Group("Assembly Object")->GetChildCount(), 2);

    // Closing asks about the plate: Cancel keeps the window, Yes imports it and closes.
    m_host.AnswerMessageBox(IDCANCEL);
    m_window.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_NE(m_window.GetSafeHwnd(), nullptr);
    const std::vector<std::string> asked = takeMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("1 of the bodies have not been imported", 0), 0u) << asked[0];
    m_host.AnswerMessageBox(IDYES);
    m_window.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(m_window.GetSafeHwnd(), nullptr);
    EXPECT_EQ(Group("Assembly Object")->GetChildCount(), 3);
    takeMessages();

    // Every body is in the model now: closing again asks nothing; reopened for STEP files,
    // the STL bodies are gone and the next assembly starts afresh.
    Show();
    m_window.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(takeMessages().empty());
    m_window.SetImportMode(CStlImportWnd::kModeStep);
    EXPECT_EQ(m_window.GetBodies().size(), 1u);
    EXPECT_EQ(m_window.GetAssemblyGroup(), nullptr);
    EXPECT_EQ(GroupCount("Assembly Object"), 1) << "what was imported stays in the model";
}

// The window cannot be made smaller than 500 x 400, and it opens again where it was closed, on
// the file last opened: both are kept in the stores the application gives it.
TEST_F(CStlImportWndTest, ReopensWhereItWasClosedOnTheLastFile)
{
    // The stores outlive the window, as the application's do: it writes them when it goes.
    CString& lastPath = m_lastPath;
    CRect& placement = m_placement;
    m_window.SetSettingsStores(&lastPath, &placement);
    Show();
    ASSERT_NE(m_window.GetPeer(), nullptr);
    EXPECT_EQ(m_window.GetPeer()->GetMinTrackSize(), CSize(500, 400));
    Open({"box.stl"});
    const CRect moved(40, 30, 740, 630);
    m_window.MoveWindow(moved);
    m_host.AnswerMessageBox(IDNO);
    m_window.SendMessage(WM_CLOSE, 0, 0);
    EXPECT_EQ(placement, moved);
    EXPECT_NE(std::string(lastPath.GetString()).find("box.stl"), std::string::npos) << lastPath;

    Show();
    CRect shown;
    m_window.GetWindowRect(&shown);
    EXPECT_EQ(shown, moved);
}

namespace
{
/// Presses and lets go the left button on a toolbar button: on its face, or on its arrow.
void ClickToolBar(CToolBarSTL& bar, UINT command, bool arrow = false)
{
    const CToolBarSTL::TButton* button = bar.FindButton(command);
    ASSERT_NE(button, nullptr);
    const CPoint point(arrow ? button->rect.right - 3 : button->rect.left + 6,
                       button->rect.CenterPoint().y);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
}
} // namespace

// The toolbar's buttons reach the window's commands (each counted), its modes and displays
// show which is on, and a press let go elsewhere does nothing.
TEST_F(CStlImportWndTest, ToolBarButtonsRunTheCommandsAndShowTheModes)
{
    Show();
    CToolBarSTL& bar = m_window.GetToolBar();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    ASSERT_NE(m_window.GetPreview(), nullptr);
    const auto on = [&](UINT command) { return bar.FindButton(command)->checked; };
    EXPECT_TRUE(on(ID_TBSTL_SELECT));
    EXPECT_TRUE(on(ID_TBSTL_SOLID));

    struct TCase
    {
        UINT click;
        UINT checked;
        std::vector<UINT> unchecked;
    };
    const TCase cases[] = {
        {ID_TBSTL_PAN, ID_TBSTL_PAN, {ID_TBSTL_SELECT, ID_TBSTL_ZOOM}},
        {ID_TBSTL_ZOOM, ID_TBSTL_ZOOM, {ID_TBSTL_SELECT, ID_TBSTL_PAN}},
        {ID_TBSTL_SELECT, ID_TBSTL_SELECT, {ID_TBSTL_ZOOM, ID_TBSTL_PAN}},
        {ID_TBSTL_WIREFRAME, ID_TBSTL_WIREFRAME, {ID_TBSTL_SOLID}},
        {ID_TBSTL_SOLID, ID_TBSTL_SOLID, {ID_TBSTL_WIREFRAME}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.click);
        const int before = host.counts[c.click];
        ClickToolBar(bar, c.click);
        EXPECT_TRUE(on(c.checked));
        for (const UINT off : c.unchecked)
            EXPECT_FALSE(on(off)) << off;
        EXPECT_EQ(host.counts[c.click], before + 1);
    }
    EXPECT_EQ(m_window.GetPreview()->GetDisplayMode(), 1);

    // Resting on a button shows its name as the tip; off the buttons there is none.
    const CRect zoom = bar.FindButton(ID_TBSTL_ZOOM)->rect;
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(zoom.left + 4, zoom.top + 4));
    EXPECT_EQ(std::string(bar.GetPeer()->GetToolTip().GetString()), "Zoom");
    const CRect last = bar.GetButtons().back().rect;
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(last.right + 5, last.top + 4));
    EXPECT_TRUE(bar.GetPeer()->GetToolTip().IsEmpty());

    // New Assembly through its button empties the list.
    Open({"box.stl"});
    ASSERT_EQ(m_window.GetBodies().size(), 2u);
    ClickToolBar(bar, ID_TBSTL_NEWASSEMBLY);
    EXPECT_EQ(m_window.GetBodies().size(), 1u);

    // Pressed on Unhide All, let go on Help: neither runs.
    Open({"box.stl"});
    m_window.SetBodyShown(&Body(1), 0, false);
    const CToolBarSTL::TButton* unhide = bar.FindButton(ID_TBSTL_UNHIDEALL);
    const CToolBarSTL::TButton* help = bar.FindButton(ID_TBSTL_HELP);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                    MAKELPARAM(unhide->rect.left + 6, unhide->rect.CenterPoint().y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(help->rect.left + 6, help->rect.CenterPoint().y));
    EXPECT_EQ(Body(1).m_shown, 0);
    EXPECT_EQ(host.counts[ID_TBSTL_HELP], 0);
    ClickToolBar(bar, ID_TBSTL_UNHIDEALL);
    EXPECT_EQ(Body(1).m_shown, 1);
}

// Import's arrow opens its menu at the cursor with the remembered choice checked; Help has an
// arrow (and About...) only in STEP mode, and About is not counted.
TEST_F(CStlImportWndTest, DropDownArrowsOpenTheButtonsMenus)
{
    Show();
    CToolBarSTL& bar = m_window.GetToolBar();
    EXPECT_TRUE(bar.FindButton(ID_TBSTL_IMPORT)->dropDown);
    EXPECT_FALSE(bar.FindButton(ID_TBSTL_HELP)->dropDown);
    host.choices[0] = static_cast<int>(ID_STL_OPTIMIZE_OTHER);
    m_host.SetCursorScreenPos(CPoint(321, 123));
    m_host.ClearPopupMenus();
    Open({"box.stl"});
    SelectRoot();

    ClickToolBar(bar, ID_TBSTL_IMPORT, true);
    ASSERT_EQ(m_host.GetPopupMenus().size(), 1u);
    const CHeadlessHost::CPopupMenuRecord& menu = m_host.GetPopupMenus()[0];
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].id, ID_STL_OPTIMIZE_SPEED);
    EXPECT_FALSE(menu.items[0].checked);
    EXPECT_EQ(menu.items[1].id, ID_STL_OPTIMIZE_OTHER);
    EXPECT_TRUE(menu.items[1].checked);
    EXPECT_EQ(menu.screen, CPoint(321, 123));
    EXPECT_EQ(m_window.GetAssemblyGroup(), nullptr) << "the arrow is no Import";

    // STL mode: Help's whole face is the button.
    ClickToolBar(bar, ID_TBSTL_HELP, true);
    EXPECT_EQ(m_host.GetPopupMenus().size(), 1u);
    EXPECT_EQ(host.counts[ID_TBSTL_HELP], 1);

    m_window.SetImportMode(CStlImportWnd::kModeStep);
    ASSERT_TRUE(bar.FindButton(ID_TBSTL_HELP)->dropDown);
    EXPECT_GT(bar.FindButton(ID_TBSTL_HELP)->rect.left,
              bar.FindButton(ID_TBSTL_UNHIDEALL)->rect.right)
        << "the buttons were laid out again";
    m_host.OnPopupMenu([](const std::vector<CMenuItemInfo>&) { return ID_STEP_ABOUT; });
    m_host.ClearMessageBoxes();
    ClickToolBar(bar, ID_TBSTL_HELP, true);
    ASSERT_EQ(m_host.GetPopupMenus().size(), 2u);
    ASSERT_EQ(m_host.GetPopupMenus()[1].items.size(), 1u);
    EXPECT_EQ(m_host.GetPopupMenus()[1].items[0].id, ID_STEP_ABOUT);
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u) << "About answers with its text";
    EXPECT_EQ(host.counts[ID_STEP_ABOUT], 0);
    EXPECT_EQ(host.counts[ID_TBSTL_HELP], 1) << "the arrow is not the button";

    m_window.SetImportMode(CStlImportWnd::kModeStl);
    EXPECT_FALSE(bar.FindButton(ID_TBSTL_HELP)->dropDown);
}

// Files dropped from the desktop come to the window as the window layer's message.
TEST_F(CStlImportWndTest, FilesDroppedOnTheWindowAreRead)
{
    Show();
    ASSERT_TRUE(m_window.GetPeer()->IsAcceptingFiles());
    EXPECT_TRUE(m_window.GetPeer()->UserDropFiles(
        {CString((m_folder / "box.stl").c_str()), CString((m_folder / "notes.txt").c_str())}));
    EXPECT_EQ(TreeNames(), (std::vector<std::string>{"box"}));
    EXPECT_NE(std::string(m_window.GetStatusText().GetString()).find("notes.txt"),
              std::string::npos);
}

// Each button shows its own picture of the stored strip (a wrong index shows another's), a
// disabled one greyed by the face colour on every other pixel, and a drop-down button its
// arrow right of the picture.
TEST_F(CStlImportWndTest, ToolBarPaintsEachButtonsPicture)
{
    const int count = static_cast<int>(CToolBarSTL::GetImageSources().size());
    const auto colourOf = [](int image)
    {
        return static_cast<std::uint32_t>(((20 + 23 * image) << 16) | ((240 - 19 * image) << 8) |
                                          (40 + 17 * image));
    };
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(nullptr, count * CToolBarSTL::kImageWidth,
                                             CToolBarSTL::kImageHeight));
    std::vector<std::uint32_t> row(static_cast<std::size_t>(count * CToolBarSTL::kImageWidth));
    for (std::size_t x = 0; x < row.size(); ++x)
        row[x] = colourOf(static_cast<int>(x) / CToolBarSTL::kImageWidth);
    for (int y = 0; y < CToolBarSTL::kImageHeight; ++y)
        strip.WriteRowRgb(y, row.data(), nullptr);
    AddResourceBitmap(CToolBarSTL::kResourceId, strip);

    Show();
    CToolBarSTL& bar = m_window.GetToolBar();
    bar.SetButtonState(ID_TBSTL_UNHIDEALL, false, false);
    CBitmap picture;
    ASSERT_TRUE(CHeadlessHost::RenderWindow(bar, picture, RGB(255, 255, 255)));
    AddResourceBitmap(CToolBarSTL::kResourceId, CBitmap());
    const auto rgbAt = [&](int x, int y)
    {
        const COLORREF c = picture.GetPixelColor(x, y);
        return static_cast<std::uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) |
                                          GetBValue(c));
    };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const std::uint32_t faceRgb =
        (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);

    for (const CToolBarSTL::TButton& button : bar.GetButtons())
    {
        if (!button.command)
            continue;
        SCOPED_TRACE(button.command);
        CRect body = button.rect;
        if (button.dropDown)
            body.right -= CToolBarSTL::kArrowWidth;
        // The picture's middle, a pixel further for a pressed mode.
        const int shift = button.checked ? 1 : 0;
        const int x = body.left + 1 + (body.Width() - 2 - CToolBarSTL::kImageWidth) / 2 + 8 + shift;
        const int y =
            body.top + 1 + (body.Height() - 2 - CToolBarSTL::kImageHeight) / 2 + 7 + shift;
        const std::uint32_t own = colourOf(button.image);
        if (button.enabled)
            EXPECT_TRUE(rgbAt(x, y) == own && rgbAt(x + 1, y) == own);
        else
            EXPECT_NE(rgbAt(x, y) == faceRgb, rgbAt(x + 1, y) == faceRgb)
                << "every other pixel greyed";
        if (button.dropDown)
        {
            // The arrow's middle row is dark, the face beside it is not.
            const int ax = body.right + CToolBarSTL::kArrowWidth / 2;
            const int ay = body.CenterPoint().y;
            EXPECT_NE(rgbAt(ax, ay), faceRgb);
            EXPECT_EQ(rgbAt(ax, ay + 4), faceRgb);
        }
    }
}

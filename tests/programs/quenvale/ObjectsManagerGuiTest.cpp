// The objects manager of the real program on a result: B opens it with the component tree;
// clicking the block's label makes it current (the 3-D frame highlights it and the right pane
// describes it); a press of the pointer on the left part of its icon hides it in the 3-D
// frame; a line mark-up from the 3-D frame's menu command shows over the picture. The screen
// is saved for a look.
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "viewer/views/objman/CObjectsManagerView.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>

using namespace plotfile_test;

namespace objects_manager_gui
{
using namespace quenvale_gui;

class CObjectsManagerGuiTest : public CViewerGuiTest
{
protected:
    quenvale::CWxFloatingFrame* FrameOf(EFloatingFrameKind kind) const
    {
        for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
            if (frame->GetKind() == kind)
                return dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        return nullptr;
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            wxYield();
            wxMilliSleep(10);
        }
    }
    /// The screen rectangle of the shown pop-up window (a menu) that holds a point, or an empty
    /// one.
    static wxRect PopupAt(const wxPoint& point)
    {
        for (const wxRect& rect : ShownPopups())
            if (rect.Contains(point))
                return rect;
        return {};
    }
    /// The shown pop-up window that begins at a menu's right side (its submenu), or an empty
    /// rectangle.
    static wxRect PopupRightOf(const wxRect& menu)
    {
        for (const wxRect& rect : ShownPopups())
            if (rect.x >= menu.x + menu.width / 2 && rect != menu)
                return rect;
        return {};
    }
    static std::vector<wxRect> ShownPopups()
    {
        std::vector<wxRect> popups;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return popups;
        Window root = DefaultRootWindow(display);
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count))
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable && attributes.override_redirect)
                    popups.emplace_back(attributes.x, attributes.y, attributes.width,
                                        attributes.height);
            }
            XFree(children);
        }
        XCloseDisplay(display);
        return popups;
    }
    /// The screen point of a node's label in the tree.
    static wxPoint LabelOnScreen(quenvale::CObjectsManagerView& view, const CObjManNode* node,
                                 int dx = 0)
    {
        CRect rect;
        if (!view.GetItemRect(view.FindItem(node), &rect, TRUE))
            return wxPoint(-1, -1);
        CPoint point(rect.left + dx, rect.CenterPoint().y);
        view.ClientToScreen(&point);
        return wxPoint(point.x, point.y);
    }
};

TEST_F(CObjectsManagerGuiTest, TreeSelectionHidingAndAMarkUp)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    quenvale::CWxFloatingFrame* model = FrameOf(EFloatingFrameKind::Model);
    ASSERT_TRUE(model && model->GetSceneView());
    Settle();

    // B opens the objects manager.
    wxUIActionSimulator input;
    m_frame->Raise();
    m_frame->SetFocus();
    Settle();
    ASSERT_EQ(FrameOf(EFloatingFrameKind::ObjectsManager), nullptr);
    input.Char('b');
    Settle();
    quenvale::CWxFloatingFrame* manager = FrameOf(EFloatingFrameKind::ObjectsManager);
    ASSERT_TRUE(manager);
    quenvale::CObjectsManagerView* view = manager->GetObjectsManagerView();
    ASSERT_TRUE(view);
    manager->SetSize(500, 300, 640, 420);
    manager->Raise();
    Settle();
    CObjManGroup* components = doc->GetComponentsRoot();
    ASSERT_TRUE(components && components->GetChildCount() == 1);
    CObjManNode* block = components->GetChild(0);
    // The block's item is shown (its group open).
    components->ModifyFlags(CObjManNode::kCollapsed, 0);
    doc->NotifyViews(nullptr, CPlot3DDoc::hintObjectLook);
    Settle();
    ASSERT_NE(view->FindItem(block), nullptr);
    view->EnsureVisible(view->FindItem(block));
    Settle();

    // A click on its label makes it current; the pane describes it.
    input.MouseMove(LabelOnScreen(*view, block, 8));
    input.MouseClick();
    Settle();
    EXPECT_EQ(doc->GetCurrentObject(), block);
    wxHtmlWindow* pane = nullptr;
    for (wxWindow* child : manager->GetChildren().front()->GetChildren())
        if (auto* html = dynamic_cast<wxHtmlWindow*>(child))
            pane = html;
    ASSERT_TRUE(pane);
    const std::string text = pane->ToText().utf8_string();
    EXPECT_NE(text.find("block"), std::string::npos) << text;
    EXPECT_NE(text.find("Object position and size"), std::string::npos) << text;
    SaveWholeScreen((std::filesystem::temp_directory_path() / "objman-selected.ppm").string());

    // A press of the real pointer on the left part of its icon hides it; again shows it.
    CRect label;
    ASSERT_TRUE(view->GetItemRect(view->FindItem(block), &label, TRUE));
    CPoint icon(label.left - quenvale::CObjectsManagerView::kImageSize.cx + 5,
                label.CenterPoint().y);
    view->ClientToScreen(&icon);
    input.MouseMove(wxPoint(icon.x, icon.y));
    input.MouseClick();
    Settle();
    EXPECT_TRUE(block->HasFlags(CObjManNode::kHidden));
    SaveWholeScreen((std::filesystem::temp_directory_path() / "objman-hidden.ppm").string());
    // (Past the double-click time: a second press soon after would be a double click.)
    wxMilliSleep(1000);
    input.MouseClick();
    Settle();
    EXPECT_FALSE(block->HasFlags(CObjManNode::kHidden));

    // "Mark Up Image/Insert Text" from the 3-D frame's context menu with the real pointer: the
    // menu opens at the pointer, its fourth row opens the submenu, whose first row is the
    // command; its properties dialog takes the typed text and its OK. The mark-up appears in the
    // tree and over the picture. Rows are found from the menus' own windows; the clicks go in
    // from timers, as the menu and the dialog run their own loops.
    CPlot3DViewScene* scene = model->GetSceneView();
    CRect client;
    scene->GetClientRect(&client);
    CPoint centre = client.CenterPoint();
    scene->ClientToScreen(&centre);
    bool menuShot = false;
    wxTimer menuClicks;
    menuClicks.Bind(
        wxEVT_TIMER,
        [&](wxTimerEvent&)
        {
            SaveWholeScreen(
                (std::filesystem::temp_directory_path() / "objman-3d-menu.ppm").string());
            menuShot = true;
            wxUIActionSimulator pointer;
            const wxRect menu = PopupAt(wxPoint(centre.x + 2, centre.y + 2));
            if (menu.IsEmpty())
                return;
            // Five rows: the fourth is "Mark Up Image".
            pointer.MouseMove(wxPoint(menu.x + menu.width / 3, menu.y + menu.height * 7 / 10));
            Settle();
            wxMilliSleep(600);
            Settle();
            const wxRect sub = PopupRightOf(menu);
            if (sub.IsEmpty())
                return;
            // Three rows: the first is "Insert &Text".
            pointer.MouseMove(wxPoint(sub.x + 10, menu.y + menu.height * 7 / 10));
            Settle();
            pointer.MouseMove(wxPoint(sub.x + sub.width / 3, sub.y + sub.height / 6));
            Settle();
            pointer.MouseClick();
        });
    wxString dialogTitle;
    wxSize colourButton;
    wxTimer dialogKeys;
    dialogKeys.Bind(
        wxEVT_TIMER,
        [&](wxTimerEvent&)
        {
            wxWindow* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (window->IsShown() && window->GetLabel() == "Properties")
                    dialog = window;
            if (!dialog)
                return;
            dialogKeys.Stop();
            dialogTitle = dialog->GetLabel();
            // Its colour button is big enough to see and press.
            if (wxWindow* colour = dialog->FindWindow(1436))
                colourButton = colour->GetSize();
            if (wxWindow* edit = dialog->FindWindow(1437))
                edit->SetFocus();
            Settle();
            wxUIActionSimulator().Text("Inlet side");
            Settle();
            SaveWholeScreen(
                (std::filesystem::temp_directory_path() / "objman-3d-text.ppm").string());
            if (wxWindow* ok = dialog->FindWindow(IDOK))
            {
                wxCommandEvent press(wxEVT_BUTTON, IDOK);
                press.SetEventObject(ok);
                ok->GetEventHandler()->ProcessEvent(press);
            }
        });
    menuClicks.StartOnce(700);
    dialogKeys.Start(250);
    input.MouseMove(wxPoint(centre.x, centre.y));
    Settle();
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    for (int i = 0; i < 500 && doc->GetMarkUps()->GetChildCount() == 0; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
    Settle();
    EXPECT_TRUE(menuShot) << "the menu's loop ran";
    EXPECT_EQ(dialogTitle, "Properties");
    EXPECT_GE(colourButton.x, 20);
    EXPECT_GE(colourButton.y, 12);
    ASSERT_EQ(doc->GetMarkUps()->GetChildCount(), 1);
    auto* mark = dynamic_cast<CObjManLabel*>(doc->GetMarkUps()->GetChild(0));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->GetKind(), CObjManLabel::kText);
    EXPECT_EQ(std::string(mark->GetText().GetString()), "Inlet side");
    EXPECT_NE(view->FindItem(mark), nullptr);
    SaveWholeScreen((std::filesystem::temp_directory_path() / "objman-markup.ppm").string());
}
} // namespace objects_manager_gui

namespace objects_manager_gui
{
// The tree's context menu with the real pointer: a right click on the block's label pops up
// the menu, whose mnemonic H hides the block; F2 on a mark-up edits its label, where the
// program's letter keys reach the edit box; Escape in the tree closes the frame.
TEST_F(CObjectsManagerGuiTest, ContextMenuLabelEditAndEscape)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(BlockModel()));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    Settle();
    ASSERT_TRUE(m_frame->RunCommand(33062));
    Settle();
    quenvale::CWxFloatingFrame* manager = FrameOf(EFloatingFrameKind::ObjectsManager);
    ASSERT_TRUE(manager);
    quenvale::CObjectsManagerView* view = manager->GetObjectsManagerView();
    ASSERT_TRUE(view);
    manager->SetSize(500, 300, 640, 420);
    manager->Raise();
    CObjManGroup* components = doc->GetComponentsRoot();
    ASSERT_TRUE(components && components->GetChildCount() == 1);
    CObjManNode* block = components->GetChild(0);
    components->ModifyFlags(CObjManNode::kCollapsed, 0);
    doc->NotifyViews(nullptr, CPlot3DDoc::hintObjectLook);
    Settle();
    ASSERT_NE(view->FindItem(block), nullptr);

    // The menu shows while the pointer's button is up; H (its "&Hide") hides the block. The
    // keys go in from a timer, as the menu runs its own loop.
    wxUIActionSimulator input;
    input.MouseMove(LabelOnScreen(*view, block, 8));
    Settle();
    bool shot = false;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER,
              [&](wxTimerEvent&)
              {
                  SaveWholeScreen(
                      (std::filesystem::temp_directory_path() / "objman-menu.ppm").string());
                  shot = true;
                  wxUIActionSimulator().Char('h');
              });
    keys.StartOnce(700);
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    for (int i = 0; i < 200 && !block->HasFlags(CObjManNode::kHidden); ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_TRUE(shot) << "the menu's loop ran";
    EXPECT_TRUE(block->HasFlags(CObjManNode::kHidden));
    EXPECT_EQ(view->NodeOf(view->GetTargetItem()), block);

    // "Results Table/New Table..." (B, then N) opens "Create Results Table" on a table of
    // the block; its OK (Enter) puts the table into "Tables".
    ASSERT_EQ(doc->GetTables()->GetChildCount(), 0);
    wxString dialogTitle;
    wxTimer menuKeys;
    menuKeys.Bind(wxEVT_TIMER,
                  [&](wxTimerEvent&)
                  {
                      wxUIActionSimulator keys;
                      keys.Char('b');
                      wxMilliSleep(200);
                      keys.Char('n');
                  });
    wxTimer dialogKeys;
    dialogKeys.Bind(
        wxEVT_TIMER,
        [&](wxTimerEvent&)
        {
            for (wxWindow* window : wxTopLevelWindows)
                if (window->IsShown() && window->GetLabel() == "Create Results Table")
                {
                    dialogTitle = window->GetLabel();
                    SaveWholeScreen(
                        (std::filesystem::temp_directory_path() / "objman-new-table.ppm").string());
                    window->Raise();
                }
            wxUIActionSimulator().Char(WXK_RETURN);
        });
    menuKeys.StartOnce(700);
    dialogKeys.StartOnce(2000);
    input.MouseMove(LabelOnScreen(*view, block, 8));
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    for (int i = 0; i < 400 && doc->GetTables()->GetChildCount() == 0; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_EQ(dialogTitle, "Create Results Table");
    ASSERT_EQ(doc->GetTables()->GetChildCount(), 1);
    auto* table = dynamic_cast<CObjManTable*>(doc->GetTables()->GetChild(0));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetObjectPathCount(), 1);
    EXPECT_EQ(table->GetObjectPath(0), block->GetPath());

    // A mark-up renamed through its label: the letters the program takes elsewhere (B opens
    // the objects manager, M the measure panel) go into the box.
    CObjManLabel* label = doc->AddMarkUpLabel({20, 20}, CObjManLabel::kLine);
    ASSERT_TRUE(label);
    Settle();
    doc->SetCurrentObject(label);
    Settle();
    view->SetFocus();
    Settle();
    input.Char(WXK_F2);
    Settle();
    EXPECT_TRUE(view->IsEditingLabel());
    input.Text("bm");
    input.Char(WXK_RETURN);
    Settle();
    EXPECT_EQ(label->GetName(), "bm");
    EXPECT_FALSE(view->IsEditingLabel());
    EXPECT_EQ(FrameOf(EFloatingFrameKind::ObjectsManager), manager);

    // Escape in the tree closes the frame.
    view->SetFocus();
    Settle();
    input.Char(WXK_ESCAPE);
    Settle();
    EXPECT_EQ(FrameOf(EFloatingFrameKind::ObjectsManager), nullptr);
}

// A results table of a result of three steps, made current, shows each step's own highest
// temperature of the block in the right pane (the other steps are visited for it), and the
// loaded step stays the one shown. The screen is saved for a look.
TEST_F(CObjectsManagerGuiTest, ATransientResultsTableShowsEveryStepsValues)
{
    ASSERT_NO_FATAL_FAILURE(StartOn(RichModel(3)));
    CPlot3DDoc* doc = m_viewer->GetDocument();
    ASSERT_TRUE(doc && doc->GetTimeStepCount() == 3);
    ASSERT_TRUE(m_frame->RunCommand(33062));
    Settle();
    quenvale::CWxFloatingFrame* manager = FrameOf(EFloatingFrameKind::ObjectsManager);
    ASSERT_TRUE(manager);
    manager->SetSize(300, 300, 760, 420);
    manager->Raise();
    Settle();
    auto table = std::make_unique<CObjManTable>(doc->GetTables());
    table->SetName("Hottest");
    table->SetParamCodes({2});
    table->AddObjectPath("/" + doc->GetComponentsRoot()->GetChild(0)->GetName());
    table->SetGroupBy(CObjManTable::kByParameter);
    ASSERT_NE(doc->AddTable(std::move(table)), nullptr);
    Settle();
    wxHtmlWindow* pane = nullptr;
    for (wxWindow* child : manager->GetChildren().front()->GetChildren())
        if (auto* html = dynamic_cast<wxHtmlWindow*>(child))
            pane = html;
    ASSERT_TRUE(pane);
    const std::string text = pane->ToText().utf8_string();
    EXPECT_NE(text.find("Hottest"), std::string::npos) << text;
    EXPECT_NE(text.find("Max T"), std::string::npos) << text;
    EXPECT_EQ(text.find("N/A"), std::string::npos) << text;
    EXPECT_EQ(doc->GetCurrentTimeStep(), 0);
    SaveWholeScreen(
        (std::filesystem::temp_directory_path() / "objman-transient-table.ppm").string());
}
} // namespace objects_manager_gui

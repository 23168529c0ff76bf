// GUI test of the main window on the toolkit: its menus route, its accelerators are installed,
// its toolbar rows and parameters bar's slot are docked, the client panels and status line
// show, and the layout survives a restart through the profile.
#include "tests/app/AppTestSupport.h"

#include "CWxMainFrame.h"
#include "common/wx/CWxStatusBar.h"

#include "app/frame/CMainFrameLayout.h"
#include "app/frame/CParametersBar.h"
#include "app/frame/CProjPanelView.h"
#include "app/frame/MainMenu.h"

#include "document/CSorvikDoc.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DView.h"

#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/wx/CWxPeer.h"

#include "ui/NumericExchange.h"

#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/aui/auibar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdlib>

namespace
{
namespace fs = std::filesystem;

// Two sessions run one after the other on the same folder. The first checks the defaults and then
// changes the layout; the second starts a new app and expects those changes back. Neither lambda
// captures anything, so what the second one sees can only have come through what the first left on
// disk.
TEST(CMainFrameGuiTest, PanelsAndStatusLineShowAndTheLayoutSurvivesARestart)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-gui");
    const fs::path folder = testFolder.Path();

    // An ASSERT that fails inside the lambda returns from the lambda only. Control goes back to
    // RunSession, and the test then carries on to the second session, whose failures may just be a
    // result of the first.
    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   CMultiPanelWnd& client = frame.GetMultiPanelWnd();
                   // A fresh profile: the four standard panels in the 2 x 2 layout, all shown
                   // inside the client area.
                   EXPECT_EQ(client.GetLayoutId(), 0);
                   CRect area;
                   client.GetClientRect(&area);
                   EXPECT_GT(area.Width(), 300);
                   for (int i = 0; i < 4; ++i)
                   {
                       // The trace adds the panel index to each failure message of this pass, as
                       // the checks themselves look the same for all four panels.
                       SCOPED_TRACE(i);
                       IPanelView* view = client.GetPanelView(i);
                       // This is an ASSERT and not an EXPECT because the next lines dereference
                       // the view.
                       ASSERT_NE(view, nullptr);
                       EXPECT_TRUE(view->GetPanelWnd().IsWindowVisible());
                       CRect r;
                       view->GetPanelWnd().GetWindowRect(&r);
                       EXPECT_GT(r.Width(), 100);
                   }
                   EXPECT_EQ(client.GetPanelView(3)->GetPanelWnd().GetWindowText(),
                             "3D - Perspective");

                   CWxStatusBar* bar = frame.GetStatusBarPeer();
                   ASSERT_NE(bar, nullptr);
                   EXPECT_EQ(bar->GetFieldsCount(), CStatusLine::kPanes);
                   frame.GetStatusLine().ShowModelCheckCount(2, 1);
                   // The classic locale has no digit grouping, so the product 10 * 20 * 30 is
                   // written as 6000 whatever the machine's own locale is. The text compared below
                   // relies on that.
                   frame.GetStatusLine().ShowGridSize(10, 20, 30, std::locale::classic());
                   Pump();
                   // The text is read from the toolkit's bar and not from the status line object,
                   // so the check covers the whole way from ShowGridSize to the visible field.
                   EXPECT_EQ(bar->GetStatusText(0), "Number of Cells: 6000  (X:10; Y:20; Z:30)");
                   EXPECT_TRUE(bar->GetIconPane()->IsShown());

                   // The picture is an extra for people to look at. It is saved only when
                   // KeptPicturePath gives a path, and no check depends on it.
                   if (const auto shot = KeptPicturePath("main-frame.png"))
                       SaveScreenshot(frame, shot->c_str());

                   // These three changes are what the second session looks for. The order matters
                   // for the check on panel 0: its type is set under layout 0 and read again after
                   // the switch to layout 1, so a layout switch that reset the types would show up
                   // here.
                   client.SetPanelType(0, kPanelPerspective);
                   client.SetLayout(1, FALSE);
                   client.SetDefaultPanelType(2, kPanelRear);
                   Pump();
                   EXPECT_EQ(client.GetPanelType(0), kPanelPerspective);
                   (void)app;
               });

    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   const CMainFrameLayout& layout = app.GetMainFrameLayout();
                   EXPECT_TRUE(CMainFrameLayout::IsValid(layout.m_framePlacement));
                   CMultiPanelWnd& client = frame.GetMultiPanelWnd();
                   EXPECT_EQ(client.GetLayoutId(), 1);
                   EXPECT_EQ(client.GetPanelType(0), kPanelPerspective);
                   // The first session never set the type of panel 1, so this guards against the
                   // restore changing a panel that was left alone.
                   EXPECT_EQ(client.GetPanelType(1), kPanelLeft);
                   // Only the default type of panel 2 was set, so the default is what is read
                   // here. It is stored apart from the current type that GetPanelType returns.
                   EXPECT_EQ(client.GetDefaultPanelType(2), kPanelRear);
                   // Layout 1: panel 0 large on the right, the others stacked on the left.
                   CRect big;
                   CRect small;
                   // GetWindowRect gives screen coordinates, so the rectangles of two different
                   // windows can be compared directly.
                   client.GetPanelView(0)->GetPanelWnd().GetWindowRect(&big);
                   client.GetPanelView(1)->GetPanelWnd().GetWindowRect(&small);
                   // The right edge of a rectangle is exclusive, so panels that merely touched
                   // would have equal values. The strict comparison asks for a gap: with
                   // small.right at 300, big.left has to be 301 or more.
                   EXPECT_GT(big.left, small.right);
                   EXPECT_GT(big.Height(), small.Height());
               });
}
// The steps share one window and build on each other: the panel maximised for the check marks is
// the one that W restores, and Ctrl+F6 then moves on from whichever panel is active. Moving or
// removing a step changes what the later ones should expect.
TEST(CMainFrameGuiTest, MenuItemsRouteAndTheAcceleratorsAreInstalled)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-menu");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   wxMenuBar* bar = frame.GetMenuBar();
                   ASSERT_NE(bar, nullptr);
                   const std::vector<TMenuNode> menu = LoadMainMenu();
                   // The loop below uses the index of the loaded menu on the bar, so the counts
                   // must agree before it runs.
                   ASSERT_EQ(bar->GetMenuCount(), menu.size());
                   const char* const titles[] = {"File",    "Edit",   "View",  "Components",
                                                 "Package", "Solver", "Tools", "Help"};
                   for (std::size_t i = 0; i < menu.size(); ++i)
                       EXPECT_EQ(bar->GetMenuLabelText(i), titles[i]);

                   // Every item of the menu is in the bar under its command and the route answers
                   // for it: an update handler says how it looks, or a command handler exists.
                   const std::vector<TAccelerator> accelerators = GetFrameAccelerators();
                   for (const TMenuNode* item : ListMenuCommands(menu))
                   {
                       SCOPED_TRACE(item->id);
                       // WxIdOf and CommandOf are checked as inverses: the command is turned into
                       // a toolkit id and back, and must come out unchanged. wxID_NONE would mean
                       // that the frame has no id for the command.
                       const int wxId = frame.WxIdOf(item->id);
                       ASSERT_NE(wxId, wxID_NONE);
                       EXPECT_EQ(frame.CommandOf(wxId), item->id);
                       wxMenuItem* wxItem = bar->FindItem(wxId);
                       ASSERT_NE(wxItem, nullptr);
                       // A new probe is made for each item, so the answer for one command cannot
                       // leak into the next.
                       CProbeCmdUI ui;
                       ui.m_nID = item->id;
                       // By the MFC convention a non-null handler info makes OnCmdMsg report who
                       // would handle the command without running it. With nullptr in its place
                       // the loop would carry out the menu's commands, such as opening or closing
                       // things.
                       AFX_CMDHANDLERINFO info;
                       CCommandRoute& route = app.GetCommandRoute();
                       // The second call is made only when no update handler answered, so a
                       // command passes with either kind of handler and fails only with neither.
                       EXPECT_TRUE(route.OnCmdMsg(item->id, CN_UPDATE_COMMAND_UI, &ui, nullptr) ||
                                   route.OnCmdMsg(item->id, CN_COMMAND, nullptr, &info));
                       // An item whose command has a key shows it after its text.
                       if (FindAccelerator(accelerators, item->id))
                       {
                           // GetItemLabel returns the full label including the tab and the key
                           // text. GetItemLabelText would strip them, and the search would then
                           // fail for every item.
                           EXPECT_NE(wxItem->GetItemLabel().Find('\t'), wxNOT_FOUND);
                       }
                   }

                   // The frame's own items answer with their state.
                   frame.GetMultiPanelWnd().ToggleMaximised();
                   // IsChecked reads the mark stored in the menu item, which the update handlers
                   // set. Running them here brings the marks up to date without waiting for the
                   // toolkit's idle time.
                   frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
                   EXPECT_TRUE(bar->IsChecked(frame.WxIdOf(ID_VIEW_MAXIMIZE)));
                   EXPECT_TRUE(bar->IsChecked(frame.WxIdOf(ID_VIEW_APPLOOK_WIN_2000)));
                   EXPECT_FALSE(bar->IsChecked(frame.WxIdOf(ID_VIEW_APPLOOK_OFF_XP)));

                   // Every key of the table reaches a command; W and Ctrl+F6 do what they say as
                   // the toolkit delivers them.
                   EXPECT_EQ(accelerators.size(), 46u);
                   for (const TAccelerator& accel : accelerators)
                       EXPECT_NE(frame.WxIdOf(accel.command), wxID_NONE) << accel.command;
                   // The key event is handed straight to the frame, so neither the keyboard focus
                   // nor a real key press is involved. ProcessWindowEvent handles it before
                   // returning, which is why the results can be checked at once.
                   auto press = [&frame](int code, bool ctrl)
                   {
                       wxKeyEvent key(wxEVT_CHAR_HOOK);
                       key.m_keyCode = code;
                       key.SetControlDown(ctrl);
                       key.SetEventObject(&frame);
                       frame.ProcessWindowEvent(key);
                   };
                   CMultiPanelWnd& client = frame.GetMultiPanelWnd();
                   // The panel is still maximised from ToggleMaximised above, and W toggles, so it
                   // must end up not maximised. Without that earlier call this key would maximise
                   // it and the check would fail.
                   press('W', false);
                   EXPECT_FALSE(client.IsMaximised());
                   const int before = client.GetActivePanel();
                   press(WXK_F6, true);
                   // The active panel advances by one and wraps around: from 1 it goes to 2, and
                   // from 3 it goes to (3 + 1) % 4 = 0.
                   EXPECT_EQ(client.GetActivePanel(), (before + 1) % 4);

                   // The toolbar rows are docked under their names, the parameters bar's slot at
                   // the right.
                   wxAuiManager& aui = frame.GetAuiManager();
                   for (const char* name : {"CToolBarMain", "CToolBarPainting", "CToolBarDC"})
                   {
                       SCOPED_TRACE(name);
                       const wxAuiPaneInfo& pane = aui.GetPane(name);
                       // For a name it does not know, GetPane returns an invalid pane instead of
                       // failing, so IsOk has to be asked before the other properties mean
                       // anything.
                       ASSERT_TRUE(pane.IsOk());
                       EXPECT_TRUE(pane.IsShown());
                       EXPECT_TRUE(pane.IsToolbar());
                   }
                   EXPECT_EQ(aui.GetPane("CToolBarMain").dock_direction, wxAUI_DOCK_TOP);
                   EXPECT_EQ(aui.GetPane("CToolBarPcb").dock_direction, wxAUI_DOCK_BOTTOM);
                   EXPECT_EQ(aui.GetPane("CParametersBar").dock_direction, wxAUI_DOCK_RIGHT);
                   ASSERT_NE(frame.GetToolBar(59392), nullptr);
                   // The main toolbar's visible buttons and separators.
                   EXPECT_EQ(frame.GetToolBar(59392)->GetToolCount(), 22u);

                   // View/Control Bar hides the slot through the menu's road.
                   frame.ProcessCommand(frame.WxIdOf(ID_VIEW_CONTROLBAR));
                   // The pane is looked up again after each command, and the second command must
                   // undo the first, so both directions of the toggle are covered.
                   EXPECT_FALSE(aui.GetPane("CParametersBar").IsShown());
                   frame.ProcessCommand(frame.WxIdOf(ID_VIEW_CONTROLBAR));
                   EXPECT_TRUE(aui.GetPane("CParametersBar").IsShown());
               });
}

TEST(CMainFrameGuiTest, AHighlightedMenuItemShowsItsPromptInTheStatusLine)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-prompts");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   (void)app;
                   wxMenuBar* bar = frame.GetMenuBar();
                   ASSERT_NE(bar, nullptr);
                   // Every command of the menu has a prompt, one line of text.
                   const std::vector<TMenuNode> menu = LoadMainMenu();
                   // A menu item's help string is what serves as its prompt. A line break is
                   // refused because the status field shows a single line.
                   for (const TMenuNode* item : ListMenuCommands(menu))
                   {
                       SCOPED_TRACE(item->id);
                       const wxMenuItem* wxItem = bar->FindItem(frame.WxIdOf(item->id));
                       ASSERT_NE(wxItem, nullptr);
                       EXPECT_FALSE(wxItem->GetHelp().empty());
                       EXPECT_EQ(wxItem->GetHelp().Find('\n'), wxNOT_FOUND);
                   }

                   CWxStatusBar* status = frame.GetStatusBarPeer();
                   ASSERT_NE(status, nullptr);
                   // This text is the baseline: it must be back once the menu closes.
                   frame.GetStatusLine().SetText(0, "Before the menu");
                   wxMenu* fileMenu = bar->GetMenu(0);
                   // The highlight events are made by hand, so no menu is really opened. They
                   // carry the toolkit's id and not the command, so the frame has to translate it
                   // back to find the prompt.
                   auto highlight = [&](UINT command)
                   {
                       wxMenuEvent event(wxEVT_MENU_HIGHLIGHT, frame.WxIdOf(command), fileMenu);
                       event.SetEventObject(&frame);
                       frame.ProcessWindowEvent(event);
                   };
                   highlight(ID_FILE_SAVE);
                   EXPECT_EQ(status->GetStatusText(0), "Save the project");
                   highlight(ID_FILE_OPEN);
                   EXPECT_EQ(status->GetStatusText(0), "Open an existing project");
                   highlight(ID_FILE_MRU_FILE1);
                   EXPECT_EQ(status->GetStatusText(0), "Open this project");
                   // The menu closes: the line shows what it showed before.
                   wxMenuEvent close(wxEVT_MENU_CLOSE, 0, fileMenu);
                   close.SetEventObject(&frame);
                   frame.ProcessWindowEvent(close);
                   // Three highlights came before this one close, so the saved text must be the
                   // one from before the first. Had it been saved anew at each highlight, the line
                   // would now show the prompt of ID_FILE_OPEN.
                   EXPECT_EQ(status->GetStatusText(0), "Before the menu");
               });
    fs::remove_all(folder);
}
} // namespace

// The test follows one edit all the way round: an object made current in the document fills the
// bar, a value typed into its page is applied with IDOK, and the object in the model must then
// have the new size.
TEST(CMainFrameGuiTest, TheParametersBarShowsInItsSlotAndEditsTheCurrentObject)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("parameters-bar-gui");
    const fs::path folder = testFolder.Path();
    RunSession(folder,
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   CParametersBar* bar = frame.GetMainFrameWnd().GetParametersBarWnd();
                   ASSERT_NE(bar, nullptr);
                   EXPECT_EQ(frame.GetMainFrameWnd().GetParametersBar(), bar);
                   // The bar is a toolkit-neutral window, so its real wxWindow is reached through
                   // the peer. The cast gives null if the peer is of another kind.
                   auto* peer = dynamic_cast<CWxPeer*>(bar->GetPeer());
                   ASSERT_NE(peer, nullptr);
                   wxWindow* slot = peer->GetWindow()->GetParent();
                   ASSERT_NE(slot, nullptr);
                   EXPECT_EQ(slot->GetName(), "CParametersBar");
                   // IsShownOnScreen is true only when the window and all its parents are shown,
                   // so it also catches a hidden parent that IsShown would miss.
                   EXPECT_TRUE(slot->IsShownOnScreen());

                   CSorvikDoc* doc = app.GetCurrentDocument();
                   ASSERT_NE(doc, nullptr);
                   // The holder keeps its own reference to the block, so the block can still be
                   // read at the end of the session, after the tree has taken it as a child.
                   ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
                   block->SetName("Block");
                   block->SetSize(TPoint3D(0.2, 0.2, 0.2));
                   doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
                   // The block is put into the tree first and made current afterwards, so the
                   // document selects an object that already belongs to it.
                   ASSERT_EQ(doc->SetCurrentObject(block.Get(), true, true, true), 1);
                   Pump();

                   CPckgModeBar& package = bar->GetPackageModeBar();
                   EXPECT_EQ(bar->GetShownBar(), CParametersBar::kPackageBar);
                   EXPECT_TRUE(
                       dynamic_cast<CWxPeer*>(package.GetPeer())->GetWindow()->IsShownOnScreen());
                   EXPECT_EQ(package.GetDlgItemText(CPckgModeBar::kNameEdit), "Block");
                   CSizePageBase* page = package.GetPage(package.GetCurrentPage());
                   ASSERT_NE(page, nullptr);
                   // The value goes in through the units table, so the field may show it in
                   // another unit. The 0.5 is in the model's unit, as the check on the block's
                   // size shows.
                   SetDlgItemUnitDouble(page, CSizePageBase::kDxEdit, 0.5, app.GetUnitsTable(),
                                        CModeBarBase::kLengthQuantity);
                   package.SendMessage(WM_COMMAND, IDOK);
                   Pump();
                   // The size started at 0.2, so 0.5 proves that the edit arrived. The small
                   // tolerance allows for rounding when the value is turned into the field's text
                   // and back.
                   EXPECT_NEAR(block->GetSize()[0], 0.5, 1e-12);
                   // Refresh only marks the window as needing a repaint and Update carries it out,
                   // so the picture shows the new value.
                   frame.Refresh();
                   frame.Update();
                   Pump();
                   if (const auto shot = KeptPicturePath("parameters.png"))
                       SaveScreenshot(frame, shot->c_str());
               });
}

TEST(CMainFrameGuiTest, GridModeShowsTheGridBarInThePackageBarsPlaceAndLeavesTheFocus)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("grid-bar-gui");
    RunSession(testFolder.Path(),
               [](CAppObj& app, CWxMainFrame& frame)
               {
                   CParametersBar* bar = frame.GetMainFrameWnd().GetParametersBarWnd();
                   ASSERT_NE(bar, nullptr);
                   CSorvikDoc* doc = app.GetCurrentDocument();
                   ASSERT_NE(doc, nullptr);
                   CGridModeBar& grid = bar->GetGridModeBar();
                   EXPECT_EQ(grid.GetSafeHwnd(), nullptr) << "made only when grid mode is entered";
                   Pump();
                   wxWindow* focus = wxWindow::FindFocus();
                   // A null focus would make the later comparison pass without proving anything,
                   // so the test needs some window to hold the focus first.
                   ASSERT_NE(focus, nullptr);

                   ASSERT_TRUE(doc->SetDocumentMode(2));
                   Pump();
                   ASSERT_NE(grid.GetSafeHwnd(), nullptr);
                   wxWindow* gridWindow = dynamic_cast<CWxPeer*>(grid.GetPeer())->GetWindow();
                   // The package bar's window still exists while it is hidden, so its position can
                   // be compared with that of the grid bar that took its place.
                   wxWindow* packageWindow =
                       dynamic_cast<CWxPeer*>(bar->GetPackageModeBar().GetPeer())->GetWindow();
                   EXPECT_TRUE(gridWindow->IsShownOnScreen());
                   EXPECT_FALSE(packageWindow->IsShownOnScreen());
                   EXPECT_EQ(gridWindow->GetPosition(), packageWindow->GetPosition());
                   EXPECT_EQ(wxWindow::FindFocus(), focus);
                   CWnd* automatic = grid.GetDlgItem(CGridModeBar::kAutomaticCheck);
                   ASSERT_NE(automatic, nullptr);
                   EXPECT_TRUE(automatic->IsWindowEnabled());
                   EXPECT_EQ(grid.IsDlgButtonChecked(CGridModeBar::kAutomaticCheck), 1u);
               });
}

// Unlike the menu test, this one sends simulated keyboard input through the system, so keys go to
// whatever window has the focus. That is why each change of focus is waited for before a key is
// sent.
TEST(CMainFrameGuiTest, AControlBarFieldKeepsItsEditingKeysFromTheAccelerators)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("field-keys-gui");
    RunSession(
        testFolder.Path(),
        [](CAppObj& app, CWxMainFrame& frame)
        {
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            CParametersBar* bar = frame.GetMainFrameWnd().GetParametersBarWnd();
            ASSERT_NE(bar, nullptr);
            ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, 1);
            block->SetName("Block");
            block->SetSize(TPoint3D(0.2, 0.2, 0.2));
            doc->GetPackageRoot()->GetInterior()->AddChild(block.Get());
            ASSERT_EQ(doc->SetCurrentObject(block.Get(), true, true, true), 1);
            Pump();

            // Two edits of the model, one undone: Undo and Redo both have work to do.
            CPckgModeBar& package = bar->GetPackageModeBar();
            // The block goes from 0.2 to 0.5 and then to 0.6, which makes two undo steps. The undo
            // that follows brings back 0.5 and leaves one step on each side.
            for (const double size : {0.5, 0.6})
            {
                CSizePageBase* page = package.GetPage(package.GetCurrentPage());
                ASSERT_NE(page, nullptr);
                SetDlgItemUnitDouble(page, CSizePageBase::kDxEdit, size, app.GetUnitsTable(),
                                     CModeBarBase::kLengthQuantity);
                package.SendMessage(WM_COMMAND, IDOK);
                Pump();
            }
            app.GetCommandRoute().OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
            Pump();
            // This index is the reference for the key loop. With a step on each side, a key that
            // slipped through to Undo or to Redo would move it; at either end of the list one of
            // the two would have gone unnoticed.
            const int undoIndex = doc->GetUndo().GetIndex();

            // The name field has the focus: its editing keys are its own, and the model's
            // undo state does not move.
            auto* name = dynamic_cast<wxTextCtrl*>(
                dynamic_cast<CWxPeer*>(package.GetDlgItem(CPckgModeBar::kNameEdit)->GetPeer())
                    ->GetWindow());
            ASSERT_NE(name, nullptr);
            name->SetFocus();
            ASSERT_TRUE(WaitFor([name] { return wxWindow::FindFocus() == name; }));
            // The selection is emptied so that a full selection at the end can only come from the
            // keys sent below.
            name->SetSelection(0, 0);
            wxUIActionSimulator input;
            // None of these keys types text, so the name must stay as it is. Ctrl+A comes last
            // because the selection it leaves is checked after the loop.
            const struct
            {
                int key;
                int modifiers;
            } keys[] = {{'a', wxMOD_CONTROL},
                        {'c', wxMOD_CONTROL},
                        {'z', wxMOD_CONTROL},
                        {'y', wxMOD_CONTROL},
                        {'z', wxMOD_CONTROL | wxMOD_SHIFT},
                        {WXK_INSERT, wxMOD_CONTROL},
                        {'a', wxMOD_CONTROL}};
            for (const auto& key : keys)
            {
                SCOPED_TRACE(key.key);
                input.Char(key.key, key.modifiers);
                Pump();
                // The index is compared after every key and not just at the end, since an Undo
                // from Ctrl+Z followed by a Redo from Ctrl+Y would bring it back to the same
                // value.
                EXPECT_EQ(doc->GetUndo().GetIndex(), undoIndex);
                EXPECT_EQ(wxWindow::FindFocus(), name);
            }
            // Ctrl+A selected the whole name.
            long from = -1;
            long to = -1;
            name->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, name->GetLastPosition());
            EXPECT_EQ(name->GetValue(), "Block");

            // Away from the field the key is the accelerator again: Ctrl+A is Redo.
            frame.GetMultiPanelWnd().GetPanelView(0)->GetPanelWnd().SetFocus();
            // The next key must not be sent while the name field still has the focus, or it would
            // select the text again instead of reaching the accelerator.
            ASSERT_TRUE(WaitFor([name] { return wxWindow::FindFocus() != name; }));
            input.Char('a', wxMOD_CONTROL);
            // Simulated input arrives through the event queue, so the change is waited for and not
            // read at once. The step undone earlier is what Redo has to work on.
            EXPECT_TRUE(WaitFor([&] { return doc->GetUndo().GetIndex() != undoIndex; }));
        });
}

TEST(CMainFrameGuiTest, AProjectNamedAtStartIsDrawnFittedAsResetViewsDrawsIt)
{
    // The project is loaded before the window is made: its views must still take it as a
    // load, not show the default scale until the user presses F5 (Reset Views).
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("frame-gui-fitted");
    const fs::path project = testFolder.Path() / "Small.hcc";
    {
        // The inner scope ends the life of this document before the session starts, so the app
        // gets the project from the saved file alone.
        CSorvikDoc doc;
        ASSERT_TRUE(doc.NewDocument());
        doc.GetPackageRoot()->SetSize(TPoint3D(0.2, 0.1, 0.05));
        ASSERT_TRUE(doc.OnSaveDocument(project.c_str()));
    }
    // The last argument puts the project's path among the app's start arguments, and so takes the
    // place of opening it by command. The lambda holds the path by reference, which is fine as
    // project outlives the call.
    RunSession(
        testFolder.Path(),
        [](CAppObj& app, CWxMainFrame& frame)
        {
            auto* panel = dynamic_cast<CProjPanelView*>(frame.GetMultiPanelWnd().GetPanelView(0));
            ASSERT_NE(panel, nullptr);
            auto* view = dynamic_cast<C2DView*>(&panel->GetView());
            ASSERT_NE(view, nullptr);
            // The view must be visible before its scale is read, because a fit depends on the size
            // the window really has.
            ASSERT_TRUE(WaitFor([&] { return view->IsWindowVisible() != FALSE; }, 10));
            // Two pixels are converted, not one: together they fix both the offset and the scale
            // of the view. The context is fetched on every call, so the second call sees the state
            // after the reset.
            const auto span = [&]
            {
                const CDrawContext2D& context = view->GetContext();
                return std::pair<double, double>{context.ToWorldX(0), context.ToWorldX(200)};
            };
            const std::pair<double, double> atStart = span();
            app.GetCommandRoute().OnCmdMsg(ID_VIEW_DEFAULT, CN_COMMAND, nullptr, nullptr);
            // The span is read straight after the command with no pumping between, so the reset
            // has to take effect within OnCmdMsg.
            const std::pair<double, double> reset = span();
            // Equal spans alone would also pass if both were at some default scale, so the last
            // check limits the width as well: under 0.5 m for 200 pixels is less than 2.5 mm per
            // pixel.
            EXPECT_NEAR(atStart.first, reset.first, 1e-9);
            EXPECT_NEAR(atStart.second, reset.second, 1e-9);
            // Fitted to a 0.2 m enclosure: 200 pixels cover well under a metre.
            EXPECT_LT(atStart.second - atStart.first, 0.5);
        },
        [&](TAppObjOptions& options) { options.arguments = {CString(project.c_str())}; });
}

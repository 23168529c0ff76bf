// Tests of the toolbars without a display: the buttons each shows after a reset, the removed
// and hidden lists, separator tidying as buttons are hidden and shown, the index questions of
// the configuration dialog, the drop-down and combo buttons, and the drop-down choices
// remembered and posted.
#include "app/frame/CToolBars.h"

#include "app/frame/CComboBoxPainting.h"

#include "tests/app/THeadlessAppTest.h"

#include "model/library/ILibraryManager.h"
#include "app/frame/MainFrameDocking.h"

#include "document/CSorvikDoc.h"

#include "views/CMruPainting.h"

#include "foundation/CommandIds.h"
#include "foundation/UpdateHints.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/CWnd.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/// The visible buttons' commands, a visible separator as 0.
std::vector<UINT> Shown(const CToolBarBase& toolBar)
{
    // Hidden separators are left out, so a 0 at either end or two in a row would show up as a
    // tidying error in the comparisons below.
    std::vector<UINT> shown;
    for (const TToolButton& button : toolBar.GetButtons())
        if (button.visible)
            shown.push_back(button.IsSeparator() ? 0 : button.command);
    return shown;
}

// Counts the change notices a toolbar sends, so a test can tell a call that altered the row from
// one that matched no button.
class CCountingPeer : public IToolBarPeer
{
public:
    void OnButtonsChanged() override { ++m_changes; }
    int m_changes = 0;
};

struct TShownCase
{
    UINT toolBar;
    std::vector<UINT> shown;
};

TEST(CToolBarsTest, AResetShowsTheResourceLessTheRemovedAndHiddenButtons)
{
    SetCurrentStringTable("sorvik");
    CToolBars toolBars;
    ASSERT_TRUE(toolBars.CreateAll());
    const TShownCase cases[] = {
        // The PCB toolbar keeps its first two groups; no separator stands at either end.
        {kToolBarPcbId, {32966, 0, 32969, 32973, 32979}},
        {kToolBarMainId, {57600, 57601, 57603, 0,     32857, 32856, 0, 32904, 0,     32870, 0,
                          32876, 32873, 33071, 33093, 32874, 32872, 0, 32903, 32880, 0,     57667}},
        // The hidden group of Object Notes takes one of its two separators with it.
        {kToolBarEditId, {57643, 57644, 0,     57635, 57634, 57637, 32788, 32786, 0, 33069,
                          32785, 32790, 32795, 33029, 32948, 0,     32805, 32791, 0, 33043}},
        {kToolBarViewId,
         {32911, 32905, 32920, 0, 32897, 32919, 0, 32942, 32943, 0, 32908, 32907, 32906, 0, 32912,
          32915}},
        {kToolBarAlignId, {32983, 32984, 32985, 32986, 32987, 32988, 32989, 32990}},
    };
    for (const TShownCase& c : cases)
    {
        SCOPED_TRACE(c.toolBar);
        const CToolBarBase* toolBar = toolBars.FindToolBar(c.toolBar);
        ASSERT_NE(toolBar, nullptr);
        // The whole sequence is compared, so the order and the places of the separators count as
        // much as the commands.
        EXPECT_EQ(Shown(*toolBar), c.shown);
    }
}

TEST(CToolBarsTest, TheToolBarsFollowTheFramesRowsWithTheirTitles)
{
    SetCurrentStringTable("sorvik");
    CToolBars toolBars;
    ASSERT_TRUE(toolBars.CreateAll());
    const auto rows = GetToolBarTable();
    // Fatal on purpose: the loop below uses the toolbar's index on the rows, which is only valid
    // when both have the same length.
    ASSERT_EQ(toolBars.GetCount(), static_cast<int>(rows.size()));
    // One title for each toolbar in row order. The loop indexes this array too, so a new toolbar
    // needs its title added at the matching place.
    const char* const titles[] = {"Main",
                                  "Painting Tools",
                                  "View",
                                  "Edit",
                                  "Components",
                                  "Parametric Objects",
                                  "Object Constructors",
                                  "Align",
                                  "PCB",
                                  "Data Center"};
    for (int i = 0; i < toolBars.GetCount(); ++i)
    {
        EXPECT_EQ(toolBars.GetToolBar(i).GetControlId(), rows[static_cast<std::size_t>(i)].id);
        EXPECT_EQ(toolBars.GetToolBar(i).GetName(), titles[i]);
    }
    EXPECT_EQ(toolBars.GetMainToolBar(), &toolBars.GetToolBar(0));
    // An id that belongs to no toolbar gives null, not a default toolbar.
    EXPECT_EQ(toolBars.FindToolBar(1), nullptr);
}

TEST(CToolBarsTest, HidingAGroupLeavesOneSeparatorAndShowingItBringsItsSeparatorBack)
{
    CToolBarView view;
    ASSERT_TRUE(view.Create());
    CCountingPeer peer;
    // Attached after Create, so the count starts with the first ShowCommandButton call.
    view.SetPeer(&peer);
    // The flag means hide: TRUE takes the button off the row and FALSE puts it back.
    view.ShowCommandButton(32897, TRUE);
    view.ShowCommandButton(32919, TRUE);
    // These two commands were a whole group. With both gone, the separators on its two sides would
    // meet, so only one of them stays visible.
    EXPECT_EQ(Shown(view), (std::vector<UINT>{32911, 32905, 32920, 0, 32942, 32943, 0, 32908, 32907,
                                              32906, 0, 32912, 32915}));
    // One notice came for each of the two calls.
    EXPECT_EQ(peer.m_changes, 2);

    // One button is enough to bring the group back, and with it the second separator; 32897 stays
    // hidden.
    view.ShowCommandButton(32919, FALSE);
    EXPECT_EQ(Shown(view), (std::vector<UINT>{32911, 32905, 32920, 0, 32919, 0, 32942, 32943, 0,
                                              32908, 32907, 32906, 0, 32912, 32915}));
    // A hidden button shown at the end gets its group's separator back.
    view.ShowCommandButton(32916, FALSE);
    // The row had 15 entries; the button and the separator that sets it off from 32912 make 17.
    EXPECT_EQ(Shown(view).size(), 17u);
    EXPECT_EQ(Shown(view)[13], 32916u);
    EXPECT_EQ(Shown(view)[14], 0u);
    // Hiding the first and the last groups leaves no separator at either end.
    for (const UINT command : {32911u, 32905u, 32920u, 32912u, 32915u, 32916u})
        view.ShowCommandButton(command, TRUE);
    // Six buttons and three separators have gone from the 17 entries, which leaves eight. 32919
    // now starts the row and 32906 ends it.
    EXPECT_EQ(Shown(view), (std::vector<UINT>{32919, 0, 32942, 32943, 0, 32908, 32907, 32906}));
    // A command of no button changes nothing.
    const int changes = peer.m_changes;
    // This command belongs to the PCB toolbar, so the view toolbar has no button to hide.
    view.ShowCommandButton(32966, TRUE);
    EXPECT_EQ(peer.m_changes, changes);

    // The reset undoes changes in both directions: 32897 is back on the row and 32916 is hidden
    // again.
    view.OnReset();
    EXPECT_EQ(Shown(view), (std::vector<UINT>{32911, 32905, 32920, 0, 32897, 32919, 0, 32942, 32943,
                                              0, 32908, 32907, 32906, 0, 32912, 32915}));
}

TEST(CToolBarsTest, HidingEveryButtonHidesEverySeparator)
{
    CToolBarEdit edit;
    ASSERT_TRUE(edit.Create());
    // The loop walks a copy, because ShowCommandButton changes the state of the toolbar's own
    // buttons while it runs.
    for (const TToolButton& button : std::vector<TToolButton>(edit.GetButtons()))
        if (!button.IsSeparator())
            edit.ShowCommandButton(button.command, TRUE);
    // Separators are skipped in the loop, so their disappearance here is the work of the tidying
    // alone.
    EXPECT_TRUE(Shown(edit).empty());
}

TEST(CToolBarsTest, IndexQuestionsAnswerTheirDefaultsOutsideTheButtons)
{
    CToolBarPcb pcb;
    ASSERT_TRUE(pcb.Create());
    const int count = pcb.GetButtonCount();
    // After the reset the removed buttons are gone: 29 resource buttons less 22 removed.
    ASSERT_EQ(count, 7);
    // Each answer has its own column because visible and hidden are not opposites: a separator is
    // neither, so both are FALSE for it. An index outside the list has no command and no image,
    // yet counts as a hidden non-separator.
    struct TIndexCase
    {
        int index;
        UINT command;
        int image;
        BOOL separator;
        BOOL notSeparator;
        BOOL visible;
        BOOL hidden;
    };
    // The last two rows lie just outside the list on either side, at -1 and at 7, and must give
    // the same defaults.
    const TIndexCase cases[] = {
        {0, 32966, 0, FALSE, TRUE, TRUE, FALSE},
        // A separator's command is its index.
        {1, 1, -1, TRUE, FALSE, FALSE, FALSE},
        {3, 32973, 3, FALSE, TRUE, TRUE, FALSE},
        // The separator left at the end is hidden, not a hidden button.
        {5, 5, -1, TRUE, FALSE, FALSE, FALSE},
        {-1, 0, -1, FALSE, TRUE, FALSE, TRUE},
        {count, 0, -1, FALSE, TRUE, FALSE, TRUE},
    };
    for (const TIndexCase& c : cases)
    {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(pcb.GetButtonCommand(c.index), c.command);
        EXPECT_EQ(pcb.GetButtonImage(c.index), c.image);
        EXPECT_EQ(pcb.IsSeparator(c.index), c.separator);
        EXPECT_EQ(pcb.IsNotSeparator(c.index), c.notSeparator);
        EXPECT_EQ(pcb.IsVisibleButton(c.index), c.visible);
        EXPECT_EQ(pcb.IsHiddenButton(c.index), c.hidden);
        // The reset has already taken the removed buttons out of the list, so none of these
        // indexes counts as removed.
        EXPECT_FALSE(pcb.IsRemovedCommand(c.index));
    }
    // 32835 stands on the list though no button has it.
    EXPECT_EQ(pcb.GetRemovedCommands().size(), 23u);

    CToolBarMain main;
    ASSERT_TRUE(main.Create());
    // A hidden button keeps its place in the list and can still be found by command, unlike a
    // removed one, for which the search gives -1.
    const int controlBar = main.FindCommandButton(32896);
    EXPECT_TRUE(main.IsHiddenButton(controlBar));
    EXPECT_FALSE(main.IsVisibleButton(controlBar));
}

TEST(CToolBarsTest, DropDownAndComboButtonsTakeTheirPlacesAtEveryReset)
{
    CToolBars toolBars;
    ASSERT_TRUE(toolBars.CreateAll());
    // Keyed by toolbar and command together, because a command can open a pop-up on one toolbar
    // and not on another, as 32838 does below.
    std::set<std::pair<UINT, UINT>> menus;
    UINT combo = 0;
    for (int i = 0; i < toolBars.GetCount(); ++i)
    {
        CToolBarBase& toolBar = toolBars.GetToolBar(i);
        // CreateAll has already filled the toolbars. This further reset shows that the special
        // buttons are put in place again and do not fall back to plain ones.
        toolBar.OnReset();
        for (const TToolButton& button : toolBar.GetButtons())
        {
            if (button.kind == EToolButtonKind::Menu)
            {
                menus.emplace(toolBar.GetControlId(), button.command);
                const TDropDownMenu* menu =
                    FindDropDownMenu(toolBar.GetControlId(), button.command);
                // Fatal, because the next loop reads the items through this pointer.
                ASSERT_NE(menu, nullptr);
                for (const UINT item : menu->items)
                    EXPECT_FALSE(GetDropDownItemText(item).IsEmpty()) << item;
            }
            if (button.kind == EToolButtonKind::Combo)
                combo = button.command;
        }
    }
    const std::set<std::pair<UINT, UINT>> expected = {{kToolBarParametricId, 32838},
                                                      {kToolBarComponentsId, 33007},
                                                      {kToolBarComponentsId, 33006},
                                                      {kToolBarEditId, 33043}};
    // The sets must match exactly, so a missing pop-up fails the test and so does one that was not
    // expected.
    EXPECT_EQ(menus, expected);
    EXPECT_EQ(combo, ID_PAINT_CACHE);
    // The heat sinks' button on the PCB toolbar is removed there and has no pop-up.
    EXPECT_EQ(FindDropDownMenu(kToolBarPcbId, 32838), nullptr);
}

TEST(CToolBarsTest, TheVisualPropertiesDialogsPaintingToolBarGetsPanRotate)
{
    CToolBarPainting painting;
    // The toolbar takes the control id passed in. The second argument decides whether 32905 is
    // added, here right after the second separator.
    ASSERT_TRUE(painting.CreatePaintingToolBar(59392, true));
    EXPECT_EQ(painting.GetControlId(), 59392u);
    EXPECT_EQ(Shown(painting), (std::vector<UINT>{32935, 32936, 32937, 0, 32929, 32930, 0, 32905,
                                                  32931, 32933, 32934}));
    // Nine buttons and two separators: the count equals what is shown, so this toolbar keeps no
    // hidden entries.
    EXPECT_EQ(painting.GetButtonCount(), 11);
    EXPECT_EQ(painting.GetButtons()[0].kind, EToolButtonKind::Combo);

    CToolBarPainting plain;
    ASSERT_TRUE(plain.CreatePaintingToolBar(59392, false));
    // -1 means the button is absent altogether; a hidden one would still have an index.
    EXPECT_EQ(plain.FindCommandButton(32905), -1);
}

TEST(CToolBarsTest, ConfiguringOpensTheDialogForThatToolBarOnly)
{
    CToolBars toolBars;
    ASSERT_TRUE(toolBars.CreateAll());
    CToolBarBase* pcb = toolBars.FindToolBar(kToolBarPcbId);
    ASSERT_NE(pcb, nullptr);
    // Without the dialog nothing happens.
    EXPECT_FALSE(toolBars.CanConfigure());
    // No handler is set yet, so this call must return quietly.
    toolBars.Configure(*pcb);
    std::vector<UINT> opened;
    toolBars.SetConfigureHandler([&opened](CToolBarBase& toolBar)
                                 { opened.push_back(toolBar.GetControlId()); });
    toolBars.Configure(*pcb);
    // Exactly one id: the earlier call was not kept for later, and no other toolbar was reported.
    EXPECT_EQ(opened, std::vector<UINT>{kToolBarPcbId});
}

TEST(CToolBarsTest, EveryButtonHasItsOwnImageAndTip)
{
    // The layouts are walked instead of created toolbars, so buttons that a reset removes or hides
    // are checked as well.
    for (const TToolBarLayout& bar : GetToolBarLayouts())
        for (const TToolButtonEntry& button : bar.buttons)
        {
            // Command 0 marks a separator, which has neither image nor tip.
            if (button.command == 0)
                continue;
            SCOPED_TRACE(button.command);
            EXPECT_TRUE(CResourceStore::Find(ToolBarImagePath(button.command).GetString()));
            EXPECT_FALSE(GetToolTip(button.command).IsEmpty());
        }
}

/// Notes the commands posted to it.
class CRecorderWnd : public CWnd
{
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // The low word of wParam carries the command id; the high word holds the notification code
        // and is dropped.
        m_commands.push_back(LOWORD(wParam));
        // TRUE reports the command as handled, so it goes no further.
        return TRUE;
    }
};

// Puts a recording window in the place of the application's main window, so commands posted to it
// can be read back. The window stands on a headless peer and needs no display.
class CToolBarsChoiceTest : public THeadlessAppTest<>
{
protected:
    CToolBarsChoiceTest() : THeadlessAppTest("toolbar-choice") {}
    void SetUp() override
    {
        // A fatal failure inside the base set-up only leaves that function. This wrapper stops
        // here too, before m_app and m_host are used.
        ASSERT_NO_FATAL_FAILURE(THeadlessAppTest::SetUp());
        m_peer = std::make_unique<CHeadlessPeer>(m_host, EWndKind::Custom, 0, WS_VISIBLE, nullptr);
        // From here on, messages to the peer's handle reach m_main and are noted in its list.
        ASSERT_TRUE(m_main.SubclassWindow(m_peer->GetHandle()));
        m_app->m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        // Taken apart in the reverse order of SetUp: the application lets go of the window first,
        // then the window leaves its handle, and only then does the base end the application.
        m_app->m_pMainWnd = nullptr;
        m_main.UnsubclassWindow();
        THeadlessAppTest::TearDown();
    }
    // Runs the posted messages and hands over the commands they brought, leaving the list empty.
    // Each call therefore sees only what was posted since the one before, and a test can expect an
    // exact list every time.
    std::vector<UINT> Posted()
    {
        m_host.RunPending();
        return std::exchange(m_main.m_commands, {});
    }

    std::unique_ptr<CHeadlessPeer> m_peer;
    CRecorderWnd m_main;
};

TEST_F(CToolBarsChoiceTest, AChosenItemIsRememberedPostedAndCheckedInItsPopUp)
{
    ASSERT_NE(m_app->GetCurrentDocument(), nullptr);
    CCmdTarget& route = m_app->GetCommandRoute();
    // 32829 is an item of the pop-up under 33007, whose choice the profile keeps in group 3. Group
    // 4 belongs to 33006 and group 1 to 32838.
    ASSERT_TRUE(CToolBars::ChooseDropDownItem(*m_app, kToolBarComponentsId, 33007, 32829));
    EXPECT_EQ(m_app->GetProfile().GetLastMenuChoice(3), 32829);
    EXPECT_EQ(Posted(), std::vector<UINT>{32829});
    EXPECT_EQ(ProbeToolCommand(route, 32829).check, 1);
    // Its neighbour in the pop-up answers 0, not -1: it can carry a check mark but does not have
    // it.
    EXPECT_EQ(ProbeToolCommand(route, 32828).check, 0);

    // The button itself posts the remembered choice.
    EXPECT_TRUE(route.OnCmdMsg(33007, CN_COMMAND, nullptr, nullptr));
    // The list was emptied by the previous call, so this is a second post made by the button and
    // not the first one seen again.
    EXPECT_EQ(Posted(), std::vector<UINT>{32829});

    // The complex shapes remember theirs apart.
    ASSERT_TRUE(CToolBars::ChooseDropDownItem(*m_app, kToolBarComponentsId, 33006, 32847));
    EXPECT_EQ(m_app->GetProfile().GetLastMenuChoice(4), 32847);
    // Choosing a complex shape leaves the remembered fan in group 3 alone.
    EXPECT_EQ(m_app->GetProfile().GetLastMenuChoice(3), 32829);
    EXPECT_EQ(Posted(), std::vector<UINT>{32847});

    // The heat sinks' button likewise.
    ASSERT_TRUE(CToolBars::ChooseDropDownItem(*m_app, kToolBarParametricId, 32838, 32950));
    EXPECT_EQ(m_app->GetProfile().GetLastMenuChoice(1), 32950);
    EXPECT_EQ(Posted(), std::vector<UINT>{32950});
    EXPECT_TRUE(route.OnCmdMsg(32838, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(Posted(), std::vector<UINT>{32950});
}

TEST_F(CToolBarsChoiceTest, ForeignOrGreyedItemsAreNeitherRememberedNorPosted)
{
    struct TRefusal
    {
        UINT toolBar;
        UINT button;
        UINT item;
        // The profile group whose remembered choice must stay as it was.
        int group;
    };
    const TRefusal cases[] = {
        // A fan offered under the complex shapes' button.
        {kToolBarComponentsId, 33006, 32829, 4},
        // The right item under a button of another toolbar.
        {kToolBarPcbId, 33007, 32829, 3},
    };
    for (const TRefusal& c : cases)
    {
        SCOPED_TRACE(c.item);
        // Read before the attempt, so the test does not depend on what the profile starts with.
        const int before = m_app->GetProfile().GetLastMenuChoice(c.group);
        EXPECT_FALSE(CToolBars::ChooseDropDownItem(*m_app, c.toolBar, c.button, c.item));
        EXPECT_EQ(m_app->GetProfile().GetLastMenuChoice(c.group), before);
    }
    // Asked once after the loop: posts from either refused case would still be waiting and would
    // show here.
    EXPECT_TRUE(Posted().empty());
    // Every fan of the group inserts now, the blower too: it is remembered and posted.
    ASSERT_TRUE(CToolBars::ChooseDropDownItem(*m_app, kToolBarComponentsId, 33007, 33065));
    EXPECT_EQ(m_app->GetProfile().GetLastMenuChoice(3), 33065);
    EXPECT_EQ(Posted(), std::vector<UINT>{33065});
}

TEST_F(CToolBarsChoiceTest, ThePaintingComboFollowsTheRecentPaintingsAndPaintsTheChoice)
{
    CComboBoxPainting combo(*m_app);
    int refreshes = 0;
    // Called when the list of recent paintings changes, so the combo's window can be redrawn.
    combo.SetRefreshCallback([&refreshes] { ++refreshes; });
    // An empty list: no item, no selection, nothing to draw.
    ASSERT_EQ(m_app->GetMruPainting()->GetCount(), 0);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_FALSE(combo.DescribeItem(0).valid);

    // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0x00FF00 green. The newest
    // painting goes to the front, which makes green item 0 and red item 1.
    m_app->GetMruPainting()->AddColor(0x0000FF);
    m_app->GetMruPainting()->AddColor(0x00FF00);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(combo.GetCount(), 2);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(combo.DescribeItem(0).color, 0x00FF00u);
    EXPECT_FALSE(combo.DescribeItem(1).isTexture);
    // With two entries, index 2 is the first without one; the description says so through its
    // valid flag.
    EXPECT_FALSE(combo.DescribeItem(2).valid);

    // Choosing item 1 moves red to the front. The selection is 0 afterwards because it follows the
    // front entry and not the index that was clicked.
    combo.OnSelEndOk(1);
    EXPECT_EQ(combo.DescribeItem(0).color, 0x0000FFu);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(Posted(), std::vector<UINT>{ID_PAINT_APPLY});
    // An index of no entry neither moves nor paints.
    combo.OnSelEndOk(5);
    EXPECT_TRUE(Posted().empty());
}

// A library manager that goes after the recently used paintings at shut-down and tells the
// windows of a change as it goes; it owns a painting combo box that hears it.
class CClosingLibraryManager : public ILibraryManager
{
public:
    // The combo box is built while the application still has its recent paintings, so it lives
    // through their end.
    explicit CClosingLibraryManager(CAppObj& app)
        : m_app(app), m_combo(std::make_unique<CComboBoxPainting>(app))
    {
    }
    ~CClosingLibraryManager() override
    {
        // The combo box hears this notice when the paintings are already gone. The questions after
        // it must give an empty list and no valid item, and the selection must do nothing.
        m_app.UpdateAll(nullptr, kHintPaintingsChanged, nullptr);
        *m_countAtEnd = m_combo->GetCount();
        *m_itemAtEnd = m_combo->DescribeItem(0).valid;
        m_combo->OnSelEndOk(0);
        m_combo.reset();
    }
    void ReopenLibraries() override {}
    bool SaveAllOnExit() override { return true; }

    // The results go through pointers into the test's own variables, since the manager no longer
    // exists when they are checked. The destructor writes through both without a test, so they
    // must be set beforehand.
    int* m_countAtEnd = nullptr;
    bool* m_itemAtEnd = nullptr;

private:
    CAppObj& m_app;
    std::unique_ptr<CComboBoxPainting> m_combo;
};

TEST_F(CToolBarsChoiceTest, ThePaintingComboHeardAfterThePaintingsWentShowsNone)
{
    m_app->GetMruPainting()->AddColor(0x0000FF);
    // Both start with values the test does not expect, so it fails if the destructor never
    // reports.
    int countAtEnd = -1;
    bool itemAtEnd = true;
    auto manager = std::make_unique<CClosingLibraryManager>(*m_app);
    manager->m_countAtEnd = &countAtEnd;
    manager->m_itemAtEnd = &itemAtEnd;
    // Ownership passes to the application here, so the pointers had to be set before this call.
    m_app->SetLibraryManagers(std::move(manager), nullptr);

    m_app->m_pMainWnd = nullptr;
    m_app->ExitInstance();
    // The manager's destructor has run once the application is gone, so the results can be read
    // only after this.
    m_app.reset();
    EXPECT_EQ(countAtEnd, 0);
    EXPECT_FALSE(itemAtEnd);
    // The fixture ends an application of its own.
    m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder));
    ASSERT_TRUE(m_app->InitInstance());
}
} // namespace

TEST_F(CToolBarsChoiceTest, TheButtonsTheUserHidKeepTheirStateInTheProfileForTheNextStart)
{
    {
        // These toolbars end with the block, so the second set can learn of the changes only
        // through the profile.
        CToolBars toolBars;
        ASSERT_TRUE(toolBars.CreateAll());
        CToolBarBase& view = *toolBars.FindToolBar(kToolBarViewId);
        // One button shown by default is hidden and one hidden by default is shown, so that both
        // directions have to be saved and restored.
        view.ShowCommandButton(32897, TRUE);
        view.ShowCommandButton(32916, FALSE);
        ASSERT_TRUE(toolBars.SaveButtonVisibility(*m_app));
    }
    CToolBars next;
    ASSERT_TRUE(next.CreateAll());
    CToolBarBase& view = *next.FindToolBar(kToolBarViewId);
    // Before the profile is read the defaults show.
    EXPECT_TRUE(view.IsVisibleButton(view.FindCommandButton(32897)));
    EXPECT_FALSE(view.IsVisibleButton(view.FindCommandButton(32916)));
    // Reading the profile is a step of its own after CreateAll, which by itself brings only the
    // defaults.
    next.RestoreButtonVisibility(*m_app);
    EXPECT_FALSE(view.IsVisibleButton(view.FindCommandButton(32897)));
    EXPECT_TRUE(view.IsVisibleButton(view.FindCommandButton(32916)));
}

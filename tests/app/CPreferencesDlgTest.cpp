// The Options sheet on the headless host, opened by Tools > Options in a started program:
// every page's values stored on OK and read again by a fresh start in the same profile
// folder, Reset followed by Cancel, the snapping page's checks and the document's steps, the
// default settings grid's editors and refusals, and the defaults reaching a new document.
#include "app/CPreferencesDlg.h"

#include "tests/app/AppTestSupport.h"

#include "app/AppColors.h"
#include "app/CAppObj.h"
#include "app/CAppProfile.h"
#include "app/CPrefColorsPage.h"
#include "app/CPrefDefaultPage.h"
#include "app/PreferencesIds.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSorvikDoc.h"
#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/IUpdateListener.h"
#include "foundation/TQuantityDef.h"
#include "platform/CStringTable.h"
#include "platform/window/CComboBox.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CTreeCtrl.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace pref;

namespace
{
namespace fs = std::filesystem;

// Positions of the pages in the sheet, as Show passes them to SetActivePage. They must match the
// order of the sheet's pages: the tests cast the pages at kColors and kDefaults with static_cast,
// which checks nothing.
constexpr int kGeneral = 0;
constexpr int kColors = 1;
constexpr int kWarnings = 2;
constexpr int kSnap = 3;
constexpr int kDefaults = 4;

// Keeps the hint of each update in the order of arrival, so that a test can count how often one
// was sent. The document holds a plain pointer to it, so it must be removed as a listener before
// it goes out of scope.
class CHints : public IUpdateListener
{
public:
    void OnUpdate(const void*, std::uint64_t hint, CObject*) override { heard.push_back(hint); }
    std::vector<std::uint64_t> heard;
};

// Each test gets a started application on a headless host with a profile folder of its own. Run
// opens the sheet through the menu command and hands it to a script, Show switches pages within
// it, and a Stop followed by a Start on the same folder plays the part of leaving and restarting
// the program.
class CPreferencesDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        // The last page is remembered outside any single sheet and so would carry over from one
        // test to the next in the same process.
        CPreferencesDlg::SetLastPage(0);
        Start();
    }
    void TearDown() override
    {
        // The application goes first, while the host is still there to serve its windows.
        Stop();
        m_host.Uninstall();
    }
    void Start()
    {
        // The folder is the same at each call within a test, so a second Start finds what the run
        // before it stored.
        m_app = std::make_unique<CAppObj>(TestAppOptions(m_folder.Path()));
        ASSERT_TRUE(m_app->InitInstance());
    }
    void Stop()
    {
        // After a Stop the pointer is null, so TearDown may call it again without harm.
        if (!m_app)
            return;
        // The tests change the document; with the flag cleared there are no changes left to save
        // on the way out.
        if (CSorvikDoc* doc = m_app->GetCurrentDocument())
            doc->SetModifiedFlag(FALSE);
        (void)m_app->ExitInstance();
        m_app.reset();
    }
    /// Tools > Options with `script` driving the sheet; whether it opened.
    bool Run(const std::function<void(CPreferencesDlg&)>& script)
    {
        // Stays false when the command opens no dialog, or one that is not the Options sheet: the
        // failed ASSERT leaves only the lambda. Callers therefore assert the result of Run, or a
        // script that was not run would pass unnoticed.
        bool ran = false;
        m_host.OnModal(
            [&](CDialog& dialog)
            {
                auto* sheet = dynamic_cast<CPreferencesDlg*>(&dialog);
                ASSERT_NE(sheet, nullptr);
                ran = true;
                script(*sheet);
            });
        // The script runs inside this call, while the sheet is modal, so what OK or Cancel did can
        // be checked as soon as Run returns.
        EXPECT_TRUE(m_app->OnCmdMsg(ID_APP_PREFERENCES, CN_COMMAND, nullptr, nullptr));
        return ran;
    }
    // The page belongs to the sheet, so the reference is for use inside the script only.
    static CWnd& Show(CPreferencesDlg& sheet, int page)
    {
        EXPECT_TRUE(sheet.SetActivePage(page));
        return *sheet.GetActivePage();
    }
    /// Edits the value cell of a default-settings row as the user does: F2, the text, Enter.
    void EditDefault(CPrefDefaultPage& page, int row, const char* text)
    {
        CMyUG& grid = page.GetGrid();
        // Column first, then row. Column 0 holds the names, 1 the values and 2 the units.
        ASSERT_TRUE(grid.GotoCell(1, row));
        // KeyDown names no window: the keys go where the focus is, so the grid must have it first.
        CHeadlessHost::Focus(page, IDC_DEFAULTS_GRID);
        ASSERT_TRUE(m_host.KeyDown(113));
        // Shows that F2 did open an editor before its text is set through the pointer.
        ASSERT_NE(grid.GetEditor(), nullptr);
        grid.GetEditor()->SetWindowText(text);
        ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
        // Carries out what the Enter key left queued, so that callers find the message box or the
        // new cell text in place.
        m_host.RunPending();
    }
    // Asked for anew at each call, because a restart or a new project brings another document. It
    // needs a running application with a document open.
    CProjectSettings& Project() const { return *m_app->GetCurrentDocument()->GetProjectSettings(); }
    // Texts of the boxes shown since the last ClearMessageBoxes, oldest first, as copies that
    // outlive the host's list.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    // Members are destroyed in reverse order: the application, then the host, then the folder that
    // both worked with.
    TempFolder m_folder{"preferences"};
    CHeadlessHost m_host;
    std::unique_ptr<CAppObj> m_app;
};

// Changes something on each of the five pages in one visit, presses OK once, then checks the
// profile twice: in memory, and after a restart that can only know the values from the profile
// folder.
TEST_F(CPreferencesDlgTest, EveryPageIsStoredOnOkAndReadByTheNextStart)
{
    EXPECT_TRUE(ProbeCommand(*m_app, ID_APP_PREFERENCES).m_enabled);
    CHints hints;
    m_app->GetCurrentDocument()->AddListener(&hints);
    // Stands in for the user in the colour dialog: picks a colour, fills the custom slot 3 and
    // returns true for OK. Both results are looked for in the profile below.
    m_host.OnColorDialog(
        [](CColorDialogRequest& request)
        {
            request.color = RGB(10, 20, 30);
            request.customColors[3] = RGB(7, 8, 9);
            return true;
        });
    ASSERT_TRUE(Run(
        [&](CPreferencesDlg& sheet)
        {
            CWnd& general = Show(sheet, kGeneral);
            // The box and the stored field have opposite senses: checked here goes with bNoRunCopy
            // being 0, and the click that clears it makes the field 1.
            EXPECT_EQ(general.IsDlgButtonChecked(IDC_RUN_COPY), BST_CHECKED);
            ASSERT_TRUE(CHeadlessHost::Click(general, IDC_RUN_COPY));
            ASSERT_TRUE(CHeadlessHost::Click(general, IDC_AUTOSAVE));
            // Only the field is disabled; its period of 600 must still be stored on OK.
            EXPECT_FALSE(general.GetDlgItem(IDC_AUTOSAVE_PERIOD)->IsWindowEnabled());
            ASSERT_TRUE(CHeadlessHost::Type(general, IDC_UNDO_DEPTH, "42"));
            ASSERT_TRUE(CHeadlessHost::Click(general, IDC_REVERSE_WHEEL));

            auto& colors = static_cast<CPrefColorsPage&>(Show(sheet, kColors));
            auto* tree = static_cast<CTreeCtrl*>(colors.GetDlgItem(IDC_COLOR_TREE));
            const HTREEITEM views = tree->GetRootItem();
            EXPECT_EQ(tree->GetItemText(views), "Views");
            // Without a selection the index is -1; the root is a heading and has no colour of its
            // own.
            EXPECT_EQ(colors.GetSelectedIndex(), -1);
            // "Active grid bounds" (16) lies in the view block after the first 13.
            HTREEITEM item = tree->GetChildItem(views);
            for (int i = 0; i < 13; ++i)
                item = tree->GetNextSiblingItem(item);
            EXPECT_EQ(tree->GetItemText(item), "Active grid bounds");
            // The selection has to come first, as the edit button works on the selected colour.
            ASSERT_TRUE(CHeadlessHost::SelectNode(colors, IDC_COLOR_TREE, item));
            EXPECT_EQ(colors.GetSelectedIndex(), 16);
            ASSERT_TRUE(CHeadlessHost::Click(colors, IDC_COLOR_EDIT));
            EXPECT_EQ(colors.GetColor(16), RGB(10, 20, 30));

            ASSERT_TRUE(CHeadlessHost::Click(Show(sheet, kWarnings), IDC_CONFIRM_MOVE));

            CWnd& snap = Show(sheet, kSnap);
            ASSERT_TRUE(CHeadlessHost::Click(snap, IDC_SNAP_TO_GRID));
            ASSERT_TRUE(CHeadlessHost::Click(snap, IDC_SHOW_ANCHOR_LINES));

            auto& defaults = static_cast<CPrefDefaultPage&>(Show(sheet, kDefaults));
            // Row 9 is the reference temperature. The text is read in the display unit of
            // temperatures, so the stored number need not be 300.
            EditDefault(defaults, 9, "300");
            sheet.PressButton(PSBTN_OK);
        }));
    // The streamed part is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    const CAppProfile& profile = m_app->GetProfile();
    EXPECT_EQ(profile.m_misc.bNoRunCopy, 1);
    EXPECT_EQ(profile.m_misc.bAutosave, 0);
    EXPECT_EQ(profile.m_misc.nAutosavePeriod, 600) << "kept while autosave is off";
    EXPECT_EQ(profile.m_misc.nUndoDepth, 42);
    EXPECT_EQ(profile.m_misc.bReverseMouseWheel, 1);
    // Colour 16 of the page is entry 13 of the view colours, which is also its place among the
    // children of "Views": 16 - 3 = 13.
    EXPECT_EQ(profile.m_viewColors[13], RGB(10, 20, 30));
    EXPECT_EQ(profile.m_customColors[3], RGB(7, 8, 9));
    EXPECT_EQ(profile.m_misc.bConfirmMoveSize, 1);
    EXPECT_EQ(profile.m_misc.bSnapToGrid, 1);
    EXPECT_EQ(profile.m_misc.bShowAnchorLines, 1);
    // The stored number depends on the display unit, so the test asks only that it left 293.15 and
    // keeps it to compare with after the restart.
    const double reference = profile.m_defaults.m_fReferenceTemperature;
    EXPECT_NE(reference, 293.15);
    EXPECT_EQ(std::count(hints.heard.begin(), hints.heard.end(), 1u), 2)
        << "the General page's notice and the opener's, both hint 1";
    // The listener is a local object, and Stop works on the document again further down.
    m_app->GetCurrentDocument()->RemoveListener(&hints);

    // A fresh start in the same folder reads them back.
    const TMiscSettings stored = profile.m_misc;
    // `profile` refers into the application that Stop destroys. From here on only the copies
    // `stored` and `reference` may be used.
    Stop();
    Start();
    const CAppProfile& again = m_app->GetProfile();
    EXPECT_EQ(again.m_misc.nUndoDepth, stored.nUndoDepth);
    EXPECT_EQ(again.m_misc.bNoRunCopy, stored.bNoRunCopy);
    EXPECT_EQ(again.m_misc.bConfirmMoveSize, stored.bConfirmMoveSize);
    EXPECT_EQ(again.m_misc.bSnapToGrid, stored.bSnapToGrid);
    EXPECT_EQ(again.m_misc.bReverseMouseWheel, stored.bReverseMouseWheel);
    EXPECT_EQ(again.m_viewColors[13], RGB(10, 20, 30));
    EXPECT_EQ(again.m_customColors[3], RGB(7, 8, 9));
    EXPECT_EQ(again.m_defaults.m_fReferenceTemperature, reference);
    // And a new project starts from the default settings.
    EXPECT_TRUE(m_app->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr));
    // The default reference temperature arrives as the new project's fTemperature, with no
    // conversion between the two.
    EXPECT_DOUBLE_EQ(m_app->GetCurrentDocument()->GetGlobalSettingsObject()->fTemperature,
                     reference);
}

// Reset takes effect at once and is not undone by Cancel: neither the values from before the sheet
// opened nor any part of them come back.
TEST_F(CPreferencesDlgTest, ResetThenCancelLeavesTheDefaults)
{
    // One value from each place that Reset must reach: the miscellaneous settings, the view
    // colours and the open document's project settings.
    m_app->GetProfile().m_misc.nUndoDepth = 7;
    m_app->GetProfile().m_viewColors[0] = RGB(1, 1, 1);
    Project().m_fSnapStep[0] = 0.5;
    ASSERT_TRUE(Run(
        [&](CPreferencesDlg& sheet)
        {
            CWnd& general = Show(sheet, kGeneral);
            EXPECT_EQ(std::string(general.GetDlgItemText(IDC_UNDO_DEPTH)), "7");
            // Sent to the sheet as a click on its button would be. The page on show must refresh
            // its field from 7 to 100 while the sheet is still open.
            sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREF_RESET, BN_CLICKED), 0);
            EXPECT_EQ(std::string(general.GetDlgItemText(IDC_UNDO_DEPTH)), "100");
            sheet.PressButton(PSBTN_CANCEL);
        }));
    EXPECT_EQ(m_app->GetProfile().m_misc.nUndoDepth, 100);
    EXPECT_EQ(m_app->GetProfile().m_viewColors[0], RGB(255, 255, 255));
    EXPECT_EQ(Project().m_fSnapStep[0], 0.001);
}

TEST_F(CPreferencesDlgTest, TheSnappingPageChecksItsFieldsAndWritesTheDocumentsSteps)
{
    // In millimetres, the display unit of lengths; the enclosure is 1 m.
    m_app->GetProfile().m_misc.bSnapToGrid = 1;
    m_app->GetProfile().m_misc.bSnapToAnchorLines = 1;
    // One bad entry per case with the message it must bring. The limits differ in kind: a step
    // must be above 0, while 0 and 100 themselves are allowed as percentages.
    struct
    {
        const char* what;
        std::function<void(CWnd&)> type;
        std::string message;
    } const cases[] = {
        {"a step of 0", [](CWnd& p) { CHeadlessHost::Type(p, IDC_STEP_Y, "0"); },
         "Please enter a number greater than 0."},
        {"150 %", [](CWnd& p) { CHeadlessHost::Type(p, IDC_SNAP_PERCENT, "150"); },
         "Please enter a number less than or equal to 100."},
        {"-1 %", [](CWnd& p) { CHeadlessHost::Type(p, IDC_SNAP_PERCENT, "-1"); },
         "Please enter a number greater than or equal to 0."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Leaves only this case's box in the list, so that a count of one below means one message
        // per press of OK.
        m_host.ClearMessageBoxes();
        ASSERT_TRUE(Run(
            [&](CPreferencesDlg& sheet)
            {
                CWnd& snap = Show(sheet, kSnap);
                // Switches the common step off, since Y is disabled while it is on. The refused OK
                // does not store this, so each new sheet starts with the box checked again.
                ASSERT_TRUE(CHeadlessHost::Click(snap, IDC_SAME_STEP));
                c.type(snap);
                sheet.PressButton(PSBTN_OK);
                EXPECT_TRUE(sheet.GetSafeHwnd() != nullptr) << "the sheet stays";
            }));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], c.message);
    }
    // 0.001 m is the 1 mm step the document started with.
    EXPECT_EQ(Project().m_fSnapStep[1], 0.001) << "nothing written while a field fails";

    ASSERT_TRUE(Run(
        [&](CPreferencesDlg& sheet)
        {
            CWnd& snap = Show(sheet, kSnap);
            EXPECT_EQ(snap.IsDlgButtonChecked(IDC_SAME_STEP), BST_CHECKED);
            EXPECT_FALSE(snap.GetDlgItem(IDC_STEP_Y)->IsWindowEnabled());
            // The same step: X is copied to Y and Z while typed.
            CHeadlessHost::Focus(snap, IDC_STEP_X);
            // Typed in millimetres: 2 becomes 0.002 m in all three directions on OK.
            ASSERT_TRUE(CHeadlessHost::Type(snap, IDC_STEP_X, "2"));
            EXPECT_EQ(std::string(snap.GetDlgItemText(IDC_STEP_Z)), "2");
            // The percentage follows the radius and the radius the percentage.
            CHeadlessHost::Focus(snap, IDC_SNAP_RADIUS);
            // The percentage is taken of the 1 m enclosure: 50 mm of 1000 mm is 5 %.
            ASSERT_TRUE(CHeadlessHost::Type(snap, IDC_SNAP_RADIUS, "50"));
            EXPECT_EQ(std::string(snap.GetDlgItemText(IDC_SNAP_PERCENT)), "5");
            CHeadlessHost::Focus(snap, IDC_SNAP_PERCENT);
            // The other way round: 2 % of 1000 mm is 20 mm, stored as 0.02 m. This later entry
            // replaces the radius of 50.
            ASSERT_TRUE(CHeadlessHost::Type(snap, IDC_SNAP_PERCENT, "2"));
            EXPECT_EQ(std::string(snap.GetDlgItemText(IDC_SNAP_RADIUS)), "20");
            sheet.PressButton(PSBTN_OK);
        }));
    for (const double step : Project().m_fSnapStep)
        EXPECT_DOUBLE_EQ(step, 0.002);
    EXPECT_DOUBLE_EQ(Project().m_fSnapRadius, 0.02);
}

// All cases run in one sheet, in the order of the table, so an accepted value stays in the grid
// for the rows after it. A refused one must leave both the cell's text and the page's value as
// they were.
TEST_F(CPreferencesDlgTest, TheDefaultSettingsGridRefusesValuesOutOfTheirRanges)
{
    // Row 5 appears twice, and its second value, -100, is the one stored at the end. The ambient
    // case lies below absolute zero: -300 C is -26.85 K.
    struct
    {
        int row;
        const char* text;
        /// Empty: taken.
        std::string message;
    } const cases[] = {
        {8, "0", "Please enter a number greater than 0"}, // reference pressure
        {5, "0", ""},                                     // gauge pressure
        {5, "-100", ""},
        {1, "-300", "Please specify a number greater or equal to 0"}, // ambient, in C
        {11, "-1", "Please specify a number greater or equal to 0"},
        {0, "abc", "Please enter a number"},
        {3, "-5", ""}, // emissivity: no range here
    };
    ASSERT_TRUE(Run(
        [&](CPreferencesDlg& sheet)
        {
            auto& page = static_cast<CPrefDefaultPage&>(Show(sheet, kDefaults));
            // Column 0 gives the row's name, column 1 its value. Row 4 is a choice from a list,
            // not a number.
            EXPECT_EQ(std::string(page.GetGrid().QuickGetText(0, 4)), "Flow");
            EXPECT_EQ(std::string(page.GetGrid().QuickGetText(1, 4)), "Turbulent");
            for (const auto& c : cases)
            {
                SCOPED_TRACE(testing::Message() << "row " << c.row << " \"" << c.text << "\"");
                m_host.ClearMessageBoxes();
                // Text and value are both taken before the edit, because a refusal could restore
                // one and miss the other.
                const std::string before = page.GetGrid().QuickGetText(1, c.row).GetString();
                const double value = page.GetValue(c.row);
                EditDefault(page, c.row, c.text);
                if (c.message.empty())
                {
                    EXPECT_TRUE(Messages().empty());
                    // An accepted text is shown as it was typed.
                    EXPECT_EQ(std::string(page.GetGrid().QuickGetText(1, c.row)), c.text);
                }
                else
                {
                    // Must be an ASSERT: the next line reads the first message, which an empty
                    // list does not have.
                    ASSERT_EQ(Messages().size(), 1u);
                    EXPECT_EQ(Messages()[0], c.message);
                    // Compared exactly, as a refused edit must not touch the number at all.
                    EXPECT_EQ(page.GetValue(c.row), value);
                    EXPECT_EQ(std::string(page.GetGrid().QuickGetText(1, c.row)), before);
                }
            }
            sheet.PressButton(PSBTN_OK);
        }));
    // The last accepted edit of row 5, stored with the number typed; the refused 0 in row 8 left
    // 101325 in place.
    EXPECT_EQ(m_app->GetProfile().m_defaults.m_fGaugePressure, -100.0);
    EXPECT_EQ(m_app->GetProfile().m_defaults.m_fReferencePressure, 101325.0);
    EXPECT_EQ(m_app->GetProfile().m_defaults.m_fEmissivity, -5.0);
}

TEST_F(CPreferencesDlgTest, TheDefaultSettingsGridOffersChoicesAndUnits)
{
    CUnitsTable* units = m_app->GetUnitsTable();
    // The quantity belongs to the application's units table, not to the sheet. That is why a unit
    // picked in the grid outlasts Cancel, and why the test selects the old one again at its end.
    TQuantityDef* temperature = units->GetQuantity(19);
    const int unitBefore = temperature->GetSelectedIndex();
    // Any index but the current one: 0 gives 1, everything else gives 0.
    const int otherUnit = unitBefore == 0 ? 1 : 0;
    std::vector<CMenuItemInfo> offered;
    // Notes the menu's items and answers with the id of one, as a user's pick would. The items
    // stand in the order of the units, so a unit's index serves as the item's index.
    m_host.OnPopupMenu(
        [&](const std::vector<CMenuItemInfo>& items)
        {
            offered = items;
            return items[static_cast<std::size_t>(otherUnit)].id;
        });
    ASSERT_TRUE(Run(
        [&](CPreferencesDlg& sheet)
        {
            auto& page = static_cast<CPrefDefaultPage&>(Show(sheet, kDefaults));
            CMyUG& grid = page.GetGrid();
            // A choice row: the list, Enter on its first entry.
            ASSERT_TRUE(grid.GotoCell(1, 4));
            CHeadlessHost::Focus(page, IDC_DEFAULTS_GRID);
            ASSERT_TRUE(m_host.KeyDown(113));
            // The open list is a child window of the grid with the id 1. The cast keeps a null
            // pointer null, so the check after it still holds.
            auto* list = static_cast<CComboBox*>(grid.GetDlgItem(1));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetCurSel(), 2) << "the current choice, Turbulent";
            (void)list->SetCurSel(0);
            // Enter takes over the entry selected in the list; setting the selection alone does
            // not end the edit.
            ASSERT_TRUE(m_host.KeyDown(VK_RETURN));
            m_host.RunPending();
            EXPECT_EQ(std::string(grid.QuickGetText(1, 4)), "No Flow");
            EXPECT_EQ(page.GetChoice(4), 0);
            // Typing does not start an edit.
            ASSERT_TRUE(grid.GotoCell(1, 9));
            CHeadlessHost::Focus(page, IDC_DEFAULTS_GRID);
            // The character is reported as handled, yet no editor may open: a numeric cell is
            // edited after F2 only.
            EXPECT_TRUE(m_host.Char('5'));
            EXPECT_EQ(grid.GetEditor(), nullptr);
            // The unit column: the quantity's units, the current one checked; another unit
            // shows every temperature in it.
            const std::string shownBefore = grid.QuickGetText(1, 9).GetString();
            ASSERT_TRUE(grid.GotoCell(2, 9));
            // On the unit column the same key opens the menu, which the handler above answers
            // before KeyDown returns. The results can be checked straight away.
            ASSERT_TRUE(m_host.KeyDown(113));
            ASSERT_EQ(offered.size(), static_cast<std::size_t>(temperature->GetUnitCount()));
            EXPECT_TRUE(offered[static_cast<std::size_t>(unitBefore)].checked);
            EXPECT_EQ(temperature->GetSelectedIndex(), otherUnit);
            // Row 1 is another temperature than the one edited, so this shows the change reaching
            // the other rows.
            EXPECT_EQ(grid.QuickGetText(2, 1), temperature->GetSelectedUnit()->GetName());
            EXPECT_NE(std::string(grid.QuickGetText(1, 9)), shownBefore);
            sheet.PressButton(PSBTN_CANCEL);
        }));
    EXPECT_EQ(m_app->GetProfile().m_defaults.m_nFlow, 2) << "Cancel wrote nothing";
    EXPECT_EQ(temperature->GetSelectedIndex(), otherUnit) << "a unit change stays";
    (void)temperature->SetSelectedIndex(unitBefore);
}
// Checks appearance only and closes with Cancel, so no setting is changed.
TEST_F(CPreferencesDlgTest, TheColourTreeAndTheUnitColumnLookAsTheyShould)
{
    ASSERT_TRUE(Run(
        [&](CPreferencesDlg& sheet)
        {
            auto& colors = Show(sheet, kColors);
            const auto* tree = static_cast<CTreeCtrl*>(colors.GetDlgItem(IDC_COLOR_TREE));
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(tree->GetIndent(), 25u);
            // The unit column reads as a link: blue, underlined 14-pixel Arial; the names and
            // values as the grid shows them.
            auto& page = static_cast<CPrefDefaultPage&>(Show(sheet, kDefaults));
            CMyUG& grid = page.GetGrid();
            for (int row = 0; row < CPrefDefaultPage::kRows; ++row)
            {
                SCOPED_TRACE(row);
                // Null means that the cell has no look of its own and takes the grid's.
                EXPECT_EQ(grid.GetCellLook(0, row), nullptr);
                EXPECT_EQ(grid.GetCellLook(1, row), nullptr);
                const CCellLook* unit = grid.GetCellLook(2, row);
                ASSERT_NE(unit, nullptr);
                EXPECT_TRUE(unit->hasTextColor);
                EXPECT_EQ(unit->textColor, RGB(0, 0, 255));
                ASSERT_TRUE(unit->hasFont);
                // In a LOGFONT a negative height gives the character height and a positive one the
                // cell height; either sign is accepted here.
                EXPECT_EQ(std::abs(unit->font.lfHeight), 14);
                EXPECT_TRUE(unit->font.lfUnderline);
                EXPECT_EQ(std::string(unit->font.lfFaceName), "Arial");
            }
            // The columns fill the grid, also once the page's layout has widened it.
            for (const int grow : {0, 240})
            {
                SCOPED_TRACE(grow);
                CRect rect;
                grid.GetWindowRect(&rect);
                // GetWindowRect answers in screen coordinates, but MoveWindow places a child in
                // those of its parent.
                page.ScreenToClient(&rect);
                // 0 keeps the width from the layout; 240 widens the grid by that many pixels.
                rect.right += grow;
                grid.MoveWindow(rect);
                CRect client;
                grid.GetClientRect(&client);
                const CWndPeer* peer = grid.GetPeer();
                // The widths must add up exactly, leaving neither a gap nor an overhang on the
                // right. The client area is read after the move for that reason.
                EXPECT_EQ(peer->GetColumn(0).width + peer->GetColumn(1).width +
                              peer->GetColumn(2).width,
                          client.Width());
            }
            sheet.PressButton(PSBTN_CANCEL);
        }));
}
} // namespace

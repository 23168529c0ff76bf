// More of the application's dialogs on the headless host: the tip file's reader and Tip of
// the Day with its profile values, the Toolbars and toolbar configuration dialogs over a
// toolbar set of the test's own, the report's save dialog and the splash window.
#include "app/frame/AppDialogIds.h"
#include "app/frame/CSplashWnd.h"
#include "app/frame/CTipDlg.h"
#include "app/frame/CToolbarConfigDlg.h"
#include "app/frame/CToolbarsDlg.h"
#include "app/frame/CWriteReportDlg.h"
#include "app/frame/IToolBarSet.h"
#include "app/frame/TipFile.h"

#include "tests/app/AppTestSupport.h"
#include "tests/platform/TempFolder.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CHeadlessPeer.h"
#include "platform/window/CListCtrl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Drives the dialogs through a headless host and checks what they show, return and write back. A
// test registers a script with OnModal or OnFileDialog before it calls DoModal; the host runs the
// script while the dialog is open, and there it reads controls and presses buttons. The dialogs
// work on objects the test owns, a profile or a fake toolbar set, so their effects are read there
// afterwards. The string table, the splash picture and the splash switch outlive a single test, so
// they are set anew in SetUp or put back at a test's end.
class AppDialogsMoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before every test because one test below replaces the current table with its own two
        // entries, which would otherwise stay in force for the tests after it.
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
    }
    // GoogleTest runs this also after a failed ASSERT in the test body, so the host is uninstalled
    // in that case too.
    void TearDown() override { m_host.Uninstall(); }
    // Binary mode keeps line ends and zero bytes as the test wrote them. The file name is fixed,
    // so a second call in the same test replaces the first file.
    fs::path WriteTips(const std::string& bytes)
    {
        const fs::path path = m_folder / "TipOfTheDay.txt";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-dialogs"};
    fs::path m_folder;
};

// ---- The tip file ----------------------------------------------------------------------------

TEST(TipFileTest, LinesAreTipsAndBadFilesAreRefusedWithAReason)
{
    struct TCase
    {
        std::string bytes;
        std::vector<CString> tips;
        const char* error; // a part of the reason; null when the file is read
    };
    // One character over the limit; the case with exactly kMaxTipLength characters must still be
    // read.
    const std::string longLine(TTipFile::kMaxTipLength + 1, 'x');
    std::string tooMany;
    // The <= makes kMaxTips + 1 lines, the smallest count that is refused.
    for (std::size_t i = 0; i <= TTipFile::kMaxTips; ++i)
        tooMany += "t\n";
    // A line end closes a tip and does not open another: "\n" is one empty tip, while empty text
    // has none. The zero-byte text needs its explicit length of 6, since a plain literal would end
    // at the zero. The last text is also far beyond the limit on tips, so its expected reason
    // shows that the size is judged before the lines are counted.
    const TCase cases[] = {
        {"", {}, nullptr},
        {"one\ntwo\nthree\n", {"one", "two", "three"}, nullptr},
        {"one\r\n\r\nthree", {"one", "", "three"}, nullptr},
        {"\n", {""}, nullptr},
        {"caf\xE9\n", {"caf\xC3\xA9"}, nullptr}, // an older file's Windows-1252
        {"caf\xC3\xA9\n", {"caf\xC3\xA9"}, nullptr},
        {std::string("a\nb\0c\n", 6), {}, "line 2 holds a zero byte"},
        {"ok\n" + longLine + "\n", {}, "line 2 is longer than 4096"},
        {std::string(TTipFile::kMaxTipLength, 'y'), {CString(std::string(4096, 'y'))}, nullptr},
        {tooMany, {}, "more than 10000 tips"},
        {std::string(TTipFile::kMaxBytes + 1, '\n'), {}, "larger than 1048576 bytes"},
    };
    for (const TCase& c : cases)
    {
        // Some texts run to a megabyte; the first 20 characters are enough to tell the cases apart
        // in a failure message.
        SCOPED_TRACE(c.bytes.substr(0, 20));
        const TTipFile file = ParseTipFile(c.bytes);
        if (c.error)
        {
            // A refusal drops the good lines too: in the case "ok" followed by an overlong line,
            // the first tip is not kept.
            EXPECT_TRUE(file.tips.empty());
            // Find gives the position of the part or -1, so any value from 0 up means that the
            // reason contains it.
            EXPECT_GE(file.error.Find(c.error), 0) << file.error.GetString();
        }
        else
        {
            EXPECT_TRUE(file.error.IsEmpty()) << file.error.GetString();
            EXPECT_EQ(file.tips, c.tips);
        }
    }
    // A missing file is no error: it has no tips.
    const TTipFile missing = ReadTipFile("/nonexistent/TipOfTheDay.txt");
    EXPECT_TRUE(missing.tips.empty());
    EXPECT_TRUE(missing.error.IsEmpty());
}

// ---- Tip of the Day --------------------------------------------------------------------------

TEST_F(AppDialogsMoreTest, TipsStepRoundAndTheNextIndexIsStoredOnClose)
{
    CAppProfile profile;
    profile.m_misc.nNextTip = 7;
    profile.m_misc.bShowTipOfTheDay = 1;
    // The dialog works on the profile's own settings, which is why the stored values can be read
    // from the profile after DoModal.
    CTipDlg dlg(profile.m_misc, WriteTips("first\nsecond\nthird\n"));
    std::vector<CString> shown;
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetWindowText(), "Tip of the Day");
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_TIP_STARTUP), 1u);
            // One reading before the clicks and one after each of three clicks give four tips,
            // enough to see the step from the last back to the first.
            shown.push_back(dlg.GetTipWnd().GetTip());
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_TRUE(CHeadlessHost::Click(d, IDC_TIP_NEXT));
                shown.push_back(dlg.GetTipWnd().GetTip());
            }
            // The box starts checked from the profile's 1, so one click clears it; the 0 is
            // expected in the profile once OK has closed the dialog.
            EXPECT_TRUE(CHeadlessHost::Click(d, IDC_TIP_STARTUP));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Index 7 lies outside three tips: the first is shown; Next goes round.
    EXPECT_EQ(shown, (std::vector<CString>{"first", "second", "third", "first"}));
    // The tip last shown was "first" at index 0, so the stored index is 0 + 1 = 1.
    EXPECT_EQ(profile.m_misc.nNextTip, 1);
    EXPECT_EQ(profile.m_misc.bShowTipOfTheDay, 0);

    // The next opening starts with the tip after the one last shown; Cancel stores nothing.
    CTipDlg again(profile.m_misc, WriteTips("first\nsecond\nthird\n"));
    // This script presses no button, and the dialog then ends with IDCANCEL.
    m_host.OnModal([&](CDialog&) { EXPECT_EQ(again.GetTipWnd().GetTip(), "second"); });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(profile.m_misc.nNextTip, 1);
}

TEST_F(AppDialogsMoreTest, WithoutTipsTheDialogClosesAtOnceAndABadFileIsNamed)
{
    CAppProfile profile;
    // A copy taken before any dialog opens, to show at the end that none of the three attempts
    // changed a setting.
    const CAppProfile before = profile;
    CTipDlg none(profile.m_misc, m_folder / "missing.txt");
    EXPECT_EQ(none.LoadTips(), 0);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    CTipDlg empty(profile.m_misc, WriteTips(""));
    EXPECT_EQ(empty.DoModal(), IDCANCEL);
    // Neither a missing nor an empty file is reported; the single box counted below therefore
    // belongs to the bad file.
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());

    const fs::path bad = WriteTips(std::string("tip\n\0\n", 6));
    CTipDlg refused(profile.m_misc, bad);
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    const CString text = m_host.GetMessageBoxes()[0].text;
    EXPECT_GE(text.Find(bad.string().c_str()), 0);
    EXPECT_GE(text.Find("zero byte"), 0);
    EXPECT_EQ(profile.m_misc, before.m_misc);
}

TEST_F(AppDialogsMoreTest, TheTipPanelDrawsItsColumnLineAndTexts)
{
    CTipWnd panel;
    panel.SetTip("A tip long enough to be wrapped onto more than one line of the panel.");
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 350, 200));
    dc.SelectObject(&picture);
    const CRect rect(0, 0, 350, 200);
    // Paint is called directly on a memory picture, so the panel needs no window; the picture has
    // to be selected into the DC first.
    panel.Paint(dc, rect);
    const COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Both come to 50 here: the left column is probed at (25, 150), the line under the heading at
    // (55, 51) and the background below it at (55, 60).
    const int x7 = 350 / 7;
    const int y4 = 200 / 4;
    EXPECT_EQ(dc.GetPixel(0, 100), workspace) << "border";
    EXPECT_EQ(dc.GetPixel(x7 / 2, 150), workspace) << "left column";
    EXPECT_EQ(dc.GetPixel(349, 100), workspace) << "border";
    EXPECT_EQ(dc.GetPixel(x7 + 5, y4 + 1), workspace) << "the line under the heading";
    EXPECT_EQ(dc.GetPixel(x7 + 5, y4 + 10), window);
    // Ink in the heading's band and in the text's rectangle.
    auto inked = [&](int left, int top, int right, int bottom)
    {
        // Right and bottom are exclusive, and any colour other than the window's counts as ink.
        // The areas passed in must therefore keep clear of the border, the column and the line,
        // which would count as text.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (dc.GetPixel(x, y) != window)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(x7 + 11, 1, 349, y4));
    EXPECT_TRUE(inked(x7 + 11, y4 + 21, 330, 180));
    // The strip from x 51 to 59 between the column and the texts must stay blank, which shows that
    // the text keeps its left margin.
    EXPECT_FALSE(inked(x7 + 1, y4 + 3, x7 + 10, 199));
    // The picture is declared after the DC and so destroyed before it; taking it out first keeps
    // it from being destroyed while still selected.
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
}

// ---- Toolbars --------------------------------------------------------------------------------

class CFakeToolBars : public IToolBarSet
{
public:
    explicit CFakeToolBars(int count) : m_visible(static_cast<std::size_t>(count), true) {}

    int GetToolBarCount() const override { return static_cast<int>(m_visible.size()); }
    CString GetToolBarName(int bar) const override
    {
        return CString("Bar ") + std::to_string(bar).c_str();
    }
    bool IsToolBarVisible(int bar) const override
    {
        // at() throws for an index outside the set, so a dialog that asks for a toolbar that is
        // not there fails the test instead of reading past the end.
        return m_visible.at(static_cast<std::size_t>(bar));
    }
    void ShowToolBar(int bar, bool show) override
    {
        m_visible.at(static_cast<std::size_t>(bar)) = show;
    }
    // All toolbars share one button list; the toolbar index is ignored here and in the other
    // button methods.
    int GetButtonCount(int) const override { return static_cast<int>(m_buttons.size()); }
    TToolBarButtonInfo GetButton(int, int index) const override
    {
        return m_buttons.at(static_cast<std::size_t>(index));
    }
    // While m_removed keeps its default 0, command 0 counts as removed; a test that needs buttons
    // without a command to be told apart must set it to something else.
    bool IsCommandRemoved(int, UINT command) const override { return command == m_removed; }
    void SetButtonVisible(int, int index, bool visible) override
    {
        m_buttons.at(static_cast<std::size_t>(index)).visible = visible;
        // Counts every call, even one that sets the value already there, so a test can see that a
        // dialog made no call at all.
        ++m_changes;
    }
    void RecalcLayout(int) override { ++m_layouts; }
    // Writes the buttons directly, so a reset leaves m_changes and m_layouts as they were.
    void ResetToolBar(int) override
    {
        for (TToolBarButtonInfo& button : m_buttons)
            button.visible = true;
    }

    std::vector<bool> m_visible;
    std::vector<TToolBarButtonInfo> m_buttons;
    UINT m_removed = 0;
    int m_changes = 0;
    int m_layouts = 0;
};

TEST_F(AppDialogsMoreTest, TenToolbarsShowTenRowsAndACheckBoxShowsItsToolbar)
{
    CFakeToolBars toolbars(10);
    toolbars.m_visible[4] = false;
    CToolbarsDlg dlg(toolbars);
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_EQ(d.GetWindowText(), "Toolbars");
            EXPECT_EQ(dlg.GetRowCount(), 10);
            for (int row = 0; row < kToolbarRows; ++row)
            {
                SCOPED_TRACE(row);
                CWnd* check = d.GetDlgItem(IDC_TOOLBAR_CHECK1 + row);
                CWnd* button = d.GetDlgItem(kToolbarConfigureIds[row]);
                // Rows from the toolbar count up to kToolbarRows must have neither control; the
                // continue keeps them from the checks below, which need both.
                if (row >= 10)
                {
                    EXPECT_EQ(check, nullptr);
                    EXPECT_EQ(button, nullptr);
                    continue;
                }
                ASSERT_NE(check, nullptr);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(check->GetWindowText(), CString("Bar ") + std::to_string(row).c_str());
                EXPECT_EQ(d.IsDlgButtonChecked(IDC_TOOLBAR_CHECK1 + row), row == 4 ? 0u : 1u);
                EXPECT_EQ(button->IsWindowEnabled() != FALSE, row != 4);
            }
            EXPECT_NE(d.GetDlgItem(IDC_TOOLBARS_SEPARATOR), nullptr);
            // Clearing a toolbar's box hides it and disables its Configure button.
            EXPECT_TRUE(CHeadlessHost::Click(d, IDC_TOOLBAR_CHECK1 + 2));
            EXPECT_FALSE(toolbars.m_visible[2]);
            EXPECT_FALSE(d.GetDlgItem(kToolbarConfigureIds[2])->IsWindowEnabled());
            // Toolbar 4 started hidden, so the same click works the other way here: it shows the
            // toolbar and enables its button.
            EXPECT_TRUE(CHeadlessHost::Click(d, IDC_TOOLBAR_CHECK1 + 4));
            EXPECT_TRUE(toolbars.m_visible[4]);
            EXPECT_TRUE(d.GetDlgItem(kToolbarConfigureIds[4])->IsWindowEnabled());
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(AppDialogsMoreTest, ConfigureOpensTheToolbarsButtonsAndCancelPutsThemBack)
{
    // Command texts as the string table keeps them: the status-line text, then the tool tip.
    SetCurrentStringTable(CStringTable::Parse("57600\tCreate a new document\\nNew\n"
                                              "57601\tOpen a document\\nOpen\n",
                                              "test"));
    CFakeToolBars toolbars(3);
    // Each entry holds the command, the separator mark, the visibility, the user's image or -1 for
    // none, and the standard image. The list shows entries 0, 2 and 3 as its items 0, 1 and 2.
    toolbars.m_buttons = {{57600, false, true, -1, 0},  {0, true, true, -1, -1},
                          {57601, false, true, 7, 1},   {57603, false, true, -1, 2},
                          {57635, false, false, -1, 3}, {0, false, true, -1, 4}};
    toolbars.m_removed = 57635;
    CToolbarsDlg dlg(toolbars);
    m_host.OnModal(
        [&](CDialog& d)
        {
            // Registered from inside the outer script, before the click that opens the
            // configuration; that click returns only when the inner dialog has closed.
            m_host.OnModal(
                [&](CDialog& config)
                {
                    EXPECT_EQ(config.GetWindowText(), "Bar 1 Toolbar Configuration");
                    auto& list = *static_cast<CListCtrl*>(config.GetDlgItem(IDC_TOOLBAR_BUTTONS));
                    auto& cfg = static_cast<CToolbarConfigDlg&>(config);
                    // The separator, the removed command and the button without one are left out.
                    ASSERT_EQ(list.GetItemCount(), 3);
                    EXPECT_EQ(list.GetItemText(0, 0), "New");
                    EXPECT_EQ(list.GetItemText(1, 0), "Open");
                    // Command 57603 has no entry in the table set above; its button is still
                    // listed, with empty text.
                    EXPECT_EQ(list.GetItemText(2, 0), "") << "no text in the table";
                    EXPECT_EQ(list.GetItemImage(1), 7) << "the user's image first";
                    EXPECT_EQ(list.GetItemImage(2), 2);
                    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
                    for (int item = 0; item < 3; ++item)
                        EXPECT_TRUE(cfg.IsItemChecked(item));
                    EXPECT_EQ(toolbars.m_changes, 0) << "filling the list changes nothing";
                    // Hiding three buttons acts at once.
                    for (int item = 0; item < 3; ++item)
                        cfg.SetItemChecked(item, false);
                    EXPECT_FALSE(toolbars.m_buttons[0].visible);
                    EXPECT_FALSE(toolbars.m_buttons[2].visible);
                    EXPECT_FALSE(toolbars.m_buttons[3].visible);
                    // One new layout for each button hidden.
                    EXPECT_EQ(toolbars.m_layouts, 3);
                    // Reset shows the defaults and the marks follow.
                    EXPECT_TRUE(CHeadlessHost::Click(config, IDC_TOOLBAR_RESET));
                    EXPECT_TRUE(cfg.IsItemChecked(1));
                    // Reset has just made every button visible. Hiding all three again gives
                    // Cancel something to undo; without this the checks after the dialog would
                    // pass even if Cancel did nothing.
                    cfg.SetItemChecked(0, false);
                    cfg.SetItemChecked(1, false);
                    cfg.SetItemChecked(2, false);
                    EXPECT_TRUE(CHeadlessHost::Click(config, IDCANCEL));
                });
            EXPECT_TRUE(CHeadlessHost::Click(d, kToolbarConfigureIds[1]));
            EXPECT_TRUE(CHeadlessHost::Click(d, IDOK));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Cancel gave every button its visibility at opening.
    EXPECT_TRUE(toolbars.m_buttons[0].visible);
    EXPECT_TRUE(toolbars.m_buttons[2].visible);
    EXPECT_TRUE(toolbars.m_buttons[3].visible);
}

// ---- The report's save dialog ----------------------------------------------------------------

TEST_F(AppDialogsMoreTest, TheReportDialogOffersBothFormatsAndFollowsTheChosenType)
{
    struct TCase
    {
        int format;
        int startFilter;
        int chosenFilter;
        const char* typed;
        const char* path;
        int result;
    };
    // The extension and the format come from the type chosen in the dialog, not from the one it
    // opened with: the third case opens with format 0, chooses filter 1 and ends with .xml and
    // format 1. A typed .html already fits the first type and is kept.
    const TCase cases[] = {
        {0, 0, 0, "/tmp/report", "/tmp/report.htm", 0},
        {1, 1, 1, "/tmp/report", "/tmp/report.xml", 1},
        {0, 0, 1, "/tmp/report", "/tmp/report.xml", 1},
        {1, 1, 0, "/tmp/report.html", "/tmp/report.html", 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CWriteReportDlg dlg("project.htm", c.format);
        m_host.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                EXPECT_FALSE(request.open);
                EXPECT_TRUE(request.overwritePrompt);
                EXPECT_EQ(request.fileName, "project.htm");
                EXPECT_EQ(request.filterIndex, c.startFilter);
                EXPECT_EQ(request.filters.size(), 2u);
                // The EXPECT above does not stop the script, so this guards the indexing when the
                // count is wrong.
                if (request.filters.size() == 2)
                {
                    EXPECT_EQ(request.filters[0].second, "*.htm;*.html");
                    EXPECT_EQ(request.filters[1].second, "*.xml");
                }
                // The script fills in the user's answer, the typed path and the chosen type;
                // returning true accepts the dialog, so DoModal gives IDOK.
                request.paths = {c.typed};
                request.chosenFilter = c.chosenFilter;
                return true;
            });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), c.path);
        EXPECT_EQ(dlg.GetReportFormat(), c.result);
    }
    CWriteReportDlg other("x", 0);
    // nFilterIndex counts from 1, so 3 lies past the two types and no format belongs to it.
    other.m_ofn.nFilterIndex = 3;
    EXPECT_EQ(other.GetReportFormat(), -1);
}

// ---- Splash ----------------------------------------------------------------------------------

TEST_F(AppDialogsMoreTest, TheSplashShowsItsPictureOnceAndGoesAfterTwoSeconds)
{
    CHeadlessPeer framePeer{m_host, EWndKind::Custom, 0, WS_VISIBLE, nullptr};
    CWnd frame;
    // The splash needs a window to belong to; the frame object takes over the peer's handle and
    // gives it back at the end of the test.
    ASSERT_TRUE(frame.SubclassWindow(framePeer.GetHandle()));

    // Not enabled, or enabled without the picture: no splash, and nothing fails.
    CSplashWnd::EnableSplashScreen(FALSE);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&frame));
    CSplashWnd::EnableSplashScreen(TRUE);
    // Relies on no picture being registered under IDB_SPLASH, so a test that adds one has to take
    // it away again.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&frame));
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 480, 360));
    AddResourceBitmap(IDB_SPLASH, picture);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(&frame));
    CSplashWnd* splash = CSplashWnd::GetInstance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsWindowVisible());
    CRect r;
    splash->GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(480, 360));
    // At most one.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(&frame));

    // Moves the host's clock without waiting. The splash must still be there at 1999 ms and be
    // gone at 2000 ms, which pins the limit to the millisecond.
    m_host.AdvanceTime(1999);
    EXPECT_EQ(CSplashWnd::GetInstance(), splash);
    m_host.AdvanceTime(1);
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);

    // An empty bitmap takes the picture's place and the switch goes off, so later tests start
    // without a splash.
    AddResourceBitmap(IDB_SPLASH, CBitmap());
    CSplashWnd::EnableSplashScreen(FALSE);
    frame.UnsubclassWindow();
}
} // namespace

// The headless host: timers on an advanced clock, messages posted from worker threads,
// pop-up menus and nested modal dialogs answered by scripts, the clipboard's formats and data.
#include "CSampleDlg.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CMenu.h"
#include "platform/window/Clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// Checks the parts of CHeadlessHost that stand in for the system: a clock that moves only when
// AdvanceTime is called, a message queue drained by RunPending, scripted menus and modal dialogs,
// and a clipboard. The dialog below turns timer ticks and this posted message into lists that the
// tests compare. Nothing waits for real time, so the order of events is the same on each run. The
// clipboard tests install a host of their own and switch between text, raw data and a picture to
// show that each replaces the last.
constexpr UINT WM_PROGRESS = WM_USER + 213;

// Writes down the ticks and progress messages in the order they arrive. Timer 2 stops itself at
// its first tick, so it appears once in the list although timers repeat.
class CTickDlg : public CSampleDlg
{
public:
    std::vector<UINT_PTR> m_ticks;
    std::vector<WPARAM> m_progress;

protected:
    void OnTimer(UINT_PTR id)
    {
        m_ticks.push_back(id);
        if (id == 2)
            KillTimer(2);
    }
    LRESULT OnProgress(WPARAM wParam, LPARAM)
    {
        m_progress.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Connects the timer message and WM_PROGRESS to the handlers above; messages not listed here go on
// to the map of CSampleDlg.
BEGIN_MESSAGE_MAP(CTickDlg, CSampleDlg)
ON_WM_TIMER()
ON_MESSAGE(WM_PROGRESS, OnProgress)
END_MESSAGE_MAP()

class CHeadlessHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSampleTemplate();
        m_host.Install();
    }
    CHeadlessHost m_host;
};

TEST_F(CHeadlessHostTest, TimersFireInTimeOrderUntilKilled)
{
    CTickDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    dlg.SetTimer(1, 100);
    dlg.SetTimer(2, 150);
    // One millisecond short of the first timer, so nothing may have fired yet.
    m_host.AdvanceTime(99);
    EXPECT_TRUE(dlg.m_ticks.empty());
    m_host.AdvanceTime(251);
    // The clock stands at 99 + 251 = 350. Timer 1 has fired at 100, 200 and 300, and timer 2 once
    // at 150 before it killed itself.
    EXPECT_EQ(dlg.m_ticks, (std::vector<UINT_PTR>{1, 2, 1, 1}));
    dlg.DestroyWindow();
    m_host.AdvanceTime(1000);
    EXPECT_EQ(dlg.m_ticks.size(), 4u) << "a destroyed window's timers are gone";
}

TEST_F(CHeadlessHostTest, PostedMessagesFromWorkersArriveInOrderOnThePump)
{
    CTickDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE));
    std::thread worker(
        [&dlg]
        {
            for (WPARAM percent = 0; percent <= 100; percent += 50)
                dlg.PostMessage(WM_PROGRESS, percent);
        });
    // Joining first ensures that all three messages are posted and that no other thread is running
    // while the list is read.
    worker.join();
    EXPECT_TRUE(dlg.m_progress.empty()) << "nothing runs before the pump";
    m_host.RunPending();
    EXPECT_EQ(dlg.m_progress, (std::vector<WPARAM>{0, 50, 100}));
    // Posted while the window still exists and pumped after it is gone, which is the case where a
    // late message could reach a dead window.
    dlg.PostMessage(WM_PROGRESS, 1);
    dlg.DestroyWindow();
    m_host.RunPending();
    EXPECT_EQ(dlg.m_progress.size(), 3u) << "a message for a destroyed window is dropped";
}

TEST_F(CHeadlessHostTest, PopupMenuReturnsTheChosenEnabledItem)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "mm");
    menu.AppendMenu(MF_STRING | MF_CHECKED, 2, "m");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | MF_GRAYED, 3, "km");
    std::vector<CMenuItemInfo> shown;
    m_host.OnPopupMenu(
        [&](const std::vector<CMenuItemInfo>& items)
        {
            shown = items;
            // The script answers with the command id of an item, not with its position in the
            // menu.
            return 1u;
        });
    // TPM_RETURNCMD makes the call return the chosen command id, with 0 for no choice.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 20, nullptr), 1);
    // The separator counts as an entry of its own, so the four calls to AppendMenu give four
    // items.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[1].checked);
    EXPECT_TRUE(shown[2].separator);
    m_host.OnPopupMenu([](const auto&) { return 3u; });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0) << "grayed items are refused";
    // Both scripts are used up by now, so the host treats the menu as closed without a choice.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 0) << "dismissed";
}

TEST_F(CHeadlessHostTest, NestedModalDialogsTakeTheirScriptsInOrder)
{
    int inner = -1;
    // Scripts are taken in the order the dialogs open: the outer dialog takes this one, and the
    // inner dialog opened inside it takes the one queued next.
    m_host.OnModal(
        [&](CDialog& outer)
        {
            CSampleDlg second(&outer);
            inner = static_cast<int>(second.DoModal());
            // Back to 1 once the inner dialog has ended, with the outer one still running.
            EXPECT_EQ(m_host.GetModalDepth(), 1);
            CHeadlessHost::Click(outer, IDOK);
        });
    m_host.OnModal([](CDialog& d) { CHeadlessHost::Click(d, IDCANCEL); });
    CSampleDlg first;
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(inner, IDCANCEL);
}
} // namespace

namespace
{
TEST(ClipboardTest, FormatsAreNumberedByNameAndEachSetReplacesTheClipboard)
{
    CHeadlessHost host;
    host.Install();
    const UINT objects = RegisterClipboardFormat("Test-Objects");
    const UINT other = RegisterClipboardFormat("Test-Other");
    // Registered formats are numbered from 0xC000 upwards, so 0xBFFF, used further down, is just
    // below the range and can never be one.
    EXPECT_GE(objects, 0xC000u);
    EXPECT_NE(objects, other);
    EXPECT_EQ(RegisterClipboardFormat("Test-Objects"), objects);
    EXPECT_EQ(GetClipboardFormatName(objects), "Test-Objects");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_TRUE(GetClipboardFormatName(0xBFFF).IsEmpty());

    // The zero in the middle would cut the data short if it were handled as a C string.
    const std::vector<std::uint8_t> bytes = {1, 0, 255};
    ASSERT_TRUE(SetClipboardData(objects, bytes));
    // Filled beforehand, so that finding it empty after the failed read proves that the call
    // cleared it.
    std::vector<std::uint8_t> read = {9};
    EXPECT_TRUE(IsClipboardFormatAvailable(objects));
    EXPECT_FALSE(IsClipboardFormatAvailable(other));
    EXPECT_FALSE(GetClipboardData(other, read));
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(GetClipboardData(objects, read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(host.IsClipboardTextAvailable());
    EXPECT_FALSE(SetClipboardData(0xBFFF, bytes)) << "a format never registered";

    // Text put on the clipboard takes the data's place, and data the text's.
    ASSERT_TRUE(host.SetClipboardText("text"));
    EXPECT_FALSE(IsClipboardFormatAvailable(objects));
    ASSERT_TRUE(SetClipboardData(objects, bytes));
    EXPECT_FALSE(host.IsClipboardTextAvailable());
    host.Uninstall();
}

TEST(ClipboardTest, APictureGoesOnTheClipboardInPlaceOfTextAndComesBackPixelForPixel)
{
    CHeadlessHost host;
    host.Install();
    // An odd width (rows padded) and every pixel distinct, so a row or column slip shows.
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 5, 3));
    // Red grows with x and green with y, so no two pixels are alike; the last one, at (4, 2), is
    // RGB(40, 102, 30).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.SetPixelColor(x, y, RGB(10 * x, 100 + y, 7 * x + y));
    ASSERT_TRUE(host.SetClipboardText("text"));
    ASSERT_TRUE(SetClipboardBitmap(picture));
    EXPECT_FALSE(host.IsClipboardTextAvailable());
    CBitmap read;
    ASSERT_TRUE(GetClipboardBitmap(read));
    ASSERT_EQ(read.GetWidth(), 5);
    ASSERT_EQ(read.GetHeight(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(read.GetPixelColor(x, y), picture.GetPixelColor(x, y)) << x << ", " << y;

    // Text replaces the picture; an empty bitmap and pixels of the wrong count are refused.
    ASSERT_TRUE(host.SetClipboardText("text"));
    EXPECT_FALSE(GetClipboardBitmap(read));
    CBitmap empty;
    EXPECT_FALSE(SetClipboardBitmap(empty));
    // Five pixels are offered for a picture of 3 by 2, which needs six.
    const std::vector<std::uint32_t> tooFew(5);
    EXPECT_FALSE(host.SetClipboardImage(3, 2, tooFew));
    // The refused calls must leave the clipboard as it was, with the text still on it.
    EXPECT_TRUE(host.IsClipboardTextAvailable());
    host.Uninstall();
}
} // namespace

// Tests of the status line: pane widths, model-check texts and icon, grid size, drawing.
#include "app/frame/CStatusLine.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include "tests/platform/CGroupingLocale.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Checks the status line without a real window by creating it on a peer that records what it is
// told. The fixture sets up a bar for a frame 1240 wide; the tests then drive the line and look at
// the panes it keeps and at what reached the peer. Widths and texts are overwritten by the next
// call, while refreshes add up, so a test reads the latest text but compares refresh counts by
// difference. The drawing test paints into a memory bitmap and reads pixels back.
class CRecordingPeer : public IStatusLinePeer
{
public:
    void SetPaneWidths(const std::vector<int>& widths) override { m_widths = widths; }
    void SetPaneText(int pane, const CString& text) override { m_texts[pane] = text; }
    void RefreshPane(int pane) override { ++m_refreshes[pane]; }

    std::vector<int> m_widths;
    std::map<int, CString> m_texts;
    std::map<int, int> m_refreshes;
};

class CStatusLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        // A fatal failure here makes gtest skip the test body, so no test runs on a bar that was
        // not created.
        ASSERT_TRUE(m_line.CreateBar(&m_peer, 1240));
    }

    // Declared before the line and so destroyed after it, because the line is given its address.
    CRecordingPeer m_peer;
    CStatusLine m_line;
};

TEST_F(CStatusLineTest, PaneWidthsFollowTheFrameWidth)
{
    // w = 1240 - 240 = 1000: panes 0 and 1 get 300, pane 2 400 (and stretches).
    EXPECT_EQ(m_line.GetPane(0).width, 300);
    EXPECT_EQ(m_line.GetPane(1).width, 300);
    EXPECT_EQ(m_line.GetPane(2).width, 400);
    EXPECT_EQ(m_line.GetPane(3).width, 80);
    // The peer gets -1 for the stretching pane, while GetPane(2) still reports the computed 400.
    EXPECT_EQ(m_peer.m_widths, (std::vector<int>{300, 300, -1, 80, 50, 50, 50}));
    // Now w = 1000 - 240 = 760: panes 0 and 1 get three tenths each, 228, and pane 2 the remaining
    // 304.
    m_line.LayoutPanes(1000);
    EXPECT_EQ(m_line.GetPane(0).width, 228);
    EXPECT_EQ(m_line.GetPane(2).width, 760 - 456);
    EXPECT_EQ(m_line.GetPane(3).id, 32870u);
    EXPECT_EQ(m_line.GetPane(6).id, 59139u);
}

TEST_F(CStatusLineTest, ModelCheckTextsAndIcons)
{
    struct TCase
    {
        int conflicts;
        int warnings;
        const char* text;
        CStatusLine::EIcon icon;
    };
    // Conflicts win over warnings, as in the first case. The case with neither comes last, so it
    // must also clear the text and icon left by the one before.
    const TCase cases[] = {
        {1, 3, "1 conflict", CStatusLine::EIcon::Conflict},
        {2, 0, "2 conflicts", CStatusLine::EIcon::Conflict},
        {0, 1, "warning", CStatusLine::EIcon::Warning},
        {0, 5, "warnings", CStatusLine::EIcon::Warning},
        {0, 0, "", CStatusLine::EIcon::None},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The count runs on through all cases, so only the difference is tested; operator[] gives
        // 0 for a pane not refreshed yet.
        const int refreshes = m_peer.m_refreshes[CStatusLine::kModelCheckPane];
        m_line.ShowModelCheckCount(c.conflicts, c.warnings);
        EXPECT_EQ(m_line.GetPane(CStatusLine::kModelCheckPane).text, c.text);
        EXPECT_EQ(m_line.GetModelCheckIcon(), c.icon);
        EXPECT_EQ(m_peer.m_refreshes[CStatusLine::kModelCheckPane], refreshes + 1);
    }
}

TEST_F(CStatusLineTest, OnlyTheModelCheckPaneSendsACommand)
{
    for (int pane = 0; pane < CStatusLine::kPanes; ++pane)
        EXPECT_EQ(m_line.GetPaneCommand(pane),
                  pane == CStatusLine::kModelCheckPane ? ID_PACKAGE_MODELCHECK : 0u)
            << pane;
}

TEST_F(CStatusLineTest, GridSizeCarriesTheLocalesDigitGrouping)
{
    m_line.ShowGridSize(10, 20, 30, GroupedWith(','));
    EXPECT_EQ(m_peer.m_texts[0], "Number of Cells: 6,000  (X:10; Y:20; Z:30)");
    m_line.ShowGridSize(10, 20, 30, GroupedWith('.'));
    EXPECT_EQ(m_peer.m_texts[0], "Number of Cells: 6.000  (X:10; Y:20; Z:30)");
    // The total of a big grid does not wrap round.
    m_line.ShowGridSize(2000, 2000, 1000, std::locale::classic());
    // 2000 * 2000 * 1000 is 4,000,000,000, above the 2,147,483,647 a signed 32-bit int can hold.
    // The classic locale has no digit grouping.
    EXPECT_EQ(m_line.GetPane(0).text, "Number of Cells: 4000000000  (X:2000; Y:2000; Z:1000)");
}

TEST_F(CStatusLineTest, TextsAndKeyIndicators)
{
    m_line.SetText(1, "one");
    m_line.SetText(2, nullptr);
    // The panes are numbered 0 to 6, so 7 is the first index outside them.
    m_line.SetText(7, "ignored");
    EXPECT_EQ(m_peer.m_texts[1], "one");
    EXPECT_EQ(m_peer.m_texts[2], "");
    m_line.ClearTexts();
    EXPECT_EQ(m_peer.m_texts[1], "");
    // The three flags land in panes 4, 5 and 6 in that order; a key that is off leaves its pane
    // empty.
    m_line.ShowKeyStates(true, false, true);
    EXPECT_EQ(m_peer.m_texts[4], "CAP");
    EXPECT_EQ(m_peer.m_texts[5], "");
    EXPECT_EQ(m_peer.m_texts[6], "SCRL");
}

TEST_F(CStatusLineTest, IconPaneIsDrawnWithTheIconOfTheResult)
{
    // Declared before the context, so the bitmap outlives the context it is still selected into.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 80, 20));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    const CRect pane(0, 0, 80, 20);
    // The icon's middle: red for conflicts, yellow for warnings, the face colour for none.
    m_line.ShowModelCheckCount(1, 0);
    m_line.PaintModelCheckPane(dc, pane);
    const COLORREF conflict = dc.GetPixel(10, 6);
    EXPECT_GT(GetRValue(conflict), 180);
    EXPECT_LT(GetGValue(conflict), 80);
    m_line.ShowModelCheckCount(0, 2);
    m_line.PaintModelCheckPane(dc, pane);
    const COLORREF warning = dc.GetPixel(7, 14);
    EXPECT_GT(GetRValue(warning), 200);
    EXPECT_GT(GetGValue(warning), 150);
    EXPECT_LT(GetBValue(warning), 80);
    m_line.ShowModelCheckCount(0, 0);
    m_line.PaintModelCheckPane(dc, pane);
    // With no icon, a pixel in the icon's area matches one far to the right. The bitmap is reused,
    // so this also shows that the earlier warning was painted over.
    EXPECT_EQ(dc.GetPixel(10, 10), dc.GetPixel(70, 10));
}
} // namespace

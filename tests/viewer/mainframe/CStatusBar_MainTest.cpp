// Tests of the frames' status bar: its first layout, the switch between one and two panes
// (and no switch to the same layout), and texts for panes the layout has or lacks.
#include "viewer/mainframe/CStatusBar_Main.h"

#include "common/IStatusLinePeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class CRecordedStatusLine : public IStatusLinePeer
{
public:
    void SetPaneWidths(const std::vector<int>& widths) override { m_widths.push_back(widths); }
    void SetPaneText(int pane, const CString& text) override
    {
        m_texts.push_back(std::to_string(pane) + ":" + text.str());
    }
    void RefreshPane(int) override {}

    std::vector<std::vector<int>> m_widths;
    std::vector<std::string> m_texts;
};

TEST(CStatusBar_MainTest, LayoutsAndTexts)
{
    CStatusBar_Main bar;
    EXPECT_EQ(bar.GetLayout(), -1);
    EXPECT_FALSE(bar.Create(nullptr));
    CRecordedStatusLine peer;
    ASSERT_TRUE(bar.Create(&peer));
    EXPECT_EQ(bar.GetLayout(), 0);
    EXPECT_EQ(peer.m_widths, (std::vector<std::vector<int>>{{-1}}));

    bar.SetLayout(1);
    bar.SetLayout(1);
    bar.SetLayout(7);
    EXPECT_EQ(peer.m_widths, (std::vector<std::vector<int>>{{-1}, {220, -1}}));
    // A new layout empties every pane on the screen too.
    EXPECT_EQ(peer.m_texts, (std::vector<std::string>{"0:", "0:", "1:"}));
    peer.m_texts.clear();
    bar.SetText(1, "T = 300 K");
    bar.SetText(2, "beyond");
    bar.SetText(-1, "before");
    bar.SetText(0, nullptr);
    // The views write on every idle pass: a text the pane already shows is not sent again.
    bar.SetText(1, "T = 300 K");
    bar.SetText(0, "Section at 5 mm");
    EXPECT_EQ(peer.m_texts, (std::vector<std::string>{"1:T = 300 K", "0:Section at 5 mm"}));
    EXPECT_EQ(bar.GetText(1), "T = 300 K");
    bar.ClearPanes();
    EXPECT_EQ(bar.GetText(1), "");
    EXPECT_EQ(peer.m_texts.back(), "1:");
    // Back to one pane: the texts go with the panes.
    bar.SetText(0, "kept?");
    bar.SetLayout(0);
    EXPECT_EQ(bar.GetPaneCount(), 1);
    EXPECT_EQ(bar.GetText(0), "");
    EXPECT_EQ(peer.m_texts.back(), "0:");
    EXPECT_EQ(peer.m_widths.back(), (std::vector<int>{-1}));
}

} // namespace

// Tests of the panel layouts' integer formulas and counts.
#include "app/frame/PanelArrangement.h"

#include <gtest/gtest.h>

namespace
{
// Compares the rectangles and counts returned by the panel arrangement functions with fixed
// expected values, without making a window. The cases cover five layouts of one client size, a
// client with a shifted origin, ids outside the known layouts, the maximised state and the lookups
// by panel type.
struct TLayoutCase
{
    int layoutId;
    int panels;
    TPanelRects rects;
};

TEST(PanelArrangementTest, LayoutsDivideA900By600ClientWithOnePixelGaps)
{
    const CRect client(0, 0, 900, 600);
    const CRect none;
    // Right and bottom edges are exclusive. In layout 0 the left panel ends at 449 and the right
    // one starts at 450, so column 449 is the gap; in layout 3 they meet the other way round, 450
    // and 451, so the gap is column 450.
    const TLayoutCase cases[] = {
        {0,
         4,
         {CRect(0, 0, 449, 299), CRect(450, 0, 900, 299), CRect(0, 300, 449, 600),
          CRect(450, 300, 900, 600)}},
        {1,
         4,
         {CRect(301, 0, 900, 600), CRect(0, 0, 300, 200), CRect(0, 201, 300, 400),
          CRect(0, 401, 300, 600)}},
        {2,
         4,
         {CRect(0, 201, 900, 600), CRect(0, 0, 300, 200), CRect(301, 0, 600, 200),
          CRect(601, 0, 900, 200)}},
        {3, 2, {CRect(0, 0, 450, 600), CRect(451, 0, 900, 600), none, none}},
        {4, 2, {CRect(0, 0, 900, 300), CRect(0, 301, 900, 600), none, none}},
    };
    for (const TLayoutCase& c : cases)
    {
        SCOPED_TRACE(c.layoutId);
        EXPECT_EQ(PanelCountOfLayout(c.layoutId), c.panels);
        // Two-panel layouts are compared in all four entries, so entries 2 and 3 must come out
        // empty.
        TPanelRects rects{};
        ASSERT_TRUE(ArrangePanels(c.layoutId, client, rects));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rects[static_cast<std::size_t>(i)], c.rects[static_cast<std::size_t>(i)])
                << "panel " << i;
    }
}

TEST(PanelArrangementTest, FormulasStartAtTheClientOrigin)
{
    TPanelRects rects{};
    // Same size as the 900 by 600 client, so layout 1 only shifts: 301 + 10 = 311 and 401 + 20 =
    // 421.
    ASSERT_TRUE(ArrangePanels(1, CRect(10, 20, 910, 620), rects));
    EXPECT_EQ(rects[0], CRect(311, 20, 910, 620));
    EXPECT_EQ(rects[3], CRect(10, 421, 310, 620));
}

TEST(PanelArrangementTest, OtherLayoutIdsShowOnePanelAndHaveNoArrangement)
{
    for (int id : {-1, 5, 100})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(PanelCountOfLayout(id), 1);
        TPanelRects rects{};
        // A marker value shows that a refused id leaves the caller's rectangles untouched.
        rects[0] = CRect(1, 2, 3, 4);
        EXPECT_FALSE(ArrangePanels(id, CRect(0, 0, 900, 600), rects));
        EXPECT_EQ(rects[0], CRect(1, 2, 3, 4));
    }
}

TEST(PanelArrangementTest, MaximisedGivesTheRestBelowTheSwitchBarToEveryPanel)
{
    CRect bar;
    TPanelRects rects{};
    ArrangeMaximised(CRect(0, 0, 900, 600), 17, bar, rects);
    EXPECT_EQ(bar, CRect(0, 0, 900, 17));
    for (const CRect& r : rects)
        EXPECT_EQ(r, CRect(0, 17, 900, 600));
}

TEST(PanelArrangementTest, PanelTypeTables)
{
    EXPECT_EQ(PanelCaptionId(kPanelFront), 689u);
    EXPECT_EQ(PanelCaptionId(kPanelPerspective), 691u);
    EXPECT_EQ(PanelNameId(kPanelBottom), 937u);
    EXPECT_EQ(PanelTypeCommand(kPanelRight), 32894u);
    EXPECT_EQ(PanelTypeCommand(kPanelLeft), 32889u);
    // An unknown panel type gives 0 from these lookups.
    EXPECT_EQ(PanelCaptionId(7), 0u);
    EXPECT_EQ(PanelTypeCommand(-1), 0u);
}
} // namespace

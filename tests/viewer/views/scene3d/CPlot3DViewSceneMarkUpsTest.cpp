// The 3-D view's mark-ups in drawn scenes: lines, ellipses and texts in their colours at their
// places, the selection's outline, insertion from the menu commands and a handle dragged with
// the mouse as one change that Undo takes back.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include <GL/gl.h>

using namespace scene3d_test;

namespace
{

class CSceneMarkUpsTest : public CScene3DTest
{
protected:
    int CountIn(COLORREF colour, const CRect& r) const
    {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(kHeight, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(kWidth, r.right); ++x)
                n += ColourDistance(Pixel(x, y), colour) < 0.05;
        return n;
    }
    CObjManLabel* Add(TLabelPoint from, TLabelPoint to, int kind, COLORREF colour)
    {
        CObjManLabel* label = m_doc.AddMarkUpLabel({0, 0}, kind);
        label->SetFirstPoint(from);
        label->SetSecondPoint(to);
        label->SetColor(colour);
        label->SetLineWidth(3);
        return label;
    }
};

TEST_F(CSceneMarkUpsTest, MarkUpsAreDrawnWhereTheirFractionsSay)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // A red line across the top left quarter, a blue ellipse in the bottom right one.
    Add({0.05, 0.1}, {0.45, 0.1}, CObjManLabel::kLine, RGB(255, 0, 0));
    CObjManLabel* ellipse = Add({0.55, 0.55}, {0.95, 0.95}, CObjManLabel::kEllipse, RGB(0, 0, 255));
    CObjManLabel* text = Add({0.05, 0.6}, {0, 0}, CObjManLabel::kText, RGB(0, 160, 0));
    text->SetText("Hot\r\nspot");
    m_doc.SetCurrentObject(nullptr);
    Frame();
    const CRect topLeft{0, 0, kWidth / 2, kHeight / 2};
    const CRect bottomRight{kWidth / 2, kHeight / 2, kWidth, kHeight};
    const CRect bottomLeft{0, kHeight / 2, kWidth / 2, kHeight};
    EXPECT_GT(CountIn(RGB(255, 0, 0), topLeft), 20);
    EXPECT_EQ(CountIn(RGB(255, 0, 0), bottomRight), 0);
    EXPECT_GT(CountIn(RGB(0, 0, 255), bottomRight), 40);
    EXPECT_EQ(CountIn(RGB(0, 0, 255), topLeft), 0);
    // The text's glyphs, and its rectangle measured in its font.
    EXPECT_GT(CountIn(RGB(0, 160, 0), bottomLeft), 10);
    EXPECT_GT(text->GetScreenRect().Width(), 0);
    EXPECT_GT(text->GetScreenRect().Height(), 19);
    // The ellipse's middle stays empty.
    EXPECT_EQ(CountIn(RGB(0, 0, 255), {290, 215, 310, 235}), 0);

    // Hidden mark-ups are not drawn.
    ellipse->ModifyFlags(0, CObjManNode::kHidden);
    Frame();
    EXPECT_EQ(CountIn(RGB(0, 0, 255), bottomRight), 0);
}

TEST_F(CSceneMarkUpsTest, InsertAndDragAHandle)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    ASSERT_TRUE(m_view->GetCommandState(kInsertLineCommand).enabled);
    ASSERT_TRUE(m_view->RunCommand(kInsertLineCommand));
    auto* line = dynamic_cast<CObjManLabel*>(m_doc.GetCurrentObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), "Line-1");
    // Before any right click a new mark-up starts at the centre.
    EXPECT_EQ(line->GetFirstPoint(), (TLabelPoint{0.5, 0.5}));
    Frame();
    // Drag the second handle (at 0.6, 0.6) 40 pixels to the right.
    const CPoint handle{static_cast<int>(kWidth * 0.6) - 2, static_cast<int>(kHeight * 0.6) - 2};
    CHeadlessHost::MouseDown(*m_view, handle);
    CHeadlessHost::MouseMove(*m_view, {handle.x + 40, handle.y}, MK_LBUTTON);
    CHeadlessHost::MouseUp(*m_view, {handle.x + 40, handle.y});
    EXPECT_NEAR(line->GetSecondPoint().x, 0.6 + 40.0 / kWidth, 1e-9);
    EXPECT_NEAR(line->GetFirstPoint().x, 0.5, 1e-9);
    // The drag is one change.
    m_doc.GetHistoryPart().Undo();
    const auto* restored = dynamic_cast<const CObjManLabel*>(m_doc.GetMarkUps()->GetChild(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_NEAR(restored->GetSecondPoint().x, 0.6, 1e-9);
}

TEST_F(CSceneMarkUpsTest, NewMarkUpsGoToTheLastRightPressOrNearTheCentre)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // Steps in order: the point of a right press stays for the next mark-up, also across a
    // resize, until it lies outside the client area.
    struct TStep
    {
        const char* name;
        CPoint press; // x < 0: no press
        CSize client; // cx 0: unchanged
        TLabelPoint expected;
    };
    const TStep steps[] = {
        {"no press yet: the centre, not lifted in a low window", {-1, -1}, {}, {0.5, 0.5}},
        {"the press", {100, 60}, {}, {0.25, 0.2}},
        {"the same point in a taller window", {-1, -1}, {400, 400}, {0.25, 0.15}},
        {"a point the window shrank away from: the centre", {390, 390}, {300, 200}, {0.5, 0.5}},
        {"that centre stays the point", {-1, -1}, {400, 500}, {150.0 / 400, 100.0 / 500}},
        {"a centre lower than 160 is lifted by 160", {350, 450}, {340, 340}, {0.5, 10.0 / 340}},
        {"on the client's edge is outside", {-1, -1}, {170, 300}, {85.0 / 170, 0.5}},
    };
    for (const TStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.press.x >= 0)
        {
            ASSERT_TRUE(CHeadlessHost::RightDown(*m_view, step.press));
        }
        if (step.client.cx > 0)
        {
            m_view->MoveWindow(0, 0, step.client.cx, step.client.cy);
            ASSERT_EQ(CSize(m_view->GetClientWidth(), m_view->GetClientHeight()), step.client);
        }
        ASSERT_TRUE(m_view->RunCommand(kInsertLineCommand));
        auto* line = dynamic_cast<CObjManLabel*>(m_doc.GetCurrentObject());
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->GetFirstPoint().x, step.expected.x, 1e-9);
        EXPECT_NEAR(line->GetFirstPoint().y, step.expected.y, 1e-9);
    }
}

} // namespace

namespace
{

// What the context menu's choice does: the view's own commands act at once at the place
// pressed (before, every choice but the recently hidden list went nowhere); the others go to
// the main frame.
TEST_F(CSceneMarkUpsTest, TheContextMenusChoicesReachTheirHandlers)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    struct TCase
    {
        UINT choice;
        int kind; // of the new mark-up, or -1 for none
        bool toMainFrame;
    };
    const TCase cases[] = {
        {kInsertLineCommand, CObjManLabel::kLine, false},
        {kInsertEllipseCommand, CObjManLabel::kEllipse, false},
        {33048, -1, true}, // Viewing Options...
        {33050, -1, true}, // Palette Range/Component Range
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.choice);
        const int before = m_doc.GetMarkUps()->GetChildCount();
        m_mainCommands.clear();
        m_host.OnPopupMenu([&c](const std::vector<CMenuItemInfo>&) { return c.choice; });
        ASSERT_TRUE(CHeadlessHost::RightDown(*m_view, {100, 60}));
        if (c.kind >= 0)
        {
            ASSERT_EQ(m_doc.GetMarkUps()->GetChildCount(), before + 1);
            auto* label = dynamic_cast<CObjManLabel*>(m_doc.GetCurrentObject());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->GetKind(), c.kind);
            EXPECT_NEAR(label->GetFirstPoint().x, 100.0 / kWidth, 1e-9);
            EXPECT_NEAR(label->GetFirstPoint().y, 60.0 / kHeight, 1e-9);
        }
        else
            EXPECT_EQ(m_doc.GetMarkUps()->GetChildCount(), before);
        EXPECT_EQ(m_mainCommands,
                  c.toMainFrame ? std::vector<UINT>{c.choice} : std::vector<UINT>{});
    }
}

} // namespace

// The 3-D view's overlay markers in drawn scenes: the distance measure's markers and line, its
// snap points picked by a click and by the hover, probes that hide, and XY plot paths.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "viewer/xyplotdata/CXyPlotPoint.h"
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/fields/CDistanceMeasure.h"

#include <GL/gl.h>

#include <cmath>

using namespace scene3d_test;

namespace
{

/// Looking down -z at zoom 1 a model point (x, y) of the block's 3 x 3 x 3 domain lies at
/// column 200 + 100 (x - 1.5), row 150 - 100 (y - 1.5).
CPoint PixelOf(double x, double y)
{
    return CPoint(static_cast<int>(std::lround(200 + 100 * (x - 1.5))),
                  static_cast<int>(std::lround(150 - 100 * (y - 1.5))));
}

class CSceneMarkersTest : public CScene3DTest
{
protected:
    /// Pixels of the colour's hue (lighting scales it).
    int CountNear(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += ColourDistance(Pixel(x, y), colour) < 0.05;
        return n;
    }
    void Click(CPoint point)
    {
        CHeadlessHost::MouseDown(*m_view, point);
        CHeadlessHost::MouseUp(*m_view, point);
    }
};

TEST_F(CSceneMarkersTest, MeasureBetweenTwoPickedCornersOfTheBlock)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    EXPECT_EQ(m_doc.GetVertices().GetCount(), 8);
    CDistanceMeasure& measure = m_doc.GetDistanceMeasure();
    measure.SetLocked(false);
    m_view->SetMeasureMode(true);
    Frame();
    // The block's top corners (z 2) lie nearer the eye than its bottom ones.
    Click(PixelOf(2, 2));
    Click(PixelOf(1, 1));
    EXPECT_EQ(measure.GetFirstPoint(), (TPoint3D{2, 2, 2}));
    EXPECT_EQ(measure.GetSecondPoint(), (TPoint3D{1, 1, 2}));
    TPoint3D vector;
    EXPECT_DOUBLE_EQ(measure.GetDistance(vector), std::sqrt(2.0));
    // Picking a snap point changes no selection.
    EXPECT_EQ(m_doc.GetCurrentObject(), nullptr);

    // Two different points: a black dotted line, a red and a blue marker.
    Frame();
    EXPECT_GT(CountNear(RGB(255, 0, 0)), 0);
    EXPECT_GT(CountNear(RGB(0, 0, 255)), 0);

    // Equal points: one blue marker and no line (the red first marker is not drawn).
    Click(PixelOf(1, 1));
    EXPECT_EQ(measure.GetFirstPoint(), measure.GetSecondPoint());
    Frame();
    EXPECT_EQ(CountNear(RGB(255, 0, 0)), 0);
    EXPECT_GT(CountNear(RGB(0, 0, 255)), 0);

    // Out of measure mode nothing of the measure is drawn, and a click selects the block.
    m_view->SetMeasureMode(false);
    Frame();
    EXPECT_EQ(CountNear(RGB(0, 0, 255)), 0);
    Click(PixelOf(1.5, 1.5));
    EXPECT_EQ(m_doc.GetCurrentObject(), NodeOf(0));
}

TEST_F(CSceneMarkersTest, HoverHighlightsTheSnapPointUnderThePointer)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    // Without the measure panel the hover picks nothing.
    CHeadlessHost::MouseMove(*m_view, PixelOf(2, 2));
    EXPECT_EQ(m_view->GetHighlightedVertex(), -1);
    m_view->SetMeasureMode(true);
    Frame();
    CHeadlessHost::MouseMove(*m_view, PixelOf(2, 2));
    const CVertex* vertex = m_doc.GetVertices().GetAt(m_view->GetHighlightedVertex());
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->m_point, (TPoint3D{2, 2, 2}));
    CHeadlessHost::MouseMove(*m_view, {5, 5});
    EXPECT_EQ(m_view->GetHighlightedVertex(), -1);
}

TEST_F(CSceneMarkersTest, HiddenProbeNeitherDrawsNorPicks)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    CObjManProbe* probe = m_doc.GetSectionPart().CreateProbe({0.5, 0.5, 2.5}, nullptr, false);
    ASSERT_NE(probe, nullptr);
    const CPoint at = PixelOf(0.5, 0.5);
    Frame();
    EXPECT_NE(Pixel(at.x, at.y), m_settings.m_backgroundColor);
    TScenePickResult result;
    ASSERT_TRUE(m_view->PickAt(at.x, at.y, result));
    EXPECT_EQ(result.object, probe);
    EXPECT_EQ(result.kind, CPlot3DViewScene::kPickNode);
    // A click on it makes the probe current.
    CHeadlessHost::MouseDown(*m_view, at);
    CHeadlessHost::MouseUp(*m_view, at);
    EXPECT_EQ(m_doc.GetCurrentObject(), probe);

    (void)m_doc.ToggleObjectHidden(probe);
    Frame();
    EXPECT_EQ(Pixel(at.x, at.y), m_settings.m_backgroundColor);
    EXPECT_FALSE(m_view->PickAt(at.x, at.y, result) && result.object == probe);
}

TEST_F(CSceneMarkersTest, XyPathMarksItsPointsAndTheStepsBetween)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    struct TCase
    {
        const char* name;
        int points;
        int intermediate;
        bool hidden;
        int pickItems; // the plot and each point
    };
    const TCase cases[] = {
        {"one point", 1, 3, false, 2},
        {"three points, two markers between", 3, 2, false, 4},
        {"hidden", 3, 2, true, 0},
    };
    int tokens[3] = {};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TXyPlotPath path;
        for (int i = 0; i < c.points; ++i)
        {
            path.points.push_back({0.5 + i, 0.5, 2.5});
            path.pointTokens.push_back(&tokens[i]);
        }
        path.token = &path;
        path.intermediateMarkers = c.intermediate;
        path.hidden = c.hidden;
        path.colour = RGB(0, 160, 0);
        ASSERT_TRUE(m_view->GetDrawable().MakeCurrent());
        m_view->RenderScene(0);
        const int before = m_view->GetPickCount();
        m_view->GetMarkerDrawer().DrawXyPlotPath(path, 1.0);
        EXPECT_EQ(m_view->GetPickCount() - before, c.pickItems);
        if (c.pickItems > 0)
        {
            EXPECT_EQ(m_view->GetPickItem(before), &path);
        }
    }
}

TEST_F(CSceneMarkersTest, TheDocumentsXyPlotsDrawTheirPathsAndHiddenOnesDoNot)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    CXyPlotSingleGraph* graph = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, false);
    ASSERT_NE(graph, nullptr);
    graph->SetIntermediateCount(2);
    const std::vector<TXyPlotPath> paths = CSceneMarkerDrawer::CollectXyPlotPaths(m_doc);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].token, graph);
    ASSERT_EQ(paths[0].points.size(), 2u);
    EXPECT_EQ(paths[0].pointTokens[1], graph->GetPoint(1));
    EXPECT_EQ(paths[0].points[1][0], graph->GetPoint(1)->GetPosition().x);
    EXPECT_EQ(paths[0].intermediateMarkers, 2);
    EXPECT_EQ(paths[0].colour, graph->GetLineStyle().m_colour);

    const auto picksOf = [&](const void* object)
    {
        EXPECT_TRUE(m_view->GetDrawable().MakeCurrent());
        m_view->RenderScene(0);
        int n = 0;
        for (int i = 0; i < m_view->GetPickCount(); ++i)
            n += m_view->GetPickItem(i) == object;
        return n;
    };
    EXPECT_EQ(picksOf(graph), 1);
    graph->ModifyFlags(0, CObjManNode::kHidden);
    EXPECT_EQ(picksOf(graph), 0);
}

} // namespace

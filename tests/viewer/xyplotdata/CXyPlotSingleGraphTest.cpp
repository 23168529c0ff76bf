// Tests of the XY plot objects on a real document: point edits and their refusals, moving
// values off coinciding neighbours, times within the steps, a plot moved against the domain's
// walls, user limits kept per column, and the stored forms read back and from hand-built bytes.
#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "tests/platform/ArchiveBytes.h"

#include <cmath>
#include <functional>

using namespace xyplot_test;

namespace
{

// Exercises editing of an XY graph inside a live document, along with the free functions and value
// types it relies on. SetUp opens a model with a known domain box and step times, then lets the
// document create the graph, so m_graph points to an object the document owns. Tests usually call
// Place to get known points, edit through the graph or a point, and compare both the returned flag
// and the resulting state. The tests of free values, axis scales and line styles need no document
// and run without the fixture.
class CXyPlotSingleGraphTest : public CXyPlotFixture
{
protected:
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        // Has to come before the graph is created, since the new graph takes its points, time and
        // variable from the open document.
        ASSERT_TRUE(Open(m_doc, LinearModel(m_times)));
        m_graph = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        // A failed assertion in SetUp keeps the test body from running, so tests use m_graph
        // without checking it.
        ASSERT_NE(m_graph, nullptr);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_graph->GetPointCount(); ++i)
            names.push_back(m_graph->GetPoint(i)->GetName().str());
        return names;
    }

    /// Replaces the points by these, all at time 1.
    void Place(const std::vector<TPoint3D>& points, double time = 1.0)
    {
        std::vector<CXyPlotSingleGraph::TPointData> data;
        // The empty label leaves naming to the graph. At least two points must be passed, because
        // ReplacePoints refuses fewer.
        for (const TPoint3D& p : points)
            data.push_back({p, time, ""});
        bool clamped = false;
        ASSERT_TRUE(m_graph->ReplacePoints(data, clamped));
    }

    // Unevenly spaced step times. Their ends, 1 and 8, are the limits that point times are clamped
    // to, and their span of 7 sets the time tolerance.
    std::vector<float> m_times{1.0f, 2.0f, 4.0f, 8.0f};
    CPlot3DDoc m_doc;
    CXyPlotSingleGraph* m_graph = nullptr;
};

TEST_F(CXyPlotSingleGraphTest, NewGraphHasTwoPointsNearTheCentreAtTheCurrentTime)
{
    const double now = m_doc.GetXyStepTime(m_doc.GetCurrentTimeStep());
    ASSERT_EQ(m_graph->GetPointCount(), 2);
    // The box spans 0 to 1, 0 to 2 and 0 to 3, so its centre is (0.5, 1, 1.5). Each point lies 5
    // percent of the extent off it on every axis, for example 1.0 - 0.05 * 2 = 0.9 in y.
    const TPoint3D expected[2] = {{0.45, 0.9, 1.35}, {0.55, 1.1, 1.65}};
    for (int i = 0; i < 2; ++i)
    {
        const CXyPlotPoint* point = m_graph->GetPoint(i);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(point->GetPosition()[a], expected[i][a], 1e-12);
        EXPECT_EQ(point->GetTime(), now);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Point-1", "Point-2"}));
    EXPECT_EQ(m_graph->GetVariable(), m_doc.FindScalarVariable("T"));
    EXPECT_EQ(m_graph->GetAxisScale(false).GetType(), CXyAxisScale::kPointNumber);
    EXPECT_EQ(m_graph->GetAxisScale(true).GetType(), CXyAxisScale::kVariable);
    EXPECT_EQ(m_graph->GetLineStyle(), CXyLineStyle());
}

TEST_F(CXyPlotSingleGraphTest, PointEditsKeepOrderNamesAndAtLeastTwoPoints)
{
    // One edit with the return value and the names it must leave. The steps share one graph, so
    // each starts from the names the previous step left, and a step cannot be moved or removed
    // alone.
    struct TStep
    {
        const char* what;
        std::function<bool(CXyPlotSingleGraph&)> edit;
        bool result;
        std::vector<std::string> names;
    };
    // Captured by reference in the lambdas below, so it has to be declared before the table and
    // live as long as it.
    bool clamped = false;
    const TStep steps[] = {
        {"insert in the middle, clamped into the domain",
         [&](CXyPlotSingleGraph& g)
         {
             // Index 1 inserts between the two existing points. Only x is out of range and goes
             // from 5 to 1, while the time 3 is kept although no step has it, because it lies
             // between steps. Point-3 is the first free number.
             const CXyPlotPoint* p = g.AddPoint(1, "Point-", {5.0, 1.0, 1.0}, 3.0, clamped);
             return p && clamped && p->GetPosition().x == 1.0 && p->GetTime() == 3.0;
         },
         true,
         {"Point-1", "Point-3", "Point-2"}},
        {"a time before the steps is clamped to the first; the name is made unique",
         [&](CXyPlotSingleGraph& g)
         {
             // Index -1 appends. The time is raised from -4 to 1, the first step's.
             const CXyPlotPoint* p = g.AddPoint(-1, "Edge", {0.5, 1.0, 1.0}, -4.0, clamped);
             return p && clamped && p->GetTime() == 1.0;
         },
         true,
         {"Point-1", "Point-3", "Point-2", "Edge1"}},
        {"duplicate the first after itself",
         [](CXyPlotSingleGraph& g)
         {
             // The copy goes right behind its source with the same position and time, and gets the
             // next free number, here Point-4.
             const CXyPlotPoint* copy = g.DuplicatePoint(g.GetPoint(0));
             return copy && copy->GetPosition() == g.GetPoint(0)->GetPosition() &&
                    copy->GetTime() == g.GetPoint(0)->GetTime();
         },
         true,
         {"Point-1", "Point-4", "Point-3", "Point-2", "Edge1"}},
        {"duplicate of none goes last",
         [](CXyPlotSingleGraph& g) { return g.DuplicatePoint(nullptr) != nullptr; },
         true,
         {"Point-1", "Point-4", "Point-3", "Point-2", "Edge1", "Edge2"}},
        {"rename",
         [](CXyPlotSingleGraph& g) { return g.SetPointLabel(2, "Mid"); },
         true,
         {"Point-1", "Point-4", "Mid", "Point-2", "Edge1", "Edge2"}},
        {"rename to the same name is no change",
         [](CXyPlotSingleGraph& g) { return g.SetPointLabel(2, "Mid"); },
         false,
         {"Point-1", "Point-4", "Mid", "Point-2", "Edge1", "Edge2"}},
        {"rename out of range",
         [](CXyPlotSingleGraph& g) { return g.SetPointLabel(6, "X"); },
         false,
         {"Point-1", "Point-4", "Mid", "Point-2", "Edge1", "Edge2"}},
        {"move the last first",
         [](CXyPlotSingleGraph& g) { return g.MovePoint(5, 0); },
         true,
         {"Edge2", "Point-1", "Point-4", "Mid", "Point-2", "Edge1"}},
        {"move onto itself",
         [](CXyPlotSingleGraph& g) { return g.MovePoint(2, 2); },
         false,
         {"Edge2", "Point-1", "Point-4", "Mid", "Point-2", "Edge1"}},
        {"delete four",
         [](CXyPlotSingleGraph& g)
         {
             // Indices shift after each deletion, and the && chain fixes the order: Edge2 goes
             // first, then Point-4, then Mid, which has moved up to index 1, and finally Edge1 at
             // index 2.
             return g.DeletePoint(g.GetPoint(0)) && g.DeletePoint(g.GetPoint(1)) &&
                    g.DeletePoint(g.GetPoint(1)) && g.DeletePoint(g.GetPoint(2));
         },
         true,
         {"Point-1", "Point-2"}},
        {"the last two stay",
         [](CXyPlotSingleGraph& g) { return g.DeletePoint(g.GetPoint(0)); },
         false,
         {"Point-1", "Point-2"}},
    };
    for (const TStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.edit(*m_graph), step.result);
        EXPECT_EQ(Names(), step.names);
    }
    // Replacing must obey the same minimum as deleting. A single point is refused and the old
    // points stay untouched.
    std::vector<CXyPlotSingleGraph::TPointData> one{{{0.5, 0.5, 0.5}, 1.0, "A"}};
    EXPECT_FALSE(m_graph->ReplacePoints(one, clamped));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Point-1", "Point-2"}));
}

// The value is clamped to the range first and kept if no listed value is closer than the
// tolerance. Otherwise it leaves the whole run of blocked values, whose gaps are too narrow to
// stop in, at whichever end is nearer and still in range.
TEST(FindFreeValueTest, MovesOffTheRunOfBlockedValuesToTheNearerFreeSide)
{
    struct TCase
    {
        const char* what;
        double value, low, high;
        std::vector<double> values;
        double tolerance;
        bool result;
        double expected;
    };
    // The list of values need not be sorted. In the upper run case the values 0.3 to 0.58 block
    // everything between 0.2 and 0.68. From 0.47 the upper end is 0.21 away and the lower 0.27, so
    // 0.68 wins, while from 0.33 the lower end is nearer. With 0.05 and a tolerance of 0.1 the
    // lower end would be -0.05, outside the range, so 0.15 is taken.
    const TCase cases[] = {
        {"free stays", 0.3, 0.0, 1.0, {0.5}, 0.1, true, 0.3},
        {"free after clamping", 1.7, 0.0, 1.0, {0.5}, 0.1, true, 1.0},
        {"one neighbour, upper side nearer", 0.52, 0.0, 1.0, {0.5}, 0.1, true, 0.6},
        {"one neighbour, lower side nearer", 0.47, 0.0, 1.0, {0.5}, 0.1, true, 0.4},
        {"runs on both sides, upper end nearer",
         0.47,
         0.0,
         1.0,
         {0.58, 0.3, 0.46, 0.5, 0.38},
         0.1,
         true,
         0.68},
        {"runs on both sides, lower end nearer",
         0.33,
         0.0,
         1.0,
         {0.58, 0.3, 0.46, 0.5, 0.38},
         0.1,
         true,
         0.2},
        {"lower side past the low end", 0.03, 0.0, 1.0, {0.05}, 0.1, true, 0.15},
        {"upper side past the high end", 0.97, 0.0, 1.0, {0.95}, 0.1, true, 0.85},
        {"no room on either side", 0.5, 0.0, 1.0, {0.05, 0.95}, 0.5, false, 0.5},
        {"no extent", 0.0, 0.0, 0.0, {0.0}, 0.1, false, 0.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy, because FindFreeValue writes its result into the argument.
        double value = c.value;
        EXPECT_EQ(FindFreeValue(value, c.low, c.high, c.values, c.tolerance), c.result);
        // On refusal only the return value is checked, so the table's expected value has no effect
        // there.
        if (c.result)
        {
            EXPECT_NEAR(value, c.expected, 1e-12);
        }
    }
}

TEST_F(CXyPlotSingleGraphTest, CoordinateMovesOffCoincidingNeighboursOnly)
{
    // Tolerance on x: 1e-4 of the domain's extent 1.
    Place({{0.5, 1.0, 1.5}, {0.7, 1.0, 1.5}, {0.2, 1.0, 1.5}, {0.5, 1.5, 1.5}});
    // The same point is used for the three cases, each starting from where the previous one left
    // it.
    CXyPlotPoint* moved = m_graph->GetPoint(2);
    struct TCase
    {
        const char* what;
        double target;
        bool check;
        double expected;
    };
    // At 0.50005 the point at x 0.5 with equal y and z is only half a tolerance away. The free
    // places are 0.4999 and 0.5001, and the second is nearer.
    const TCase cases[] = {
        {"onto a neighbour: just past it", 0.50005, true, 0.5001},
        {"without the check it goes where asked", 0.5, false, 0.5},
        {"clamped into the domain", 3.0, true, 1.0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Takes the axis before the value, whereas SetPointCoordinateAt takes the value before the
        // axis. Numbers convert silently between int and double, so a swapped pair would still
        // compile.
        EXPECT_TRUE(m_graph->SetPointCoordinate(moved, 0, c.target, c.check));
        EXPECT_NEAR(moved->GetPosition().x, c.expected, 1e-12);
    }
    // The point at another y does not block: point 3 goes onto x 0.7 freely.
    EXPECT_TRUE(m_graph->SetPointCoordinateAt(3, 0.7, 0, true));
    // Point 1 has x 0.7 too, but its y is 1.0 and not 1.5, so the two do not coincide.
    EXPECT_EQ(m_graph->GetPoint(3)->GetPosition().x, 0.7);
    // Unchanged coordinate: no change reported.
    EXPECT_FALSE(m_graph->SetPointCoordinateAt(3, 0.7, 0, true));
}

TEST_F(CXyPlotSingleGraphTest, CoordinateWithoutRoomIsRefusedAndThePointStays)
{
    // Neighbours every 1.5 tolerances along the whole x extent leave no free place.
    std::vector<TPoint3D> points{{0.5, 1.0, 1.5}};
    // Gaps of 1.5 tolerances leave their middle only 0.75 tolerances from either neighbour, so
    // nothing fits between. The loop runs slightly past 1 so that the upper end of the range is
    // blocked as well.
    for (int k = 0; k * 1.5e-4 <= 1.0 + 1.5e-4; ++k)
        points.push_back({k * 1.5e-4, 1.0, 1.5});
    Place(points);
    CXyPlotPoint* moved = m_graph->GetPoint(0);
    EXPECT_FALSE(m_graph->SetPointCoordinate(moved, 0, 0.3, true));
    EXPECT_EQ(moved->GetPosition(), (TPoint3D{0.5, 1.0, 1.5}));
}

TEST_F(CXyPlotSingleGraphTest, TimesStayInsideTheStepsAndOffCoincidingPoints)
{
    Place({{0.5, 1.0, 1.5}, {0.5, 1.0, 1.5}, {0.9, 1.0, 1.5}});
    // Set on the point directly, so the graph's constraint on times does not interfere with the
    // setup.
    m_graph->GetPoint(0)->SetTime(4.0);
    m_graph->GetPoint(2)->SetTime(4.0);
    const CXyPlotPoint* point = m_graph->GetPoint(1);
    // Time tolerance 1e-4 x (8 - 1); the coinciding point at 4 pushes a time of 4 up.
    double value = 4.0;
    EXPECT_TRUE(m_graph->ConstrainTime(value, point, true));
    // Moving down to 3.9993 would be equally far. The upper side is taken in such a tie.
    EXPECT_NEAR(value, 4.0007, 1e-12);
    value = 4.0;
    EXPECT_TRUE(m_graph->ConstrainTime(value, m_graph->GetPoint(2), true));
    EXPECT_EQ(value, 4.0) << "the other point at 4 lies elsewhere";
    // The setter only clamps.
    EXPECT_TRUE(m_graph->SetPointTime(1, 20.0));
    EXPECT_EQ(point->GetTime(), 8.0);
    // 30 is clamped to 8, which the point already has, so no change is reported. The next call
    // fails because there is no point 7.
    EXPECT_FALSE(m_graph->SetPointTime(1, 30.0));
    EXPECT_FALSE(m_graph->SetPointTime(7, 2.0));
}

TEST_F(CXyPlotSingleGraphTest, ACoincidingTimeWithOneStepIsRefused)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, LinearModel({5.0f})));
    CXyPlotSingleGraph* graph = doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, false);
    // Both points of a new graph have the current time, so giving them one position makes them
    // coincide fully.
    graph->GetPoint(1)->SetPosition(graph->GetPoint(0)->GetPosition());
    double value = 5.0;
    // With a single step the time range is just 5, so there is nowhere to move to. Without the
    // check, as below, the time is only clamped, from 9 to 5.
    EXPECT_FALSE(graph->ConstrainTime(value, graph->GetPoint(1), true));
    value = 9.0;
    EXPECT_TRUE(graph->ConstrainTime(value, graph->GetPoint(1), false));
    EXPECT_EQ(value, 5.0);
}

TEST_F(CXyPlotSingleGraphTest, APlotMovedTowardsTheWallsStopsAtTheDomainBox)
{
    Place({{0.2, 0.5, 1.0}, {0.6, 1.5, 2.0}});
    // Passed by reference and corrected to the place reached. The second argument is the start, so
    // the requested shift is (10, -10, 0.1).
    TPoint3D target{10.2, -9.5, 1.1};
    m_graph->MoveTo(target, {0.2, 0.5, 1.0}, true, true, true, -1);
    // x stops when the far point touches 1, y when the near point touches 0; z moves freely.
    EXPECT_NEAR(target.x, 0.6, 1e-12);
    EXPECT_NEAR(target.y, 0.0, 1e-12);
    EXPECT_NEAR(target.z, 1.1, 1e-12);
    EXPECT_NEAR(m_graph->GetPoint(0)->GetPosition().x, 0.6, 1e-12);
    EXPECT_NEAR(m_graph->GetPoint(1)->GetPosition().x, 1.0, 1e-12);
    EXPECT_NEAR(m_graph->GetPoint(1)->GetPosition().y, 1.0, 1e-12);
    EXPECT_NEAR(m_graph->GetPoint(1)->GetPosition().z, 2.1, 1e-12);
    EXPECT_TRUE(m_doc.GetHistoryPart().CanUndo());
    m_doc.GetHistoryPart().Undo();
    // Looked up again in the document instead of using m_graph, so the check does not depend on
    // the same object surviving the undo.
    const auto* restored = dynamic_cast<CXyPlotSingleGraph*>(m_doc.GetXyPlots()->GetChild(0));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetPoint(0)->GetPosition(), (TPoint3D{0.2, 0.5, 1.0}));
}

TEST_F(CXyPlotSingleGraphTest, AMovedPointTakesTheAxisOfTheLargestMove)
{
    Place({{0.2, 0.5, 1.0}, {0.6, 1.5, 2.0}});
    CXyPlotPoint* point = m_graph->GetPoint(0);
    // The requested moves are 0.05 in x, 0.4 in y and 0.2 in z. Only the largest is carried out,
    // so x and z stay as they were.
    TPoint3D target{0.25, 0.9, 1.2};
    point->MoveTo(target, point->GetPosition(), true, true, true, -1);
    EXPECT_EQ(point->GetPosition(), (TPoint3D{0.2, 0.9, 1.0}));
    EXPECT_EQ(target.y, 0.9);
}

TEST(CXyAxisScaleTest, UserLimitsAreKeptPerColumn)
{
    CXyAxisScale scale;
    scale.SetMode(CXyAxisScale::kCoordinate, 0, 0);
    // The first argument says whether the limit is automatic, and the result tells whether
    // anything changed. Setting the same limit again therefore returns false.
    EXPECT_TRUE(scale.SetUserMax(false, 0.7, "T"));
    EXPECT_FALSE(scale.SetUserMax(false, 0.7, "T"));
    bool automatic = false;
    double value = 0.0;
    // Switching the column hides the limit of X without deleting it. It shows up again once the
    // mode returns to coordinate 0.
    scale.SetMode(CXyAxisScale::kTime, 0, 0);
    scale.FindUserMax(scale.GetType(), scale.GetIndex(), "T", automatic, value);
    EXPECT_TRUE(automatic);
    EXPECT_TRUE(scale.SetUserMin(false, 2.0, "T"));
    scale.SetMode(CXyAxisScale::kCoordinate, 0, 0);
    scale.FindUserMax(scale.GetType(), scale.GetIndex(), "T", automatic, value);
    EXPECT_FALSE(automatic);
    EXPECT_EQ(value, 0.7);
    // The minimum set while the time column was in use must not appear under X.
    scale.FindUserMin(scale.GetType(), scale.GetIndex(), "T", automatic, value);
    EXPECT_TRUE(automatic);
    // The variable's column is keyed by its name.
    scale.SetMode(CXyAxisScale::kVariable, 2, 1);
    EXPECT_TRUE(scale.SetUserMin(false, 300.0, "T"));
    scale.FindUserMin(CXyAxisScale::kVariable, 0, "p", automatic, value);
    EXPECT_TRUE(automatic);
    // Making a limit automatic removes the stored one. A second removal finds nothing and reports
    // no change.
    EXPECT_TRUE(scale.SetUserMin(true, 0.0, "T"));
    EXPECT_FALSE(scale.SetUserMin(true, 0.0, "T"));

    struct TKey
    {
        int type, index;
        const char* key;
    };
    // The index matters only for coordinates: the number and time columns have one key whatever
    // the index, and the variable column uses the variable's name. The # prefix keeps a variable
    // called X apart from the coordinate X.
    for (const TKey& k : {TKey{0, 2, "#Number"}, TKey{1, 0, "#X"}, TKey{1, 1, "#Y"},
                          TKey{1, 2, "#Z"}, TKey{2, 1, "#Time"}, TKey{3, 0, "T"}})
        EXPECT_EQ(XyColumnKey(k.type, k.index, "T"), k.key);
    // Out-of-range arguments are corrected and not refused: type 7 becomes 3, index -3 becomes 0,
    // and any of the nonzero flags used here counts as logarithmic.
    scale.SetMode(7, -3, 4);
    EXPECT_EQ(scale.GetType(), 3);
    EXPECT_EQ(scale.GetIndex(), 0);
    EXPECT_TRUE(scale.IsLogarithmic());
}

TEST_F(CXyPlotSingleGraphTest, ScalesTakenFromAnotherCopyTheColumnsLimitsOnly)
{
    CXyAxisScale source;
    source.SetMode(CXyAxisScale::kCoordinate, 2, 1);
    (void)source.SetUserMax(false, 2.5, "T");
    // A reference to the graph's own scale, so it shows the effect of ApplyAxisScale without being
    // fetched again.
    CXyAxisScale& mine = m_graph->GetAxisScale(false);
    mine.SetMode(CXyAxisScale::kCoordinate, 2, 0);
    (void)mine.SetUserMin(false, 0.5, "T");
    // The second argument 0 addresses the horizontal scale. The logarithmic flag is taken over
    // along with the limits of Z.
    EXPECT_TRUE(m_graph->ApplyAxisScale(source, 0));
    bool automatic = false;
    double value = 0.0;
    mine.FindUserMax(1, 2, "T", automatic, value);
    EXPECT_FALSE(automatic);
    EXPECT_EQ(value, 2.5);
    mine.FindUserMin(1, 2, "T", automatic, value);
    EXPECT_TRUE(automatic) << "a limit the source lacks is removed";
    EXPECT_TRUE(mine.IsLogarithmic());
    // Applying the same source again changes nothing and says so.
    EXPECT_FALSE(m_graph->ApplyAxisScale(source, 0));
}

TEST(CXyLineStyleTest, WidthsAndStylesAreKeptInRange)
{
    struct TCase
    {
        int width, style, expectedWidth, expectedStyle;
    };
    // Widths are held to 1 to 10 and styles to 0 to 4, each on its own: 11 and 9 become 10 and 4,
    // while a valid style 2 survives a width of -5.
    for (const TCase& c :
         {TCase{0, -1, 1, 0}, TCase{-5, 2, 1, 2}, TCase{7, 4, 7, 4}, TCase{11, 9, 10, 4}})
    {
        CXyLineStyle style;
        SetXyLineStyle(style, 0x00FF00, c.width, c.style);
        EXPECT_EQ(style.m_width, c.expectedWidth);
        EXPECT_EQ(style.m_style, c.expectedStyle);
        EXPECT_EQ(style.m_colour, 0x00FF00u);
    }
    // Styles 0 to 4 map to the pen style of the same number, and values on either side, here -1, 5
    // and 6, give 5.
    for (int s = -1; s <= 6; ++s)
        EXPECT_EQ(XyLineStyleToPenStyle(s), s >= 0 && s <= 4 ? s : 5) << s;
    for (int s = 0; s <= 4; ++s)
    {
        // Set to zero, which is outside the expected result, so the checks fail if the function
        // does not write both ends.
        int low = 0;
        int high = 0;
        XyLineWeightRange(s, low, high);
        EXPECT_EQ(low, 1) << s;
        EXPECT_EQ(high, 10) << s;
    }
}

} // namespace

// The approximation of imported bodies by boxes: volumes against CGAL's on meshes of our own as
// the step shrinks, boxes inside the solid, the same boxes for any number of threads, the
// grid lines of the ray casting and of the step, run merging, and stopping.
#include "ImportTestMeshes.h"

#include "objects/parametric/ImportApproximation.h"

#include "document/IProgressRunner.h"

#include "foundation/TMeshBoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace importmesh;

// Pairs each mesh with a function that gives a point's distance from the solid it stands for, zero
// inside. The names carry meaning: tests look for "hole" in them to tell open meshes from closed
// ones, and PeerVolume compares them in full.
std::vector<Shape> ApproximationShapes()
{
    std::vector<Shape> shapes;
    const TPoint3D lo(0.0, 0.0, 0.0);
    const TPoint3D hi(0.04, 0.03, 0.02);
    // The functions capture by value because they outlive the locals of this function.
    shapes.push_back({"box", Box(lo, hi), [=](const TPoint3D& p) { return BoxDistance(p, lo, hi); }});
    const TPoint3D c(0.1, 0.2, 0.3);
    // The distance is to the smooth sphere, not to the flat facets of its mesh.
    shapes.push_back({"sphere", Sphere(c, 0.05, 48, 24),
                      [=](const TPoint3D& p)
                      { return std::max(0.0, std::sqrt(DotProduct(p - c, p - c)) - 0.05); }});
    shapes.push_back({"torus", Torus(0.05, 0.02, 48, 24),
                      [](const TPoint3D& p)
                      {
                          // First the distance from the circle of radius 0.05 that the tube
                          // follows, within the xy plane, then combined with z. For the point
                          // (0.08, 0, 0) q is 0.03, so it lies 0.01 outside the tube of radius
                          // 0.02.
                          const double q = std::hypot(p.x, p.y) - 0.05;
                          return std::max(0.0, std::hypot(q, p.z) - 0.02);
                      }});
    const TPoint3D plo(0.0, 0.0, 0.0);
    // Steps are set as fractions of each extent, so this 2 mm height still gets cells of its own:
    // a fraction of 0.2 makes the z step 0.4 mm.
    const TPoint3D phi(0.05, 0.04, 0.002);
    shapes.push_back({"thin plate", Box(plo, phi),
                      [=](const TPoint3D& p) { return BoxDistance(p, plo, phi); }});
    shapes.push_back({"L-shaped solid",
                      Prism({{0, 0}, {0.04, 0}, {0.04, 0.01}, {0.01, 0.01}, {0.01, 0.04}, {0, 0.04}},
                            0.0, 0.02),
                      [](const TPoint3D& p)
                      {
                          // The solid is the union of two boxes, and the distance to a union is
                          // the smaller of the distances to its members. The point (0.02, 0.02,
                          // 0.01) lies 0.01 from both arms, so the result is 0.01.
                          return std::min(BoxDistance(p, {0, 0, 0}, {0.04, 0.01, 0.02}),
                                          BoxDistance(p, {0, 0, 0}, {0.01, 0.04, 0.02}));
                      }});
    // Holes in the top face: two triangles missing leave a square, one a triangle.
    Triangles square = Box(lo, hi);
    // The distance function still describes the whole box, since the approximation is expected to
    // treat the hole as closed.
    square.erase(square.end() - 2, square.end());
    shapes.push_back({"square hole", square, [=](const TPoint3D& p) { return BoxDistance(p, lo, hi); }});
    Triangles triangular = Box(lo, hi);
    triangular.pop_back();
    shapes.push_back({"triangular hole", triangular,
                      [=](const TPoint3D& p) { return BoxDistance(p, lo, hi); }});
    return shapes;
}

/// The volume of the closed solid each shape stands for (holes closed).
double PeerVolume(const Shape& shape)
{
    // An open mesh encloses no volume of its own, so the full box is measured instead. Its corners
    // must stay equal to those used in ApproximationShapes.
    if (shape.name == "square hole" || shape.name == "triangular hole")
        return CgalVolume(Box({0, 0, 0}, {0.04, 0.03, 0.02}));
    return CgalVolume(shape.triangles);
}

// Turns a fraction of the body's extent into a fixed step per axis, so bodies of different size
// get a similar number of cells. The box, 0.04 long in x, gets a step of 0.002 at a fraction of
// 0.05, which is 20 cells.
TApproxSettings FixedSteps(const Triangles& triangles, double fraction, int threads = 0)
{
    TGridLines lines;
    InitGridLines(triangles, lines);
    TApproxSettings settings;
    for (int k = 0; k < 3; ++k)
    {
        // With the automatic step left on, the explicit step set next would not be what decides
        // the grid.
        settings.autoStep[k] = false;
        settings.steps[k] = (lines[static_cast<std::size_t>(k)].back() -
                             lines[static_cast<std::size_t>(k)].front()) *
                            fraction;
    }
    settings.threads = threads;
    return settings;
}

// Plain sum over the boxes. Overlapping boxes would be counted twice, so the sum equals the filled
// volume only while the boxes are disjoint.
double BoxesVolume(const std::vector<TApproxBox>& boxes)
{
    double v = 0.0;
    for (const TApproxBox& b : boxes)
        v += (b.max.x - b.min.x) * (b.max.y - b.min.y) * (b.max.z - b.min.z);
    return v;
}

// Runs from coarse to fine steps on each shape and checks two things at each: the volume error
// against CGAL's, and how far box corners reach outside the solid.
TEST(ImportApproximation, BoxesApproachTheVolumeAndStayInsideAsTheStepShrinks)
{
    for (const Shape& shape : ApproximationShapes())
    {
        SCOPED_TRACE(shape.name);
        const double peer = PeerVolume(shape);
        ASSERT_GT(peer, 0.0);
        // The meshes with holes are left out, because the sum over their triangles is not the
        // volume of the closed box.
        if (shape.name.find("hole") == std::string::npos)
        {
            EXPECT_NEAR(ComputeTrianglesVolume(shape.triangles), peer, 1e-12 + 1e-9 * peer);
        }
        // Starts far above any possible error, so the coarsest step passes the comparison with its
        // predecessor.
        double previous = 1e30;
        for (const double fraction : {0.2, 0.1, 0.05, 0.025})
        {
            SCOPED_TRACE(fraction);
            const TApproxSettings settings = FixedSteps(shape.triangles, fraction);
            const TApproxResult result = ApproximateBody(shape.triangles, settings, {});
            ASSERT_EQ(result.outcome, EApproxOutcome::Built);
            ASSERT_GE(result.bestAxis, 0);
            ASSERT_LE(result.bestAxis, 2);
            EXPECT_NEAR(result.boxesVolume, BoxesVolume(result.boxes), 1e-15);
            const double error = std::fabs(result.boxesVolume - peer) / peer;
            // The error need not fall at each refinement, since cell centres can land differently
            // on the surface. It may exceed the best one so far by 0.01: after a best of 0.03, up
            // to 0.04 is accepted.
            EXPECT_LE(error, previous + 0.01);
            previous = std::min(previous, error);
            // Each box is made of cells whose centres lie inside: no point of it lies farther
            // than a cell's diagonal from the solid.
            const double diagonal =
                std::sqrt(settings.steps[0] * settings.steps[0] +
                          settings.steps[1] * settings.steps[1] +
                          settings.steps[2] * settings.steps[2]);
            // For the box at a fraction of 0.05 the steps are 2, 1.5 and 1 mm, which allows a
            // corner to lie about 2.69 mm outside.
            for (const TApproxBox& box : result.boxes)
                for (int corner = 0; corner < 8; ++corner)
                {
                    // The three bits of the corner number choose the maximum or minimum per axis:
                    // corner 5, binary 101, takes the maximum x, the minimum y and the maximum z.
                    const TPoint3D p((corner & 1) ? box.max.x : box.min.x,
                                     (corner & 2) ? box.max.y : box.min.y,
                                     (corner & 4) ? box.max.z : box.min.z);
                    ASSERT_LE(shape.outside(p), diagonal);
                }
        }
        // Tests the best error of the four steps, so a fine grid that happens to be slightly worse
        // than a coarser one does not fail.
        EXPECT_LT(previous, 0.06);
    }
}

// The single-threaded run comes first and is the reference for the runs with 2 and 4 threads.
TEST(ImportApproximation, ThreadCountDoesNotChangeTheBoxes)
{
    const Triangles sphere = Sphere({0, 0, 0}, 0.05, 32, 16);
    TApproxResult first;
    for (const int threads : {1, 2, 4})
    {
        SCOPED_TRACE(threads);
        const TApproxResult result =
            ApproximateBody(sphere, FixedSteps(sphere, 0.04, threads), {});
        ASSERT_EQ(result.outcome, EApproxOutcome::Built);
        if (threads == 1)
        {
            first = result;
            continue;
        }
        EXPECT_EQ(result.bestAxis, first.bestAxis);
        EXPECT_EQ(result.lines, first.lines);
        ASSERT_EQ(result.boxes.size(), first.boxes.size());
        for (std::size_t i = 0; i < result.boxes.size(); ++i)
        {
            // Compared exactly, in order, without a tolerance: the split of the work must affect
            // neither the coordinates nor the sequence of the boxes.
            EXPECT_EQ(result.boxes[i].min, first.boxes[i].min);
            EXPECT_EQ(result.boxes[i].max, first.boxes[i].max);
        }
        // Exact as well, so a sum whose order of additions depended on the threads would be
        // caught.
        EXPECT_EQ(result.approxVolume, first.approxVolume);
    }
}

TEST(ImportApproximation, SolidBoxMarksEveryCellAndMergesIntoOneBoxOnAxisZero)
{
    const Triangles box = Box({0, 0, 0}, {0.04, 0.03, 0.02});
    // The outer lines lie on the faces of the box and give 4 x 3 x 2 = 24 cells, all with centres
    // inside.
    TGridLines lines{std::vector<double>{0, 0.01, 0.02, 0.03, 0.04},
                     std::vector<double>{0, 0.01, 0.02, 0.03}, std::vector<double>{0, 0.01, 0.02}};
    TApproxSettings settings;
    const TApproxResult result = ApproximateByBlocks(box, lines, settings, {});
    ASSERT_EQ(result.outcome, EApproxOutcome::Built);
    // One box is left only if the runs merge along all three axes; a missed merge on one of them
    // would leave several.
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].min, TPoint3D(0, 0, 0));
    EXPECT_EQ(result.boxes[0].max, TPoint3D(0.04, 0.03, 0.02));
    // A full block merges to the same box from whichever axis one starts, so this fixes how the
    // tie is resolved.
    EXPECT_EQ(result.bestAxis, 0);
    EXPECT_NEAR(result.approxVolume, 0.04 * 0.03 * 0.02, 1e-15);
}

TEST(ImportApproximation, ZeroVolumeBodyTakesAxisZero)
{
    // The box and its mirror image, faces reversed: the triangles enclose no volume.
    Triangles body = Box({0, 0, 0}, {0.02, 0.02, 0.02});
    for (TImportTriangle t : Box({0, 0, 0}, {0.02, 0.02, 0.02}))
    {
        // Swapping two corners reverses the winding, and the normal is negated to agree with it.
        // Each added triangle then cancels the signed volume of its twin.
        std::swap(t.points[1], t.points[2]);
        t.normal = -t.normal;
        body.push_back(t);
    }
    // The case depends on a volume of exactly zero, not merely a small one, so this is checked
    // before the approximation runs.
    ASSERT_EQ(ComputeTrianglesVolume(body), 0.0);
    TApproxSettings settings;
    settings.steps[0] = settings.steps[1] = settings.steps[2] = 0.01;
    const TGridLines lines{std::vector<double>{0, 0.01, 0.02}, std::vector<double>{0, 0.01, 0.02},
                           std::vector<double>{0, 0.01, 0.02}};
    const TApproxResult result = ApproximateByBlocks(body, lines, settings, {});
    ASSERT_EQ(result.outcome, EApproxOutcome::Built);
    // No axis can come closer to the volume in relative terms when that volume is zero, yet the
    // result must still name a valid axis.
    EXPECT_EQ(result.bestAxis, 0);
}

TEST(ImportApproximation, BadBodiesBuildNothingAndSayWhy)
{
    Triangles nonFinite = Box({0, 0, 0}, {1, 1, 1});
    // One bad coordinate in one corner is enough to reject the whole body.
    nonFinite[3].points[1].y = std::nan("");
    Triangles flat;
    // A single triangle in the plane z = 0 has bounds without height, so there is no space to
    // divide into cells.
    flat.push_back(Facet({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    struct Case
    {
        const char* name;
        Triangles triangles;
        const char* reason;
    };
    // The last field is a fragment that the reported reason must contain, so the rest of the
    // wording can change without breaking the test.
    const Case cases[] = {
        {"no triangles", {}, "no triangles"},
        {"non-finite vertex", nonFinite, "finite"},
        {"flat bounds", flat, "flat"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TApproxResult result = ApproximateBody(c.triangles, TApproxSettings{}, {});
        EXPECT_EQ(result.outcome, EApproxOutcome::BadBody);
        EXPECT_TRUE(result.boxes.empty());
        EXPECT_NE(std::string(result.reason.GetString()).find(c.reason), std::string::npos)
            << result.reason.GetString();
    }
}

TEST(ImportApproximation, CellArrayLargerThanTheMemoryStopsBeforeAllocating)
{
    const Triangles box = Box({0, 0, 0}, {0.04, 0.03, 0.02});
    TGridLines lines{std::vector<double>{0, 0.01, 0.02, 0.03, 0.04},
                     std::vector<double>{0, 0.01, 0.02, 0.03}, std::vector<double>{0, 0.01, 0.02}};
    TApproxSettings settings;
    // The cell array takes one byte per cell, so 23 bytes are one short for the 4 x 3 x 2 grid.
    // The 24 below shows that a limit equal to the need is still enough.
    settings.availableMemory = 23; // 24 cells
    EXPECT_EQ(ApproximateByBlocks(box, lines, settings, {}).outcome, EApproxOutcome::NoMemory);
    settings.availableMemory = 24;
    EXPECT_EQ(ApproximateByBlocks(box, lines, settings, {}).outcome, EApproxOutcome::Built);
}

/// Reports to a list and asks to stop once `stopAfter` reports were made (never for -1).
class CScriptedReporter : public IProgressReporter
{
public:
    explicit CScriptedReporter(int stopAfter) : m_stopAfter(stopAfter) {}
    // Text and position are appended together, so entries with the same index belong to the same
    // report.
    void ReportProgress(const CString& text, int position) override
    {
        texts.push_back(text.GetString());
        positions.push_back(position);
    }
    bool IsStopRequested() const override
    {
        // Once the count is reached the answer stays true, so a stop is still seen if it is asked
        // for later than the report that caused it.
        return m_stopAfter >= 0 && static_cast<int>(positions.size()) >= m_stopAfter;
    }
    std::vector<std::string> texts;
    std::vector<int> positions;

private:
    int m_stopAfter;
};

TEST(ImportApproximation, ReportsRiseToDoneAndAStopAtAnyReportGivesNoResult)
{
    // A coarse mesh, because the body is approximated again for each stop position below.
    const Triangles sphere = Sphere({0, 0, 0}, 0.05, 24, 12);
    const TApproxSettings settings = FixedSteps(sphere, 0.05);
    CScriptedReporter full(-1);
    TApproxProgress progress;
    // The progress data holds a plain pointer, so the reporter must live until the call returns.
    progress.reporter = &full;
    ASSERT_EQ(ApproximateBody(sphere, settings, progress).outcome, EApproxOutcome::Built);
    ASSERT_GE(full.positions.size(), 4u);
    EXPECT_EQ(full.texts.front(), "Creating approximation grid - 0%");
    EXPECT_EQ(full.texts.back(), "Done.");
    EXPECT_EQ(full.positions.back(), 100);
    EXPECT_NE(std::find(full.texts.begin(), full.texts.end(), "Processing imported geometry - 0%"),
              full.texts.end());
    // A stop after each report in turn gives no result, until it comes after the last
    // report ("Done."), when nothing is left to stop. (How many reports the threads' phases
    // send depends on their speed.)
    int stopAfter = 1;
    // No condition ends the loop: it leaves at the first run that completes, and the limit of 1000
    // turns a run that never completes into a failure.
    for (;; ++stopAfter)
    {
        SCOPED_TRACE(stopAfter);
        ASSERT_LT(stopAfter, 1000);
        CScriptedReporter reporter(stopAfter);
        progress.reporter = &reporter;
        const TApproxResult result = ApproximateBody(sphere, settings, progress);
        // The number of reports can differ between runs, so completion is recognised by the
        // outcome and not by a count taken from the full run.
        if (result.outcome == EApproxOutcome::Built)
        {
            // The work ended before the stop was asked, at "Done." at the latest.
            EXPECT_LE(static_cast<int>(reporter.positions.size()), stopAfter);
            EXPECT_EQ(reporter.texts.back(), "Done.");
            break;
        }
        EXPECT_EQ(result.outcome, EApproxOutcome::Stopped);
        EXPECT_TRUE(result.boxes.empty());
        // Equality shows that no report follows the one at which the stop was asked.
        EXPECT_EQ(static_cast<int>(reporter.positions.size()), stopAfter);
    }
    // At least three runs must have been stopped on the way; a body that completed at once would
    // leave the stopping untested.
    EXPECT_GE(stopAfter, 4);
}

TEST(ImportApproximation, BatchReportsStayWithinTheBodysShare)
{
    const Triangles sphere = Sphere({0, 0, 0}, 0.05, 24, 12);
    CScriptedReporter reporter(-1);
    TApproxProgress progress;
    progress.reporter = &reporter;
    progress.ownDialog = false;
    // The second of two bodies, counting from zero, so its share of the bar runs from 50 to 100.
    progress.batchIndex = 1;
    progress.batchCount = 2;
    // A printf format: the number goes in for %d and %% prints one percent sign, so position 75
    // reads "Updating imported geometry - 75%".
    progress.batchText = "Updating imported geometry - %d%%";
    ASSERT_EQ(ApproximateBody(sphere, FixedSteps(sphere, 0.05), progress).outcome,
              EApproxOutcome::Built);
    ASSERT_FALSE(reporter.positions.empty());
    // Starting at the lower end of the share and asking for strictly greater values means that 50
    // itself is not reported and no position appears twice.
    int last = 50;
    for (std::size_t i = 0; i < reporter.positions.size(); ++i)
    {
        EXPECT_GT(reporter.positions[i], last);
        EXPECT_LE(reporter.positions[i], 100);
        EXPECT_EQ(reporter.texts[i],
                  "Updating imported geometry - " + std::to_string(reporter.positions[i]) + "%");
        last = reporter.positions[i];
    }
    EXPECT_EQ(last, 100);
}

TEST(ImportGridLines, InitialLinesKeepFacesAndDropLinesCloseUnderAKeptOne)
{
    TGridLines lines;
    // An axis-aligned box has faces at its two ends on each axis, so two lines per axis remain.
    InitGridLines(Box({0.1, 0.2, 0.3}, {0.5, 0.7, 0.9}), lines);
    EXPECT_EQ(lines[0], (std::vector<double>{0.1, 0.5}));
    EXPECT_EQ(lines[1], (std::vector<double>{0.2, 0.7}));
    EXPECT_EQ(lines[2], (std::vector<double>{0.3, 0.9}));

    // Faces at x = 0.001 inside a body from 0 to 1: the minimum lies within 0.2 % under it.
    Triangles body = Box({0, 0, 0}, {1, 1, 1});
    // The added facet lies in the plane x = 0.001, which is 0.1 % of the extent above the minimum.
    // The line at 0 is dropped in favour of the face, so the grid begins at 0.001.
    body.push_back(Facet({0.001, 0.2, 0.2}, {0.001, 0.3, 0.2}, {0.001, 0.3, 0.3}));
    InitGridLines(body, lines);
    EXPECT_EQ(lines[0], (std::vector<double>{0.001, 1.0}));
}

TEST(ImportGridLines, StepRefinementSplitsEachGapEvenly)
{
    std::vector<double> lines{0.0, 0.0105};
    // 0.0105 / 0.001 is 10.5, rounded up to 11 gaps so that none exceeds the step. That makes 12
    // lines about 0.00095 apart.
    RefineLinesToStep(lines, 0.001);
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_NEAR(lines[k], 0.0105 * static_cast<double>(k) / 11.0, 1e-15);
    struct Case
    {
        std::vector<double> lines;
        double step;
    };
    // Nothing to split: a zero-width gap, a zero or negative step.
    for (const Case& c : {Case{{0.0, 0.0, 1.0}, 0.6}, Case{{0.0, 1.0}, 0.0}, Case{{0.0, 1.0}, -1.0}})
    {
        // Works on a copy, so the original lines stay available for the comparison.
        std::vector<double> refined = c.lines;
        RefineLinesToStep(refined, c.step);
        if (c.step > 0.0)
        {
            // The gap of 1.0 needs two parts to stay within 0.6, which adds 0.5. The gap of zero
            // width is not split, and its two equal lines both stay.
            EXPECT_EQ(refined, (std::vector<double>{0.0, 0.0, 0.5, 1.0}));
        }
        else
        {
            // Without a positive step there is no division to make, so the lines must come back
            // untouched.
            EXPECT_EQ(refined, c.lines);
        }
    }
}

TEST(ImportGridLines, RaysThroughAThinPlateSplitItsCell)
{
    // A plate 0.5 mm thick lying flat inside a z cell 10 mm tall.
    const Triangles plate = Box({0, 0, 0.004}, {0.01, 0.01, 0.0045});
    // One cell per axis to start with, so lines added later come from the rays and not from the
    // initial grid.
    TGridLines lines{std::vector<double>{0, 0.01}, std::vector<double>{0, 0.01},
                     std::vector<double>{0, 0.01}};
    ASSERT_TRUE(BuildApproximationGrid(plate, lines, {}));
    // The plate fills the cell in x and y, so the rays find nothing thinner than the cell along
    // these axes.
    EXPECT_EQ(lines[0], (std::vector<double>{0, 0.01}));
    EXPECT_EQ(lines[1], (std::vector<double>{0, 0.01}));
    // 22 lines make 21 even gaps of about 0.476 mm, just less than the plate's 0.5 mm thickness.
    ASSERT_EQ(lines[2].size(), 22u);
    for (std::size_t k = 0; k < lines[2].size(); ++k)
        EXPECT_NEAR(lines[2][k], 0.01 * static_cast<double>(k) / 21.0, 1e-15);
}

TEST(ImportGridLines, PointInTriangle)
{
    const TPoint3D a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        const char* name;
        TPoint3D p;
        bool inside;
    };
    // Points on an edge count as inside but a point at a corner does not. Code that counts ray
    // hits with this test has to allow for that difference.
    const Case cases[] = {
        {"interior", {0.2, 0.2, 0}, true},
        {"on an edge", {0.5, 0, 0}, true},
        {"on the hypotenuse", {0.5, 0.5, 0}, true},
        {"at a corner", {1, 0, 0}, false},
        {"outside", {0.8, 0.8, 0}, false},
        {"beyond a corner", {-0.1, 0, 0}, false},
    };
    for (const Case& t : cases)
        EXPECT_EQ(TriangleContainsPoint(a, b, c, t.p), t.inside) << t.name;
}

TEST(ImportGridLines, InsertAbsorbsLinesWithinTheTolerance)
{
    std::vector<double> lines{0.0, 1.0};
    // Within the default tolerance of an existing line the value is absorbed: the call returns
    // false and the list keeps 1.0 unchanged.
    EXPECT_FALSE(InsertGridLine(lines, 1.0 + 5e-7));
    EXPECT_TRUE(InsertGridLine(lines, 0.5));
    // With a tolerance of 0.1 the value 0.55 is too near to 0.5, only 0.05 away, although the
    // default tolerance would have let it in.
    EXPECT_FALSE(InsertGridLine(lines, 0.55, 0.1));
    EXPECT_TRUE(InsertGridLine(lines, 2.0));
    // Inserted values go to their sorted place, including one beyond the last line, so the list
    // stays ascending.
    EXPECT_EQ(lines, (std::vector<double>{0.0, 0.5, 1.0, 2.0}));
}

TEST(ImportGridLines, MergeJoinsRunsThatContinueEachOther)
{
    // Builds a run from its first and last cell index on each axis, both inclusive: 0 to 3 in x
    // covers four cells.
    auto run = [](int i0, int i1, int j0, int j1, int k0, int k1)
    {
        TCellRun r;
        r.first[0] = i0, r.last[0] = i1, r.first[1] = j0, r.last[1] = j1, r.first[2] = k0,
        r.last[2] = k1;
        return r;
    };
    // Along y: rows 0, 1, 2 of the same x extent join; a row of another extent and a row
    // after a gap stay apart.
    std::vector<TCellRun> runs{run(0, 3, 2, 2, 0, 0), run(0, 3, 0, 0, 0, 0), run(0, 3, 1, 1, 0, 0),
                               run(0, 2, 3, 3, 0, 0), run(0, 3, 5, 5, 0, 0)};
    // The rows are handed over in the order 2, 0, 1, so merging must not depend on the order of
    // the input.
    MergeRuns(1, runs);
    int kept = 0;
    for (const TCellRun& r : runs)
    {
        // Runs taken up by another stay in the vector with their flag set, so whoever reads the
        // result has to skip them.
        if (r.merged)
            continue;
        ++kept;
        if (r.first[1] == 0)
        {
            EXPECT_EQ(r.last[1], 2);
        }
    }
    // The joined rows 0 to 2, row 3 with its shorter x extent, and row 5 behind the gap at row 4.
    EXPECT_EQ(kept, 3);
}

TEST(ImportGridLines, PruningKeepsOnlyLinesOnBoxFaces)
{
    TGridLines lines{std::vector<double>{0, 1, 2, 3}, std::vector<double>{0, 1},
                     std::vector<double>{0, 1}};
    // Two boxes side by side that share the face at x = 1.
    std::vector<TApproxBox> boxes(2);
    boxes[0].min = {0, 0, 0};
    boxes[0].max = {1, 1, 1};
    boxes[1].min = {1, 0, 0};
    boxes[1].max = {2, 1, 1};
    PruneGridLines(lines, boxes);
    // The line at 1 stays although it lies inside the joined extent, because box faces lie on it.
    // The line at 3 touches no box and goes.
    EXPECT_EQ(lines[0], (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(lines[1], (std::vector<double>{0, 1}));
}

TEST(ImportApproximation, KindsAboveTwoBecomeOneBoxOfTheGrid)
{
    const Triangles sphere = Sphere({0, 0, 0}, 0.05, 24, 12);
    TApproxSettings settings = FixedSteps(sphere, 0.1);
    // With this kind the sphere is not followed at all: the result is the box around it, and the x
    // lines shrink to the two ends.
    settings.kind = 3;
    const TApproxResult result = ApproximateBody(sphere, settings, {});
    ASSERT_EQ(result.outcome, EApproxOutcome::Built);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_NEAR(result.boxes[0].min.x, -0.05, 1e-12);
    EXPECT_NEAR(result.boxes[0].max.z, 0.05, 1e-12);
    EXPECT_EQ(result.lines[0].size(), 2u);
}

TEST(ImportApproximation, MarkedCellsAreTheInsideTestsAnswerForEveryCentre)
{
    // The marking asks the inside test only next to the surface and carries its answer along
    // the rows; the cells must still be exactly the test's answers for every centre: on the
    // shapes, holes included, and on grids whose centres lie on faces, edges and corners of
    // a box (the degenerate cases of the test), for one and for three threads.
    auto uniform = [](double lo, double hi, int cells)
    {
        // One line more than cells, with both ends included.
        std::vector<double> L;
        for (int i = 0; i <= cells; ++i)
            L.push_back(lo + (hi - lo) * i / cells);
        return L;
    };
    // Lines whose cell centres are the given ascending values.
    auto centredOn = [](const std::vector<double>& centres)
    {
        // Each line mirrors the previous one about the next centre, so the midpoints fall on the
        // given values. For centres -0.01, 0, 0.015 the lines are -0.015, -0.005, 0.005, 0.025.
        // The centres must be spaced so that the lines keep ascending.
        std::vector<double> L{centres.front() - 0.005};
        for (const double c : centres)
            L.push_back(2.0 * c - L.back());
        return L;
    };
    struct TCase
    {
        std::string name;
        Triangles triangles;
        TGridLines lines;
    };
    std::vector<TCase> cases;
    for (const Shape& shape : ApproximationShapes())
    {
        TGridLines lines;
        // Used just for the extent of the body; the lines are replaced by 23 even cells with a
        // margin of 3 mm at both ends, so the grid also has cells outside the body.
        InitGridLines(shape.triangles, lines);
        for (auto& L : lines)
            L = uniform(L.front() - 0.003, L.back() + 0.003, 23);
        cases.push_back({shape.name, shape.triangles, lines});
    }
    const Triangles box = Box({0, 0, 0}, {0.04, 0.03, 0.02});
    // 0 and 0.04 lie on the faces across x, and the outermost values outside the box. Combined
    // with the y and z lists this puts centres on faces, edges and corners.
    const std::vector<double> onX{-0.01, 0.0, 0.01, 0.02, 0.03, 0.04, 0.05};
    const std::vector<double> onY{-0.01, 0.0, 0.015, 0.03, 0.04};
    const std::vector<double> onZ{-0.01, 0.0, 0.01, 0.02, 0.03};
    cases.push_back({"box, centres on its faces, edges and corners", box,
                     {centredOn(onX), centredOn(onY), centredOn(onZ)}});
    Triangles open = box;
    open.pop_back();
    cases.push_back({"box with a triangular hole, centres on its faces", open,
                     {centredOn(onX), centredOn(onY), centredOn(onZ)}});
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.name);
        // The same body mesh serves the direct queries and the marking, so a difference can come
        // only from how the marking carries answers along.
        const TBodyMesh body = BuildBodyMesh(t.triangles);
        ASSERT_NE(body.tree, nullptr);
        const int nx = static_cast<int>(t.lines[0].size()) - 1;
        const int ny = static_cast<int>(t.lines[1].size()) - 1;
        const int nz = static_cast<int>(t.lines[2].size()) - 1;
        std::vector<unsigned char> expected(static_cast<std::size_t>(nx * ny * nz), 0);
        auto centre = [&](int axis, int i)
        {
            const std::vector<double>& L = t.lines[static_cast<std::size_t>(axis)];
            return 0.5 * (L[static_cast<std::size_t>(i)] + L[static_cast<std::size_t>(i) + 1]);
        };
        int inside = 0;
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    if (body.tree->Contains(TPoint3D(centre(0, i), centre(1, j), centre(2, k))))
                    {
                        // x runs fastest, then y, then z, the order in which the marking fills its
                        // array. In a grid of 7 x 5 x 5 cells, cell (2, 1, 3) has the index 2 + 7
                        // * (1 + 5 * 3) = 114.
                        expected[static_cast<std::size_t>(i + nx * (j + ny * k))] = 1;
                        ++inside;
                    }
        // Without a cell inside, an array that was never marked would pass the comparison.
        EXPECT_GT(inside, 0);
        for (const int threads : {1, 3})
        {
            // The array is sized and cleared beforehand, one byte per cell.
            std::vector<unsigned char> cells(expected.size(), 0);
            int slabs = 0;
            // The callback returns true to let the work go on. Its total is the number of z
            // layers, which are the units the threads share out.
            EXPECT_TRUE(MarkInsideCells(body, t.lines, threads, cells,
                                        [&](int done, int total)
                                        {
                                            EXPECT_EQ(total, nz);
                                            slabs = std::max(slabs, done);
                                            return true;
                                        }));
            // Compared as a plain truth value, so a failure prints the thread count instead of
            // thousands of cell values.
            EXPECT_TRUE(cells == expected) << threads << " threads";
            // Only the first thread reports, which may get no slab when several run.
            if (threads == 1)
            {
                EXPECT_EQ(slabs, nz);
            }
        }
    }
}

// Guards the other tests: CGAL's volume means something only for a closed mesh, and the shapes
// with "hole" in their name must really be open.
TEST(ImportMeshes, TestMeshesAreClosed)
{
    for (const Shape& shape : ApproximationShapes())
        EXPECT_EQ(IsClosedMesh(shape.triangles), shape.name.find("hole") == std::string::npos)
            << shape.name;
}
} // namespace

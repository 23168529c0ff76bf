// A fan given by its curve drives a channel with a porous resistance: the flow settles where
// the curve's pressure rise meets the resistance's drop, whether the fan blows in at the
// start or draws out at the end.
#include "external/solver/TFlowSolver.h"

#include "tests/external/solver/SolverTestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace solver
{
namespace
{

using namespace test;

TEST(FanCurveTest, TheFlowSettlesAtTheOperatingPoint)
{
    const double rise0 = 20.0, freeFlow = 4e-3, linear = 400.0, length = 0.2;
    const double area = 0.1 * 0.05;
    // rise0 (1 - Q / freeFlow) = linear length Q / area.
    const double expected = rise0 / (rise0 / freeFlow + linear * length / area);
    for (const bool intake : {true, false})
    {
        SCOPED_TRACE(intake ? "intake" : "exhaust");
        TBlockModel model;
        model.lines = {Uniform(20, 0.5), Uniform(4, 0.1), Uniform(2, 0.05)};
        TMaterial air = TMaterial::Isotropic(0.026);
        air.fluid = true;
        air.density = 1.2;
        air.viscosity = 1.8e-5;
        model.materials = {air};
        const EFace fanFace = intake ? EFace::XLow : EFace::XHigh;
        const EFace openFace = intake ? EFace::XHigh : EFace::XLow;
        model.patches = {{fanFace, model.All(), EPatchKind::FixedFlow, 0.0, 20.0},
                         {openFace, model.All(), EPatchKind::Opening, 0.0, 20.0}};
        for (EFace face : {EFace::YLow, EFace::YHigh, EFace::ZLow, EFace::ZHigh})
            model.patches.push_back({face, model.All(), EPatchKind::Symmetry, 0.0, 0.0});
        // Flows into the block: an exhaust fan's are negative.
        const double sign = intake ? 1.0 : -1.0;
        TFanCurve curve{0, {{0.0, rise0}, {sign * freeFlow, 0.0}}};
        if (!intake)
            std::swap(curve.points[0], curve.points[1]);
        model.fanCurves = {curve};
        TPorousBox porous;
        porous.cells = {{6, 0, 0}, {14, 4, 2}};
        porous.linear = {linear, 0.0, 0.0};
        model.porous = {porous};

        TFlowSolver<double> flow(model);
        flow.solveHeat = false;
        EXPECT_LT(flow.Run(1e-7, 3000), 3000);
        EXPECT_NEAR(sign * flow.PatchFlow(0), expected, 0.01 * expected);
        // What the patch drives is what passes the channel.
        double through = 0.0;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 4; ++j)
                through += flow.Flows().mass[0][FaceIndex({20, 4, 2}, 0, 10, j, k)] / 1.2;
        EXPECT_NEAR(through, sign * flow.PatchFlow(0), 1e-6 * expected);
    }
}

} // namespace
} // namespace solver

// A blower in a closed box, written as the modeller writes a run's input and solved by the
// stand-in solver: the air enters the housing through its inlets only and leaves through the
// fan across the outlet, at the fan's fixed flow or where the fan curve meets what the box
// and the housing ask of it.
#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"

#include "external/solver/TFlowSolver.h"
#include "external/solver/input/CSolverCaseReader.h"

#include "grid/solverinput/CSolverInputWriter.h"
#include "model/props/CProps_FAN.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/model/FuncPoints.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
using solver::TBlockModel;
using solver::TFlowSolver;

/// The box and the blower in it, metres: the blower's corner, its housing's default size
/// (length, width, thickness) and the wall and plate thickness (a tenth of the thickness).
constexpr std::array<double, 3> kBox{0.34, 0.28, 0.18};
constexpr std::array<double, 3> kAt{0.04, 0.04, 0.04};
constexpr double kLength = 0.24, kWidth = 0.2, kThickness = 0.1, kWall = 0.01;

int NearestLine(const std::vector<double>& lines, double x)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(lines.size()); ++i)
        if (std::abs(lines[i] - x) < std::abs(lines[best] - x))
            best = i;
    return best;
}

/// The volume flow (m3/s, along +axis) through the faces on the grid line nearest `at` whose
/// cells lie inside [lo, hi] on the other two axes.
double FlowThrough(const TBlockModel& model, const TFlowSolver<double>& flow, int axis, double at,
                   const std::array<double, 3>& lo, const std::array<double, 3>& hi)
{
    const std::array<int, 3> n{model.Cells(0), model.Cells(1), model.Cells(2)};
    const int line = NearestLine(model.lines[axis], at);
    const int b = (axis + 1) % 3, c = (axis + 2) % 3;
    double sum = 0.0;
    for (int s = 0; s < n[b]; ++s)
        for (int r = 0; r < n[c]; ++r)
        {
            const double mb = 0.5 * (model.lines[b][s] + model.lines[b][s + 1]);
            const double mc = 0.5 * (model.lines[c][r] + model.lines[c][r + 1]);
            if (mb < lo[b] || mb > hi[b] || mc < lo[c] || mc > hi[c])
                continue;
            std::array<int, 3> face{};
            face[axis] = line;
            face[b] = s;
            face[c] = r;
            sum += flow.Flows().mass[axis][solver::FaceIndex(n, axis, face[0], face[1], face[2])];
        }
    return sum / model.materials[0].density;
}

/// The mean pressure rise across the plane of the block's one inner fan, over its fluid
/// faces (the cells on its high side less those on its low side), in the fan's direction.
double FanRise(const TBlockModel& model, const TFlowSolver<double>& flow)
{
    const solver::TInnerFan& fan = model.innerFans.at(0);
    const int a = fan.axis;
    double sum = 0.0, area = 0.0;
    std::array<int, 3> hi{};
    for (hi[2] = fan.cells.lo[2]; hi[2] < fan.cells.hi[2]; ++hi[2])
        for (hi[1] = fan.cells.lo[1]; hi[1] < fan.cells.hi[1]; ++hi[1])
            for (hi[0] = fan.cells.lo[0]; hi[0] < fan.cells.hi[0]; ++hi[0])
            {
                if (hi[a] != fan.line)
                    continue;
                std::array<int, 3> lo = hi;
                --lo[a];
                double faceArea = 1.0;
                for (int other : {(a + 1) % 3, (a + 2) % 3})
                    faceArea *= model.lines[other][hi[other] + 1] - model.lines[other][hi[other]];
                sum += faceArea * (flow.Pressure()[model.Index(hi[0], hi[1], hi[2])] -
                                   flow.Pressure()[model.Index(lo[0], lo[1], lo[2])]);
                area += faceArea;
            }
    return (fan.flow < 0.0 ? -1.0 : 1.0) * sum / area;
}

class BlowerFlowTest : public CDocumentGridsFixture
{
protected:
    BlowerFlowTest() { m_doc->SetPathName((m_project / "blower.prj").c_str(), FALSE); }

    /// Puts a blower with these inlets into the box and answers its fan set.
    CProps_FAN& AddBlower(bool zMin, bool zMax)
    {
        ObjRefHolder<CBlowerObj> blower(new CBlowerObj);
        blower->SetName("Blower");
        blower->GetBlowerLayout()->InletAtZMin = zMin;
        blower->GetBlowerLayout()->InletAtZMax = zMax;
        blower->SetDefaults(m_doc.get());
        blower->GetTransform().SetTranslation({kAt[0], kAt[1], kAt[2]});
        Interior().AddChild(blower.Get());
        // After the blower is in: the resize marks the model changed for the grid.
        EXPECT_EQ(m_doc->ResizeEnclosure(TPoint3D(kBox[0], kBox[1], kBox[2]), nullptr, false), 1);
        return *blower->GetBlowerLayout()->GetFanProps();
    }

    /// Writes the run's input with the modeller's writer and reads it as the solver does.
    solver::TSolverCase WriteAndRead()
    {
        TSolverInputPaths paths;
        paths.task = m_run / "task.dat";
        paths.elements = m_run / "elements.dat";
        paths.grid = m_run / "grid.dat";
        paths.model = m_run / "zuv.dat";
        TSolverInputResult result;
        EXPECT_TRUE(CSolverInputWriter::WriteSolverInput(*m_doc, m_grids->GetSolvElems(true),
                                                         paths, {}, result,
                                                         SORVIK_PROGRAM_FOLDER))
            << result.message;
        solver::TRunList list;
        list[solver::kTaskFile] = paths.task;
        list[solver::kGridFile] = paths.grid;
        list[solver::kElementsFile] = paths.elements;
        list[solver::kModelFile] = paths.model;
        return solver::ReadSolverCase(list);
    }

    TempFolder m_project;
    TempFolder m_run;
};

/// The inner faces of the housing's footprint on the axes other than `axis`.
std::array<double, 3> FootprintLow()
{
    return {kAt[0] + kWall, kAt[1] + kWall, kAt[2] + kWall};
}
std::array<double, 3> FootprintHigh()
{
    return {kAt[0] + kLength - kWall, kAt[1] + kWidth - kWall, kAt[2] + kThickness - kWall};
}

} // namespace

/// Which faces of the housing have an inlet: zMin, zMax.
class BlowerInletsFlowTest : public BlowerFlowTest,
                             public testing::WithParamInterface<std::pair<bool, bool>>
{
};

TEST_P(BlowerInletsFlowTest, AFixedFlowEntersByTheInletsAndLeavesByTheOutlet)
{
    ASSERT_NE(m_grids, nullptr);
    const auto [zMin, zMax] = GetParam();
    const double q = 0.004;
    CProps_FAN& fan = AddBlower(zMin, zMax);
    fan.Values().m_flowDp.SetIndependentValue(q);
    const solver::TSolverCase solverCase = WriteAndRead();
    ASSERT_EQ(solverCase.blocks.size(), 1u);
    const TBlockModel& model = solverCase.blocks[0];
    ASSERT_EQ(model.innerFans.size(), 1u);
    // The fan stands across the outlet, on the inner face of the housing's end wall, blowing
    // along +x.
    EXPECT_EQ(model.innerFans[0].axis, 0);
    EXPECT_DOUBLE_EQ(model.lines[0][model.innerFans[0].line], kAt[0] + kLength - kWall);
    EXPECT_DOUBLE_EQ(model.innerFans[0].flow, q);

    TFlowSolver<double> flow(model);
    flow.solveHeat = false;
    EXPECT_LT(flow.Run(1e-4, 400), 400);
    const std::array<double, 3> lo = FootprintLow(), hi = FootprintHigh();
    // Out through the fan and the outlet.
    EXPECT_NEAR(FlowThrough(model, flow, 0, kAt[0] + kLength - kWall, lo, hi), q, 1e-6 * q);
    EXPECT_NEAR(FlowThrough(model, flow, 0, kAt[0] + kLength, lo, hi), q, 1e-6 * q);
    // In through the inlets' openings in the plates, and nowhere else: not through the back
    // wall, nor through a plate without an inlet.
    const double down = -FlowThrough(model, flow, 2, kAt[2] + kThickness - kWall, lo, hi);
    const double up = FlowThrough(model, flow, 2, kAt[2] + kWall, lo, hi);
    EXPECT_NEAR(down + up, q, 1e-4 * q);
    EXPECT_NEAR(FlowThrough(model, flow, 0, kAt[0] + kWall, lo, hi), 0.0, 1e-6 * q);
    if (zMin && zMax)
    {
        // The housing is symmetric about its middle plane: each inlet takes half.
        EXPECT_NEAR(down, 0.5 * q, 0.05 * q);
        EXPECT_NEAR(up, 0.5 * q, 0.05 * q);
    }
    else
    {
        EXPECT_NEAR(zMax ? up : down, 0.0, 1e-6 * q);
    }
}

INSTANTIATE_TEST_SUITE_P(Inlets, BlowerInletsFlowTest,
                         testing::Values(std::pair{false, true}, std::pair{true, false},
                                         std::pair{true, true}));

TEST_F(BlowerFlowTest, AFanCurveRunsWhereTheSystemMeetsIt)
{
    ASSERT_NE(m_grids, nullptr);
    // The curve as the fan set holds it: flow against the pressure rise, linear from the
    // free delivery down to the rise at which no air flows.
    const double freeFlow = 0.008, shutOff = 1.0;
    const auto curveRise = [&](double q) { return shutOff * (1.0 - q / freeFlow); };
    CProps_FAN& fan = AddBlower(false, true);
    CProps_FANx::TValues& values = fan.Values();
    values.m_nFlowType = CProps_FANx::FLOW_SPEC_CURVE;
    values.m_flowDp.SetDependenceFunc(func_points::MakeFunc({{0.0, freeFlow}, {shutOff, 0.0}}).Get());
    ASSERT_TRUE(values.m_flowDp.SetDependent(true));
    const solver::TSolverCase solverCase = WriteAndRead();
    ASSERT_EQ(solverCase.blocks.size(), 1u);
    const TBlockModel& model = solverCase.blocks[0];
    ASSERT_EQ(model.innerFans.size(), 1u);
    ASSERT_EQ(model.innerFans[0].curve.size(), 2u);

    TFlowSolver<double> onCurve(model);
    onCurve.solveHeat = false;
    EXPECT_LT(onCurve.Run(1e-4, 800), 800);
    const std::array<double, 3> lo = FootprintLow(), hi = FootprintHigh();
    const double q = FlowThrough(model, onCurve, 0, kAt[0] + kLength - kWall, lo, hi);
    // Blowing out through the outlet, held back by the box and the housing.
    EXPECT_GT(q, 0.1 * freeFlow);
    EXPECT_LT(q, 0.9 * freeFlow);
    EXPECT_NEAR(-FlowThrough(model, onCurve, 2, kAt[2] + kThickness - kWall, lo, hi), q,
                1e-4 * q);
    EXPECT_NEAR(FanRise(model, onCurve), curveRise(q), 0.02 * shutOff);

    // The system's own curve at that flow: the rise the same box asks of a fan held at it.
    TBlockModel held = model;
    held.innerFans[0].curve.clear();
    held.innerFans[0].flow = q;
    TFlowSolver<double> fixed(held);
    fixed.solveHeat = false;
    EXPECT_LT(fixed.Run(1e-4, 800), 800);
    EXPECT_NEAR(FanRise(held, fixed), curveRise(q), 0.02 * shutOff);
}

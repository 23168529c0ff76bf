// The minimum-cells pass over a model with a pin-fin and a plate-fin heat sink, the latter
// turned a quarter turn: the fins get their layouts' counts between them, along their height
// and along the plates, and everything else the project's own minimums.
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "tests/grid/GridTreeTestSupport.h"
#include "tests/objects/parametric/HeatSinkTestSupport.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/HeatSinkCellRule.h"

#include "check/CPreprocObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// Cells of the axis between two coordinates (lines on both ends).
int CellsBetween(const CSolverGrid& grid, int axis, double low, double high)
{
    std::vector<double> x;
    grid.GetAxis(axis).GetCoordinates(x, GRID_NODE_ALL_KINDS);
    int lines = 0;
    for (const double v : x)
        if (v > low + 1e-9 && v < high - 1e-9)
            ++lines;
    return lines + 1;
}

/// The part's box in the model: the heat sink's placement applied to its box in the sink.
TBox3D ModelBox(const CHeatSinkPinsObj& sink, const char* part)
{
    const PartMap parts = CollectParts(sink);
    const TBox3D& local = parts.at(part).box;
    TBox3D box;
    box.SetCorners(sink.GetTransform().TransformPoint(local.min),
                   sink.GetTransform().TransformPoint(local.max));
    return box;
}
} // namespace

TEST(HeatSinkGridTest, FinsGetTheirLayoutsCountsAndTheRestTheProjectsMinimums)
{
    CGridFactoryScope factory;
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    auto& settings = dynamic_cast<CObjectGrid&>(*package->GetObjectGrid()).GetSettings();
    settings.AutomaticGrid = 0;

    ObjRefHolder<CHeatSinkPinsObj> pins = MakeHeatSink(true);
    CHeatSinkPinsLayout& pinLayout = Layout(*pins);
    pinLayout.CellsBetweenFins = 4;
    pinLayout.CellsAlongHeight = 6;
    pins->Regenerate();
    pins->GetTransform().SetTranslation({0.1, 0.1, 0.1});
    package->GetInterior()->AddChild(pins.Get());

    ObjRefHolder<CHeatSinkPinsObj> plates = MakeHeatSink(false);
    CHeatSinkPinsLayout& plateLayout = Layout(*plates);
    plateLayout.CellsBetweenFins = 5;
    plateLayout.CellsAlongHeight = 7;
    plateLayout.CellsAlongLength = 8;
    plates->Regenerate();
    // A quarter turn about z: the plates run along the model's x, the fins follow along y.
    CTransform turned(TPoint3D{0.8, 0.5, 0.6}, {});
    turned.RotateQuarterTurns(2, 1);
    plates->SetTransform(turned);
    package->GetInterior()->AddChild(plates.Get());

    CGridTree tree(*package);
    CSolverGrid& grid = *tree.grids[1];
    const int projectChannels = 2;
    const int projectSolids = 1;
    grid.ApplyMinimumCells(projectChannels, projectSolids, settings);

    // Pin fins: between neighbours along x and y, and along the height.
    const TBox3D pin11 = ModelBox(*pins, "pin-y1-x1");
    const TBox3D pin12 = ModelBox(*pins, "pin-y1-x2");
    const TBox3D pin21 = ModelBox(*pins, "pin-y2-x1");
    EXPECT_GE(CellsBetween(grid, 0, pin11.max.x, pin12.min.x), 4);
    EXPECT_GE(CellsBetween(grid, 1, pin11.max.y, pin21.min.y), 4);
    EXPECT_GE(CellsBetween(grid, 2, pin11.min.z, pin11.max.z), 6);

    // Turned plate fins: the fins follow one another along y, the plates run along x.
    const TBox3D plate1 = ModelBox(*plates, "pin-y1-x1");
    const TBox3D plate2 = ModelBox(*plates, "pin-y1-x2");
    const double lowY = std::min(plate1.max.y, plate2.max.y);
    const double highY = std::max(plate1.min.y, plate2.min.y);
    EXPECT_GE(CellsBetween(grid, 1, lowY, highY), 5);
    EXPECT_GE(CellsBetween(grid, 2, plate1.min.z, plate1.max.z), 7);
    EXPECT_GE(CellsBetween(grid, 0, std::min(plate1.min.x, plate1.max.x),
                           std::max(plate1.min.x, plate1.max.x)),
              8);

    // Elsewhere the project's minimums: the bases take one cell through their thickness, and
    // the gap under the pin heat sink's base two.
    const TBox3D pinBase = ModelBox(*pins, "Base");
    EXPECT_EQ(CellsBetween(grid, 2, pinBase.min.z, pinBase.max.z), projectSolids);
    const TBox3D plateBase = ModelBox(*plates, "Base");
    EXPECT_EQ(CellsBetween(grid, 2, plateBase.min.z, plateBase.max.z), projectSolids);
    EXPECT_EQ(CellsBetween(grid, 2, 0.0, pinBase.min.z), projectChannels);
}

TEST(HeatSinkGridTest, RuleRaisesAndRestoresTheMinimums)
{
    CGridFactoryScope factory;
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    ObjRefHolder<CHeatSinkPinsObj> plates = MakeHeatSink(false);
    Layout(*plates).CellsAlongHeight = 7;
    Layout(*plates).CellsAlongLength = 8;
    Layout(*plates).CellsBetweenFins = 5;
    plates->Regenerate();
    package->GetInterior()->AddChild(plates.Get());
    CGridTree tree(*package);
    const CApproxFragment* fins[2] = {nullptr, nullptr};
    const CApproxFragment* base = nullptr;
    for (const auto& fragment : tree.grids[1]->m_pZone->GetObjectFragments())
    {
        const CCompObj* component = fragment->GetObject()->GetComponent();
        const std::string name = component->GetName().str();
        if (name == "pin-y1-x1")
            fins[0] = fragment.get();
        else if (name == "pin-y1-x2")
            fins[1] = fragment.get();
        else if (name == "Base")
            base = fragment.get();
    }
    ASSERT_TRUE(fins[0] && fins[1] && base);

    struct Case
    {
        int axis;
        int solids;
        bool matches;
    };
    const Case cases[] = {{0, 1, true}, {1, 8, false}, {2, 7, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.axis);
        int channels = 2;
        int solids = 1;
        HeatSinkCellRule rule(*fins[0], c.axis, &channels, &solids);
        ASSERT_TRUE(rule.IsHeatSink());
        EXPECT_EQ(solids, c.solids);
        EXPECT_EQ(rule.GetBetweenCount(), 5);
        EXPECT_FALSE(rule.Match(*base));
        EXPECT_EQ(rule.Match(*fins[1]), c.matches);
        EXPECT_EQ(channels, c.matches ? 5 : 2);
        EXPECT_EQ(rule.MarkApplied(), c.matches);
        EXPECT_FALSE(rule.MarkApplied());
        // After a match the next one gives the channel minimum back.
        EXPECT_FALSE(rule.Match(*fins[1]));
        EXPECT_EQ(channels, 2);
        rule.Restore();
        EXPECT_EQ(solids, 1);
    }
    int channels = 2;
    int solids = 1;
    const HeatSinkCellRule inert(*base, 2, &channels, &solids);
    EXPECT_FALSE(inert.IsHeatSink());
    EXPECT_EQ(inert.GetBetweenCount(), -1);
    EXPECT_EQ(solids, 1);
}

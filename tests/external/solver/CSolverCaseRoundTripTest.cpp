// The run's description read from an input set that the modeller's own writers wrote for a
// small model: the blocks and their nesting, the chip's material, the heater's power, the
// components with the model file's link ids, and the monitored objects in their order.
#include "external/solver/input/CSolverCaseReader.h"

#include "grid/solverinput/CSolverInputWriter.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/platform/TempFolder.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

namespace solver
{
namespace
{

class CSolverCaseRoundTripTest : public CDocumentGridsFixture
{
protected:
    CSolverCaseRoundTripTest() { m_doc->SetPathName((m_project / "box.prj").c_str(), FALSE); }

    /// Writes the input set into the run folder and reads it back as the solver does.
    TSolverCase WriteAndRead()
    {
        TSolverInputPaths paths;
        paths.task = m_run / "task.dat";
        paths.elements = m_run / "elements.dat";
        paths.grid = m_run / "grid.dat";
        paths.model = m_run / "zuv.dat";
        paths.stub = m_run / "sbdstub.dat";
        paths.block = m_run / "sbdblock.dat";
        TSolverInputResult result;
        EXPECT_TRUE(CSolverInputWriter::WriteSolverInput(*m_doc, m_grids->GetSolvElems(true),
                                                         paths, {}, result, SORVIK_PROGRAM_FOLDER))
            << result.message;
        TRunList list;
        list[kTaskFile] = paths.task;
        list[kGridFile] = paths.grid;
        list[kElementsFile] = paths.elements;
        list[kModelFile] = paths.model;
        return ReadSolverCase(list);
    }

    TempFolder m_project;
    TempFolder m_run;
};

const TSolverComponent* Named(const TSolverCase& c, const std::string& name)
{
    for (const TSolverComponent& component : c.components)
        if (component.name == name)
            return &component;
    return nullptr;
}

TEST_F(CSolverCaseRoundTripTest, ReadsWhatTheModellerWrites)
{
    ASSERT_NE(m_grids, nullptr);
    CCompObj* chip = AddBoxComponent(Interior(), PROPS_SBL, {0.01, 0.01, 0.01}, {0.02, 0.02, 0.02});
    chip->SetName("Chip");
    auto* solid = dynamic_cast<CProps_SBL*>(chip->GetProps());
    ASSERT_NE(solid, nullptr);
    solid->SetConductivity(0, 10.0);
    solid->SetConductivity(1, 20.0);
    solid->SetConductivity(2, 30.0);
    CCompObj* heater =
        AddBoxComponent(Interior(), PROPS_HS3, {0.05, 0.05, 0.05}, {0.01, 0.01, 0.01});
    heater->SetName("Heater");
    auto* source = dynamic_cast<CProps_HSx*>(heater->GetProps());
    ASSERT_NE(source, nullptr);
    source->SetPower(5.0);
    CCompObj* probe = AddBoxComponent(Interior(), PROPS_MPO, {0.03, 0.04, 0.05}, {0, 0, 0});
    probe->SetName("Probe");
    CGroupObj& zone = AddGridZone(Interior(), "Zone", {0.04, 0.04, 0.04}, {0.03, 0.03, 0.03});
    (void)zone;

    const TSolverCase c = WriteAndRead();
    ASSERT_EQ(c.blocks.size(), 2u) << SolverCaseSummary(c);
    EXPECT_EQ(c.parents, (std::vector<int>{-1, 0}));
    // The zone lies inside the enclosure: an outer layer on every face.
    EXPECT_EQ(c.outerLayers[1], (std::array<bool, 6>{true, true, true, true, true, true}));

    // The enclosure's six walls, each a heat-transfer patch on its own face.
    const std::vector<TPatch>& walls = c.blocks[0].patches;
    ASSERT_EQ(walls.size(), 6u);
    for (int face = 0; face < 6; ++face)
    {
        EXPECT_EQ(walls[face].face, static_cast<EFace>(face));
        EXPECT_EQ(walls[face].kind, EPatchKind::HeatTransfer);
        EXPECT_GT(walls[face].value, 0.0);
    }

    // The chip's anisotropic solid in some block.
    bool chipFound = false;
    for (const TBlockModel& block : c.blocks)
        for (const TMaterial& material : block.materials)
            if (!material.fluid && material.conductivity[0].At(20.0) == 10.0 &&
                material.conductivity[1].At(20.0) == 20.0 &&
                material.conductivity[2].At(20.0) == 30.0)
                chipFound = true;
    EXPECT_TRUE(chipFound);

    // The heater's power, once, whatever blocks its elements lie in.
    double power = 0.0;
    for (const TBlockModel& block : c.blocks)
    {
        for (const TVolumeSource& s : block.volumeSources)
            power += s.power;
        for (const TSurfaceSource& s : block.surfaceSources)
            power += s.power;
    }
    EXPECT_NEAR(power, 5.0, 1e-9);

    const TSolverComponent* chipComponent = Named(c, "Chip");
    const TSolverComponent* heaterComponent = Named(c, "Heater");
    ASSERT_NE(chipComponent, nullptr);
    ASSERT_NE(heaterComponent, nullptr);
    EXPECT_NE(chipComponent->linkId, heaterComponent->linkId);
    EXPECT_EQ(chipComponent->block, 0);
    // The chip spans the one cell from 0.01 to 0.03 on each axis.
    for (int axis = 0; axis < 3; ++axis)
    {
        const std::vector<double>& lines = c.blocks[0].lines[axis];
        EXPECT_DOUBLE_EQ(lines[chipComponent->cells.lo[axis]], 0.01);
        EXPECT_DOUBLE_EQ(lines[chipComponent->cells.hi[axis]], 0.03);
    }
    EXPECT_EQ(heaterComponent->block, 1);
    EXPECT_NEAR(heaterComponent->power, 5.0, 1e-9);

    ASSERT_EQ(c.monitors.size(), 1u);
    EXPECT_NE(c.monitors[0].name.find("Probe"), std::string::npos) << c.monitors[0].name;
    EXPECT_NEAR(c.monitors[0].position[0], 0.03, 1e-12);
    EXPECT_FALSE(c.modelFileBytes.empty());
}

} // namespace
} // namespace solver

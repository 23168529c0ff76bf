// Tests that the writer's files read back as written (one to three steps), that every cut of a
// file fails cleanly or opens its earlier steps, and that other steps are read again from
// their offsets while the file is unchanged.
#include "viewer/reader/PlotFileReader.h"

#include "tests/viewer/reader/PlotFileTestSupport.h"

#include "viewer/fields/CComponentMesh.h"
#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldBlock.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace plotfile_test;
using namespace std::string_literals;

namespace
{

// Each test builds a TPlotFileModel with the sample builders, encodes or writes it, reads it into
// `data`, and compares the result with that same model. The model is therefore the only source of
// expected values, and ExpectFields does the node-by-node field check for the tests. CStepWalk
// drives ForEachTimeStep and records which steps were delivered. The tests share `data` across
// several reads, so each read must fully replace what the previous one left.
class PlotFileRoundTripTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        units.SetDefaults();
        data.m_units = &units;
        // The process id keeps test processes running at the same time from overwriting each
        // other's file.
        path = (std::filesystem::path(::testing::TempDir()) /
                ("roundtrip_" + std::to_string(::getpid()) + ".plt"))
                   .string();
    }
    // Removing a file that does not exist is not an error, so this also suits tests that never
    // write `path` or that delete it themselves.
    void TearDown() override { std::filesystem::remove(path); }

    /// The grid of the data that the file's grid `g` became (0 root, 1 its child).
    const CGrid* Grid(int g) const
    {
        return g == 0 ? data.m_rootGrid.get() : data.m_rootGrid->GetChildren()[0];
    }

    /// Expects the fields of `fields` to hold the values of the file's step.
    void ExpectFields(const TPlotFileModel& model, const TPlotStep& step,
                      const CScalarFieldContainer* fields) const
    {
        // ASSERT macros leave only this helper, not the calling test, so a failure here is
        // recorded while the caller carries on.
        ASSERT_TRUE(fields);
        for (const TPlotField& field : step.fields)
            for (const TPlotFieldBlock& stored : field.blocks)
            {
                // Blocks are matched by grid id, not by position: the rich model stores the
                // child's block (id 2) before the root's (id 1).
                const CGrid* grid = Grid(stored.gridId == model.grids[0].id ? 0 : 1);
                // Variable indices in the file count from 1 and m_scalars from 0, so index 3 looks
                // up m_scalars[2].
                const CScalarFieldBlock* block = fields->FindBlock(
                    data.m_scalars[static_cast<std::size_t>(field.variableIndex - 1)].get(), grid);
                ASSERT_TRUE(block) << field.variableIndex << " " << stored.gridId;
                // `n` walks the stored values in file order, x fastest, so the loops must stay
                // nested k, j, i. In a 3 x 3 x 4 grid, node (1, 2, 0) is value 7.
                std::size_t n = 0;
                for (int k = 0; k < grid->GetLineCount(2); ++k)
                    for (int j = 0; j < grid->GetLineCount(1); ++j)
                        for (int i = 0; i < grid->GetLineCount(0); ++i)
                            ASSERT_EQ(block->At(i, j, k), stored.values[n++]);
            }
    }

    // Members are destroyed in reverse order, so `data` goes before the units table it points to,
    // and the registration goes before the `ui` it refers to.
    CUnitsTable units;
    CPlotFileData data;
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    std::string path;
};

// Hands each step's fields (valid only during the call) to a check and asks for the steps in
// a given order.
class CStepWalk : public IFrameProcessor
{
public:
    using TCheck = std::function<void(int, const CScalarFieldContainer*)>;
    // `order` holds only the steps that follow the first one, which the caller passes to
    // ForEachTimeStep. An empty order ends the walk after one frame.
    explicit CStepWalk(std::vector<int> order, TCheck check = {})
        : m_order(std::move(order)), m_check(std::move(check))
    {
    }
    int ProcessFrame(int step, const CScalarFieldContainer* fields) override
    {
        m_seen.push_back(step);
        if (m_check)
            m_check(step, fields);
        // The return value is the next step wanted; -1 ends the walk once the order is used up.
        return m_next < m_order.size() ? m_order[m_next++] : -1;
    }
    std::vector<int> m_seen;

private:
    std::vector<int> m_order;
    TCheck m_check;
    std::size_t m_next = 0;
};

} // namespace

TEST_F(PlotFileRoundTripTest, FilesReadBackAsWritten)
{
    for (int steps = 1; steps <= 3; ++steps)
    {
        SCOPED_TRACE(steps);
        const TPlotFileModel model = RichModel(steps);
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        ASSERT_TRUE(OpenPlotFile(data, path));
        EXPECT_TRUE(ui.GetBoxes().empty());

        // The file lists six variables, but the vector V goes to m_vectors, which leaves five
        // scalars. Their names come back without the underscore, V_x as Vx.
        ASSERT_EQ(data.m_scalars.size(), 5u);
        const char* names[] = {"T", "p", "Vx", "Vy", "Vz"};
        for (std::size_t v = 0; v < 5; ++v)
        {
            EXPECT_EQ(data.m_scalars[v]->m_name, names[v]);
            EXPECT_EQ(data.m_scalars[v]->m_flags,
                      static_cast<std::uint32_t>(model.variables[v].flags));
        }
        ASSERT_EQ(data.m_vectors.size(), 1u);
        // V names its components as 3, 4, 5 counted from 1, which are m_scalars[2] to [4]. The
        // vector must point at those same objects, not at copies.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(data.m_vectors[0]->m_components[c], data.m_scalars[2 + c].get());

        ASSERT_EQ(data.m_rootGrid->GetChildren().GetCount(), 1);
        for (int g = 0; g < 2; ++g)
            for (int axis = 0; axis < 3; ++axis)
            {
                const std::vector<float>& lines = model.grids[g].axes[axis];
                ASSERT_EQ(Grid(g)->GetLineCount(axis), static_cast<int>(lines.size()));
                for (std::size_t i = 0; i < lines.size(); ++i)
                    EXPECT_EQ(Grid(g)->GetAxis(axis)[static_cast<int>(i)], lines[i]);
            }

        // The expected types differ from the file's: file types 0, 11 (with shape code 1), 20 and
        // 2 become 6, 12, 21 and 8.
        const int types[] = {6, 12, 21, 8};
        ASSERT_EQ(data.m_components.size(), model.components.size());
        for (std::size_t c = 0; c < model.components.size(); ++c)
        {
            const CPlotComponent& component = *data.m_components[c];
            EXPECT_EQ(component.GetType(), types[c]);
            EXPECT_EQ(component.GetName(), model.components[c].name);
            EXPECT_EQ(component.GetGrid(), Grid(model.components[c].gridId == 1 ? 0 : 1));
            // Box indices also shift from 1-based to 0-based: the block's {1, 2, 1, 3, 1, 4}
            // becomes {0, 1, 0, 2, 0, 3}.
            for (int b = 0; b < 6; ++b)
                EXPECT_EQ(component.GetIndexBox()[b], model.components[c].box[b] - 1);
        }
        const CComponentMesh* mesh = data.m_components[2]->GetMesh();
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->GetTriangleCount(), 2);
        // A stored triangle is twelve floats, the normal first and then three corners. The second
        // one starts at float 12, so its normal is (0, 0, 1) and its corner `a` is (1, 1, 0).
        EXPECT_EQ(mesh->GetTriangle(1)->a, (TPoint3D{1, 1, 0}));
        EXPECT_EQ(mesh->GetTriangle(1)->normal, (TPoint3D{0, 0, 1}));
        ASSERT_EQ(mesh->GetSegmentCount(), 1);
        EXPECT_EQ(mesh->GetSegment(0)->to, (TPoint3D{1, 1, 0}));
        ASSERT_EQ(data.m_links.size(), 1u);
        EXPECT_EQ(data.m_links[7], std::vector<CPlotComponent*>{data.m_components[1].get()});
        // The nine characters written come back as twelve with three zero bytes. The `s` suffix is
        // needed, since a plain literal would be cut at the first zero.
        EXPECT_EQ(data.m_componentData, "node data\0\0\0"s);

        ASSERT_TRUE(data.m_reportFile);
        // The buffer is larger than the report, so surplus bytes after it would be read too and
        // fail the comparison. A sample report over 100 bytes would need a larger buffer.
        std::string report(100, '\0');
        report.resize(std::fread(report.data(), 1, report.size(), data.m_reportFile));
        EXPECT_EQ(report, model.report);

        // Step 0 is current: its fields, surface values and model parameters.
        ASSERT_EQ(data.GetTimeStepCount(), steps);
        EXPECT_EQ(data.m_currentStep, 0);
        ExpectFields(model, model.steps[0], data.m_fields.get());
        const CSVarDescriptor* t = data.m_scalars[0].get();
        // Only the first three components carry surface values, with 52, 12 and 6 of them; the
        // plate has none.
        for (std::size_t c = 0; c < 3; ++c)
        {
            const CSurfaceValues* values = data.m_components[c]->FindSurfaceValues(t);
            ASSERT_TRUE(values);
            const std::vector<float>& stored = model.steps[0].surfaceValues[c][0].values;
            ASSERT_EQ(values->GetCount(), static_cast<int>(stored.size()));
            for (int i = 0; i < values->GetCount(); ++i)
                EXPECT_EQ((*values)[i], stored[static_cast<std::size_t>(i)]);
        }
        EXPECT_EQ(data.m_components[0]->FindSurfaceValues(data.m_scalars[1].get()), nullptr);
        ASSERT_EQ(data.m_modelParams.size(), 2u);
        // A cast to a reference throws on the wrong class, so this also checks that kind 0 became
        // a scalar parameter and kind 1 below an integer one.
        EXPECT_EQ(dynamic_cast<const CScalarModelParam&>(*data.m_modelParams[0]).m_value, 10.0);
        EXPECT_EQ(data.m_modelParams[0]->m_unitKind, 14);
        EXPECT_EQ(dynamic_cast<const CIntModelParam&>(*data.m_modelParams[1]).m_value, 50);

        // Every step's time, offset and monitor values; the others' fields read again.
        ASSERT_EQ(data.m_monitorPoints.size(), 2u);
        EXPECT_EQ(data.m_monitorPoints[1].m_name, "probe 2");
        EXPECT_EQ(data.m_monitorPoints[1].m_position, (TPoint3D{0.4f, 0.5f, 0.6f}));
        for (int s = 0; s < steps; ++s)
        {
            EXPECT_EQ(data.GetTimeStep(s)->m_time, model.steps[s].time);
            for (std::size_t p = 0; p < 2; ++p)
            {
                ASSERT_EQ(data.m_monitorPoints[p].m_series.size(), static_cast<std::size_t>(steps));
                // An item is the time followed by the three values, so item[3] is values[2]. For
                // "probe 2" at step 1 that is 100 + 5 = 105.
                const auto& item = data.m_monitorPoints[p].m_series[static_cast<std::size_t>(s)];
                EXPECT_EQ(item[0], model.steps[s].time);
                EXPECT_EQ(item[3], model.steps[s].monitorPoints[p].values[2]);
            }
        }
        std::vector<int> order;
        for (int s = steps - 1; s >= 0; --s)
            order.push_back(s);
        // Each step once, the last twice (read once).
        order.insert(order.begin(), steps - 1);
        CStepWalk walk(order,
                       [&](int step, const CScalarFieldContainer* fields)
                       {
                           SCOPED_TRACE(step);
                           ExpectFields(model, model.steps[static_cast<std::size_t>(step)],
                                        fields);
                           // Step 0 is current and must be served from the fields already in
                           // memory; other steps must arrive in a different container, leaving
                           // m_fields alone.
                           EXPECT_EQ(fields == data.m_fields.get(), step == 0);
                       });
        ASSERT_TRUE(data.ForEachTimeStep(walk, steps - 1));
        // With three steps the walk starts at 2 and then asks for 2, 2, 1, 0, which makes five
        // calls, or steps + 2.
        EXPECT_EQ(walk.m_seen.size(), static_cast<std::size_t>(steps + 2));
    }
}

TEST_F(PlotFileRoundTripTest, OlderVersionsReadBack)
{
    // The versions lie on both sides of each change checked below: model parameters from 5, child
    // grids from 7, monitor points from 13.
    for (const int version : {4, 6, 7, 12, 13}) // shape codes from version 4
    {
        SCOPED_TRACE(version);
        const TPlotFileModel model = RichModelOfVersion(version, 2);
        ASSERT_EQ(ReadBytes(data, CPlotFileWriter::Encode(model)), 0);
        EXPECT_EQ(data.GetTimeStepCount(), 2);
        EXPECT_EQ(data.m_components.size(), model.components.size());
        EXPECT_EQ(data.m_rootGrid->GetChildren().GetCount(), version >= 7 ? 1 : 0);
        EXPECT_EQ(data.m_modelParams.size(), version >= 5 ? 2u : 0u);
        EXPECT_EQ(data.m_monitorPoints.size(), version >= 13 ? 2u : 0u);
        ExpectFields(model, model.steps[0], data.m_fields.get());
    }
}

TEST_F(PlotFileRoundTripTest, AChangedFileIsNotReadAgain)
{
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(2), cause)) << cause;
    ASSERT_TRUE(OpenPlotFile(data, path));
    // The current step needs no file.
    CStepWalk current({});
    // Step 0 is already loaded, so this succeeds, and the single message box expected later must
    // come from the other walk.
    EXPECT_TRUE(data.ForEachTimeStep(current, 0));
    // Two whole seconds keep the new time distinct even where the file system stores times
    // coarsely.
    const auto later = std::filesystem::last_write_time(path) + std::chrono::seconds(2);
    std::filesystem::last_write_time(path, later);
    CStepWalk walk({});
    EXPECT_FALSE(data.ForEachTimeStep(walk, 1));
    // The change must be noticed before any frame is handed over, so the processor sees no stale
    // step.
    EXPECT_TRUE(walk.m_seen.empty());
    ASSERT_EQ(ui.GetBoxes().size(), 1u);
    EXPECT_EQ(ui.GetBoxes()[0].text,
              "Unable to load plotting data for the specified time step\n"
              "The file has been changed, please reload it or load another one");
    std::filesystem::remove(path);
    // A missing file must fail in the same way as a changed one.
    EXPECT_FALSE(data.ForEachTimeStep(walk, 1));
}

TEST_F(PlotFileRoundTripTest, EveryCutFailsCleanlyOrKeepsEarlierSteps)
{
    TPlotFileModel model = RichModel(3);
    const std::string bytes = CPlotFileWriter::Encode(model);
    ASSERT_EQ(ReadBytes(data, bytes), 0);
    std::vector<std::uint64_t> offsets;
    // The offsets are copied out because the reads below overwrite `data`.
    for (const CTimeStep& step : data.m_steps)
        offsets.push_back(step.m_offset);
    ASSERT_EQ(offsets.size(), 3u);
    // The uncut file is left out, so the third step is incomplete at each cut and three steps are
    // never expected.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        SCOPED_TRACE(cut);
        const int result = ReadBytes(data, bytes.substr(0, cut));
        if (result != 0)
        {
            // A failed read must give one of these known codes; any other result fails the test
            // with its value printed.
            EXPECT_TRUE(result == -1 || result == kPltShortRead ||
                        result == kPltBadComponentData || result == kPltBadHeader)
                << result;
            continue;
        }
        // Opened: the steps that end before the cut, step 0 current.
        const int complete = cut >= offsets[2] ? 2 : 1;
        // A file opens only if its first step is whole, so no cut before the second step's offset
        // may get here.
        ASSERT_GE(cut, offsets[1]);
        EXPECT_EQ(data.GetTimeStepCount(), complete);
        EXPECT_EQ(data.m_currentStep, 0);
        ExpectFields(model, model.steps[0], data.m_fields.get());
        // Values already read from the incomplete step must be dropped again, or the series and
        // the components would be longer than the step list.
        for (const CMonitorPoint& point : data.m_monitorPoints)
            EXPECT_EQ(point.m_series.size(), static_cast<std::size_t>(complete));
        for (const std::unique_ptr<CPlotComponent>& component : data.m_components)
            EXPECT_EQ(component->GetTimeStepCount(), complete);
    }
}

// Tests of the document's automatic flow pictures on channels of the shared writer: the seeds
// at openings, flow sources and powered parts, the fallback seeds, the thinning that spares a
// CRAC unit's seeds, the coverage filling (also of a domain away from the origin), the
// "Automatic Visualization" group kept across runs as one history step, Cancel in both loops,
// the seed lattice, the look and the repeat command.
#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ChannelModel.h"

#include "viewer/document/IPlotProgressHost.h"
#include "viewer/document/IPlotSceneView.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/IPlotLoadProgress.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"
#include "external/zuvdata/CZuvData.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{

/// A progress window that answers Cancel at its `cancelAt`-th poll (counting from 1; 0 never)
/// after the text was set.
class CRunProgress : public IPlotLoadProgress
{
public:
    CRunProgress(int cancelAt, std::vector<CString>& texts, int& polls, int& closed)
        : m_cancelAt(cancelAt), m_texts(texts), m_polls(polls), m_closed(closed)
    {
    }
    ~CRunProgress() override { ++m_closed; }
    void SetText(const CString& text) override { m_texts.push_back(text); }
    bool SetPercent(int /*percent*/) override { return ++m_polls != m_cancelAt; }

private:
    int m_cancelAt;
    std::vector<CString>& m_texts;
    int& m_polls;
    int& m_closed;
};

class CRunProgressHost : public IPlotProgressHost
{
public:
    std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() override
    {
        return std::make_unique<CRunProgress>(m_cancelAt, m_texts, m_polls, m_closed);
    }
    int m_cancelAt = 0;
    std::vector<CString> m_texts;
    int m_polls = 0;
    int m_closed = 0;
};

class CAnimationProbe : public IPlotSceneView
{
public:
    CSVarDescriptor* GetLegendVariable() const override { return nullptr; }
    CSVarDescriptor* GetPaletteVariable() const override { return nullptr; }
    CSVarDescriptor* GetCurrentScalarVar() const override { return nullptr; }
    void ToggleFogMode() override {}
    bool GetSceneClientSize(int&, int&) const override { return false; }
    void RedrawScene() override {}
    bool FitSceneToNode(const CObjManNode*) override { return false; }
    void PostStartAnimation() override { ++m_starts; }
    void GetStreamlineTransform(TStreamTransform&) const override {}
    bool IsStreamlineAnimationRunning() const override { return false; }
    void GetSceneRotation(double rotation[16]) const override
    {
        for (int i = 0; i < 16; ++i)
            rotation[i] = i % 5 == 0 ? 1 : 0;
    }
    void RotateSceneBy(const double[3], double) override {}
    int m_starts = 0;
};

/// A component tree: a root group holding, per entry, a group of `groupKind` with one
/// component linked to plot component `link` (1-based) giving `power` W.
struct TTreeEntry
{
    int groupKind;
    int link;
    double power;
};

std::string TreeOf(const std::vector<TTreeEntry>& entries)
{
    CZuvData* data = nullptr;
    CZuvData::CreateNew(&data);
    CZuvNodeGroup* root = nullptr;
    CZuvNodeGroup::CreateNew(&root);
    root->SetNodeInfo("Model", "", 27, 1, false);
    for (const TTreeEntry& entry : entries)
    {
        CZuvNodeGroup* group = nullptr;
        CZuvNodeGroup::CreateNew(&group);
        group->SetNodeInfo("unit", "", entry.groupKind, 1, false);
        CZuvNodeComponent* node = nullptr;
        CZuvNodeComponent::CreateNew(&node);
        node->SetNodeInfo("part", "", 10, 1, false);
        node->SetLinkId(entry.link);
        if (entry.power != 0.0)
            node->SetPower(1, entry.power);
        group->AppendNode(node);
        node->Release();
        root->AppendNode(group);
        group->Release();
    }
    data->SetRootObject(root);
    root->Release();
    std::string block;
    data->WriteObject(block);
    data->Release();
    return block;
}

TPlotComponentRecord Part(std::int32_t fileType, const char* name, std::array<std::int32_t, 6> box)
{
    TPlotComponentRecord record;
    record.fileType = fileType;
    record.gridId = 1;
    record.name = name;
    record.box = box;
    return record;
}

class CPlot3DDocAutoVisualizeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_folder = m_temp.Path();
        m_doc.SetProgressHost(&m_host);
        m_doc.SetSceneView(&m_scene);
        m_doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    }
    void TearDown() override { m_doc.SetSceneView(nullptr); }

    bool Open(const TPlotFileModel& model)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return m_doc.OpenDocumentFile(path.c_str()) != FALSE;
    }

    CObjManGroup* AutoGroup() const
    {
        const CObjManGroup* lines = m_doc.GetStreamlines();
        for (int c = 0; c < lines->GetChildCount(); ++c)
            if (lines->GetChild(c)->GetName() == "Automatic Visualization")
                return dynamic_cast<CObjManGroup*>(lines->GetChild(c));
        return nullptr;
    }

    /// The seeds of the group's streamlines, in tree order.
    static std::vector<TPoint3D> Seeds(const CObjManGroup* group)
    {
        std::vector<TPoint3D> seeds;
        for (int c = 0; group && c < group->GetChildCount(); ++c)
            if (auto* node = dynamic_cast<CObjManStreamtrace*>(group->GetChild(c)))
            {
                const double* s = node->GetStreamtrace()->GetSeedPoint();
                seeds.push_back({s[0], s[1], s[2]});
            }
        return seeds;
    }

    /// The streamlines from `firstFill` on must be the filling: one at the centre of every cell
    /// of the n x n x n automatic grid over the domain box (x fastest) that no point of the
    /// streamlines before them lies in (a cell holds the points above its lower and up to its
    /// upper bounds).
    void ExpectFilling(const CObjManGroup* group, int firstFill, int n) const
    {
        const std::array<TPoint3D, 3>& box = m_doc.GetDomainBox();
        TPoint3D cell;
        for (int a = 0; a < 3; ++a)
            cell[a] = (box[1][a] - box[0][a]) / n;
        std::vector<bool> reached(static_cast<std::size_t>(n * n * n), false);
        for (int c = 0; c < firstFill; ++c)
            for (const TStreamtracePoint& p : dynamic_cast<CObjManStreamtrace*>(group->GetChild(c))
                                                  ->GetStreamtrace()
                                                  ->GetPoints())
                for (int k = 0; k < n; ++k)
                    for (int j = 0; j < n; ++j)
                        for (int i = 0; i < n; ++i)
                        {
                            const int at[3] = {i, j, k};
                            bool inside = true;
                            for (int a = 0; a < 3; ++a)
                                inside = inside && p.position[a] > box[0][a] + at[a] * cell[a] &&
                                         p.position[a] <= box[0][a] + (at[a] + 1) * cell[a];
                            if (inside)
                                reached[static_cast<std::size_t>(i + n * (j + n * k))] = true;
                        }
        std::vector<TPoint3D> expected;
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (!reached[static_cast<std::size_t>(i + n * (j + n * k))])
                        expected.push_back({box[0].x + (i + 0.5) * cell.x,
                                            box[0].y + (j + 0.5) * cell.y,
                                            box[0].z + (k + 0.5) * cell.z});
        const std::vector<TPoint3D> seeds = Seeds(group);
        ASSERT_EQ(seeds.size(), firstFill + expected.size());
        for (std::size_t e = 0; e < expected.size(); ++e)
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(seeds[firstFill + e][a], expected[e][a], 1e-9) << e << " axis " << a;
    }

    TempFolder m_temp{"plot3ddoc-autovis"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
    CRunProgressHost m_host;
    CAnimationProbe m_scene;
    CPlot3DDoc m_doc;
};

TEST_F(CPlot3DDocAutoVisualizeTest, WithoutVelocityNothingHappens)
{
    TPlotFileModel model = ChannelModel({});
    model.variables.resize(1);
    model.steps[0].fields.resize(1);
    ASSERT_TRUE(Open(model));
    m_host.m_polls = 0;
    EXPECT_FALSE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand));
    m_doc.GetStreamlinePart().OnSeedLattice();
    EXPECT_EQ(m_doc.GetStreamlines()->GetChildCount(), 0);
    EXPECT_EQ(m_scene.m_starts, 0);
    EXPECT_EQ(m_host.m_polls, 0);
}

TEST_F(CPlot3DDocAutoVisualizeTest, FallbackSeedsThenFillingOfUnreachedCells)
{
    // Nothing drives the flow: eight seeds at a third and two thirds of the domain, z slowest.
    TChannel channel;
    channel.origin = {-2.0, 10.0, 3.0}; // nowhere near the origin
    channel.size = {2.0, 1.0, 0.5};
    ASSERT_TRUE(Open(ChannelModel(channel)));
    m_host = {};
    ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateParticlesCommand));
    EXPECT_FALSE(m_doc.GetStreamlinePart().IsBusy());
    const std::vector<TPoint3D> seeds = Seeds(AutoGroup());
    ASSERT_GE(seeds.size(), 8u);
    int s = 0;
    for (double fz : {0.33, 0.67})
        for (double fy : {0.33, 0.67})
            for (double fx : {0.33, 0.67})
            {
                EXPECT_NEAR(seeds[s].x, -2.0 + fx * 2.0, 1e-9) << s;
                EXPECT_NEAR(seeds[s].y, 10.0 + fy * 1.0, 1e-9) << s;
                EXPECT_NEAR(seeds[s].z, 3.0 + fz * 0.5, 1e-9) << s;
                ++s;
            }
    // Every cell the eight streamlines do not reach gets one at its centre, counted from the
    // domain's minimum corner (so inside the domain); the rows the eight run along are not all
    // filled.
    ExpectFilling(AutoGroup(), 8, 5);
    EXPECT_LE(seeds.size(), 8u + 125u - 4u);
    EXPECT_EQ(m_scene.m_starts, 1);
    ASSERT_FALSE(m_host.m_texts.empty());
    EXPECT_EQ(m_host.m_texts[0], "Creating streamlines");
    EXPECT_EQ(m_host.m_closed, 1);
}

TEST_F(CPlot3DDocAutoVisualizeTest, OpeningsSeedJustInsideBothEnds)
{
    TChannel channel;
    channel.openings = true;
    channel.origin = {5.0, 0.0, 0.0};
    ASSERT_TRUE(Open(ChannelModel(channel)));
    ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand));
    const std::vector<TPoint3D> seeds = Seeds(AutoGroup());
    // N = 5, u = 3: 3 + 2 = 5 seeds across each in-plane axis of each opening, 0.001 of the
    // largest extent inside the domain: after the inlet plane, before the outlet plane.
    ASSERT_GE(seeds.size(), 50u);
    for (int s = 0; s < 50; ++s)
    {
        const int across = s % 25;
        EXPECT_NEAR(seeds[s].x, s < 25 ? 5.001 : 5.999, 1e-9) << s;
        EXPECT_NEAR(seeds[s].y, (across / 5 + 0.5) / 5, 1e-9) << s; // y outer, z inner
        EXPECT_NEAR(seeds[s].z, (across % 5 + 0.5) / 5, 1e-9) << s;
    }
    // The streamlines from both ends reach every row; what lies between them is filled.
    ExpectFilling(AutoGroup(), 50, 5);
}

TEST_F(CPlot3DDocAutoVisualizeTest, ThinningSparesTheSeedsOfCracUnits)
{
    // With N = 1 (u = 1) every plane gets 3 x 3 seeds: the flow source across the middle two
    // planes (x = 0.501, then 0.499: seeds 0 .. 17), the fan at x = 0.2 one (x = 0.201: seeds
    // 18 .. 26). t = 27 / (20 - 10) = 2 keeps the even seeds, and every seed of a CRAC unit.
    struct TCase
    {
        int fanGroupKind;
        std::size_t fanLines;
    } cases[] = {{46, 9}, {27, 5}}; // the group of a CRAC unit, a plain group
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.fanGroupKind);
        TPlotFileModel model = ChannelModel({});
        model.components = {Part(15, "source", {6, 6, 1, 6, 1, 6}),
                            Part(4, "fan", {3, 3, 1, 6, 1, 6})};
        model.components[0].link = "1";
        model.components[1].link = "2";
        model.componentData = TreeOf({{27, 1, 0.0}, {c.fanGroupKind, 2, 0.0}});
        ASSERT_TRUE(Open(model));
        m_doc.GetStreamlinePart().GetStreamtraceSettings().m_autoGridSize = 1;
        ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateRodsCommand));
        std::size_t onFan = 0;
        std::size_t onSource = 0;
        for (const TPoint3D& seed : Seeds(AutoGroup()))
        {
            onFan += std::fabs(seed.x - 0.201) < 1e-6 ? 1 : 0;
            onSource +=
                std::fabs(seed.x - 0.501) < 1e-6 || std::fabs(seed.x - 0.499) < 1e-6 ? 1 : 0;
        }
        EXPECT_EQ(onSource, 9u);
        EXPECT_EQ(onFan, c.fanLines);
    }
}

TEST_F(CPlot3DDocAutoVisualizeTest, PoweredPartSeedsAroundItsFaces)
{
    // A powered block of 0.2 x 0.2 x 0.2 in the middle: 6 faces x 4 points; against the wall
    // at y = 0 its lower Y face point lies outside and its four seeds are not made.
    struct TCase
    {
        std::array<std::int32_t, 6> box;
        std::size_t seeds;
    } cases[] = {{{5, 7, 3, 4, 3, 4}, 24}, {{5, 7, 1, 2, 3, 4}, 20}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.seeds);
        TPlotFileModel model = ChannelModel({});
        model.components = {Part(0, "chip", c.box)};
        model.components[0].link = "1";
        model.components[0].deviceParamCount = 1;
        model.steps[0].deviceParams = {{{24, 5.0f}}};
        model.componentData = TreeOf({{27, 1, 5.0}});
        ASSERT_TRUE(Open(model));
        ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand));
        // Fewer than 90 seeds: none thinned out; the filling follows them.
        const std::vector<TPoint3D> seeds = Seeds(AutoGroup());
        ExpectFilling(AutoGroup(), static_cast<int>(c.seeds), 5);
        ASSERT_GE(seeds.size(), c.seeds);
        // The first face: x = 0.4 - 0.1, then y and z each at the centre -/+ 0.3 of the size.
        const double cy = (c.box[2] + c.box[3] - 2) * 0.1;
        EXPECT_NEAR(seeds[0].x, 0.3, 1e-6);
        EXPECT_NEAR(seeds[0].y, cy - 0.06, 1e-6);
        EXPECT_NEAR(seeds[0].z, 0.5, 1e-6);
        EXPECT_NEAR(seeds[1].y, cy + 0.06, 1e-6);
        EXPECT_NEAR(seeds[2].y, cy, 1e-6);
        EXPECT_NEAR(seeds[2].z, 0.44, 1e-6);
        EXPECT_NEAR(seeds[3].z, 0.56, 1e-6);
    }
}

TEST_F(CPlot3DDocAutoVisualizeTest, RunsReplaceOnlyTheirOwnStreamlinesInOneHistoryStep)
{
    TChannel channel;
    channel.openings = true;
    ASSERT_TRUE(Open(ChannelModel(channel)));
    ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand));
    CObjManGroup* group = AutoGroup();
    ASSERT_NE(group, nullptr);
    const int made = group->GetChildCount();
    EXPECT_GE(made, 50);
    // The user adds a streamline of their own to the group and makes an automatic one current.
    const TPoint3D mine{0.5, 0.5, 0.5};
    ASSERT_NE(
        m_doc.GetStreamlinePart().CreateStreamline("mine", group, nullptr, false, &mine, false),
        nullptr);
    m_doc.SetCurrentObject(group->GetChild(0));
    const int steps = m_doc.GetHistoryPart().GetUndoSteps().GetPosition();

    ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand));
    EXPECT_EQ(AutoGroup(), group);
    EXPECT_EQ(m_doc.GetStreamlines()->GetChildCount(), 1);
    // The user's streamline stays first; it counts for the coverage, so fewer cells are filled.
    EXPECT_EQ(group->GetChild(0)->GetName(), "mine");
    EXPECT_GE(group->GetChildCount(), 51);
    EXPECT_LE(group->GetChildCount(), made + 1);
    int own = 0;
    for (int c = 0; c < group->GetChildCount(); ++c)
        if (group->GetChild(c)->GetName() == "mine")
        {
            ++own;
            EXPECT_FALSE(dynamic_cast<CObjManStreamtrace*>(group->GetChild(c))
                             ->GetStreamtrace()
                             ->IsGenerated());
        }
    EXPECT_EQ(own, 1);
    EXPECT_EQ(m_doc.GetCurrentObject(), nullptr); // the current one went with its run
    EXPECT_EQ(m_doc.GetStreamlinePart().GetStreamtraceSettings().m_streamlineType, 1);

    // The whole run is one step: one undo brings back the first run's streamlines.
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetPosition(), steps + 1);
    m_doc.GetHistoryPart().Undo();
    group = AutoGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetChildCount(), made + 1);
}

TEST_F(CPlot3DDocAutoVisualizeTest, CancelEndsTheRunAsItGoes)
{
    // Fallback seeds (8) and a 5 x 5 x 5 grid: polls 1 .. 8 are the seeding, 10 on the filling.
    struct TCase
    {
        int cancelAt;
        int lines;
        int starts;
    } cases[] = {
        {3, 2, 0},   // during the first seeding: the two made stay, no filling, no animation
        {11, 10, 1}, // during the filling: it stops after that streamline, the animation runs
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.cancelAt);
        ASSERT_TRUE(Open(ChannelModel({})));
        m_host = {};
        m_host.m_cancelAt = c.cancelAt + 1; // the first poll shows 0 of 100
        m_scene.m_starts = 0;
        ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(kAnimateParticlesCommand));
        EXPECT_FALSE(m_doc.GetStreamlinePart().IsBusy());
        ASSERT_NE(AutoGroup(), nullptr);
        EXPECT_EQ(AutoGroup()->GetChildCount(), c.lines);
        EXPECT_EQ(m_scene.m_starts, c.starts);
        EXPECT_EQ(m_host.m_closed, 1);
    }
}

TEST_F(CPlot3DDocAutoVisualizeTest, LatticeOfShortStreamlinesInANewGroup)
{
    TPlotFileModel model = ChannelModel({});
    model.components = {Part(0, "block", {1, 6, 1, 6, 1, 6})}; // solid below x, y, z = 0.5, 1, 1
    ASSERT_TRUE(Open(model));
    for (const char* name : {"Group1", "Group2"})
    {
        m_doc.GetStreamlinePart().OnSeedLattice();
        const CObjManGroup* lines = m_doc.GetStreamlines();
        const auto* group =
            dynamic_cast<const CObjManGroup*>(lines->GetChild(lines->GetChildCount() - 1));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetName(), name);
        EXPECT_EQ(group->GetFlags(), 0x50004u);
        ASSERT_EQ(group->GetChildCount(), 512);
        const std::vector<TPoint3D> seeds = Seeds(group);
        // x slowest, z fastest, from 5 % to 95 % of the extents in 7 steps.
        EXPECT_NEAR(seeds[1].z, 0.05 + 0.9 / 7, 1e-12);
        EXPECT_NEAR(seeds[8].y, 0.05 + 0.9 / 7, 1e-12);
        EXPECT_NEAR(seeds[64].x, 0.05 + 0.9 / 7, 1e-12);
        EXPECT_NEAR(seeds[511].x, 0.95, 1e-12);
        int inSolid = 0;
        for (int c = 0; c < 512; ++c)
        {
            CPlotStreamtrace* line =
                dynamic_cast<CObjManStreamtrace*>(group->GetChild(c))->GetStreamtrace();
            EXPECT_TRUE(line->IsShortTrace());
            line->Update(TStreamTransform());
            if (seeds[c].x < 0.5)
            {
                ++inSolid;
                EXPECT_LT(line->GetPoints().size(), 2u) << c;
            }
            else
                EXPECT_GE(line->GetPoints().size(), 2u) << c;
        }
        EXPECT_EQ(inSolid, 256);
    }
    EXPECT_EQ(m_doc.GetStreamlinePart().GetStreamtraceSettings().m_opacity, 48);
    EXPECT_EQ(m_doc.GetStreamlinePart().GetStreamtraceSettings().m_lastStreamlineCommand, 33185);
    EXPECT_EQ(m_doc.GetStreamlinePart().GetStreamtraceSettings().m_scalarVariable, "T");
    EXPECT_EQ(m_scene.m_starts, 2);
}

TEST_F(CPlot3DDocAutoVisualizeTest, LookFollowsCommandAndDomainShape)
{
    struct TCase
    {
        unsigned int command;
        std::array<double, 3> size;
        int type;
        double scale;
        int opacity;
    } cases[] = {
        {kAnimateRibbonsCommand, {1, 1, 1}, 1, 1.0 / 30 + 1, 128},
        {kAnimateRodsCommand, {30, 1, 1}, 2, 2.0, 128},
        {kAnimateParticlesCommand, {1, 1, 3}, 0, 0.1 + 1, 128},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        TChannel channel;
        channel.size = c.size;
        ASSERT_TRUE(Open(ChannelModel(channel)));
        m_doc.GetStreamlinePart().GetStreamtraceSettings().m_autoGridSize = 1;
        ASSERT_TRUE(m_doc.GetStreamlinePart().OnAutoVisualize(c.command));
        const CStreamtraceSettings& s = m_doc.GetStreamlinePart().GetStreamtraceSettings();
        EXPECT_EQ(s.m_streamlineType, c.type);
        EXPECT_EQ(s.m_injectorType, 2);
        EXPECT_DOUBLE_EQ(s.m_ribbonWidth, 0.2 / c.scale);
        EXPECT_DOUBLE_EQ(s.m_rodDiameter, 0.2 / c.scale);
        EXPECT_DOUBLE_EQ(s.m_ribbonRodLength, 0.6 / c.scale);
        EXPECT_DOUBLE_EQ(s.m_particlesFrequency, 2.0 / c.scale);
        EXPECT_DOUBLE_EQ(s.m_arrowheadsSize, 0.1 / c.scale);
        EXPECT_EQ(s.m_opacity, c.opacity);
        EXPECT_EQ(s.m_lastStreamlineCommand, static_cast<int>(c.command));
        EXPECT_EQ(s.m_scalarVariable, "T");
    }
}

TEST_F(CPlot3DDocAutoVisualizeTest, RepeatRunsTheLastRepeatableCommand)
{
    struct TCase
    {
        int last;
        unsigned int posted;
    } cases[] = {{33043, 33043}, {33046, 33046}, {33047, 33047}, {33076, 33076},
                 {33186, 33186}, {33198, 33047}, {33185, 33047}, {0, 33047}};
    for (const TCase& c : cases)
    {
        m_doc.GetStreamlinePart().GetStreamtraceSettings().m_lastStreamlineCommand = c.last;
        EXPECT_EQ(m_doc.GetStreamlinePart().OnRepeatVisualization(), c.posted) << c.last;
    }
}

TEST_F(CPlot3DDocAutoVisualizeTest, ColouringVariablePrefersTemperature)
{
    TPlotFileModel model = ChannelModel({});
    ASSERT_TRUE(Open(model));
    EXPECT_EQ(m_doc.GetStreamlinePart().FindAutoColoringVariable(), m_doc.FindScalarVariable("T"));
    // Without T the velocity's magnitude; a surface-only temperature does not count.
    model.variables[0].flags = 4;
    ASSERT_TRUE(Open(model));
    ASSERT_NE(m_doc.GetStreamlinePart().FindAutoColoringVariable(), nullptr);
    EXPECT_EQ(m_doc.GetStreamlinePart().FindAutoColoringVariable()->m_title, "Velocity Magnitude");
}

} // namespace

// Tests of the document's XY plot operations and commands on a plot file of our own: naming
// and settings of new plots, the shown plot, adding, deleting and resetting points with their
// refusals, deleting plots, and every change taken back by Undo.
#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CPlot3DState.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

#include "viewer/settings/CXyPlotViewSettings.h"

#include <algorithm>

using namespace xyplot_test;

namespace
{

// Collects document hints by OR-ing them, so several updates from one operation add up in m_bits.
// A test sets m_bits to 0 just before the step it watches, or earlier hints would still show.
class CHintLog : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { m_bits |= hint; }
    std::uint32_t m_bits = 0;
};

// The document's XY plot commands.

class CPlot3DDocXyPlotsTest : public CXyPlotFixture
{
protected:
    // The model is opened before the log is attached, so hints sent while opening never reach
    // m_log. The part gets a pointer to m_settings, which lets tests read a switch's effect
    // straight from that object.
    void SetUp() override
    {
        CXyPlotFixture::SetUp();
        ASSERT_TRUE(Open(m_doc, LinearModel({1.0f, 2.0f})));
        m_doc.AddView(&m_log);
        m_doc.GetXyPlotPart().SetViewSettings(&m_settings);
    }
    void TearDown() override
    {
        // m_log is declared after m_doc and so is destroyed first; the document must let go of it
        // here.
        m_doc.RemoveView(&m_log);
        CXyPlotFixture::TearDown();
    }

    // The EXPECT separates an id the part does not handle, which fails the test, from a known
    // command that is merely disabled.
    bool Enabled(unsigned int id) const
    {
        bool enabled = false;
        bool checked = false;
        EXPECT_TRUE(m_doc.GetXyPlotPart().GetCommandState(id, enabled, checked));
        return enabled;
    }
    // Looks the plot up in the tree on each call, so it can be used after Undo or a restore, when
    // an earlier pointer may no longer be the plot in the tree. Gives null if the child is not a
    // single graph.
    CXyPlotSingleGraph* Plot(int i) const
    {
        return dynamic_cast<CXyPlotSingleGraph*>(m_doc.GetXyPlots()->GetChild(i));
    }
    int PlotCount() const { return m_doc.GetXyPlots()->GetChildCount(); }

    CPlot3DDoc m_doc;
    CHintLog m_log;
    CXyPlotViewSettings m_settings;
};

TEST_F(CPlot3DDocXyPlotsTest, NewPlotsAreNamedShownAndTakeTheCurrentGraphsSettings)
{
    bool created = false;
    ASSERT_TRUE(m_doc.GetXyPlotPart().RunCommand(kCreateXyPlotCommand, &created));
    EXPECT_TRUE(created);
    CXyPlotSingleGraph* first = Plot(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "Plot-1");
    EXPECT_EQ(m_doc.GetCurrentObject(), first);
    EXPECT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), first);
    EXPECT_TRUE(first->HasFlags(CObjManNode::kActive | CObjManNode::kCheckable));
    // The mask covers bits 21 to 23. The expected value has 21 and 23 set, so this also requires
    // bit 22 to be clear.
    EXPECT_EQ(m_log.m_bits & 0xE00000u, 0xA00000u);
    first->SetIntermediateCount(4);

    m_log.m_bits = 0;
    CXyPlotSingleGraph* second = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    ASSERT_EQ(second, Plot(1));
    EXPECT_EQ(second->GetName(), "Plot-2");
    // The 4 was set on the first plot only, so the new one must have taken it from the plot
    // current at its creation.
    EXPECT_EQ(second->GetIntermediateCount(), 4);
    EXPECT_EQ(second->GetPointCount(), 2);
    EXPECT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), second);
    EXPECT_FALSE(first->HasFlags(CObjManNode::kActive));
    EXPECT_TRUE(second->HasFlags(CObjManNode::kActive));
    EXPECT_FALSE(first->HasFlags(CObjManNode::kCurrent));

    // Making a point current shows its plot.
    m_doc.SetCurrentObject(first->GetPoint(1));
    EXPECT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), first);
    EXPECT_EQ(m_doc.GetXyPlotPart().CreateXyPlot("Mine", nullptr, false)->GetName(), "Mine");

    // Takes back "Mine", going from 3 plots to 2. The third Undo below removes "Plot-2" and leaves
    // 1.
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(PlotCount(), 2);
    m_doc.GetHistoryPart().Undo(); // the point's selection
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(PlotCount(), 1);
    ASSERT_NE(m_doc.GetXyPlotPart().GetCurrentXyPlot(), nullptr);
    // The shown plot must be one in the present tree, not a leftover pointer to a plot that Undo
    // took out.
    EXPECT_TRUE(m_doc.GetXyPlotPart().GetCurrentXyPlot()->IsDescendantOf(m_doc.GetXyPlots()));
}

TEST_F(CPlot3DDocXyPlotsTest, PointsAreAddedAfterTheCurrentOneDeletedAndResetUndoably)
{
    EXPECT_FALSE(Enabled(kAddXyPlotPointCommand));
    CXyPlotSingleGraph* plot = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    EXPECT_TRUE(Enabled(kAddXyPlotPointCommand));
    // A new plot has just its two points, so there is nothing between them for a reset to remove.
    EXPECT_FALSE(Enabled(kResetXyPlotCommand));
    m_doc.SetCurrentObject(plot->GetPoint(0));
    EXPECT_FALSE(Enabled(kDeleteXyPlotPointCommand)) << "two points stay";
    // The direct call must refuse as well, not only the command state.
    EXPECT_FALSE(m_doc.GetXyPlotPart().DeleteXyPlotPoint(plot->GetPoint(0)));

    // Three points added after the first, each the new current point.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_doc.GetXyPlotPart().RunCommand(kAddXyPlotPointCommand));
    ASSERT_EQ(plot->GetPointCount(), 5);
    // Each point goes in after the current one and becomes current: from index 0 the new ones land
    // at 1, 2 and 3, pushing the original "Point-2" to index 4.
    EXPECT_EQ(m_doc.GetCurrentObject(), plot->GetPoint(3));
    EXPECT_EQ(plot->GetPoint(4)->GetName(), "Point-2");
    EXPECT_FALSE(plot->HasFlags(CObjManNode::kCollapsed));

    // The current first point goes: the new first point becomes current.
    m_doc.SetCurrentObject(plot->GetPoint(0));
    // Fetched before the deletion, because this point moves from index 1 to index 0.
    const CXyPlotPoint* next = plot->GetPoint(1);
    ASSERT_TRUE(m_doc.GetXyPlotPart().RunCommand(kDeleteXyPlotPointCommand));
    EXPECT_EQ(plot->GetPointCount(), 4);
    EXPECT_EQ(m_doc.GetCurrentObject(), next);

    // Names are copied before the reset, which keeps the first and last of the 4 points and drops
    // the two between.
    const CString first = plot->GetPoint(0)->GetName();
    const CString last = plot->GetPoint(3)->GetName();
    EXPECT_TRUE(Enabled(kResetXyPlotCommand));
    ASSERT_TRUE(m_doc.GetXyPlotPart().RunCommand(kResetXyPlotCommand));
    ASSERT_EQ(plot->GetPointCount(), 2);
    EXPECT_EQ(plot->GetPoint(0)->GetName(), first);
    EXPECT_EQ(plot->GetPoint(1)->GetName(), last);
    EXPECT_FALSE(m_doc.GetXyPlotPart().ResetXyPlot(nullptr));

    // Undo walks back: reset, delete, the selection, then the three additions.
    const auto points = [&] { return Plot(0)->GetPointCount(); };
    // Brings back the two points the reset removed, 2 to 4; the next Undo returns the deleted
    // first point, making 5.
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(points(), 4);
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(points(), 5);
}

TEST_F(CPlot3DDocXyPlotsTest, DeletingTheShownPlotClearsItAndDeleteAllEmptiesTheContainer)
{
    CXyPlotSingleGraph* first = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    CXyPlotSingleGraph* second = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    ASSERT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), second);
    m_log.m_bits = 0;
    m_doc.GetXyPlotPart().DeleteXyPlot(second);
    EXPECT_EQ(PlotCount(), 1);
    // Compares addresses only, since the deleted plot must not be dereferenced.
    EXPECT_NE(m_doc.GetXyPlotPart().GetCurrentXyPlot(), second);
    EXPECT_EQ(m_doc.GetCurrentObject(), first) << "the sibling before it";
    // Unlike the check after creation, this mask leaves bit 22 out, so that bit may have either
    // value.
    EXPECT_EQ(m_log.m_bits & 0xA00000u, 0xA00000u);
    EXPECT_TRUE(m_doc.GetXyPlotPart().DeleteAllXyPlots());
    EXPECT_EQ(PlotCount(), 0);
    EXPECT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), nullptr);
    EXPECT_EQ(m_doc.GetXyPlotPart().GetCurrentSingleGraph(), nullptr);
    // Deleting all is a step of its own: one Undo returns the single plot it removed, while the
    // plot deleted earlier stays gone.
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(PlotCount(), 1);
}

TEST_F(CPlot3DDocXyPlotsTest, ASnapshotOfThePlotsBringsThemBackWithTheShownOne)
{
    CXyPlotSingleGraph* plot = m_doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    plot->SetIntermediateCount(7);
    const std::unique_ptr<CPlot3DState> state =
        m_doc.GetHistoryPart().CaptureState(CPlot3DDoc::partXyPlots, nullptr);
    EXPECT_EQ(state->GetParts(), CPlot3DDoc::partXyPlots);
    ASSERT_TRUE(m_doc.GetXyPlotPart().DeleteAllXyPlots());
    // The test keeps ownership of the state and applies it directly, without going through Undo.
    m_doc.GetHistoryPart().ApplyState(state.get());
    ASSERT_EQ(PlotCount(), 1);
    EXPECT_EQ(Plot(0)->GetIntermediateCount(), 7);
    EXPECT_EQ(m_doc.GetXyPlotPart().GetCurrentXyPlot(), Plot(0));
    EXPECT_TRUE(Plot(0)->HasFlags(CObjManNode::kActive));
    // The restored graph still samples on the document.
    EXPECT_TRUE(Plot(0)->ComputeSamples());
}

TEST_F(CPlot3DDocXyPlotsTest, GridAndCoordinateSwitchesToggleTheViewSettingsUndoably)
{
    struct TCase
    {
        unsigned int id;
        // A pointer to member lets one loop check the field belonging to each command.
        int CXyPlotViewSettings::*flag;
    };
    for (const TCase& c :
         {TCase{kXyShowGridCommand, &CXyPlotViewSettings::m_bShowGrid},
          TCase{kXyShowCoordinatesCommand, &CXyPlotViewSettings::m_bShowCoordinates}})
    {
        bool enabled = false;
        bool checked = false;
        ASSERT_TRUE(m_doc.GetXyPlotPart().GetCommandState(c.id, enabled, checked));
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(checked);
        m_log.m_bits = 0;
        ASSERT_TRUE(m_doc.GetXyPlotPart().RunCommand(c.id));
        EXPECT_EQ(m_settings.*c.flag, 0);
        // Equality, not a bit test: a switch must send the view hint and no other.
        EXPECT_EQ(m_log.m_bits, CPlot3DDoc::hintXyPlotView);
        ASSERT_TRUE(m_doc.GetXyPlotPart().GetCommandState(c.id, enabled, checked));
        EXPECT_FALSE(checked);
    }
    // Each switch is an undo step of its own, taken back last first, and the view is told.
    m_log.m_bits = 0;
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_settings.m_bShowCoordinates, 1);
    EXPECT_EQ(m_settings.m_bShowGrid, 0);
    // For Undo only the view bit is required; other hints may come with it.
    EXPECT_NE(m_log.m_bits & CPlot3DDoc::hintXyPlotView, 0u);
    m_doc.GetHistoryPart().Undo();
    EXPECT_EQ(m_settings.m_bShowGrid, 1);
    bool enabled = false;
    bool checked = false;
    // An unhandled id is reported by the return value, not as a disabled command.
    EXPECT_FALSE(m_doc.GetXyPlotPart().GetCommandState(33100, enabled, checked));
}

} // namespace

// Tests of the document's streamlines on plot files of the shared writer: the walls and the
// tracing context built with each step, creation with names and seeds, deletion, moving,
// the colouring variable, and undo of each change.
#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/fields/CBoundaryDetector.h"
#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CStreamIntegrator.h"
#include "viewer/settings/CStreamtraceSettings.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace plotfile_test;

namespace
{

// Tests write a model, open it and work through the streamline part of the document. Loading
// builds the walls and the tracing context that creation relies on, so a streamline can be made
// only after Open.
class CPlot3DDocStreamlinesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_folder = m_temp.Path(); }

    // Returns false if the document refuses the file. A failed write is reported here, and the
    // open is tried all the same.
    bool Open(CPlot3DDoc& doc, const TPlotFileModel& model)
    {
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return doc.OpenDocumentFile(path.c_str()) != FALSE;
    }

    // Null if the child at this index is a group and not a streamline. Indexes shift after a
    // deletion, so index 0 is not bound to "L1".
    static CObjManStreamtrace* Line(const CPlot3DDoc& doc, int index)
    {
        return dynamic_cast<CObjManStreamtrace*>(doc.GetStreamlines()->GetChild(index));
    }

    TempFolder m_temp{"plot3ddoc-streamlines"};
    std::filesystem::path m_folder;
    CScriptedUiService m_ui;
    // Built from m_ui and so declared after it: members are destroyed in reverse order.
    TScopedRegistration<IUiService> m_uiRegistration{m_ui};
};

TEST_F(CPlot3DDocStreamlinesTest, WithoutVelocityNothingIsTraced)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, SmallModel()));
    // The walls do not depend on a velocity, so they exist here even though the tracing context
    // does not.
    EXPECT_NE(doc.GetStreamlinePart().GetBoundaryDetector(), nullptr);
    EXPECT_EQ(doc.GetTracingContext(), nullptr);
    EXPECT_FALSE(doc.GetStreamlinePart().BuildTracingContext());
    // A point in the middle of the domain, so that the refusal can come only from the missing
    // context and not from the seed.
    const TPoint3D seed{0.5, 1.0, 1.5};
    EXPECT_EQ(
        doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed, false),
        nullptr);
    // The refusal comes before a node is added: no empty streamline is left in the tree.
    EXPECT_EQ(doc.GetStreamlines()->GetChildCount(), 0);
}

// The parts of this test build on each other: names, seeds and the number of streamlines carry
// over from one block to the next, so a streamline added or moved early changes the expected
// values further down.
TEST_F(CPlot3DDocStreamlinesTest, CreateTraceDeleteAndUndo)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(2)));
    ASSERT_NE(doc.GetTracingContext(), nullptr);
    // The walls know the solid block (x 0..0.5, y 0..2, z 0..3).
    const double inBlock[3] = {0.25, 1.5, 1.5};
    EXPECT_TRUE(doc.GetStreamlinePart().GetBoundaryDetector()->IsInsideComponent(inBlock));

    const TPoint3D seed{0.6, 0.4, 2.5};
    // The arguments are the name, the group, a streamline to copy the seed from, whether to make
    // it current, the seed, and whether the trace is short. Null for name and group means a
    // default name below "Streamlines".
    CPlotStreamtrace* first =
        doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed, false);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(doc.GetStreamlines()->GetChildCount(), 1);
    EXPECT_EQ(Line(doc, 0)->GetName(), "L1");
    EXPECT_EQ(Line(doc, 0)->GetStreamtrace(), first);
    EXPECT_EQ(doc.GetStreamlinePart().GetCurrentStreamline(), first);
    EXPECT_EQ(first->GetSeedPoint()[2], 2.5);
    // Creation does not trace; the points are there only after Update.
    EXPECT_TRUE(first->Update(TStreamTransform()));
    EXPECT_GE(first->GetPoints().size(), 2u);

    // A second one from the first's seed, at the 3-D cursor without a seed, named "L2", "L3".
    CPlotStreamtrace* copy =
        doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, first, false, nullptr, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSeedPoint()[0], 0.6);
    EXPECT_TRUE(copy->IsShortTrace());
    doc.GetStreamlinePart().SetCursorPoint({5.0, 1.0, 1.0});
    CPlotStreamtrace* atCursor =
        doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, false, nullptr, false);
    ASSERT_NE(atCursor, nullptr);
    EXPECT_EQ(atCursor->GetSeedPoint()[0], 1.0); // clamped into the domain
    EXPECT_EQ(Line(doc, 2)->GetName(), "L3");

    // Moving a seed clamps it and moves the 3-D cursor there.
    doc.MoveStreamlineSeed({0.7, -1.0, 1.0}, first);
    EXPECT_EQ(first->GetSeedPoint()[1], 0.0);
    EXPECT_EQ(doc.GetStreamlinePart().GetCursorPoint().y, 0.0);
    // Takes a shift, not a target: 0.7 + 0.1 = 0.8. The third streamline already sits on the bound
    // x = 1.0, yet the first moves by the full amount, so here one seed at the edge does not hold
    // back the others.
    doc.MoveStreamlineGroup({0.1, 0.0, 0.0}, doc.GetStreamlines());
    EXPECT_DOUBLE_EQ(first->GetSeedPoint()[0], 0.8);

    // Delete the current one; undo brings a streamline back at its seed.
    doc.SetCurrentObject(Line(doc, 0));
    doc.GetStreamlinePart().DeleteStreamline(Line(doc, 0));
    EXPECT_EQ(doc.GetStreamlines()->GetChildCount(), 2);
    EXPECT_EQ(Line(doc, 0)->GetName(), "L2");
    // Undo puts the streamline back at its old place in the order, index 0. The test then fetches
    // it from the tree again and does not use the pointer from before the deletion.
    doc.GetHistoryPart().Undo();
    ASSERT_EQ(doc.GetStreamlines()->GetChildCount(), 3);
    EXPECT_EQ(Line(doc, 0)->GetName(), "L1");
    CPlotStreamtrace* back = Line(doc, 0)->GetStreamtrace();
    ASSERT_NE(back, nullptr);
    // The restored streamline must be tied to the document's present context, as Update needs one
    // to trace.
    EXPECT_EQ(back->GetContext(), doc.GetTracingContext());
    EXPECT_DOUBLE_EQ(back->GetSeedPoint()[0], 0.8);
    EXPECT_TRUE(back->Update(TStreamTransform()));
    EXPECT_GE(back->GetPoints().size(), 2u);

    // Another step: the context is rebuilt and every streamline traced again.
    EXPECT_FALSE(back->IsDirty());
    ASSERT_TRUE(doc.GetTimeStepPart().LoadTimeStep(1));
    EXPECT_NE(doc.GetTracingContext(), nullptr);
    EXPECT_TRUE(back->IsDirty());

    // Empties the root group but keeps the group itself. The deletion of all three is a single
    // undo step.
    doc.GetStreamlinePart().DeleteStreamlineGroup(doc.GetStreamlines());
    EXPECT_EQ(doc.GetStreamlines()->GetChildCount(), 0);
    doc.GetHistoryPart().Undo();
    EXPECT_EQ(doc.GetStreamlines()->GetChildCount(), 3);
}

TEST_F(CPlot3DDocStreamlinesTest, ColouringVariable)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(1)));
    EXPECT_EQ(doc.GetStreamlinePart().GetStreamlineScalarVariable(), doc.FindScalarVariable("T"));
    EXPECT_FALSE(doc.GetStreamlinePart().SetStreamlineColorVariable(doc.FindScalarVariable("p")));
    // The settings keep the variable's name, not a pointer; the descriptor is looked up from it
    // when asked for.
    EXPECT_EQ(doc.GetStreamlinePart().GetStreamtraceSettings().m_scalarVariable, "p");
    EXPECT_EQ(doc.GetStreamlinePart().GetStreamlineScalarVariable(), doc.FindScalarVariable("p"));
    doc.GetStreamlinePart().SetStreamlineColorVariable(nullptr);
    EXPECT_EQ(doc.GetStreamlinePart().GetStreamlineScalarVariable(), nullptr);
    // A name the file lacks is emptied when a streamline is made.
    doc.GetStreamlinePart().GetStreamtraceSettings().m_scalarVariable = "missing";
    const TPoint3D seed{0.2, 0.4, 2.5};
    ASSERT_NE(
        doc.GetStreamlinePart().CreateStreamline("mine", nullptr, nullptr, false, &seed, false),
        nullptr);
    EXPECT_TRUE(doc.GetStreamlinePart().GetStreamtraceSettings().m_scalarVariable.IsEmpty());
    EXPECT_EQ(Line(doc, 0)->GetName(), "mine");
}

TEST_F(CPlot3DDocStreamlinesTest, CreateStreamlineCommandPlacesTheNewOneByTheCurrentObject)
{
    CPlot3DDoc doc;
    // Starts as true so that the false expected below proves the call has written it. The return
    // value says that the command is known here, apart from whether it is enabled.
    bool enabled = true;
    ASSERT_TRUE(doc.GetStreamlinePart().GetCommandState(kCreateStreamlineCommand, enabled));
    EXPECT_FALSE(enabled); // nothing loaded: no tracing context
    ASSERT_TRUE(Open(doc, RichModel(1)));
    ASSERT_TRUE(doc.GetStreamlinePart().GetCommandState(kCreateStreamlineCommand, enabled));
    EXPECT_TRUE(enabled);
    // Set to another value first, so that the check for 33043 shows that running the command
    // stored it.
    doc.GetStreamlinePart().GetStreamtraceSettings().m_lastStreamlineCommand = 33047;
    doc.GetStreamlinePart().SetCursorPoint({0.7, 0.3, 2.5});
    doc.SetCurrentObject(nullptr);
    // Nothing current: in "Streamlines" at the 3-D cursor, selected.
    ASSERT_TRUE(doc.GetStreamlinePart().RunCommand(kCreateStreamlineCommand));
    ASSERT_EQ(doc.GetStreamlines()->GetChildCount(), 1);
    CPlotStreamtrace* first = Line(doc, 0)->GetStreamtrace();
    EXPECT_EQ(doc.GetStreamlinePart().GetCurrentStreamline(), first);
    EXPECT_EQ(first->GetSeedPoint()[0], 0.7);
    EXPECT_EQ(doc.GetStreamlinePart().GetStreamtraceSettings().m_lastStreamlineCommand, 33043);
    // A group below "Streamlines" holding a streamline moved elsewhere.
    auto owned = std::make_unique<CObjManGroupStreamtrace>();
    // The raw pointer is taken before the move, since the tree owns the group from then on.
    CObjManGroupStreamtrace* group = owned.get();
    doc.GetStreamlines()->InsertChild(std::move(owned));
    // Its x of 0.9 differs from the cursor's 0.7, so the x of a new seed tells which of the two
    // places it came from.
    const TPoint3D away{0.9, 1.5, 1.0};
    CPlotStreamtrace* inGroup =
        doc.GetStreamlinePart().CreateStreamline(nullptr, group, nullptr, false, &away, false);
    ASSERT_NE(inGroup, nullptr);
    struct TCase
    {
        const char* name;
        // The object selected before the command runs; it decides both the group and the seed of
        // the new streamline.
        CObjManNode* current;
        // The group in which the new streamline is expected.
        CObjManGroup* group;
        // The seed the new one starts at.
        double x;
    };
    const TCase cases[] = {
        {"a streamline current: beside it at its seed", group->GetChild(0), group, 0.9},
        {"a group current: in it at the 3-D cursor", group, group, 0.7},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        doc.SetCurrentObject(c.current);
        // A new node is appended, so the old count is its index: 1 in the first case and 2 in the
        // second.
        const int before = c.group->GetChildCount();
        ASSERT_TRUE(doc.GetStreamlinePart().RunCommand(kCreateStreamlineCommand));
        ASSERT_EQ(c.group->GetChildCount(), before + 1);
        const CPlotStreamtrace* made = doc.GetStreamlinePart().GetCurrentStreamline();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetSeedPoint()[0], c.x);
        EXPECT_EQ(dynamic_cast<CObjManStreamtrace*>(c.group->GetChild(before))->GetStreamtrace(),
                  made);
    }
    // One undo step each.
    const int total = doc.GetStreamlines()->CountLeaves();
    doc.GetHistoryPart().Undo();
    EXPECT_EQ(doc.GetStreamlines()->CountLeaves(), total - 1);
}

TEST_F(CPlot3DDocStreamlinesTest, DraggingAStreamlineOrAGroupMovesTheSeeds)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(1)));
    // The domain is (0, 0, 0) to (1, 2, 3); a group below "Streamlines" with two seeds.
    auto owned = std::make_unique<CObjManGroupStreamtrace>();
    CObjManGroupStreamtrace* group = owned.get();
    doc.GetStreamlines()->InsertChild(std::move(owned));
    TPoint3D anchor;
    EXPECT_FALSE(group->GetAnchorPoint(anchor)); // no streamlines yet
    const TPoint3D a{0.6, 0.4, 1.0};
    const TPoint3D b{0.8, 0.8, 2.0};
    ASSERT_TRUE(
        doc.GetStreamlinePart().CreateStreamline(nullptr, group, nullptr, false, &a, false));
    ASSERT_TRUE(
        doc.GetStreamlinePart().CreateStreamline(nullptr, group, nullptr, false, &b, false));
    auto* first = dynamic_cast<CObjManStreamtrace*>(group->GetChild(0));
    auto* second = dynamic_cast<CObjManStreamtrace*>(group->GetChild(1));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(group->GetAnchorPoint(anchor));
    // The anchor is the middle of the seeds: (0.6 + 0.8) / 2 in x and (1.0 + 2.0) / 2 in z.
    EXPECT_DOUBLE_EQ(anchor.x, 0.7);
    EXPECT_DOUBLE_EQ(anchor.z, 1.5);
    auto seed = [](CObjManStreamtrace* node)
    {
        const double* s = node->GetStreamtrace()->GetSeedPoint();
        return TPoint3D{s[0], s[1], s[2]};
    };

    // A streamline dragged in two moves beyond the domain: its seed stops at the edge; the
    // drag is one undo step.
    TPoint3D to{0.5, 0.4, 1.0};
    // The first two flags mark the start and the end of a drag, and the third says whether to keep
    // it as an undo step. The first argument is also a result: it comes back as the point reached
    // after clamping.
    first->MoveTo(to, a, true, false, false, 0);
    to = TPoint3D{5.0, 0.4, 1.0};
    first->MoveTo(to, a, false, true, true, 0);
    EXPECT_EQ(to.x, 1.0);
    EXPECT_EQ(seed(first).x, 1.0);
    // The seed returns to 0.6, where the drag began, and not to 0.5, where its first move had put
    // it.
    doc.GetHistoryPart().Undo();
    // Undo may have put other objects in the tree, so the group and both nodes are fetched again
    // before use.
    group = dynamic_cast<CObjManGroupStreamtrace*>(doc.GetStreamlines()->GetChild(0));
    ASSERT_TRUE(group);
    first = dynamic_cast<CObjManStreamtrace*>(group->GetChild(0));
    second = dynamic_cast<CObjManStreamtrace*>(group->GetChild(1));
    EXPECT_DOUBLE_EQ(seed(first).x, 0.6);
    // A cancelled drag puts the seed back and records nothing.
    to = TPoint3D{0.2, 0.4, 1.0};
    first->MoveTo(to, a, true, false, false, 0);
    to = a;
    // Ends the drag at the original point with the last flag false, so the move to 0.2 leaves no
    // trace.
    first->MoveTo(to, a, false, true, false, 0);
    EXPECT_DOUBLE_EQ(seed(first).x, 0.6);

    // The group dragged far along z: both seeds move alike until the later one meets the
    // domain's end (3), so the anchor stops half their spread below it.
    to = TPoint3D{0.7, 0.6, 10.0};
    // Start, end and record in one call. The seeds are at z 1.0 and 2.0, so the later one allows a
    // shift of 1.0 and not the 8.5 asked for; the anchor goes from 1.5 to 2.5. Clamping each seed
    // by itself would bring both to 3.0 and lose their distance.
    group->MoveTo(to, anchor, true, true, true, 2);
    EXPECT_DOUBLE_EQ(to.z, 2.5);
    EXPECT_DOUBLE_EQ(seed(first).z, 2.0);
    EXPECT_DOUBLE_EQ(seed(second).z, 3.0);
    EXPECT_DOUBLE_EQ(seed(first).x, 0.6);
    doc.GetHistoryPart().Undo();
    group = dynamic_cast<CObjManGroupStreamtrace*>(doc.GetStreamlines()->GetChild(0));
    ASSERT_TRUE(group);
    EXPECT_DOUBLE_EQ(seed(dynamic_cast<CObjManStreamtrace*>(group->GetChild(1))).z, 2.0);
    // The same through the document's operation.
    doc.TranslateStreamlineGroup({0.0, 0.1, 0.0}, group);
    // 0.4 + 0.1 = 0.5.
    EXPECT_DOUBLE_EQ(seed(dynamic_cast<CObjManStreamtrace*>(group->GetChild(0))).y, 0.5);
}

TEST_F(CPlot3DDocStreamlinesTest, StreamlineRangeTakesTheCurrentStreamlinesValues)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, RichModel(1)));
    bool enabled = true;
    // True means only that the command is known here; whether it can run is told by the second
    // argument.
    ASSERT_TRUE(
        doc.GetVariablePart().GetPaletteRangeCommandState(kStreamlineRangeCommand, enabled));
    EXPECT_FALSE(enabled); // no streamline current
    const TPoint3D seed{0.6, 0.4, 2.5};
    CPlotStreamtrace* line =
        doc.GetStreamlinePart().CreateStreamline(nullptr, nullptr, nullptr, true, &seed, false);
    ASSERT_NE(line, nullptr);
    CSVarDescriptor* t = doc.FindScalarVariable("T");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(
        doc.GetVariablePart().GetPaletteRangeCommandState(kStreamlineRangeCommand, enabled));
    EXPECT_TRUE(enabled);
    // Not traced yet: no values, the range stays.
    const double oldMin = t->m_paletteMin;
    const double oldMax = t->m_paletteMax;
    // The command counts as handled although there are no values to take.
    ASSERT_TRUE(doc.GetVariablePart().RunPaletteRangeCommand(kStreamlineRangeCommand));
    EXPECT_EQ(t->m_paletteMin, oldMin);
    EXPECT_EQ(t->m_paletteMax, oldMax);
    ASSERT_TRUE(line->Update(TStreamTransform()));
    // The two values must differ, because a palette range without width would be replaced by the
    // domain range when set through SetVariablePaletteRange.
    ASSERT_LT(line->GetValueMin(), line->GetValueMax());
    ASSERT_TRUE(doc.GetVariablePart().RunPaletteRangeCommand(kStreamlineRangeCommand));
    EXPECT_DOUBLE_EQ(t->m_paletteMin, line->GetValueMin());
    EXPECT_DOUBLE_EQ(t->m_paletteMax, line->GetValueMax());
    // Without a colouring variable the command is off.
    doc.GetStreamlinePart().SetStreamlineColorVariable(nullptr);
    ASSERT_TRUE(
        doc.GetVariablePart().GetPaletteRangeCommandState(kStreamlineRangeCommand, enabled));
    EXPECT_FALSE(enabled);
}

} // namespace

// Tests of the XY plot toolbar over a real document: its lists follow the document's plots and
// variables, and choosing a variable re-plots the shown graph as one undoable change.
#include "viewer/mainframe/CPlotDocXyPlotBarSource.h"

#include "viewer/mainframe/CToolBarXyPlot.h"

#include "tests/viewer/xyplotdata/XyPlotTestSupport.h"

using namespace xyplot_test;

namespace
{

using CPlotDocXyPlotBarSourceTest = CXyPlotFixture;

TEST_F(CPlotDocXyPlotBarSourceTest, ChoosingAVariableReplotsTheShownGraphUndoably)
{
    CPlot3DDoc doc;
    ASSERT_TRUE(Open(doc, LinearModel({1.0f, 2.0f})));
    int focused = 0;
    // The source refers to the document and the callback to the counter, so both are declared
    // first and outlive the source and the bar.
    CPlotDocXyPlotBarSource source(doc, [&] { ++focused; });
    CToolBarXyPlot bar(source);
    bar.Refill();
    EXPECT_EQ(bar.GetPlotCombo().GetCount(), 0);
    CXyPlotSingleGraph* first = doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    CXyPlotSingleGraph* second = doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
    bar.Refill();
    ASSERT_EQ(bar.GetPlotCombo().GetCount(), 2);
    // The plot created last is the selected one, so the variable chosen below applies to it.
    EXPECT_EQ(bar.GetPlotCombo().GetSelectedData(), second);
    ASSERT_TRUE(second->ComputeSamples());
    // Copied as a number, because the samples are computed anew after the change of variable.
    const double before = second->GetSamples()[0].m_value;

    int p = -1;
    // Searches by the entry's data, so the test does not depend on the order of the list. Without
    // a match p stays -1 and the assertion stops the test before OnChoose.
    for (int i = 0; i < bar.GetVariableCombo().GetCount(); ++i)
        if (bar.GetVariableCombo().GetEntry(i).data == doc.FindScalarVariable("p"))
            p = i;
    ASSERT_GE(p, 0);
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, p);
    EXPECT_EQ(second->GetVariable(), doc.FindScalarVariable("p"));
    ASSERT_TRUE(second->ComputeSamples());
    EXPECT_NEAR(second->GetSamples()[0].m_value - before, 1000.0, 1e-3);
    EXPECT_EQ(focused, 1);

    bar.OnChoose(CToolBarXyPlot::kPlotCombo, 0);
    EXPECT_EQ(doc.GetXyPlotPart().GetCurrentXyPlot(), first);
    doc.GetHistoryPart().Undo();
    doc.GetHistoryPart().Undo();
    // Child 1 is the second graph; after the two undo steps it must show T again.
    const auto* shown = dynamic_cast<const CXyPlotSingleGraph*>(doc.GetXyPlots()->GetChild(1));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetVariable(), doc.FindScalarVariable("T"));
}

} // namespace

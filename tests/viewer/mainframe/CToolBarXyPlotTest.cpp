// Tests of the XY plot toolbar: its lists with and without plots, what it offers, the choices
// it hands on (the same variable again changes nothing) and which controls fit the toolbar.
#include "viewer/mainframe/CToolBarXyPlot.h"

#include "viewer/mainframe/IXyPlotBarSource.h"

#include "viewer/xyplot/CXyPlotMultipleGraphs.h"

#include "viewer/frame/ObjManRootGroups.h"

#include "viewer/reader/CPlotFileData.h"

#include "viewer/fields/CSVarDescriptor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A result with the scalars T, a hidden one and p, and XY plots kept in a group, as the
// document keeps them; it records what the toolbar asks of it.
class CXyPlotsOfOurOwn : public IXyPlotBarSource
{
public:
    CXyPlotsOfOurOwn()
    {
        for (const char* name : {"T", "hidden", "p"})
            m_data.m_scalars.push_back(std::make_unique<CSVarDescriptor>(name, 0x7u));
        m_data.m_scalars[1]->m_category = CSVarDescriptor::kHiddenCategory;
    }
    CObjManNode* AddPlot(const char* name)
    {
        CObjManNode* plot = m_plots.InsertChild(std::make_unique<CObjManGroup>());
        plot->SetName(name);
        return plot;
    }
    CSVarDescriptor* Scalar(int i) const
    {
        return m_data.m_scalars[static_cast<std::size_t>(i)].get();
    }

    const CPlotFileData* GetPlotData() const override { return &m_data; }
    const CXyPlotContainer* GetXyPlots() const override { return &m_plots; }
    CObjManNode* GetCurrentXyPlot() const override { return m_current; }
    const CSVarDescriptor* GetCurrentPlotVariable() const override { return m_variable; }
    void SetCurrentXyPlot(CObjManNode* plot) override
    {
        m_current = plot;
        m_calls.push_back("plot " + plot->GetName().str());
    }
    bool SetCurrentPlotVariable(CSVarDescriptor* variable) override
    {
        const bool changed = variable != m_variable;
        m_variable = variable;
        return changed;
    }
    void AnnouncePlotDataChanged() override { m_calls.push_back("data changed"); }
    void FocusFrame() override { m_calls.push_back("focus"); }

    CPlotFileData m_data;
    CXyPlotContainer m_plots;
    CObjManNode* m_current = nullptr;
    const CSVarDescriptor* m_variable = nullptr;
    std::vector<std::string> m_calls;
};

TEST(CToolBarXyPlotTest, WithoutAPlotBothListsAreOff)
{
    CXyPlotsOfOurOwn source;
    CToolBarXyPlot bar(source);
    bar.Refill();
    EXPECT_EQ(bar.GetPlotCombo().GetCount(), 0);
    EXPECT_FALSE(bar.GetPlotCombo().IsEnabled());
    EXPECT_FALSE(bar.GetVariableCombo().IsEnabled());
    // The hidden category stays out of the variables.
    ASSERT_EQ(bar.GetVariableCombo().GetCount(), 2);
    EXPECT_EQ(bar.GetVariableCombo().GetEntry(1).text, "p");

    // Plots but none current: the plots are offered, the variables not.
    source.AddPlot("XY Plot1");
    bar.Refill();
    EXPECT_TRUE(bar.GetPlotCombo().IsEnabled());
    EXPECT_EQ(bar.GetPlotCombo().GetCurSel(), -1);
    EXPECT_FALSE(bar.GetVariableCombo().IsEnabled());
}

TEST(CToolBarXyPlotTest, TheCurrentPlotAndItsVariableAreSelected)
{
    CXyPlotsOfOurOwn source;
    source.AddPlot("XY Plot1");
    source.m_current = source.AddPlot("XY Plot2");
    CToolBarXyPlot bar(source);
    bar.Refill();
    EXPECT_EQ(bar.GetPlotCombo().GetCurSel(), 1);
    EXPECT_FALSE(bar.GetVariableCombo().IsEnabled());
    source.m_variable = source.Scalar(2);
    bar.UpdateSelection();
    EXPECT_TRUE(bar.GetVariableCombo().IsEnabled());
    EXPECT_EQ(bar.GetVariableCombo().GetSelectedData(), source.Scalar(2));
}

TEST(CToolBarXyPlotTest, ChoicesGoToTheDocumentAndTheSameVariableChangesNothing)
{
    CXyPlotsOfOurOwn source;
    CObjManNode* first = source.AddPlot("XY Plot1");
    source.AddPlot("XY Plot2");
    CToolBarXyPlot bar(source);
    bar.Refill();
    bar.OnChoose(CToolBarXyPlot::kPlotCombo, 0);
    EXPECT_EQ(source.m_current, first);
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, 1);
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, 1);
    EXPECT_EQ(source.m_variable, source.Scalar(2));
    EXPECT_EQ(source.m_calls, (std::vector<std::string>{"plot XY Plot1", "focus", "data changed",
                                                        "focus", "focus"}));
    // No entry chosen: nothing at all.
    bar.OnChoose(CToolBarXyPlot::kVariableCombo, -1);
    EXPECT_EQ(source.m_calls.size(), 5u);
}

TEST(CToolBarXyPlotTest, ControlsShowOnlyWhileTheyFitWhole)
{
    const CRect client(0, 0, 600, 30);
    const struct
    {
        CRect rect;
        bool fits;
    } cases[] = {
        {{400, 4, 530, 26}, true},  {{470, 4, 600, 26}, true}, {{471, 4, 601, 26}, false},
        {{620, 4, 750, 26}, false}, {{-1, 4, 100, 26}, false}, {{0, 0, 600, 30}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CToolBarXyPlot::Fits(c.rect, client), c.fits)
            << c.rect.left << ".." << c.rect.right;
}

} // namespace

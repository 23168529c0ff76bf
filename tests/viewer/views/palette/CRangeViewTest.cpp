// The palette window's view over a document of a file of the shared writer, on the headless
// host: the variable list, following the current section, the range slider writing the palette
// range at the release (one undo step), and a unit switch showing the same range.
#include "viewer/views/palette/CRangeView.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/CPlotFileData.h"
#include "viewer/settings/CPaletteTable.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{
// Checks that the palette window and one plot document stay in step in both directions. The
// fixture writes a plot file, opens it in a CPlot3DDoc, builds a CRangeView on it and registers a
// hint recorder beside the view. Changes made through the document's parts must show in the view's
// list, slider and bar, while choices and drags in the view must come back as document values or
// hints. The document holds SI values and the view display values, so comparisons either convert
// through the units table or rely on a variable for which both agree.
constexpr UINT kViewParentTemplate = 64132;

/// Records the hints the document sends its views.
class CHintRecorder : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override
    {
        m_hints.push_back({sender, hint});
    }
    // Takes a mask: a hint counts once if it shares at least one bit with `bits`, however many it
    // shares. A hint of 3 asked for with mask 1 or mask 3 adds 1 either way.
    int Count(std::uint32_t bits) const
    {
        int count = 0;
        for (const auto& [sender, hint] : m_hints)
            count += (hint & bits) != 0;
        return count;
    }
    // Kept in order of arrival and not emptied between actions, so a test clears it just before
    // the action it measures.
    std::vector<std::pair<IPlotUpdateReceiver*, std::uint32_t>> m_hints;
};

class CRangeViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kViewParentTemplate) + R"(, "controls": []})",
            "range-view-parent"));
    }
    void SetUp() override
    {
        // The host goes in before the first window is created and comes out after the last one is
        // destroyed.
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kViewParentTemplate));
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, RichModel(1), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_doc.GetCurrentSection(), nullptr);
        m_view = std::make_unique<CRangeView>(m_doc, m_doc.GetBuiltInUnits(), nullptr);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, 134, 400), 1));
        // Registered after the file is open and the view exists, so the hints of loading do not
        // reach the recorder.
        m_doc.AddView(&m_recorder);
    }
    // GoogleTest calls this even when an ASSERT in SetUp failed, so the view may not exist yet;
    // resetting an empty unique_ptr does nothing. The same holds for a test that has already
    // released the view itself. The view goes before the parent window it was created in and while
    // the document it was built on is alive.
    void TearDown() override
    {
        m_doc.RemoveView(&m_recorder);
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
        std::error_code error;
    }
    // The -1 starts the search at the top of the list. The result can be compared with GetCurSel
    // or handed to CHeadlessHost::Select as the row to choose.
    int IndexOf(const CString& name) { return m_view->GetVariableList().FindStringExact(-1, name); }

    CHeadlessHost m_host;
    CDialog m_parent;
    TempFolder m_temp{"range-view"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    std::unique_ptr<CRangeView> m_view;
    CHintRecorder m_recorder;
};

TEST_F(CRangeViewTest, ListsTheScalarsAndFollowsTheSection)
{
    const auto& scalars = m_doc.GetData().m_scalars;
    CComboBox& list = m_view->GetVariableList();
    // The count must match before the loop reads rows by index. The loop then fixes the order as
    // well: row i is scalar i of the file data, not a sorted list.
    ASSERT_EQ(list.GetCount(), static_cast<int>(scalars.size()));
    for (std::size_t i = 0; i < scalars.size(); ++i)
    {
        CString name;
        list.GetLBText(static_cast<int>(i), name);
        EXPECT_EQ(name, scalars[i]->m_name);
    }
    EXPECT_TRUE(list.IsWindowEnabled());

    // The expected variable is worked out as the section's own scalar first and, if it has none,
    // the document's current scalar.
    CSVarDescriptor* shown = m_doc.GetCurrentSection()->GetScalarVariable();
    if (!shown)
        shown = m_doc.GetVariablePart().GetCurrentScalarVariable();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(m_view->GetCurrentVariable(), shown);
    EXPECT_EQ(list.GetCurSel(), IndexOf(shown->m_name));
    EXPECT_DOUBLE_EQ(m_view->GetSlider().GetLimitLow(), shown->m_domainMin);
    EXPECT_DOUBLE_EQ(m_view->GetSlider().GetLimitHigh(), shown->m_domainMax);

    // Another variable on the section comes into the window with the section.
    CSVarDescriptor* pressure = m_doc.FindScalarVariable("p");
    ASSERT_NE(pressure, nullptr);
    // The change goes to the section and the view is not told directly, so the next checks pass
    // only if the document passes it on. The last one covers the way back: the document must name
    // the same variable as the one the window shows.
    m_doc.GetSectionPart().SetSectionScalarVariable(pressure, nullptr);
    EXPECT_EQ(m_view->GetCurrentVariable(), pressure);
    EXPECT_EQ(list.GetCurSel(), IndexOf("p"));
    EXPECT_EQ(m_doc.GetVariablePart().GetRangeViewVariable(), pressure);
}

TEST_F(CRangeViewTest, ChoosingAVariableTellsTheViewsOnlyWhenItChanges)
{
    CSVarDescriptor* current = m_view->GetCurrentVariable();
    ASSERT_NE(current, nullptr);
    // Cleared once for both selections below. Choosing the row already shown must leave the count
    // at 0, and choosing another must bring it to exactly 1.
    m_recorder.m_hints.clear();
    ASSERT_TRUE(
        CHeadlessHost::Select(*m_view, CRangeView::kVariableListId, IndexOf(current->m_name)));
    EXPECT_EQ(m_recorder.Count(CPlot3DDoc::hintRangeViewVariable), 0);

    // Picks a name that differs from the current one whatever the sample starts with: "T" if "p"
    // is shown, otherwise "p".
    const CString other = current->m_name == "p" ? "T" : "p";
    ASSERT_TRUE(CHeadlessHost::Select(*m_view, CRangeView::kVariableListId, IndexOf(other)));
    // An ASSERT because back() on an empty vector is undefined. The sender recorded with the hint
    // must be the view itself.
    ASSERT_EQ(m_recorder.Count(CPlot3DDoc::hintRangeViewVariable), 1);
    EXPECT_EQ(m_recorder.m_hints.back().first, m_view.get());
    EXPECT_EQ(m_view->GetCurrentVariable(), m_doc.FindScalarVariable(other));
}

TEST_F(CRangeViewTest, DragRecoloursTheLegendAtOnceAndSetsTheRangeAtTheRelease)
{
    CSVarDescriptor* variable = m_view->GetCurrentVariable();
    ASSERT_NE(variable, nullptr);
    // Round numbers make the slider's values readable as percentages. The check that the slider
    // shows 100 also establishes that display and stored values agree for this variable, which the
    // direct comparisons of m_paletteMax with the slider need.
    m_doc.GetVariablePart().SetVariableDomainRange(variable, 0, 100);
    m_doc.GetVariablePart().SetVariablePaletteRange(variable, 0, 100);
    ASSERT_DOUBLE_EQ(m_view->GetSlider().GetHigh(), 100);
    const double paletteMax = variable->m_paletteMax;

    CRangeControl& slider = m_view->GetSlider();
    // Rows count downwards and the high thumb sits above the row of the high end, so three rows
    // less lands on the thumb and not on the band.
    const CPoint thumb(10, slider.GetHighY() - 3);
    ASSERT_EQ(slider.HitTest(thumb), CRangeControl::kHitHighThumb);
    CHeadlessHost::MouseDown(slider, thumb);
    // 40 rows down lowers the high end. The whole view is 400 pixels tall, so 40 rows are more
    // than a tenth of the slider's track, and 100 must fall below 90.
    CHeadlessHost::MouseMove(slider, CPoint(thumb.x, thumb.y + 40));
    // The legend follows the thumb; the document does not know yet.
    EXPECT_LT(m_view->GetBar().GetHigh(), 90);
    EXPECT_DOUBLE_EQ(m_view->GetBar().GetHigh(), slider.GetHigh());
    EXPECT_DOUBLE_EQ(variable->m_paletteMax, paletteMax);

    // Released where the last move ended, so the value written to the document is the one the
    // legend already showed.
    CHeadlessHost::MouseUp(slider, CPoint(thumb.x, thumb.y + 40));
    EXPECT_NEAR(variable->m_paletteMax, slider.GetHigh(), 1e-9);
    EXPECT_LT(variable->m_paletteMax, 90);

    // One undo step takes the whole drag back.
    m_doc.GetHistoryPart().Undo();
    EXPECT_DOUBLE_EQ(variable->m_paletteMax, paletteMax);
    EXPECT_DOUBLE_EQ(slider.GetHigh(), 100);
    EXPECT_DOUBLE_EQ(m_view->GetBar().GetHigh(), 100);
}

TEST_F(CRangeViewTest, AnotherUnitShowsTheSameRange)
{
    CSVarDescriptor* variable = m_doc.FindScalarVariable("T");
    ASSERT_NE(variable, nullptr);
    m_view->SetVariable(variable);
    CUnitsTable& units = m_doc.GetBuiltInUnits();
    TQuantityDef* quantity = units.GetQuantity(variable->m_unitKind);
    ASSERT_NE(quantity, nullptr);
    ASSERT_GT(quantity->GetUnitCount(), 1);
    // The palette range lies strictly inside the domain, which keeps all four numbers distinct: a
    // limit mistaken for a range end would fail the checks below.
    m_doc.GetVariablePart().SetVariableDomainRange(variable, 250, 400);
    m_doc.GetVariablePart().SetVariablePaletteRange(variable, 300, 350);
    const int first = quantity->GetSelectedIndex();
    // Any index other than the selected one will do; the unit count above 1 guarantees that it
    // exists.
    const int second = first == 0 ? 1 : 0;
    ASSERT_TRUE(quantity->SetSelectedIndex(second));
    m_recorder.m_hints.clear();
    // The pair of calls must produce a single units hint, not one for each call.
    m_view->OnUnitsChanging();
    m_view->OnUnitsChanged();
    EXPECT_EQ(m_recorder.Count(CPlot3DDoc::hintUnits), 1);
    const int k = variable->m_unitKind;
    EXPECT_NEAR(m_view->GetSlider().GetLimitLow(), units.ToDisplay(k, 250, false), 1e-9);
    EXPECT_NEAR(m_view->GetSlider().GetLimitHigh(), units.ToDisplay(k, 400, false), 1e-9);
    EXPECT_NEAR(m_view->GetSlider().GetLow(), units.ToDisplay(k, 300, false), 1e-9);
    EXPECT_NEAR(m_view->GetBar().GetHigh(), units.ToDisplay(k, 350, false), 1e-9);
    EXPECT_EQ(m_view->GetUnitLabel().GetUnitName(), quantity->GetSelectedUnit()->GetName());
    // Guards the checks above: if the second unit showed 250 as 250, they would pass without any
    // conversion.
    EXPECT_NE(units.ToDisplay(k, 250, false), 250);
    // The document keeps SI values.
    EXPECT_DOUBLE_EQ(variable->m_paletteMin, 300);
    // Selects the first unit again. The checks since the switch are EXPECTs, so this line is
    // reached even when one of them fails.
    ASSERT_TRUE(quantity->SetSelectedIndex(first));
}

TEST_F(CRangeViewTest, MarkerShowsSiValuesInDisplayUnits)
{
    CSVarDescriptor* variable = m_doc.FindScalarVariable("T");
    m_view->SetVariable(variable);
    // The value goes in through the document in SI and is read back from the bar converted. The
    // bar reports the value it was given even outside its range, so 123 need not lie within T's.
    m_doc.GetVariablePart().ShowValueInRangeView(123.0);
    EXPECT_DOUBLE_EQ(m_view->GetBar().GetValue(),
                     m_doc.GetBuiltInUnits().ToDisplay(variable->m_unitKind, 123.0, false));
}

} // namespace

namespace
{

TEST_F(CRangeViewTest, PaletteRangeCommandsActOnTheShownVariable)
{
    CSVarDescriptor* variable = m_view->GetCurrentVariable();
    ASSERT_NE(variable, nullptr);
    // Widens the domain past the step's values so that the two commands give different answers.
    // With step values 20 to 80 the domain is 10 to 90: the default command must give 10 to 90 and
    // the frame command 20 to 80.
    m_doc.GetVariablePart().SetVariableDomainRange(variable, variable->m_stepMin - 10,
                                                   variable->m_stepMax + 10);
    m_doc.GetVariablePart().SetVariablePaletteRange(variable, variable->m_stepMin - 5,
                                                    variable->m_stepMin - 4);
    struct TCase
    {
        unsigned int command;
        double low, high;
    };
    // The expected numbers are copied here once, before the loop; the commands change the palette
    // range but must leave the domain and step values alone.
    const TCase cases[] = {
        {kDefaultRangeCommand, variable->m_domainMin, variable->m_domainMax},
        {kFrameRangeCommand, variable->m_stepMin, variable->m_stepMax},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        // Starts each case from a range that matches neither answer, 15 to 16 in the example
        // above, so a command that does nothing cannot pass.
        m_doc.GetVariablePart().SetVariablePaletteRange(variable, variable->m_stepMin - 5,
                                                        variable->m_stepMin - 4);
        // Starts as the opposite of the expected answer, which proves that the call wrote it. The
        // return value says only that the command is known; whether it can run comes back in
        // `enabled`.
        bool enabled = false;
        ASSERT_TRUE(m_doc.GetVariablePart().GetPaletteRangeCommandState(c.command, enabled));
        EXPECT_TRUE(enabled);
        ASSERT_TRUE(m_doc.GetVariablePart().RunPaletteRangeCommand(c.command));
        EXPECT_DOUBLE_EQ(variable->m_paletteMin, c.low);
        EXPECT_DOUBLE_EQ(variable->m_paletteMax, c.high);
        // The window shows it at once.
        EXPECT_NEAR(m_view->GetBar().GetLow(), c.low, 1e-9);
        EXPECT_NEAR(m_view->GetBar().GetHigh(), c.high, 1e-9);
    }
    // The dialog's command is the main frame's to run.
    EXPECT_FALSE(m_doc.GetVariablePart().RunPaletteRangeCommand(kVariableRangeCommand));
    EXPECT_FALSE(m_doc.GetVariablePart().RunPaletteRangeCommand(57643));

    // Without the palette window the commands are off.
    m_view.reset();
    bool enabled = true;
    ASSERT_TRUE(m_doc.GetVariablePart().GetPaletteRangeCommandState(kDefaultRangeCommand, enabled));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(m_doc.GetVariablePart().RunPaletteRangeCommand(kDefaultRangeCommand));
}

} // namespace

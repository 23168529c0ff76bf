// Tests of the information-area bar on the headless host over a result of our own: corners
// typed in give the area and the means of the section's statistics, the rows follow the
// section's variables, a pair that is no rectangle switches the area off, a unit change
// converts what is shown, and the bar switches the area with itself.
#include "viewer/mainframe/bars/CInfoBar.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/mainframe/SectionBarSamples.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/settings/CFrameLayout.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace
{

using InfoBar = CInfoBar;
using section_bar_test::FieldAt;
using section_bar_test::ThreeStepModel;

// The fixture stands in for the main frame: it records each hint the document sends and hands it
// to the bar, so a test can check both the bar's reaction and the hints raised.
class CInfoBarTest : public ::testing::Test, public IPlotUpdateReceiver
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        // The host goes in before the bar's windows are created, and comes out only after they are
        // destroyed.
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, ThreeStepModel(), cause)) << cause;
        // The factory yields null, so the document gets no component data object from it.
        m_doc.SetComponentDataFactory([] { return nullptr; });
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        m_section = m_doc.GetCurrentSection();
        ASSERT_NE(m_section, nullptr);
        // The vector is set before the bar exists, so the first fill already has components for
        // the rows below the scalar's.
        m_doc.GetSectionPart().SetSectionVectorVariable(m_doc.FindVectorVariable("V"), m_section);
        m_units = &m_doc.GetBuiltInUnits();
        // Held as a raw pointer because the bar deletes itself with its window; nothing else here
        // may delete it.
        m_bar = new InfoBar(m_doc, m_units, &m_placement);
        ASSERT_TRUE(m_bar->CreateBar(nullptr));
        // The document's updates reach the bar as the main frame hands them on.
        m_doc.SetMainFrame(this);
        // Shown only after the bar is created and the fixture is connected, since OnUpdate uses
        // m_bar without a check. Showing also switches the area on, which the tests of the corners
        // rely on.
        m_bar->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // Disconnected first, because an update arriving after DestroyWindow would be passed on
        // through a pointer to a deleted bar.
        m_doc.SetMainFrame(nullptr);
        m_bar->DestroyWindow(); // deletes the bar
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override
    {
        // Recorded before it is passed on, so a hint raised while the bar reacts comes later in
        // m_hints.
        m_hints.push_back(hint);
        m_bar->OnDocumentUpdate(sender, hint);
    }
    CString Text(int id) const { return m_bar->GetDlgItemText(id); }
    // stod throws on empty text, so this is for fields that are expected to show a number;
    // switched-off fields are checked with IsEmpty.
    double Shown(int id) const { return std::stod(Text(id).GetString()); }
    bool Visible(int id) const { return m_bar->GetDlgItem(id)->IsWindowVisible() != FALSE; }
    /// The four corner edits typed as the user would, one after another.
    void TypeCorners(const char* minU, const char* minV, const char* maxU, const char* maxV)
    {
        // The bar reacts to each edit by itself, so between these calls it sees a mix of old and
        // new corners. Only the state after the last call is the rectangle asked for.
        m_bar->SetDlgItemText(InfoBar::kMinU, minU);
        m_bar->SetDlgItemText(InfoBar::kMinV, minV);
        m_bar->SetDlgItemText(InfoBar::kMaxU, maxU);
        m_bar->SetDlgItemText(InfoBar::kMaxV, maxV);
    }
    TPoint3D World(double u, double v) const
    {
        const double uv[2] = {u, v};
        double xyz[3];
        m_section->ToWorld(uv, xyz);
        return TPoint3D{xyz[0], xyz[1], xyz[2]};
    }
    // One shared bit is enough, as a hint may carry several flags together.
    bool HasHint(std::uint32_t bits) const
    {
        for (const std::uint32_t hint : m_hints)
            if (hint & bits)
                return true;
        return false;
    }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    // Optional so that the registration begins in SetUp after the host is installed and ends in
    // TearDown before the host goes.
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    TempFolder m_temp{"info-bar"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CPlotSection* m_section = nullptr;
    CUnitsTable* m_units = nullptr;
    // The bar keeps its address and leaves its position here when it is moved and hidden, so it
    // has to outlive the bar.
    CWndPlacement m_placement;
    std::vector<std::uint32_t> m_hints;
    InfoBar* m_bar = nullptr;
};

TEST_F(CInfoBarTest, TypedCornersGiveTheAreaAndTheMeansOverIt)
{
    ASSERT_TRUE(m_section->IsInfoAreaActive()) << "showing the bar switches the area on";
    // Read as minimum u, minimum v, maximum u, maximum v.
    const double* box = m_section->GetRootPiece()->m_box;
    // A rectangle well inside the section, in metres shown as metres.
    const double u0 = box[0] + 0.2 * (box[2] - box[0]);
    // Both sides are half of the box's: from 0.2 to 0.7 in u and from 0.1 to 0.6 in v. A box 2
    // wide starting at 0 would give 0.4 to 1.4.
    const double u1 = box[0] + 0.7 * (box[2] - box[0]);
    const double v0 = box[1] + 0.1 * (box[3] - box[1]);
    const double v1 = box[1] + 0.6 * (box[3] - box[1]);
    // Seventeen significant digits bring a double back exactly from its text, so the corners can
    // be compared to 1e-12.
    const auto typed = [this](double metres)
    {
        CString text;
        text.Format("%.17g", m_units->ToDisplay(InfoBar::kLengthQuantity, metres, false));
        return text;
    };
    TypeCorners(typed(u0), typed(v0), typed(u1), typed(v1));
    EXPECT_NEAR(m_section->GetInfoCorner(0)[0], u0, 1e-12);
    EXPECT_NEAR(m_section->GetInfoCorner(1)[1], v1, 1e-12);
    const double area = (u1 - u0) * (v1 - v0);
    // The tolerance is relative to the expected area, so it keeps its meaning in whatever unit the
    // area is shown.
    EXPECT_NEAR(Shown(InfoBar::kRows[0].value),
                m_units->ToDisplay(InfoBar::kAreaQuantity, area, false),
                1e-5 * m_units->ToDisplay(InfoBar::kAreaQuantity, area, false));
    EXPECT_NEAR(Shown(InfoBar::kSizeU),
                m_units->ToDisplay(InfoBar::kLengthQuantity, u1 - u0, false), 1e-5);
    // Every field is linear: its mean is its value at the centre.
    const TPoint3D centre = World(0.5 * (u0 + u1), 0.5 * (v0 + v1));
    const CSVarDescriptor* scalar = m_section->GetScalarVariable();
    ASSERT_NE(scalar, nullptr);
    EXPECT_NEAR(Shown(InfoBar::kRows[1].value),
                scalar->ToDisplayUnits(*m_units, FieldAt(0.0, 0, centre)), 1e-2);
    // Rows 2 and 3 hold the vector's components along the plane's own axes. The first argument
    // tells the components apart: axis 0 gives 1000, axis 1 gives 2000 and axis 2 gives 3000.
    const int axisU = m_section->GetAxis(0);
    const int axisV = m_section->GetAxis(1);
    EXPECT_NEAR(Shown(InfoBar::kRows[2].value), FieldAt(1000.0 * (1 + axisU), 0, centre), 1e-2);
    EXPECT_NEAR(Shown(InfoBar::kRows[3].value), FieldAt(1000.0 * (1 + axisV), 0, centre), 1e-2);
    // The edit the user typed in keeps the user's text.
    EXPECT_EQ(Text(InfoBar::kMaxV), typed(v1));

    // Text that is not a number leaves the area.
    m_bar->SetDlgItemText(InfoBar::kMinU, "abc");
    EXPECT_NEAR(m_section->GetInfoCorner(0)[0], u0, 1e-12);
}

TEST_F(CInfoBarTest, ACornerPairThatIsNoRectangleSwitchesTheAreaOffUntilCorrected)
{
    // A width of 0.3 and a height of 1.0. The two assertions after it make sure that the later
    // emptiness comes from the next edit.
    TypeCorners("0.1", "0.5", "0.4", "1.5");
    ASSERT_TRUE(m_section->IsInfoAreaActive());
    ASSERT_FALSE(Text(InfoBar::kRows[0].value).IsEmpty());
    // The maximum u falls below the minimum of 0.1, which makes the width -0.05.
    m_bar->SetDlgItemText(InfoBar::kMaxU, "0.05");
    EXPECT_FALSE(m_section->IsInfoAreaActive());
    EXPECT_TRUE(Text(InfoBar::kRows[0].value).IsEmpty());
    EXPECT_TRUE(Text(InfoBar::kSizeU).IsEmpty());
    EXPECT_FALSE(Visible(InfoBar::kRows[1].unit));
    EXPECT_EQ(Text(InfoBar::kMaxU), "0.05") << "the corners keep their text";
    // One edit is enough to recover, because the other three corners kept their text: 0.1 to 0.3
    // is a rectangle again.
    m_bar->SetDlgItemText(InfoBar::kMaxU, "0.3");
    ASSERT_TRUE(m_section->IsInfoAreaActive());
    EXPECT_NEAR(m_section->GetInfoCorner(1)[0],
                m_units->FromDisplay(InfoBar::kLengthQuantity, 0.3, false), 1e-12);
    EXPECT_FALSE(Text(InfoBar::kRows[0].value).IsEmpty());
}

TEST_F(CInfoBarTest, RowsFollowTheSectionsVariables)
{
    // Taken before the cases run, since they clear the section's variables and later cases must be
    // able to put them back.
    CSVarDescriptor* scalar = m_section->GetScalarVariable();
    CVVarDescriptor* vector = m_section->GetVectorVariable();
    ASSERT_NE(scalar, nullptr);
    ASSERT_NE(vector, nullptr);
    struct Case
    {
        const char* name;
        bool scalar;
        bool vector;
        // Row 0 is left out, so row i is found at index i - 1.
        std::vector<bool> rowsShown; // rows 1 to 3
    };
    const Case cases[] = {
        {"both", true, true, {true, true, true}},
        {"scalar only", true, false, {true, false, false}},
        {"vector only", false, true, {true, true, false}},
        {"neither", false, false, {false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_doc.GetSectionPart().SetSectionScalarVariable(c.scalar ? scalar : nullptr, m_section);
        m_doc.GetSectionPart().SetSectionVectorVariable(c.vector ? vector : nullptr, m_section);
        m_bar->Refill(true);
        EXPECT_EQ(Text(InfoBar::kRows[0].label), "Area :");
        // The area's label stays even with no variable, while its unit needs at least one of the
        // two.
        EXPECT_EQ(Visible(InfoBar::kRows[0].unit), c.scalar || c.vector);
        for (std::size_t i = 1; i < InfoBar::kRows.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(Visible(InfoBar::kRows[i].unit), c.rowsShown[i - 1]);
            EXPECT_EQ(Text(InfoBar::kRows[i].value).IsEmpty(), !c.rowsShown[i - 1]);
            EXPECT_EQ(Text(InfoBar::kRows[i].label).IsEmpty(), !c.rowsShown[i - 1]);
        }
        // The scalar takes row 1 when there is one. With the vector alone its components move up,
        // so row 1 names the component along the first axis and row 3 stays empty.
        if (c.scalar)
            EXPECT_EQ(Text(InfoBar::kRows[1].label), CString("Average ") + scalar->m_name + " :");
        else if (c.vector)
        {
            const CSVarDescriptor* along = vector->m_components[m_section->GetAxis(0)];
            ASSERT_NE(along, nullptr);
            EXPECT_EQ(Text(InfoBar::kRows[1].label), along->m_name + " :");
        }
    }
    // The headers name the plane's axes.
    EXPECT_EQ(m_bar->GetLabel(InfoBar::kHeaderU).GetPrefix(), m_section->GetAxisName(0) + " (");
    EXPECT_EQ(m_bar->GetLabel(InfoBar::kHeaderV).GetPrefix(), m_section->GetAxisName(1) + " (");
}

TEST_F(CInfoBarTest, AUnitChangeConvertsTheShownCornersAndKeepsTheStoredOnes)
{
    TypeCorners("0.1", "0.5", "0.4", "1.5");
    const double stored = m_section->GetInfoCorner(1)[0];
    TQuantityDef* length = m_units->GetQuantity(InfoBar::kLengthQuantity);
    ASSERT_NE(length, nullptr);
    const int mm = length->FindUnit("mm");
    ASSERT_GE(mm, 0);
    ASSERT_TRUE(length->SetSelectedIndex(mm));
    // Only hints raised by the unit change may count below.
    m_hints.clear();
    m_bar->OnUnitsChanged();
    EXPECT_TRUE(HasHint(InfoBar::kHintUnits));
    // Compared exactly: the stored corner must not make a round trip through the display unit,
    // which could alter its last digits. With 0.4 stored the edit shows 400, and the size goes
    // from 0.3 to 300.
    EXPECT_EQ(m_section->GetInfoCorner(1)[0], stored);
    EXPECT_NEAR(Shown(InfoBar::kMaxU), stored * 1000.0, 1e-6);
    EXPECT_NEAR(Shown(InfoBar::kSizeU), (stored - m_section->GetInfoCorner(0)[0]) * 1000.0, 1e-6);
    EXPECT_EQ(m_bar->GetLabel(InfoBar::kHeaderU).GetUnitName(), "mm");
}

TEST_F(CInfoBarTest, HidingTheBarSwitchesTheAreaOffAndShowingBringsItBack)
{
    TypeCorners("0.1", "0.5", "0.4", "1.5");
    const double corner = m_section->GetInfoCorner(0)[1];
    m_hints.clear();
    // The flags make the zero size and the null window order ignored, so the bar only moves. The
    // position is looked for in the placement after the bar is hidden.
    m_bar->SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bar->ShowWindow(SW_HIDE);
    // The request is what follows the bar's visibility. The corner is kept through the hide and
    // comes back exactly equal.
    EXPECT_FALSE(m_section->GetInfoAreaRequest());
    EXPECT_TRUE(HasHint(InfoBar::kHintInfoArea));
    EXPECT_EQ(m_placement.m_left, 30);
    EXPECT_EQ(m_placement.m_top, 40);
    m_bar->ShowWindow(SW_SHOW);
    EXPECT_TRUE(m_section->GetInfoAreaRequest());
    EXPECT_EQ(m_section->GetInfoCorner(0)[1], corner);
}

} // namespace

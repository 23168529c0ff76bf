// The variable range dialog on the headless host over a document of a file of the shared
// writer: number texts, opening values at six digits, the rules with their messages, Reset,
// Apply, and Cancel writing back what the dialog opened with.
#include "viewer/dialogs/CVariableRangeDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/TMatrix4x4.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

using namespace plotfile_test;

namespace
{

// Checks the variable range dialog from the texts its fields accept to the limits it leaves in the
// variable's descriptor. The table here covers the number check alone; the fixture after it writes
// a small plot file, opens it as a document and runs the dialog on the variable T. Scripts type
// texts in display units, click buttons and end the dialog, and the tests then compare the domain
// and palette limits held in SI. Refusals are read from the boxes that the scripted UI service
// records.
TEST(IsNumberTextTest, OneNumberAndBlanksOnly)
{
    struct TCase
    {
        const char* text;
        bool number;
    };
    // Blanks and tabs around a number pass, but anything else after it fails, as in "1 2", "1,5"
    // and "3 x". A zero with a sign is refused although "0" and "0.0" are accepted.
    const TCase cases[] = {
        {"0", true},    {" 2.5\t ", true}, {"1e-3", true}, {"-7", true},   {"0.0", true},
        {"", false},    {"  ", false},     {"abc", false}, {"-0", false},  {".5x", false},
        {"1 2", false}, {"1,5", false},    {"+0", false},  {"3 x", false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsNumberText(c.text), c.number);
    }
    EXPECT_FALSE(IsNumberText(nullptr));
}

// Holds one open document and its variable T. The preparation sits in SetUp rather than in a
// constructor because it uses fatal assertions, which need a function returning void.
class CVariableRangeDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_uiRegistration.emplace(m_ui);
        m_folder = m_temp.Path();
        // T from 300.123456 to 335.123456 over the nodes.
        TPlotFileModel model = SmallModel();
        std::vector<float>& values = model.steps[0].fields[0].blocks[0].values;
        // The limits carry more than six digits on purpose, so that rounding to six has to move
        // them: 300.123456 goes down to 300.123 and 335.123456 goes up to 335.124.
        for (std::size_t n = 0; n < values.size(); ++n)
            values[n] = 300.123456f + static_cast<float>(n);
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        m_t = m_doc.FindScalarVariable("T");
        ASSERT_NE(m_t, nullptr);
        // The tests step a little inside and outside both limits, which needs a range that is not
        // empty.
        ASSERT_LT(m_t->m_fullMin, m_t->m_fullMax);
    }
    void TearDown() override
    {
        std::error_code error;
        // The optional exists so that the registration can end here, before the host is
        // uninstalled, instead of with the fixture's members.
        m_uiRegistration.reset();
        m_host.Uninstall();
    }
    /// Runs the dialog with `script` while it is open; the dialog's result.
    INT_PTR Run(std::function<void(CVariableRangeDlg&)> script)
    {
        CVariableRangeDlg dialog(m_doc, *m_t, m_doc.GetBuiltInUnits());
        // Nothing here ends the dialog, so each script does it itself, by OK, Cancel or EndDialog.
        m_host.OnModal([&](CDialog&) { script(dialog); });
        return dialog.DoModal();
    }
    // Converts an SI value to the display unit, which is what the edit fields hold.
    double Shown(double si)
    {
        return m_doc.GetBuiltInUnits().ToDisplay(m_t->m_unitKind, si, false);
    }
    // Ten digits keep the small offsets the tests rely on: 300.124456 would shrink to 300.124 at
    // six digits, and the 0.001 step past a limit would be distorted.
    static CString Text(double value)
    {
        CString text;
        text.Format("%.10g", value);
        return text;
    }
    static void Click(CDialog& d, int id) { CHeadlessHost::Click(d, id); }

    CHeadlessHost m_host;
    CScriptedUiService m_ui;
    std::optional<TScopedRegistration<IUiService>> m_uiRegistration;
    TempFolder m_temp{"range-dlg"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    // Found in m_doc by SetUp, and the object whose limits the dialog changes.
    CSVarDescriptor* m_t = nullptr;
};

TEST_F(CVariableRangeDlgTest, OpensWithSixDigitsKeepingTheFileRangeInside)
{
    // A domain minimum whose nearest six digits would lie above the file's minimum opens
    // rounded down instead.
    m_doc.GetVariablePart().SetVariableDomainRange(m_t, m_t->m_fullMin, m_t->m_fullMax);
    m_doc.GetVariablePart().SetVariablePaletteRange(m_t, m_t->m_fullMin, m_t->m_fullMax);
    const INT_PTR result = Run(
        [&](CVariableRangeDlg& d)
        {
            EXPECT_DOUBLE_EQ(d.m_domainMin, RoundDownToSignificant(m_t->m_fullMin, 6));
            EXPECT_LE(d.m_domainMin, m_t->m_fullMin);
            // Cutting 335.123456 to 335.123 would leave the file's maximum outside, so the upper
            // end has to open at or above it.
            EXPECT_GE(d.m_domainMax, m_t->m_fullMax);
            EXPECT_GE(d.m_paletteMin, d.m_domainMin);
            EXPECT_LE(d.m_paletteMax, d.m_domainMax);
            EXPECT_EQ(d.GetDlgItemText(CVariableRangeDlg::kCaption).Find("T ("), 0);
            // The rounded opening values must satisfy the dialog's own rules, so OK goes through
            // without a message.
            Click(d, IDOK);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CVariableRangeDlgTest, RulesRefuseWithTheirMessageAndApplyNothing)
{
    // Taken before the first case, since no refused Apply or OK may change them in any case.
    const double domainMin = m_t->m_domainMin;
    const double paletteMax = m_t->m_paletteMax;
    struct TCase
    {
        const char* what;
        int field;
        double value; // SI
        UINT message;
    };
    const double fileMin = m_t->m_fullMin;
    const double fileMax = m_t->m_fullMax;
    // The third case puts the domain maximum 1000 below the file minimum, which also breaks the
    // rule of message 191. It expects 193, so the order of minimum and maximum is judged first.
    const TCase cases[] = {
        {"domain min just above the file minimum", CVariableRangeDlg::kDomainMin, fileMin + 0.001,
         192},
        {"domain max below the file maximum", CVariableRangeDlg::kDomainMax, fileMax - 0.001, 191},
        {"domain max not above domain min", CVariableRangeDlg::kDomainMax, fileMin - 1000, 193},
        {"palette max not above palette min", CVariableRangeDlg::kPaletteMax, fileMin - 500, 196},
        {"palette min below the domain", CVariableRangeDlg::kPaletteMin, fileMin - 1000, 195},
        {"palette max above the domain", CVariableRangeDlg::kPaletteMax, fileMax + 1000, 194},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_ui.Reset();
        const INT_PTR result = Run(
            [&](CVariableRangeDlg& d)
            {
                d.SetDlgItemText(c.field, Text(Shown(c.value)));
                // Apply and OK are both refused, which gives the two boxes counted below.
                Click(d, CVariableRangeDlg::kApply);
                Click(d, IDOK);
                // Still open: the refusal kept it.
                EXPECT_EQ(m_host.GetModalDepth(), 1);
                // IDABORT comes from neither OK nor Cancel, so getting it back shows that the
                // script ended the dialog.
                d.EndDialog(IDABORT);
            });
        EXPECT_EQ(result, IDABORT);
        ASSERT_EQ(m_ui.GetBoxes().size(), 2u);
        CString expected = LoadResString(c.message);
        // These two messages are formats that take a digit count and the file limit in display
        // units: the minimum for 192, the maximum for 191.
        if (c.message == 192 || c.message == 191)
        {
            CString formatted;
            formatted.Format(expected.GetString(), 8, Shown(c.message == 192 ? fileMin : fileMax));
            expected = formatted;
        }
        EXPECT_EQ(m_ui.GetBoxes()[0].text, expected);
        EXPECT_DOUBLE_EQ(m_t->m_domainMin, domainMin);
        EXPECT_DOUBLE_EQ(m_t->m_paletteMax, paletteMax);
    }
}

TEST_F(CVariableRangeDlgTest, NonNumbersGetThePromptAndStopTheCopy)
{
    const double paletteMin = m_t->m_paletteMin;
    Run(
        [&](CVariableRangeDlg& d)
        {
            d.SetDlgItemText(CVariableRangeDlg::kDomainMin, "abc");
            // With "abc" as the domain minimum there is nothing valid to copy, so the button must
            // leave the palette minimum's text as it was.
            const CString before = d.GetDlgItemText(CVariableRangeDlg::kPaletteMin);
            Click(d, CVariableRangeDlg::kPaletteMinReset);
            EXPECT_EQ(d.GetDlgItemText(CVariableRangeDlg::kPaletteMin), before);
            Click(d, CVariableRangeDlg::kApply);
            d.EndDialog(IDABORT);
        });
    // One box comes from the palette minimum's button and one from Apply.
    ASSERT_EQ(m_ui.GetBoxes().size(), 2u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, LoadResString(515));
    // Guards the comparison above, which would also hold between two empty texts.
    EXPECT_FALSE(m_ui.GetBoxes()[0].text.IsEmpty());
    EXPECT_DOUBLE_EQ(m_t->m_paletteMin, paletteMin);
}

TEST_F(CVariableRangeDlgTest, ResetTakesTheFileRangeOutwardForBothRanges)
{
    const INT_PTR result = Run(
        [&](CVariableRangeDlg& d)
        {
            // Moves one end of each range away from the file range, so that Reset has something to
            // undo in both.
            d.SetDlgItemText(CVariableRangeDlg::kDomainMin, Text(Shown(m_t->m_fullMin - 50)));
            d.SetDlgItemText(CVariableRangeDlg::kPaletteMax, Text(Shown(m_t->m_fullMin + 1)));
            Click(d, CVariableRangeDlg::kReset);
            // Without preview Reset only fills the fields.
            EXPECT_NE(m_t->m_domainMin, d.m_domainMin);
            Click(d, IDOK);
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    const auto& units = m_doc.GetBuiltInUnits();
    const int k = m_t->m_unitKind;
    const double low = RoundDownToSignificant(
        RoundDownToSignificant(units.ToDisplay(k, m_t->m_fullMin, false), 6), 6);
    // The maximum is rounded up before the conversion and again after it, so 335.123456 first
    // becomes 335.124 and the second step cannot pull it back inward.
    const double high =
        RoundUpToSignificant(units.ToDisplay(k, RoundUpToSignificant(m_t->m_fullMax, 6), false), 6);
    // The limit was stored in SI and is converted back here, hence a tolerance instead of exact
    // equality.
    EXPECT_NEAR(units.ToDisplay(k, m_t->m_domainMin, false), low, 1e-9);
    EXPECT_NEAR(units.ToDisplay(k, m_t->m_domainMax, false), high, 1e-9);
    EXPECT_DOUBLE_EQ(m_t->m_paletteMin, m_t->m_domainMin);
    EXPECT_DOUBLE_EQ(m_t->m_paletteMax, m_t->m_domainMax);
    EXPECT_LE(m_t->m_domainMin, m_t->m_fullMin);
    EXPECT_GE(m_t->m_domainMax, m_t->m_fullMax);
}

TEST_F(CVariableRangeDlgTest, CancelAfterApplyRestoresWhatTheDialogOpenedWith)
{
    double openedPaletteMax = 0;
    double openedDomainMax = 0;
    const INT_PTR result = Run(
        [&](CVariableRangeDlg& d)
        {
            // Cancel writes back the dialog's own opening values, already rounded to six digits,
            // so they are read from the dialog and not from the descriptor.
            openedPaletteMax = d.m_paletteMax;
            openedDomainMax = d.m_domainMax;
            d.SetDlgItemText(CVariableRangeDlg::kDomainMax, Text(Shown(m_t->m_fullMax + 100)));
            // Stays 50 below the new domain maximum; a palette maximum above the domain would be
            // refused and Apply would write nothing.
            d.SetDlgItemText(CVariableRangeDlg::kPaletteMax, Text(Shown(m_t->m_fullMax + 50)));
            Click(d, CVariableRangeDlg::kApply);
            // Shows that Apply did reach the descriptor, without which the restore below would
            // prove nothing.
            EXPECT_NEAR(m_t->m_paletteMax, m_t->m_fullMax + 50, 1e-6);
            Click(d, IDCANCEL);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_DOUBLE_EQ(m_t->m_paletteMax, openedPaletteMax);
    EXPECT_DOUBLE_EQ(m_t->m_domainMax, openedDomainMax);
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

} // namespace

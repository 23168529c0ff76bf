// The extremum dialog on the headless host over a document of a file of the shared writer:
// nothing shown without a variable, the maximum and the minimum with their points in display
// units, and the coordinates written again when the unit of Length changes.
#include "viewer/dialogs/CExtremumInfoDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TPoint3D.h"
#include "foundation/TQuantityDef.h"
#include "foundation/dialogs/CUnitLabel.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

using namespace plotfile_test;

namespace
{
// Opens the extremum dialog over a document read from a small plot file and compares its texts
// with values converted by the same unit table. The fixture plants its own minimum and maximum in
// the variable T, so the expected numbers are known. The dialog is modal, so a test hands its
// checks to the host with OnModal before it calls ShowFor, and the script ends the dialog itself.
// G writes the expected numbers with six significant digits, as the fields show them.
CString G(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}

class CExtremumInfoDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_folder = m_temp.Path();
        const std::string path = (m_folder / "case.plt").string();
        std::string cause;
        ASSERT_TRUE(CPlotFileWriter::Write(path, SmallModel(), cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // Points to a variable held by the document, so it is used only while this file stays
        // open.
        m_t = m_doc.FindScalarVariable("T");
        ASSERT_NE(m_t, nullptr);
        // Values and points of our own, away from round numbers.
        m_t->m_stepMin = 291.25;
        // Stored before any conversion to display units; the three coordinates differ from each
        // other and from those of the maximum, so a swapped axis or the wrong extremum shows up.
        m_t->m_stepMinPoint = {0.0125, 0.25, 0.5};
        m_t->m_stepMax = 355.75;
        m_t->m_stepMaxPoint = {0.175, 0.0375, 1.5};
    }
    void TearDown() override
    {
        std::error_code error;
        m_host.Uninstall();
    }
    // The dialog and the expected values both use this table, so the tests do not depend on which
    // units are selected.
    CUnitsTable& Units() { return m_doc.GetBuiltInUnits(); }

    CHeadlessHost m_host;
    TempFolder m_temp{"extremum-dlg"};
    std::filesystem::path m_folder;
    CPlot3DDoc m_doc;
    CSVarDescriptor* m_t = nullptr;
};

TEST_F(CExtremumInfoDlgTest, WithoutAVariableNothingIsShown)
{
    CExtremumInfoDlg dialog(&m_doc, Units());
    bool shown = false;
    // Would run if a modal dialog opened; the flag staying false proves that ShowFor returned
    // before that.
    m_host.OnModal([&](CDialog&) { shown = true; });
    EXPECT_EQ(dialog.ShowFor(nullptr, 1), CExtremumInfoDlg::kNoVariable);
    EXPECT_FALSE(shown);
}

TEST_F(CExtremumInfoDlgTest, ShowsTheExtremumAndItsPointInDisplayUnits)
{
    struct TCase
    {
        // Passed to ShowFor as it is: 1 asks for the maximum, 0 for the minimum.
        int maximum;
        const char* label;
        double value;
        TPoint3D where;
    };
    const TCase cases[] = {
        {1, "Maximum Value (", 355.75, {0.175, 0.0375, 1.5}},
        {0, "Minimum Value (", 291.25, {0.0125, 0.25, 0.5}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        CExtremumInfoDlg dialog(&m_doc, Units());
        bool shown = false;
        m_host.OnModal(
            [&](CDialog& d)
            {
                shown = true;
                EXPECT_EQ(d.GetWindowText(), m_t->m_name);
                // Only the start of the label is compared, because the unit after the bracket
                // depends on the table.
                EXPECT_EQ(d.GetDlgItemText(CExtremumInfoDlg::kValueLabel)
                              .Left(static_cast<int>(std::strlen(c.label))),
                          c.label);
                EXPECT_EQ(d.GetDlgItemText(CExtremumInfoDlg::kValue),
                          G(Units().ToDisplay(m_t->m_unitKind, c.value, false)));
                const TPoint3D shownAt =
                    Units().ToDisplay(CExtremumInfoDlg::kLengthQuantity, c.where);
                EXPECT_EQ(d.GetDlgItemText(CExtremumInfoDlg::kX), G(shownAt.x));
                EXPECT_EQ(d.GetDlgItemText(CExtremumInfoDlg::kY), G(shownAt.y));
                EXPECT_EQ(d.GetDlgItemText(CExtremumInfoDlg::kZ), G(shownAt.z));
                d.EndDialog(IDCANCEL);
            });
        EXPECT_EQ(dialog.ShowFor(m_t, c.maximum), IDCANCEL);
        // The checks above sit in the script, so without this flag a dialog that never opened
        // could pass unnoticed.
        EXPECT_TRUE(shown);
    }
}

TEST_F(CExtremumInfoDlgTest, ALengthUnitChangeRewritesTheCoordinates)
{
    TQuantityDef* length = Units().GetQuantity(CExtremumInfoDlg::kLengthQuantity);
    ASSERT_NE(length, nullptr);
    // With a single unit there would be nothing to switch to.
    ASSERT_GE(length->GetUnitCount(), 2);
    const int first = length->GetSelectedIndex();
    // Any unit other than the selected one will do: index 0 gives 1, every other index gives 0.
    const int other = first == 0 ? 1 : 0;
    CExtremumInfoDlg dialog(&m_doc, Units());
    m_host.OnModal(
        [&](CDialog& d)
        {
            const CString before = d.GetDlgItemText(CExtremumInfoDlg::kX);
            // The two notices enclose the change, and the dialog is open all the while, so it has
            // to rewrite its fields in place.
            NotifyUnitsChanging();
            ASSERT_TRUE(length->SetSelectedIndex(other));
            NotifyUnitsChanged();
            const CString after = d.GetDlgItemText(CExtremumInfoDlg::kX);
            EXPECT_NE(after, before);
            // 0.175 is the X planted for the maximum, which is the extremum asked for below.
            EXPECT_EQ(after, G(Units().ToDisplay(CExtremumInfoDlg::kLengthQuantity, 0.175, false)));
            EXPECT_EQ(d.GetDlgItemText(CExtremumInfoDlg::kValue),
                      G(Units().ToDisplay(m_t->m_unitKind, 355.75, false)))
                << "the value's unit did not change";
            d.EndDialog(IDCANCEL);
        });
    (void)dialog.ShowFor(m_t, 1);
    // Puts back the unit found at the start, since the change was made in the table itself and not
    // in the dialog.
    length->SetSelectedIndex(first);
}
} // namespace

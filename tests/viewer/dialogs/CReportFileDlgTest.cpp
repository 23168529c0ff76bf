// "Project Report" on the headless host: the proposed file name (the extension of the file
// name only), the parts the embedded report holds, the screenshot switches and sizes, the
// objects, and what Save As stores or, cancelled, leaves alone.
#include "viewer/dialogs/CReportFileDlg.h"
#include "viewer/dialogs/CSelectObjectDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ReportModel.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/CListBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace plotfile_test;

namespace
{

// Tests the project report dialog against a loaded document: Open writes a plot file with an
// embedded HTML report, loads it and resets the report settings, and a test then queues scripts
// for the modal dialogs before it calls DoModal. The dialog takes the parts it can offer from the
// section ids in that HTML, and a completed OK writes its choices to the document's report part.
// Scripts have to be queued first because DoModal returns only when the dialog has ended.
class CReportFileDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        m_host.Install();
        m_doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    }
    void TearDown() override { m_host.Uninstall(); }

    /// Opens the model with a report holding the sections named.
    void Open(std::initializer_list<const char*> sections)
    {
        // The ids of the div elements decide which parts are on offer, so a section left out of
        // the list here shows up as a disabled check box in the dialog.
        std::string report = "<html><body>\n<!--SORVIK REPORT VERSION 1-->\n";
        for (const char* section : sections)
            report += std::string("<div id=\"") + section + "\"><p>x</p></div>\n";
        report += "</body></html>\n";
        const std::string path = (m_folder.Path() / "case1.plt").string();
        std::string cause;
        ASSERT_TRUE(WriteReportModelFile(path, report, 1, cause)) << cause;
        ASSERT_TRUE(m_doc.OpenDocumentFile(path.c_str()));
        // Done after the load so that the tests start from default settings whatever the load put
        // there. A test that needs a switch set must therefore set it after Open.
        m_doc.GetReportPart().GetReportSettings() = CReportSettings();
    }
    bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    CHeadlessHost m_host;
    // Declared before the document, so it is destroyed after it and the plot file's folder
    // outlives the document.
    TempFolder m_folder;
    CPlot3DDoc m_doc;
};

TEST(CReportFileDlgNameTest, TheExtensionOfTheFileNameOnlyIsReplaced)
{
    // A dot counts only after the last slash or backslash: in /data/run.v2/case1 it belongs to the
    // folder, so .htm is appended. Only the last extension goes, so case.1.plt becomes case.1.htm,
    // and an empty path gives just .htm.
    const struct
    {
        const char* result;
        const char* report;
    } cases[] = {
        {"/data/case1.plt", "/data/case1.htm"},
        {"/data/run.v2/case1", "/data/run.v2/case1.htm"},
        {"C:\\runs\\a.b\\case", "C:\\runs\\a.b\\case.htm"},
        {"/data/case.1.plt", "/data/case.1.htm"},
        {"", ".htm"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(CReportFileDlg::ProposeReportPath(c.result), c.report);
    }
}

TEST_F(CReportFileDlgTest, PartsFollowTheEmbeddedReport)
{
    Open({"Global Settings", "Interior Objects", "Enclosure Objects"});
    // Both switches start at 1 to tell two rules apart. The grid has no section in this report, so
    // its switch must survive OK; the enclosure switch is rewritten by OK and ends at 0, because
    // the only object picked is an interior one.
    m_doc.GetReportPart().GetReportSettings().m_bGrid = 1;
    m_doc.GetReportPart().GetReportSettings().m_bEnclosureObjects = 1;
    CReportFileDlg dialog(m_doc);
    std::string proposed;
    m_host.OnFileDialog(
        [&](CFileDialogRequest& request)
        {
            proposed = request.fileName.GetString();
            // The path differs from the proposed one, so the later check shows that the chosen
            // path is stored and not the proposal.
            request.paths = {(m_folder.Path() / "out.htm").string().c_str()};
            return true;
        });
    m_host.OnModal(
        [&](CDialog& d)
        {
            EXPECT_TRUE(Enabled(d, CReportFileDlg::kGlobalSettings));
            EXPECT_FALSE(Enabled(d, CReportFileDlg::kGrid));
            EXPECT_FALSE(d.IsDlgButtonChecked(CReportFileDlg::kGrid));
            EXPECT_FALSE(Enabled(d, CReportFileDlg::kSolverSettings));
            // Unchecking a screenshot disables its sizes at once.
            CHeadlessHost::Click(d, CReportFileDlg::kScreenshot3D);
            EXPECT_FALSE(Enabled(d, CReportFileDlg::kWidth3D));
            EXPECT_FALSE(Enabled(d, CReportFileDlg::kHeight3DLabel));
            EXPECT_TRUE(Enabled(d, CReportFileDlg::kWidth2D));
            CHeadlessHost::Type(d, CReportFileDlg::kWidth2D, "320");
            // Queued before Add is clicked, since the click opens the picker and this script has
            // to be waiting for it.
            m_host.OnModal(
                [](CDialog& p)
                {
                    auto& picker = dynamic_cast<quenvale::CSelectObjectDlg&>(p);
                    // An interior block only.
                    HTREEITEM item = picker.GetTree().GetRootItem();
                    // Moves to the second group under the root; its first child is
                    // /Interior/Block-A, as the last check of the test shows.
                    item = picker.GetTree().GetNextSiblingItem(picker.GetTree().GetChildItem(item));
                    item = picker.GetTree().GetChildItem(item);
                    (void)picker.GetTree().EnsureVisible(item);
                    (void)picker.GetTree().SetItemSelection(item, TVIS_SELECTED, TVIS_SELECTED);
                    CHeadlessHost::Click(p, IDOK);
                });
            CHeadlessHost::Click(d, CReportFileDlg::kAdd);
            CHeadlessHost::Click(d, IDOK);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(proposed, (m_folder.Path() / "case1.htm").string());
    const CReportSettings& settings = m_doc.GetReportPart().GetReportSettings();
    EXPECT_EQ(settings.m_reportFile, (m_folder.Path() / "out.htm").string().c_str());
    EXPECT_EQ(settings.m_bGrid, 1) << "no grid section: the stored switch stays";
    EXPECT_EQ(settings.m_bEnclosureObjects, 0);
    EXPECT_EQ(settings.m_bInteriorObjects, 1);
    EXPECT_EQ(settings.m_bScreenshot3D, 0);
    EXPECT_EQ(settings.m_width3D, 600) << "the sizes are written all the same";
    EXPECT_EQ(settings.m_width2D, 320);
    ASSERT_EQ(m_doc.GetReportPart().GetReportItemCount(), 1);
    EXPECT_STREQ(m_doc.GetReportPart().GetReportItem(0), "/Interior/Block-A");
}

TEST_F(CReportFileDlgTest, NothingIsStoredUntilAFileIsChosen)
{
    Open({"Grid"});
    m_doc.GetReportPart().AddReportItem("/Interior/Fan-1");
    struct TCase
    {
        const char* name;
        const char* width;
        /// Whether the size is refused before the file dialog.
        bool chooseFile;
        int messages;
    };
    const TCase cases[] = {
        {"the file dialog cancelled", "600", false, 0},
        {"a width of no pixels", "0", true, 1},
        {"a width beyond the largest picture", "16385", true, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        CReportFileDlg dialog(m_doc);
        // Only a valid form reaches the file dialog, which is cancelled.
        bool asked = false;
        if (!c.chooseFile)
            m_host.OnFileDialog(
                [&](CFileDialogRequest&)
                {
                    asked = true;
                    return false;
                });
        m_host.OnModal(
            [&](CDialog& d)
            {
                CHeadlessHost::Type(d, CReportFileDlg::kWidth3D, c.width);
                CHeadlessHost::Click(d, CReportFileDlg::kRemoveAll);
                CHeadlessHost::Click(d, IDOK);
                // Still open: Cancel ends it.
                EXPECT_EQ(
                    dynamic_cast<CListBox*>(d.GetDlgItem(CReportFileDlg::kObjects))->GetCount(), 0);
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(asked, !c.chooseFile);
        EXPECT_EQ(static_cast<int>(m_host.GetMessageBoxes().size()), c.messages);
        // The same document serves all rows, so these checks also show that no earlier row left
        // anything behind. Remove All emptied the list in the dialog, yet the one item added
        // before the loop is still in the document.
        EXPECT_TRUE(m_doc.GetReportPart().GetReportSettings().m_reportFile.IsEmpty());
        EXPECT_EQ(m_doc.GetReportPart().GetReportItemCount(), 1);
    }
}

} // namespace

// Tests of the viewer's progress window on the headless host: its bar, Cancel seen once by the
// work that polls it, and a plot-file load that the user cancels.
#include "viewer/dialogs/CProgressDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace
{

// Runs the progress window without a real screen: the fixture installs a headless host before each
// test and removes it after. The first tests call the dialog directly through SetProgress and
// PumpMessages; the last goes through a document load, where the document asks its progress host
// for the window and the load must stop once Cancel was pressed. PumpMessages returns 1 to go on
// and 0 once after a Cancel.
class CProgressDlgTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override { m_host.Install(); }
    void TearDown() override { m_host.Uninstall(); }
    CHeadlessHost m_host;
};

TEST_F(CProgressDlgTest, TheBarShowsTheShareDone)
{
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.GetDlgItemText(CProgressDlg::kMessageId), "Loading Plot File ...");
    const struct
    {
        int current;
        int total;
        // Expected percentage: 1 of 3 gives 33. A total of 0 gives 0 instead of a division by
        // zero, and 2'000'000'000 of the same must give 100 although 100 times that value does not
        // fit in a 32-bit int.
        int position;
    } cases[] = {
        {1, 3, 33}, {3, 3, 100}, {0, 5, 0}, {7, 0, 0}, {2'000'000'000, 2'000'000'000, 100}};
    for (const auto& c : cases)
    {
        dialog.SetProgress(c.current, c.total);
        EXPECT_EQ(dialog.GetBarPosition(), c.position) << c.current << "/" << c.total;
    }
    dialog.SetMessage(183);
    EXPECT_EQ(dialog.GetDlgItemText(CProgressDlg::kMessageId), "Invalid Quenvale file format");
}

TEST_F(CProgressDlgTest, CancelIsSeenByTheNextPollOnly)
{
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.PumpMessages(), 1);
    ASSERT_TRUE(CHeadlessHost::Click(dialog, IDCANCEL));
    EXPECT_TRUE(dialog.GetSafeHwnd()) << "Cancel leaves the window to its owner";
    EXPECT_EQ(dialog.PumpMessages(), 0);
    EXPECT_EQ(dialog.PumpMessages(), 1);
}

TEST_F(CProgressDlgTest, CancelDuringALoadLeavesAnEmptyDocument)
{
    // A progress window whose Cancel is pressed as soon as it shows.
    class CPressingHost : public IPlotProgressHost
    {
    public:
        std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() override
        {
            std::unique_ptr<IPlotLoadProgress> shown = CPlotProgressHost().ShowLoadProgress();
            if (auto* dialog = dynamic_cast<CProgressDlg*>(shown.get()))
                m_pressed = CHeadlessHost::Click(*dialog, IDCANCEL);
            return shown;
        }
        // Shows that the Cancel really went in; without it, a load failing for some other reason
        // would pass the check on OpenDocumentFile too.
        bool m_pressed = false;
    } host;
    const TempFolder temp("progressdlg");
    const std::filesystem::path& folder = temp.Path();
    const std::string path = (folder / "case.plt").string();
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::RichModel(2), cause)) << cause;
    CPlot3DDoc doc;
    doc.SetProgressHost(&host);
    EXPECT_FALSE(doc.OpenDocumentFile(path.c_str()));
    EXPECT_TRUE(host.m_pressed);
    // A cancelled load is not an error, so the user must see no message about it.
    EXPECT_TRUE(m_host.GetMessageBoxes().empty());
    EXPECT_FALSE(doc.IsDataLoaded());
    EXPECT_EQ(doc.GetTimeStepCount(), 0);
}

} // namespace

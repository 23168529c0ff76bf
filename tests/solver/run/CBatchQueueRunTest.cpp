// The batch queue's runner against a host without a program: the main window gives way to the
// queue's dialog and comes back when the user closes it, but not when the owner ends; Abort
// stops the batch and ends the running solver through the host; the dialog's other commands
// go to the host's command target.
#include "solver/run/CBatchQueueRun.h"

#include "solver/run/CSolverRun.h"
#include "solver/run/IBatchQueueHost.h"

#include "solver/CBatchProcDlg.h"

#include "tests/platform/TempFolder.h"
#include "tests/solver/run/CHeadlessRunHost.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/CWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class CRecordingQueueHost : public IBatchQueueHost
{
public:
    CSorvikDoc* GetCurrentDocument() const override { return nullptr; }
    CSorvikDoc* GetProjectDocument() const override { return nullptr; }
    void SetCurrentDocument(CSorvikDoc*) override {}
    CWnd* GetMainWindow() const override { return nullptr; }
    void MinimiseMainWindow(bool minimise) override { calls.push_back(minimise ? "min" : "unmin"); }
    void RestoreMainWindow() override { calls.push_back("restore"); }
    CCmdTarget* GetCommandTarget() override { return &target; }
    IBatchQueueView* OpenBatchDialog(IBatchDialogOwner& owner) override
    {
        auto* dialog = new CBatchProcDlg(owner, nullptr);
        if (!dialog->Create(nullptr))
        {
            delete dialog;
            return nullptr;
        }
        return dialog;
    }
    int AskBatchStop() override { return 0; }
    int RequestSolverStop() override
    {
        calls.push_back("stop");
        return 1;
    }
    void AbortSolver() override { calls.push_back("abort"); }
    int ShowMessage(const CString& text, UINT) override
    {
        calls.push_back(text.GetString());
        return 0;
    }
    const std::vector<CString>& GetExcludedServers() const override { return none; }
    const std::vector<CString>& GetAddedServers() const override { return none; }

    std::vector<std::string> calls;
    CCmdTarget target;
    std::vector<CString> none;
};

class CBatchQueueRunTest : public ::testing::Test
{
protected:
    TempFolder m_runFolder{"batch-queue-run"};
    CHeadlessRunHost m_runHost{(m_runFolder.Path().string() + "/").c_str()};
    CSolverRun m_run{m_runHost};
    CRecordingQueueHost m_host;
    CBatchQueueRun m_queue{m_host, m_runHost, m_run};
};

TEST_F(CBatchQueueRunTest, MainWindowComesBackWhenTheUserClosesTheDialogNotAtTheOwnersEnd)
{
    m_queue.OpenDialog();
    auto* dialog = dynamic_cast<CBatchProcDlg*>(m_queue.GetBatchDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_queue.IsBatchDialogOpen());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"min"}));
    EXPECT_EQ(m_queue.GetCommandTarget(), &m_host.target);

    // An unchanged queue with no batch running closes at once.
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(m_queue.GetBatchDialog(), nullptr);
    EXPECT_FALSE(m_queue.IsBatchDialogOpen());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"min", "restore"}));

    // The owner ends with the dialog open: the application that would show the main window
    // again is going.
    m_queue.OpenDialog();
    ASSERT_NE(m_queue.GetBatchDialog(), nullptr);
    m_queue.CloseDialog();
    EXPECT_EQ(m_queue.GetBatchDialog(), nullptr);
    EXPECT_FALSE(m_queue.IsBatchDialogOpen());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"min", "restore", "min"}));
}

TEST_F(CBatchQueueRunTest, AbortStopsTheBatchAndEndsTheSolverThroughTheHost)
{
    EXPECT_FALSE(m_queue.IsBatchStopped());
    m_queue.Abort();
    EXPECT_TRUE(m_queue.IsBatchStopped());
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"abort"}));
}
} // namespace

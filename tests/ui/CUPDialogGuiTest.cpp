// The progress dialog on the wxWidgets back end: reports reach the real widgets, and a worker
// cancelled mid-run has ended before DoModal returns, even when it finishes only after the
// dialog's termination wait.
#include "ui/CUPDialog.h"

#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace
{
struct CWork
{
    std::atomic<int> reports{0};
    std::atomic<bool> finished{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
};

/// Cancels after a few reports, as a user would, and lets the routine finish only once the
/// dialog's termination wait has passed.
class CCancellingDialog : public CUPDialog
{
public:
    CCancellingDialog(CWork& work, UPDialogRoutine routine)
        : CUPDialog(nullptr, routine, &work, "Working"), m_work(work)
    {
    }
    CString m_textAtTimer;

protected:
    LRESULT OnMessage(HWND, UINT message, WPARAM, LPARAM, BOOL) override
    {
        if (message == UPDM_SETPOS && ++m_positions == 3)
            AfxCallOnUiThread([this]
                              { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); });
        if (message == WM_TIMER && !m_released)
        {
            m_released = true;
            m_textAtTimer = GetDlgItemText(kTextId);
            m_work.release.set_value();
        }
        return 0;
    }

private:
    CWork& m_work;
    int m_positions = 0;
    bool m_released = false;
};

bool RunUntilStopped(const CUPDialogBlock& block)
{
    auto* work = static_cast<CWork*>(block.pUserData);
    int step = 0;
    while (!block.bTerminate)
    {
        CUPDialog::ReportProgress(block, "Working", step++ % 100);
        ++work->reports;
    }
    // The last step takes longer than the dialog's wait.
    work->released.wait();
    work->finished = true;
    return true;
}

TEST(CUPDialogGuiTest, CancelledWorkerEndsBeforeTheDialogReturns)
{
    ASSERT_TRUE(StartWxForTests());
    ASSERT_TRUE(dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get()));
    CWork work;
    CCancellingDialog dlg(work, RunUntilStopped);
    EXPECT_EQ(dlg.DoModal(), UPD_TERMINATED);
    EXPECT_TRUE(work.finished);
    EXPECT_GE(work.reports, 3);
    EXPECT_FALSE(dlg.IsWorkerRunning());
    EXPECT_EQ(dlg.m_textAtTimer, "Termination Complete ..Shutting Down !!");
}

bool Succeed(const CUPDialogBlock& block)
{
    CUPDialog::ReportProgress(block, "Done", 100);
    return true;
}

TEST(CUPDialogGuiTest, FinishedRoutineClosesTheDialogWithOk)
{
    ASSERT_TRUE(StartWxForTests());
    CUPDialog dlg(nullptr, Succeed, nullptr, "Working");
    EXPECT_EQ(dlg.DoModal(), IDOK);
}
} // namespace

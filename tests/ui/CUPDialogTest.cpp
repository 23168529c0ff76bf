// The progress dialog on the headless host: results of the routine, reports shown before the
// worker goes on, Cancel as a cooperative stop that the dialog waits out, and a dialog that
// allows no cancel.
#include "ui/CUPDialog.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace
{
/// What the routines of these tests share with the test.
struct CWork
{
    std::atomic<bool> started{false};
    std::atomic<int> reports{0};
    std::atomic<bool> sawStop{false};
    std::atomic<bool> finished{false};
    /// Shown messages counted by the dialog's hook when each report returned.
    std::vector<int> shownAfterReport;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::once_flag releasedOnce;

    /// Lets a held routine finish; harmless when it was released before.
    void Release()
    {
        std::call_once(releasedOnce, [this] { release.set_value(); });
    }
};

/// Releases the routine when a script ends, also when an assertion left it early, so a
/// failing test never leaves the dialog waiting for a routine that waits for the test.
struct CReleaseOnExit
{
    CWork& work;
    ~CReleaseOnExit() { work.Release(); }
};

/// Counts the reports the dialog has shown, on the user-interface thread.
class CCountingDialog : public CUPDialog
{
public:
    using CUPDialog::CUPDialog;
    std::atomic<int> m_shown{0};
    std::vector<CString> m_texts;

protected:
    LRESULT OnMessage(HWND, UINT message, WPARAM, LPARAM lParam, BOOL) override
    {
        if (message == UPDM_SETTEXT)
            m_texts.emplace_back(reinterpret_cast<const char*>(lParam));
        if (message == UPDM_SETTEXT || message == UPDM_SETPOS)
            ++m_shown;
        return 0;
    }
};

class CUPDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_host.Install(); }

    /// Runs the queued calls until the condition holds, waiting for the worker between rounds.
    void PumpUntil(const std::function<bool()>& done)
    {
        for (int round = 0; round < 2000 && !done(); ++round)
        {
            m_host.RunPending();
            if (!done())
                m_host.WaitForPending(10);
        }
        m_host.RunPending();
        ASSERT_TRUE(done());
    }
    /// A modal script that pumps until the dialog has ended by itself.
    void PumpToTheEnd()
    {
        m_host.OnModal(
            [this](CDialog& dlg)
            {
                auto& up = static_cast<CUPDialog&>(dlg);
                PumpUntil([&] { return up.GetEndResult() >= 0; });
            });
    }

    CHeadlessHost m_host;
};

bool Succeed(const CUPDialogBlock&)
{
    return true;
}
bool Fail(const CUPDialogBlock&)
{
    return false;
}
bool Throw(const CUPDialogBlock&)
{
    throw std::runtime_error("disk full");
}

TEST_F(CUPDialogTest, ResultFollowsTheRoutine)
{
    const struct
    {
        UPDialogRoutine routine;
        int expected;
    } cases[] = {{Succeed, IDOK}, {Fail, IDCANCEL}, {nullptr, IDCANCEL}, {Throw, IDCANCEL}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        CUPDialog dlg(nullptr, c.routine, nullptr, "Working");
        PumpToTheEnd();
        EXPECT_EQ(dlg.DoModal(), c.expected);
        EXPECT_FALSE(dlg.IsWorkerRunning());
    }
    CUPDialog dlg(nullptr, Throw, nullptr, "Working");
    PumpToTheEnd();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetWorkerFailure(), "disk full");
}

bool ReportTwice(const CUPDialogBlock& block)
{
    auto* work = static_cast<CWork*>(block.pUserData);
    auto* dialog = static_cast<CCountingDialog*>(block.pDialog);
    CUPDialog::ReportProgress(block, "Meshing", 40);
    work->shownAfterReport.push_back(dialog->m_shown);
    CUPDialog::ReportProgress(block, "Writing", 90);
    work->shownAfterReport.push_back(dialog->m_shown);
    return true;
}

TEST_F(CUPDialogTest, ReportsAreShownBeforeTheWorkerGoesOn)
{
    CWork work;
    CCountingDialog dlg(nullptr, ReportTwice, &work, "Building the grid");
    int position = -1;
    CString text;
    CString caption;
    m_host.OnModal(
        [&](CDialog& d)
        {
            caption = d.GetWindowText();
            PumpUntil([&] { return dlg.GetEndResult() >= 0; });
            text = d.GetDlgItemText(CUPDialog::kTextId);
            position = static_cast<int>(d.SendDlgItemMessage(CUPDialog::kProgressId, TBM_GETPOS));
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Each report returned only after its text and position were shown.
    EXPECT_EQ(work.shownAfterReport, (std::vector<int>{2, 4}));
    EXPECT_EQ(dlg.m_texts, (std::vector<CString>{"Meshing", "Writing"}));
    EXPECT_EQ(text, "Writing");
    EXPECT_EQ(position, 90);
    EXPECT_EQ(caption, "Building the grid");
}

/// Reports until asked to stop, tries one more report, then takes its time to finish (until
/// the test releases it).
bool RunUntilStopped(const CUPDialogBlock& block)
{
    auto* work = static_cast<CWork*>(block.pUserData);
    work->started = true;
    int step = 0;
    while (!block.bTerminate)
    {
        CUPDialog::ReportProgress(block, "Working", step++ % 100);
        ++work->reports;
    }
    work->sawStop = true;
    CUPDialog::ReportProgress(block, "late", 99);
    work->released.wait();
    work->finished = true;
    return true;
}

TEST_F(CUPDialogTest, CancelWaitsUntilTheRoutineHasEnded)
{
    CWork work;
    CCountingDialog dlg(nullptr, RunUntilStopped, &work, "Working");
    m_host.OnModal(
        [&](CDialog& d)
        {
            const CReleaseOnExit guard{work};
            PumpUntil([&] { return work.reports >= 3; });
            ASSERT_TRUE(CHeadlessHost::Click(d, IDCANCEL));
            EXPECT_EQ(d.GetDlgItemText(CUPDialog::kTextId), "Termination Initiated..");
            EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
            PumpUntil([&] { return work.sawStop.load(); });
            // The wait is over but the routine still runs: the dialog says so and stays.
            m_host.AdvanceTime(CUPDialog::kTerminationWaitMs);
            EXPECT_EQ(d.GetDlgItemText(CUPDialog::kTextId),
                      "Termination Complete ..Shutting Down !!");
            m_host.RunPending();
            EXPECT_EQ(dlg.GetEndResult(), -1);
            EXPECT_TRUE(dlg.IsWorkerRunning());
            // A second Cancel (or the close box) changes nothing.
            EXPECT_FALSE(CHeadlessHost::Click(d, IDCANCEL));
            d.SendMessage(WM_CLOSE);
            EXPECT_EQ(dlg.GetEndResult(), -1);
            const int shown = dlg.m_shown;
            work.Release();
            PumpUntil([&] { return dlg.GetEndResult() >= 0; });
            // The report made after the stop showed nothing.
            EXPECT_EQ(dlg.m_shown, shown);
        });
    EXPECT_EQ(dlg.DoModal(), UPD_TERMINATED);
    EXPECT_TRUE(work.finished);
    EXPECT_FALSE(dlg.IsWorkerRunning());
}

TEST_F(CUPDialogTest, LoopEndedFromOutsideStillWaitsForTheRoutine)
{
    // The host ends the loop (no script): the dialog asks the routine to stop and returns
    // only after it has (or without running it, when the stop came first).
    CWork work;
    work.Release();
    CUPDialog dlg(nullptr, RunUntilStopped, &work, "Working");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(work.finished, work.started);
    EXPECT_FALSE(dlg.IsWorkerRunning());
    // The dialog runs again with a fresh worker.
    CWork again;
    again.Release();
    CUPDialog second(nullptr, RunUntilStopped, &again, "Working");
    m_host.OnModal(
        [&](CDialog& d)
        {
            PumpUntil([&] { return again.reports >= 1; });
            d.SendMessage(WM_CLOSE);
            PumpUntil([&] { return second.GetEndResult() >= 0; });
        });
    EXPECT_EQ(second.DoModal(), UPD_TERMINATED);
    EXPECT_TRUE(again.finished);
}

bool WaitForRelease(const CUPDialogBlock& block)
{
    static_cast<CWork*>(block.pUserData)->released.wait();
    return true;
}

TEST_F(CUPDialogTest, WithoutCancelTheButtonAndCloseBoxStayOff)
{
    CWork work;
    CUPDialog dlg(nullptr, WaitForRelease, &work, "Working", FALSE);
    m_host.OnModal(
        [&](CDialog& d)
        {
            const CReleaseOnExit guard{work};
            EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->IsWindowEnabled());
            EXPECT_FALSE(CHeadlessHost::Click(d, IDCANCEL));
            d.SendMessage(WM_CLOSE);
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
            EXPECT_FALSE(dlg.GetBlock().bTerminate);
            work.Release();
            PumpUntil([&] { return dlg.GetEndResult() >= 0; });
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

} // namespace

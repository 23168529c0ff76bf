// CUPDialog: the modal "please wait" dialog of long computations. It shows a line of text, a
// progress bar and Cancel; the worker routine runs on a thread of its own, reports text and
// position synchronously to the user-interface thread and ends the dialog with its result.
// Cancel asks the routine to stop; the dialog ends only once the routine has returned, so no
// worker is ever left changing the model after the dialog is gone.
#pragma once

#include "platform/CThread.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CProgressCtrl.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

struct CUPDialogBlock;

/// The routine run on the worker thread; true for success.
using UPDialogRoutine = bool (*)(const CUPDialogBlock& block);

/// What the dialog hands its worker routine.
struct CUPDialogBlock
{
    /// The dialog's window while it is open.
    std::atomic<HWND> hDialog{nullptr};
    void* pUserData = nullptr;
    /// True while the routine runs.
    std::atomic<bool> bRunning{false};
    /// Set by Cancel: the routine looks at it between steps and returns early.
    std::atomic<bool> bTerminate{false};
    UPDialogRoutine pfnRoutine = nullptr;
    /// The dialog itself, through which reports reach the user-interface thread.
    class CUPDialog* pDialog = nullptr;
};

/// Messages between the worker and the dialog.
inline constexpr UINT UPDM_DISABLE_CANCEL = 2258;
inline constexpr UINT UPDM_ENABLE_CANCEL = 2259;
/// Posted by the worker: ends the dialog with wParam.
inline constexpr UINT UPDM_END = 2260;
inline constexpr UINT UPDM_SETPOS = 2261;
/// lParam points to the text (a const char*).
inline constexpr UINT UPDM_SETTEXT = 2262;
inline constexpr UINT UPDM_TERMINATE = 2263;

/// Results of DoModal beside IDOK (the routine succeeded) and IDCANCEL (it failed or never ran).
inline constexpr int UPD_THREAD_FAILED = 3;
inline constexpr int UPD_TERMINATED = 0x10002;

class CUPDialog : public CDialog
{
    DECLARE_DYNAMIC(CUPDialog)

public:
    static constexpr int kTextId = 1026;
    static constexpr int kProgressId = 1018;
    static constexpr int kCancelId = IDCANCEL;
    /// How long Cancel waits before it tells the user the routine is still shutting down.
    static constexpr UINT kTerminationWaitMs = 500;

    /// `templateId` 0 selects the built-in template. The caption is cut to 255 characters.
    CUPDialog(CWnd* pParent, UPDialogRoutine routine, void* pUserData, const char* caption,
              BOOL bAllowCancel = TRUE, UINT templateId = 0);
    /// Stops a routine still running: asks it to end and waits until it has.
    ~CUPDialog() override;

    /// Runs the dialog: 1 when the routine returned true, 2 when it returned false or never
    /// ran, 3 when the worker thread could not be started, 0x10002 when the user cancelled.
    /// Returns only after the routine has ended.
    INT_PTR DoModal() override;

    /// Called on the worker thread: shows the text, then the position, each only while the
    /// dialog is open and no stop was asked; waits until the dialog has shown them (or until
    /// a stop is asked, so a stopping worker never waits for a dialog that has stopped
    /// listening).
    static void ReportProgress(const CUPDialogBlock& block, const char* text, int position);

    const CUPDialogBlock& GetBlock() const { return m_block; }
    bool IsWorkerRunning() const { return m_block.bRunning; }
    /// The result the dialog ended with; -1 while it is open.
    int GetEndResult() const { return m_nEndResult; }
    /// The text of an exception that ended the routine (it then counts as failed).
    CString GetWorkerFailure() const;

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    /// Sees every message after the built-in handling; `handled` tells whether the dialog
    /// handled it itself. The default returns 0.
    virtual LRESULT OnMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled);
    const CDialogTemplate* GetDialogTemplate() override;

private:
    /// A call from the worker that waits until the user-interface thread has run it.
    struct CChannel
    {
        std::mutex mutex;
        std::condition_variable done;
        std::uint64_t posted = 0;
        std::uint64_t completed = 0;
        bool closed = false;
    };

    void Send(UINT message, WPARAM wParam, const CString& text) const;
    void CloseChannel();
    void StopWorker();
    void EnableCancel(bool enable);
    void RequestTermination();
    void EndWith(int result);
    void WorkerMain();

    CDialogTemplate m_builtIn;
    UINT m_nTemplateId;
    CProgressCtrl m_progress;
    CString m_caption;
    BOOL m_bAllowCancel;
    bool m_bCancelEnabled = true;
    int m_nEndResult = -1;
    bool m_bTerminationTimer = false;
    CUPDialogBlock m_block;
    std::shared_ptr<CChannel> m_channel;
    CThread m_thread;
    mutable std::mutex m_failureMutex;
    CString m_failure;
};

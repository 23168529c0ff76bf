// CUPDialog: the progress dialog, its worker thread and the synchronous reports between them.
#include "ui/CUPDialog.h"

#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <exception>

// Runs a routine on a worker thread while a modal dialog shows its progress and offers Cancel.
// OnInitDialog starts the worker; ReportProgress queues each update to the UI thread and blocks
// until it is handled or the channel closes. The worker finishes by posting UPDM_END with its
// result, or kWorkerEnded after a stop was asked, and EndWith closes the dialog. StopWorker raises
// bTerminate, closes the channel so a waiting worker wakes, and joins the thread. Each DoModal
// makes a new channel, so calls queued for an earlier run find theirs closed.
IMPLEMENT_DYNAMIC(CUPDialog, CDialog)

namespace
{
/// Posted by the worker when it ends after a stop was asked: the dialog may close now.
constexpr UINT kWorkerEnded = 2264;
constexpr UINT_PTR kTerminationTimer = 1;
constexpr int kMaxCaption = 255;

const char* const kTerminationInitiated = "Termination Initiated..";
const char* const kTerminationComplete = "Termination Complete ..Shutting Down !!";

/// Queues a message for a window; dropped when the window is gone by then.
void PostTo(HWND target, UINT message, WPARAM wParam)
{
    AfxCallOnUiThread(
        [target, message, wParam]
        {
            if (CWnd* wnd = CWnd::FromHandle(target))
                wnd->SendMessage(message, wParam, 0);
        });
}

// Used when no template id is given. The class finds its controls by these ids, so a resource
// template needs the same ones for the text, the bar and Cancel to respond.
CDialogTemplate MakeBuiltInTemplate()
{
    CDialogTemplate tpl;
    tpl.m_caption = "Please Wait..";
    tpl.m_size = CSize(187, 70);
    tpl.m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    CControlTemplate text;
    text.id = CUPDialog::kTextId;
    text.kind = EWndKind::Static;
    text.size = CSize(172, 8);
    text.fillWidth = true;
    text.row = 0;
    text.style = WS_CHILD | WS_VISIBLE;
    CControlTemplate bar;
    bar.id = CUPDialog::kProgressId;
    bar.kind = EWndKind::Progress;
    bar.size = CSize(172, 14);
    bar.fillWidth = true;
    bar.row = 1;
    bar.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
    tpl.m_controls = {text, bar};
    CControlTemplate cancel;
    cancel.id = CUPDialog::kCancelId;
    cancel.kind = EWndKind::Button;
    cancel.text = "&Cancel";
    cancel.size = CSize(50, 14);
    cancel.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    tpl.m_buttons = {cancel};
    return tpl;
}
} // namespace

CUPDialog::CUPDialog(CWnd* pParent, UPDialogRoutine routine, void* pUserData, const char* caption,
                     BOOL bAllowCancel, UINT templateId)
    : m_builtIn(MakeBuiltInTemplate()), m_nTemplateId(templateId), m_bAllowCancel(bAllowCancel)
{
    m_pParentWnd = pParent;
    m_nIDTemplate = templateId;
    const CString text(caption);
    m_caption = text.GetLength() > kMaxCaption ? text.Left(kMaxCaption) : text;
    m_block.pUserData = pUserData;
    m_block.pfnRoutine = routine;
    m_block.pDialog = this;
}

CUPDialog::~CUPDialog()
{
    // The worker uses this object's block, mutex and failure text, so it must be over before they
    // are destroyed.
    StopWorker();
}

const CDialogTemplate* CUPDialog::GetDialogTemplate()
{
    return m_nTemplateId ? CDialog::GetDialogTemplate() : &m_builtIn;
}

INT_PTR CUPDialog::DoModal()
{
    StopWorker();
    // Marks the run as not ended; EndWith and RequestTermination take a value of 0 or more as a
    // final result.
    m_nEndResult = -1;
    m_bCancelEnabled = true;
    m_bTerminationTimer = false;
    {
        const std::lock_guard lock(m_failureMutex);
        m_failure.Empty();
    }
    // Made before the modal loop, because OnInitDialog starts the worker and Send drops reports
    // when there is no channel.
    m_channel = std::make_shared<CChannel>();
    const INT_PTR result = CDialog::DoModal();
    // Whatever ended the loop, the routine must be over before the caller looks at what it
    // changed.
    StopWorker();
    return result;
}

CString CUPDialog::GetWorkerFailure() const
{
    const std::lock_guard lock(m_failureMutex);
    return m_failure;
}

BOOL CUPDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A template without a bar is accepted: m_progress stays unattached and position reports have
    // no effect.
    if (GetDlgItem(kProgressId) && !m_progress.GetSafeHwnd())
    {
        m_progress.SubclassDlgItem(kProgressId, this);
        m_progress.SetRange32(0, 100);
    }
    if (!m_bAllowCancel)
        SendMessage(UPDM_DISABLE_CANCEL);
    SetDlgItemText(kTextId, "");
    if (m_progress.GetSafeHwnd())
        m_progress.SetPos(0);
    SetWindowText(m_caption);
    // Set before the thread starts: with a null handle the worker could neither report nor post
    // its end, and the dialog would stay open.
    m_block.hDialog = m_hWnd;
    OnMessage(m_hWnd, WM_INITDIALOG, 0, 0, TRUE);
    if (!m_thread.Start([this](CThread&) { WorkerMain(); }))
        EndWith(UPD_THREAD_FAILED);
    return TRUE;
}

void CUPDialog::WorkerMain()
{
    m_block.bRunning = true;
    // Stays the result when there is no routine or it throws; GetWorkerFailure tells an exception
    // from a plain cancel.
    int result = IDCANCEL;
    if (!m_block.bTerminate && m_block.pfnRoutine)
    {
        // Exceptions stop here so that the end message below is still posted; the dialog waits for
        // it.
        try
        {
            result = m_block.pfnRoutine(m_block) ? IDOK : IDCANCEL;
        }
        catch (const std::exception& e)
        {
            const std::lock_guard lock(m_failureMutex);
            m_failure = e.what();
        }
        catch (...)
        {
            const std::lock_guard lock(m_failureMutex);
            m_failure = "unknown exception";
        }
    }
    // Cleared before posting, so a Cancel arriving in between finds no routine running and closes
    // the dialog at once.
    m_block.bRunning = false;
    const HWND dialog = m_block.hDialog;
    if (!dialog)
        return;
    if (!m_block.bTerminate)
        PostTo(dialog, UPDM_END, static_cast<WPARAM>(result));
    else
        PostTo(dialog, kWorkerEnded, 0);
}

void CUPDialog::ReportProgress(const CUPDialogBlock& block, const char* text, int position)
{
    const CUPDialog* dialog = block.pDialog;
    if (!dialog || !block.hDialog || block.bTerminate)
        return;
    dialog->Send(UPDM_SETTEXT, 0, CString(text));
    // Tested again because the first Send blocks, and a Cancel may come during that wait.
    if (!block.hDialog || block.bTerminate)
        return;
    dialog->Send(UPDM_SETPOS, static_cast<WPARAM>(position), CString());
}

void CUPDialog::Send(UINT message, WPARAM wParam, const CString& text) const
{
    const std::shared_ptr<CChannel> channel = m_channel;
    const HWND target = m_block.hDialog;
    if (!channel || !target)
        return;
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(channel->mutex);
        if (channel->closed)
            return;
        // Each report takes the next number, and completed holds the highest one handled: with
        // ticket 3 posted and completed at 2, the worker waits until 3 is done.
        ticket = ++channel->posted;
    }
    AfxCallOnUiThread(
        [channel, target, message, wParam, text, ticket]
        {
            {
                // Closing happens on this thread too, so a call that finds the channel open
                // runs while the window still exists.
                const std::lock_guard lock(channel->mutex);
                if (channel->closed)
                    return;
            }
            // Sent with the mutex released: handling the message may close the channel, which
            // locks the same mutex.
            if (CWnd* wnd = CWnd::FromHandle(target))
                wnd->SendMessage(message, wParam, reinterpret_cast<LPARAM>(text.GetString()));
            {
                const std::lock_guard lock(channel->mutex);
                channel->completed = std::max(channel->completed, ticket);
            }
            channel->done.notify_all();
        });
    std::unique_lock lock(channel->mutex);
    // A closed channel must also end the wait, since a queued call that finds it closed returns
    // without completing its ticket, and StopWorker would then join a thread that never wakes.
    channel->done.wait(lock, [&] { return channel->completed >= ticket || channel->closed; });
}

void CUPDialog::CloseChannel()
{
    if (const std::shared_ptr<CChannel> channel = m_channel)
    {
        {
            const std::lock_guard lock(channel->mutex);
            // Set under the mutex, so a worker between testing its condition and falling asleep
            // cannot miss the wake-up.
            channel->closed = true;
        }
        channel->done.notify_all();
    }
}

void CUPDialog::StopWorker()
{
    m_block.bTerminate = true;
    CloseChannel();
    // Cooperative: the routine sees the flag at its next step. It is never killed, since a
    // routine killed mid-step would leave the model half changed.
    m_thread.Join();
    m_block.hDialog = nullptr;
    m_block.bRunning = false;
    // Lowered only after the join; earlier, a routine that had not yet looked at the flag would
    // miss the stop.
    m_block.bTerminate = false;
}

void CUPDialog::EnableCancel(bool enable)
{
    m_bCancelEnabled = enable;
    if (CWnd* cancel = GetDlgItem(kCancelId))
        cancel->EnableWindow(enable);
}

void CUPDialog::OnCancel()
{
    // The close box and Escape come here too; both are off while Cancel is disabled.
    if (m_bCancelEnabled)
        SendMessage(UPDM_TERMINATE);
}

void CUPDialog::RequestTermination()
{
    if (m_block.bTerminate || m_nEndResult >= 0)
        return;
    m_block.bTerminate = true;
    // A worker waiting for a report to be shown must not wait for a dialog that will not
    // show it.
    CloseChannel();
    SetDlgItemText(kTextId, kTerminationInitiated);
    EnableCancel(false);
    // A running routine keeps the dialog open until it returns and kWorkerEnded arrives. The timer
    // does not force an end: it fires once and changes the text if the routine is still busy.
    if (m_block.bRunning)
    {
        SetTimer(kTerminationTimer, kTerminationWaitMs);
        m_bTerminationTimer = true;
    }
    else
    {
        EndWith(UPD_TERMINATED);
    }
}

void CUPDialog::EndWith(int result)
{
    // The first result stands; an end message that arrives later cannot replace it.
    if (m_nEndResult >= 0)
        return;
    m_nEndResult = result;
    if (m_bTerminationTimer)
    {
        KillTimer(kTerminationTimer);
        m_bTerminationTimer = false;
    }
    // Closed before the dialog ends, so reports still in the queue are skipped and a waiting
    // worker is let go.
    CloseChannel();
    EndDialog(result);
}

LRESULT CUPDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    BOOL handled = TRUE;
    LRESULT result = TRUE;
    switch (message)
    {
    case UPDM_DISABLE_CANCEL:
        EnableCancel(false);
        break;
    case UPDM_ENABLE_CANCEL:
        EnableCancel(true);
        break;
    case UPDM_END:
        // A result that crossed a Cancel is dropped: the dialog ends as cancelled.
        if (!m_block.bTerminate)
            EndWith(static_cast<int>(wParam));
        break;
    case UPDM_SETPOS:
        if (m_progress.GetSafeHwnd())
            m_progress.SetPos(static_cast<int>(wParam));
        break;
    case UPDM_SETTEXT:
        SetDlgItemText(kTextId, lParam ? reinterpret_cast<const char*>(lParam) : "");
        break;
    case UPDM_TERMINATE:
        RequestTermination();
        break;
    case kWorkerEnded:
        if (m_block.bTerminate)
            EndWith(UPD_TERMINATED);
        break;
    case WM_TIMER:
        if (wParam == kTerminationTimer && m_bTerminationTimer)
        {
            KillTimer(kTerminationTimer);
            m_bTerminationTimer = false;
            if (m_block.bRunning)
                SetDlgItemText(kTextId, kTerminationComplete);
            else
                EndWith(UPD_TERMINATED);
        }
        else
        {
            handled = FALSE;
        }
        break;
    default:
        handled = FALSE;
        break;
    }
    if (!handled)
        result = CDialog::WindowProc(message, wParam, lParam);
    // The hook saw the opening already, before the worker started.
    if (message == WM_INITDIALOG)
        return result;
    const LRESULT hook = OnMessage(m_hWnd, message, wParam, lParam, handled);
    // The hook sees messages after they were processed and can change the result only of those not
    // handled above: there a hook value of 5 replaces the base result, while 0 keeps it.
    return handled ? TRUE : (hook ? hook : result);
}

LRESULT CUPDialog::OnMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL handled)
{
    (void)hDlg;
    (void)message;
    (void)wParam;
    (void)lParam;
    (void)handled;
    return 0;
}

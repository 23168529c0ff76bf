// The terminate request: a signal flag looked at by a timer of the wx application.
#include "platform/wx/WxTerminateRequest.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include <dlfcn.h>

namespace
{
volatile std::sig_atomic_t g_terminateRequested = 0;
bool g_handlersInstalled = false;

extern "C" void OnTerminateSignal(int)
{
    g_terminateRequested = 1;
}

/// The toolkit's message boxes (and a few other native dialogs) run a loop of the toolkit's
/// own, which the wx dialog cannot end: the box gets the answer of its close box directly.
/// The functions are looked up in the running program, which has them from the toolkit.
void AnswerNativeDialogAsClosed(wxDialog& dialog)
{
    using TTypeFunction = unsigned long (*)();
    using TIsA = int (*)(void*, unsigned long);
    using TResponse = void (*)(void*, int);
    static const auto dialogType =
        reinterpret_cast<TTypeFunction>(::dlsym(RTLD_DEFAULT, "gtk_dialog_get_type"));
    static const auto isA =
        reinterpret_cast<TIsA>(::dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    static const auto respond =
        reinterpret_cast<TResponse>(::dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    // The toolkit's answer when the box's window is closed.
    constexpr int kResponseDeleteEvent = -4;
    void* const widget = dialog.GetHandle();
    if (widget && dialogType && isA && respond && isA(widget, dialogType()))
        respond(widget, kResponseDeleteEvent);
}

/// The modal dialogs open now, innermost last, and those already asked to close.
class CModalDialogs : public wxModalDialogHook
{
public:
    int Enter(wxDialog* dialog) override
    {
        m_open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        std::erase(m_open, dialog);
        std::erase(m_asked, dialog);
    }
    bool IsAnyOpen() const { return !m_open.empty(); }
    /// Closes the innermost dialog as its close box would, once: a dialog that refuses (it
    /// asks first) is left to the box it shows, which is closed in its turn.
    void CloseInnermost()
    {
        wxDialog* const dialog = m_open.back();
        if (std::find(m_asked.begin(), m_asked.end(), dialog) != m_asked.end())
            return;
        // A dialog of the toolkit's own loop has its window only once that loop runs.
        if (!dialog->IsModal() && !dialog->GetHandle())
            return;
        m_asked.push_back(dialog);
        if (dialog->IsModal())
            dialog->Close();
        else
            AnswerNativeDialogAsClosed(*dialog);
    }

private:
    std::vector<wxDialog*> m_open;
    std::vector<wxDialog*> m_asked;
};

class CTerminateTimer : public wxTimer
{
public:
    void Notify() override;

    CModalDialogs m_dialogs;
    wxFrame* m_frame = nullptr;
    bool m_closing = false;
};

std::unique_ptr<CTerminateTimer> g_watch;

void CTerminateTimer::Notify()
{
    if (!g_terminateRequested || m_closing)
        return;
    if (m_dialogs.IsAnyOpen())
    {
        m_dialogs.CloseInnermost();
        return;
    }
    // The start-up still runs (it goes on once its box is answered, and ends the program or
    // reaches the loop), or a loop of its own (a menu being tracked) still uses the windows.
    if (!wxTheApp->IsMainLoopRunning() || wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop())
        return;
    m_closing = true;
    if (m_frame)
        m_frame->Close(true);
    else
        wxTheApp->ExitMainLoop();
}
} // namespace

void InstallTerminateRequestHandlers()
{
    g_handlersInstalled = true;
    std::signal(SIGTERM, &OnTerminateSignal);
    std::signal(SIGINT, &OnTerminateSignal);
    std::signal(SIGHUP, &OnTerminateSignal);
}

bool IsTerminateRequested()
{
    return g_terminateRequested != 0;
}

void StartTerminateRequestWatch()
{
    if (!g_handlersInstalled || g_watch)
        return;
    g_watch = std::make_unique<CTerminateTimer>();
    g_watch->m_dialogs.Register();
    g_watch->Start(250);
}

void StopTerminateRequestWatch()
{
    if (!g_watch)
        return;
    g_watch->Stop();
    g_watch->m_dialogs.Unregister();
    g_watch.reset();
}

void WatchTerminateRequest(wxFrame* frame)
{
    StartTerminateRequestWatch();
    if (!g_watch)
        return;
    g_watch->m_frame = frame;
    // A frame that goes before the request leaves the program to end by itself.
    frame->Bind(wxEVT_DESTROY,
                [frame](wxWindowDestroyEvent& event)
                {
                    event.Skip();
                    if (g_watch && event.GetEventObject() == frame && g_watch->m_frame == frame)
                        g_watch->m_frame = nullptr;
                });
}

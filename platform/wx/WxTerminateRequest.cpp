// The terminate request: a signal flag looked at by a timer of the main frame.
#include "platform/wx/WxTerminateRequest.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <csignal>

namespace
{
volatile std::sig_atomic_t g_terminateRequested = 0;

extern "C" void OnTerminateSignal(int)
{
    g_terminateRequested = 1;
}
} // namespace

void InstallTerminateRequestHandlers()
{
    std::signal(SIGTERM, &OnTerminateSignal);
    std::signal(SIGINT, &OnTerminateSignal);
    std::signal(SIGHUP, &OnTerminateSignal);
}

void WatchTerminateRequest(wxFrame* frame)
{
    auto* timer = new wxTimer(frame);
    frame->Bind(wxEVT_TIMER,
                [frame, timer](wxTimerEvent&)
                {
                    if (!g_terminateRequested)
                        return;
                    // Under a modal dialog (a message box of the start-up, say) the frame is
                    // closed once the dialog's own loop has ended: closing it under the
                    // dialog would pull the window away from code that still uses it.
                    if (!wxTheApp->IsMainLoopRunning() ||
                        wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop())
                        return;
                    timer->Stop();
                    frame->Close(true);
                });
    // The timer is not the frame's child: it goes with the frame, or its next event would
    // reach a frame that is gone.
    frame->Bind(wxEVT_DESTROY,
                [frame, timer](wxWindowDestroyEvent& event)
                {
                    event.Skip();
                    if (event.GetEventObject() == frame)
                    {
                        timer->Stop();
                        delete timer;
                    }
                });
    timer->Start(250);
}

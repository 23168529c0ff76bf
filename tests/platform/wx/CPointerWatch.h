// Moving the pointer in display tests so that a click made through the display lands where it
// is meant to: a watch that waits until a toolkit window has seen the pointer arrive, and the
// screen point of a layer window's client point.
#pragma once

#include "platform/window/CWnd.h"

#include "tests/platform/wx/WxTestApp.h"

#include <wx/uiaction.h>
#include <wx/window.h>

/// The screen point of a client point of a layer window.
inline wxPoint ScreenPointOf(CWnd& wnd, CPoint client)
{
    wnd.ClientToScreen(&client);
    return wxPoint(client.x, client.y);
}

/// Watches the pointer over one toolkit window. A click the display delivers before the window
/// takes input is lost, so a test moves the pointer first and clicks once the window has seen
/// it arrive. The watch must not outlive the window.
class CPointerWatch
{
public:
    explicit CPointerWatch(wxWindow& window) : m_window(window)
    {
        m_window.Bind(wxEVT_MOTION, &CPointerWatch::OnMotion, this);
    }
    ~CPointerWatch() { m_window.Unbind(wxEVT_MOTION, &CPointerWatch::OnMotion, this); }
    CPointerWatch(const CPointerWatch&) = delete;
    CPointerWatch& operator=(const CPointerWatch&) = delete;

    /// Moves the pointer to the screen point; true once the window has seen it there.
    bool MoveTo(wxUIActionSimulator& input, wxPoint screen)
    {
        // The display reports no motion to where the pointer already is, and a test before
        // this one in the process may have left it just there: it steps aside first. A motion
        // the window misses (it took input a moment late on a busy machine) is not told again:
        // the pointer steps aside and comes back until the window has seen it.
        const wxPoint aside = screen + wxPoint(screen.x > 0 ? -1 : 1, 0);
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            if (wxGetMousePosition() == screen)
            {
                input.MouseMove(aside);
                if (!WaitFor([&] { return wxGetMousePosition() == aside; }, 5))
                    continue;
            }
            input.MouseMove(screen);
            if (WaitFor([&] { return m_window.ClientToScreen(m_seen) == screen; }, 3))
                return true;
        }
        return false;
    }

private:
    void OnMotion(wxMouseEvent& event)
    {
        m_seen = event.GetPosition();
        event.Skip();
    }

    wxWindow& m_window;
    wxPoint m_seen{-1, -1};
};

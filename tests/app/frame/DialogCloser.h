// The modal dialogs a GUI test's program session opens, answered in order from a timer: each
// expected by its title, looked at once shown, then closed with one of its buttons.
#pragma once

#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/wx.h>

#include <functional>
#include <vector>

/// Saves the dialog as the screen shows it, when the pictures are kept for looking at.
inline void Capture(wxWindow& window, const char* name)
{
    if (const auto path = KeptPicturePath(name))
        CaptureWindow(window, path->c_str());
}

/// Answers the modal dialogs the session opens, in order: each expected by its title, looked
/// at once it has been shown for a few event rounds, then closed with one of its buttons.
/// The buttons are pressed after the timer's event, so a button that opens a dialog of its
/// own leaves the timer free to answer that one too.
class CDialogCloser
{
public:
    struct TStep
    {
        wxString title;
        std::function<void(wxDialog&)> look;
        int press;
    };

    CDialogCloser()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
        m_timer.Start(20);
    }
    ~CDialogCloser() { m_timer.Stop(); }

    void Expect(const wxString& title, int press, std::function<void(wxDialog&)> look = {})
    {
        m_steps.push_back({title, std::move(look), press});
    }
    bool Done() const { return m_next == m_steps.size(); }
    std::vector<wxString> m_seen;

private:
    void Tick()
    {
        wxDialog* dialog = TopModal();
        if (!dialog || dialog == m_pressed)
            return;
        // Once it has painted, and a few rounds later, so that the display shows it.
        if (dialog != m_watched)
        {
            m_watched = dialog;
            m_painted = false;
            m_rounds = 0;
            dialog->Bind(wxEVT_PAINT,
                         [this, dialog](wxPaintEvent& event)
                         {
                             if (dialog == m_watched)
                                 m_painted = true;
                             event.Skip();
                         });
            dialog->Refresh();
        }
        if (!m_painted || ++m_rounds < 50)
            return;
        m_rounds = 0;
        m_watched = nullptr;
        m_seen.push_back(dialog->GetTitle());
        int press = IDCANCEL;
        if (m_next < m_steps.size())
        {
            const TStep& step = m_steps[m_next++];
            EXPECT_EQ(dialog->GetTitle(), step.title);
            if (dialog->GetTitle() == step.title)
            {
                if (step.look)
                    step.look(*dialog);
                press = step.press;
            }
        }
        else
            ADD_FAILURE() << "an unexpected dialog: " << dialog->GetTitle();
        m_pressed = dialog;
        wxTheApp->CallAfter(
            [this, dialog, press]
            {
                wxWindow* button = dialog->FindWindow(press);
                if (button && button->IsEnabled())
                {
                    wxCommandEvent click(wxEVT_BUTTON, press);
                    click.SetEventObject(button);
                    button->GetEventHandler()->ProcessEvent(click);
                }
                else
                {
                    ADD_FAILURE() << "no button " << press << " in " << dialog->GetTitle();
                    dialog->EndModal(IDCANCEL);
                }
                m_pressed = nullptr;
            });
    }

    wxTimer m_timer;
    std::vector<TStep> m_steps;
    std::size_t m_next = 0;
    int m_rounds = 0;
    wxDialog* m_pressed = nullptr;
    wxDialog* m_watched = nullptr;
    bool m_painted = false;
};

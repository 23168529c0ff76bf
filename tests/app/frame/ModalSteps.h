// Acts on the program's modal dialogs as they open, for the GUI tests: each dialog that opens
// gets the next step once its modal loop runs; the step closes it. A step that stops early (a
// failed assertion returns from it) leaves its dialog open: the hook then closes it with Cancel
// and reports it, so that the test fails instead of waiting for ever in the modal loop.
#pragma once

#include "tests/app/frame/MainFrameGuiSession.h"

#include <wx/modalhook.h>

#include <functional>
#include <vector>

class CModalSteps : public wxModalDialogHook
{
public:
    explicit CModalSteps(std::vector<std::function<void(wxDialog&)>> steps)
        : m_steps(std::move(steps))
    {
        Register();
    }
    ~CModalSteps() override { Unregister(); }
    /// How many dialogs have been given their step.
    std::size_t Taken() const { return m_next; }

protected:
    int Enter(wxDialog* shown) override
    {
        if (m_next < m_steps.size())
        {
            const std::size_t step = m_next++;
            wxTheApp->CallAfter(
                [this, shown, step]
                {
                    Pump();
                    m_steps[step](*shown);
                    // A close the step asked for may come a few events later.
                    if (shown->IsModal() && !WaitFor([shown] { return !shown->IsModal(); }, 10))
                    {
                        ADD_FAILURE()
                            << "step " << step << " left its dialog \""
                            << shown->GetTitle().ToStdString() << "\" open: closed with Cancel";
                        shown->EndModal(wxID_CANCEL);
                    }
                });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::function<void(wxDialog&)>> m_steps;
    std::size_t m_next = 0;
};

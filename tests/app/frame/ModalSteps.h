// Acts on the program's modal dialogs as they open, for the GUI tests: each dialog that opens
// gets the next step once its modal loop runs; the step closes it.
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
                });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::function<void(wxDialog&)>> m_steps;
    std::size_t m_next = 0;
};

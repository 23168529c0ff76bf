// CPanelViewStates: one state per panel, chosen back by view kind within its frame.
#include "app/frame/CPanelViewStates.h"

#include "app/frame/IPanelView.h"

#include "views/CViewUndoState.h"

#include <memory>

// Asks the callback for the panels afresh on each save or restore, saves one state per slot in
// panel order, and restores by view kind within each frame's group of four.
CPanelViewStates::CPanelViewStates(std::function<TPanels()> panels) : m_panels(std::move(panels))
{
}

void CPanelViewStates::SaveViewStates(const CSorvikDoc&, ViewStateList& states)
{
    for (IPanelView* panel : m_panels())
    {
        // A null panel still adds a state, so the second frame's states stay four places after the
        // first's.
        auto state = std::make_unique<CViewUndoState>();
        if (panel)
            (void)panel->SaveViewState(*state);
        states.push_back(std::move(state));
    }
}

void CPanelViewStates::RestoreViewStates(CSorvikDoc&, const ViewStateList& states)
{
    constexpr std::size_t kFramePanels = 4;
    const TPanels panels = m_panels();
    for (std::size_t i = 0; i < panels.size(); ++i)
    {
        IPanelView* panel = panels[i];
        if (!panel)
            continue;
        // Integer division finds the group's start: panel 6 gives 6 / 4 * 4 = 4, so states 4 to 7
        // are searched, fewer if the list is shorter.
        const std::size_t first = i / kFramePanels * kFramePanels;
        for (std::size_t s = first; s < first + kFramePanels && s < states.size(); ++s)
        {
            const auto* state = dynamic_cast<const CViewUndoState*>(states[s].get());
            if (state && state->m_nViewKind == panel->GetViewKind())
            {
                panel->RestoreViewState(*state);
                // Without this, a later state of the same kind would overwrite the first match.
                break;
            }
        }
    }
}

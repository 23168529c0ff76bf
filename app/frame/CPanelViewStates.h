// CPanelViewStates: the cameras of the main window's four panels, and of the second window's,
// as the document keeps them in configuration files. The main frame registers it while it
// lives.
#pragma once

#include "document/IViewStates.h"

#include <array>
#include <functional>

class IPanelView;

class CPanelViewStates : public IViewStates
{
public:
    /// The panels' views of both frames: the main window's panels 0..3, then the second
    /// window's; null where a panel has no view or the frame is not open.
    using TPanels = std::array<IPanelView*, 8>;

    explicit CPanelViewStates(std::function<TPanels()> panels);

    void SaveViewStates(const CSorvikDoc& document, ViewStateList& states) override;
    /// Each panel takes the first of its frame's four states whose view kind is its own.
    void RestoreViewStates(CSorvikDoc& document, const ViewStateList& states) override;

private:
    std::function<TPanels()> m_panels;
};

// IPanelBackground: how a window tells the controls that paint themselves on it which
// background it shows. Embedded dialog panels implement it; a unit label asks its parent.
#pragma once

class IPanelBackground
{
public:
    virtual ~IPanelBackground() = default;

    /// True when the window paints in the system window colour (COLOR_WINDOW) rather than
    /// the dialog face colour (COLOR_BTNFACE).
    virtual bool HasWindowBackground() const = 0;
};

// IPageSetup: the page set-up of the prints that follow: paper, orientation, margins and
// printer, chosen in the toolkit's own dialog and kept by the back end for the next print.
// The window layer's toolkit back end registers it; headless, there is no dialog to show.
#pragma once

#include "platform/TRegistry.h"

class CWndPeer;

class IPageSetup
{
public:
    virtual ~IPageSetup() = default;
    /// Shows the toolkit's page set-up over `owner` (may be null). What the user chose is
    /// kept for the prints that follow; false on Cancel, with nothing changed.
    virtual bool RunPageSetup(CWndPeer* owner) = 0;
};

template <> IPageSetup& TRegistry<IPageSetup>::Headless();

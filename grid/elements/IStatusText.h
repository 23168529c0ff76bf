// IStatusText: the main window's status line as the solver preparation reaches it, for the
// progress of long steps (the radiation surfaces). The application registers it at start-up;
// without a main window (batch runs, tests) the headless default shows nothing.
#pragma once

#include "platform/TRegistry.h"

class IStatusText
{
public:
    virtual ~IStatusText() = default;
    /// Shows the text in the status line's first pane and redraws it at once; null or an
    /// empty text empties the pane.
    virtual void ShowStatusText(const char* text) = 0;

protected:
    IStatusText() = default;
    IStatusText(const IStatusText&) = default;
    IStatusText& operator=(const IStatusText&) = default;
};

template <> IStatusText& TRegistry<IStatusText>::Headless();

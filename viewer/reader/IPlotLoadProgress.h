// IPlotLoadProgress: where the plot-file reader shows how far it got, and learns that the user
// cancelled. The viewer's progress window implements it; a load without one shows nothing.
#pragma once

#include "platform/CString.h"

class IPlotLoadProgress
{
public:
    virtual ~IPlotLoadProgress() = default;
    virtual void SetText(const CString& text) = 0;
    /// Shows `percent` (0..100) and lets the window handle its messages; false when the user
    /// pressed Cancel.
    [[nodiscard]] virtual bool SetPercent(int percent) = 0;
};

// IModelCheckHost: what the model check needs of the application above it: the main window's
// status line, which shows the numbers of conflicts and warnings, and the "Large Model
// Rendering" preference, under which the preprocessed model builds no outline edges. The
// application registers its own; headless there is no status line and the preference is off.
#pragma once

#include "platform/TRegistry.h"

class IModelCheckHost
{
public:
    /// Shows the counts of the last check on the status line; false without one.
    virtual bool ShowModelCheckCount(int conflicts, int warnings) = 0;
    /// Lets the status line repaint.
    virtual void InvalidateStatusLine() = 0;
    /// Whether the "Large Model Rendering" preference is on.
    virtual bool IsLargeModelRendering() const = 0;

protected:
    IModelCheckHost() = default;
    IModelCheckHost(const IModelCheckHost&) = default;
    IModelCheckHost& operator=(const IModelCheckHost&) = default;
    ~IModelCheckHost() = default;
};

/// Headless: no status line; the preference is off.
template <> IModelCheckHost& TRegistry<IModelCheckHost>::Headless();

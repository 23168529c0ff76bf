// IPlotProgressHost: where the viewer's document gets the progress window it shows while a
// plot file loads. The window layer registers the progress dialog; headless, a load shows no
// progress and cannot be cancelled.
#pragma once

#include "platform/TRegistry.h"

#include <memory>

class IPlotLoadProgress;

class IPlotProgressHost
{
public:
    virtual ~IPlotProgressHost() = default;
    /// A new progress window, shown; null when there is none to show.
    virtual std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() = 0;
};

template <> IPlotProgressHost& TRegistry<IPlotProgressHost>::Headless();

// IPlotProgressHost: where the viewer's document gets the progress window it shows while a
// plot file loads (CPlotProgressHost, the progress dialog on the window layer). The program
// hands one to each document it makes; a document without one shows no progress.
#pragma once

#include <memory>

class IPlotLoadProgress;

class IPlotProgressHost
{
public:
    virtual ~IPlotProgressHost() = default;
    /// A new progress window, shown; null when there is none to show.
    virtual std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() = 0;
};

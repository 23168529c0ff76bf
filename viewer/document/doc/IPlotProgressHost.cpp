// IPlotProgressHost: the headless default shows no progress.
#include "viewer/document/doc/IPlotProgressHost.h"

#include "viewer/document/reader/IPlotLoadProgress.h"

namespace
{

// Answers headless requests with one shared host that hands out no window.
class CNoProgressHost : public IPlotProgressHost
{
public:
    std::unique_ptr<IPlotLoadProgress> ShowLoadProgress() override { return nullptr; }
};

} // namespace

template <> IPlotProgressHost& TRegistry<IPlotProgressHost>::Headless()
{
    // Static, because the returned reference must outlive this call.
    static CNoProgressHost host;
    return host;
}

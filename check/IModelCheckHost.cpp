// The headless default of the model check's host.
#include "check/IModelCheckHost.h"

namespace
{
class CNoModelCheckHost : public IModelCheckHost
{
public:
    bool ShowModelCheckCount(int, int) override { return false; }
    void InvalidateStatusLine() override {}
    bool IsLargeModelRendering() const override { return false; }
};
} // namespace

template <> IModelCheckHost& TRegistry<IModelCheckHost>::Headless()
{
    static CNoModelCheckHost none;
    return none;
}

// The headless page set-up: no dialog, so every request ends as a Cancel would.
#include "platform/window/IPageSetup.h"

namespace
{
class CHeadlessPageSetup : public IPageSetup
{
public:
    bool RunPageSetup(CWndPeer* /*owner*/) override { return false; }
};
} // namespace

template <> IPageSetup& TRegistry<IPageSetup>::Headless()
{
    static CHeadlessPageSetup setup;
    return setup;
}

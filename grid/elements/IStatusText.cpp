// The headless default of the status line: nothing to show it in.
#include "grid/elements/IStatusText.h"

namespace
{
class CNoStatusText : public IStatusText
{
public:
    void ShowStatusText(const char* /*text*/) override {}
};
} // namespace

template <> IStatusText& TRegistry<IStatusText>::Headless()
{
    static CNoStatusText none;
    return none;
}

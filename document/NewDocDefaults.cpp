// Registration of the default document settings new projects start from.
#include "document/NewDocDefaults.h"

namespace
{
const TNewDocDefaults* g_defaults = nullptr;
} // namespace

const TNewDocDefaults* SetNewDocDefaults(const TNewDocDefaults* defaults)
{
    const TNewDocDefaults* const previous = g_defaults;
    g_defaults = defaults;
    return previous;
}

const TNewDocDefaults& GetNewDocDefaults()
{
    static const TNewDocDefaults factory;
    return g_defaults ? *g_defaults : factory;
}

// Registration of the texture lookup and its headless default.
#include "model/looks/ITextureLookup.h"

namespace
{
// Routes texture lookups to one registered, unowned object, or to a static fallback while none is
// set. The setter hands back the raw earlier pointer, so null round-trips as the fallback.
class CHeadlessTextureLookup : public ITextureLookup
{
public:
    ITexture* FindTexture(const CString&) override { return nullptr; }
};

CHeadlessTextureLookup g_headless;
ITextureLookup* g_lookup = nullptr;
} // namespace

ITextureLookup* SetTextureLookup(ITextureLookup* lookup)
{
    ITextureLookup* const previous = g_lookup;
    g_lookup = lookup;
    return previous;
}

ITextureLookup& GetTextureLookup()
{
    return g_lookup ? *g_lookup : g_headless;
}

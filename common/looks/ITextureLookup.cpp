// The headless default of the texture lookup.
#include "common/looks/ITextureLookup.h"

namespace
{
class CHeadlessTextureLookup : public ITextureLookup
{
public:
    ITexture* FindTexture(const CString&) override { return nullptr; }
};
} // namespace

template <> ITextureLookup& TRegistry<ITextureLookup>::Headless()
{
    static CHeadlessTextureLookup lookup;
    return lookup;
}

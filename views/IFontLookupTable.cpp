// The headless font table: no fonts.
#include "views/IFontLookupTable.h"

namespace
{
class CNoFonts : public IFontLookupTable
{
public:
    const TFontChoice* GetFont(int) const override { return nullptr; }
};
} // namespace

template <> const IFontLookupTable& TRegistry<const IFontLookupTable>::Headless()
{
    static const CNoFonts none;
    return none;
}

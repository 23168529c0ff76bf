// The headless default of the application's colour table.
#include "common/looks/IColorLookupTable.h"

namespace
{
class CHeadlessColorLookupTable : public IColorLookupTable
{
public:
    COLORREF GetColor(int colorId) const override
    {
        return colorId == kColorIdNewObject ? kDefaultNewObjectColor : 0;
    }
};
} // namespace

template <> const IColorLookupTable& TRegistry<const IColorLookupTable>::Headless()
{
    static const CHeadlessColorLookupTable table;
    return table;
}

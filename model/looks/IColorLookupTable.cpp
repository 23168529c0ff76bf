// Registration of the application's colour table and its headless default.
#include "model/looks/IColorLookupTable.h"

namespace
{
// Keeps one process-wide pointer to the registered colour table, which is not owned here, and
// falls back to a static table while it is null. Setting returns the earlier pointer, so a caller
// can restore it.
class CHeadlessColorLookupTable : public IColorLookupTable
{
public:
    COLORREF GetColor(int colorId) const override
    {
        return colorId == kColorIdNewObject ? kDefaultNewObjectColor : 0;
    }
};

const CHeadlessColorLookupTable g_headless;
const IColorLookupTable* g_table = nullptr;
} // namespace

const IColorLookupTable* SetColorLookupTable(const IColorLookupTable* table)
{
    const IColorLookupTable* const previous = g_table;
    g_table = table;
    return previous;
}

const IColorLookupTable& GetColorLookupTable()
{
    return g_table ? *g_table : g_headless;
}

// The headless default of the object-grid factory, which makes no grids.
#include "model/IObjectGrid.h"

namespace
{
class CNoGridFactory : public IObjectGridFactory
{
public:
    IObjectGrid* CreateObjectGrid(CGroupObj*, int) const override { return nullptr; }
    const CRuntimeClass* GetObjectGridClass() const override { return nullptr; }
    IObjectGrid* AsObjectGrid(CObject*) const override { return nullptr; }
};
} // namespace

template <> IObjectGridFactory& TRegistry<IObjectGridFactory>::Headless()
{
    static CNoGridFactory factory;
    return factory;
}

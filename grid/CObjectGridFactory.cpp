// The object-grid factory of the grid library.
#include "grid/CObjectGridFactory.h"

#include "grid/lines/CObjectGrid.h"

// Each call allocates a new grid that the factory keeps no pointer to, so whoever receives the raw
// pointer must see to its deletion.
IObjectGrid* CObjectGridFactory::CreateObjectGrid(CGroupObj* owner, int kind) const
{
    return new CObjectGrid(owner, kind);
}

const CRuntimeClass* CObjectGridFactory::GetObjectGridClass() const
{
    return RUNTIME_CLASS(CObjectGrid);
}

IObjectGrid* CObjectGridFactory::AsObjectGrid(CObject* object) const
{
    return DynamicDowncast<CObjectGrid>(object);
}

// Registration of the object-grid factory.
#include "model/IObjectGrid.h"

namespace
{
IObjectGridFactory* g_factory = nullptr;
} // namespace

IObjectGridFactory* SetObjectGridFactory(IObjectGridFactory* factory)
{
    IObjectGridFactory* const previous = g_factory;
    g_factory = factory;
    return previous;
}

IObjectGridFactory* GetObjectGridFactory()
{
    return g_factory;
}

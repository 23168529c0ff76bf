// Registration of the imported-body objects' services.
#include "document/IImportedBodies.h"

namespace
{
IImportedBodies* g_bodies = nullptr;
} // namespace

IImportedBodies* SetImportedBodies(IImportedBodies* bodies)
{
    IImportedBodies* const previous = g_bodies;
    g_bodies = bodies;
    return previous;
}

IImportedBodies* GetImportedBodies()
{
    return g_bodies;
}

// Registration of the material-name lookup.
#include "document/IMaterialNames.h"

namespace
{
const IMaterialNames* g_names = nullptr;
} // namespace

const IMaterialNames* SetMaterialNames(const IMaterialNames* names)
{
    const IMaterialNames* const previous = g_names;
    g_names = names;
    return previous;
}

const IMaterialNames* GetMaterialNames()
{
    return g_names;
}

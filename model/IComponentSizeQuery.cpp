// Registration of the component size query.
#include "model/IComponentSizeQuery.h"

#include "foundation/TPoint3D.h"

namespace
{
// One query pointer shared by the process, through which size requests are forwarded.
IComponentSizeQuery* g_query = nullptr;
} // namespace

IComponentSizeQuery* SetComponentSizeQuery(IComponentSizeQuery* query)
{
    IComponentSizeQuery* const previous = g_query;
    g_query = query;
    return previous;
}

bool GetComponentSize(const CCompObj* component, TPoint3D& size)
{
    if (!component || !g_query)
        return false;
    // Filled locally so that a failing query cannot leave `size` half written.
    TPoint3D read;
    if (!g_query->GetComponentSize(*component, read))
        return false;
    size = read;
    return true;
}

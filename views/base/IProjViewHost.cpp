// The project views' headless application side.
#include "views/base/IProjViewHost.h"

template <> IProjViewHost& TRegistry<IProjViewHost>::Headless()
{
    static IProjViewHost host;
    return host;
}

// Registration of the PCB board access.
#include "model/IPcbBoardAccess.h"

namespace
{
IPcbBoardAccess* g_access = nullptr;
} // namespace

IPcbBoardAccess* SetPcbBoardAccess(IPcbBoardAccess* access)
{
    IPcbBoardAccess* const previous = g_access;
    g_access = access;
    return previous;
}

IPcbBoardAccess* GetPcbBoardAccess()
{
    return g_access;
}

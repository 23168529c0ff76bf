// The registered view-state access of the configuration files.
#include "document/IViewStates.h"

namespace
{
IViewStates* g_viewStates = nullptr;
} // namespace

IViewStates* SetViewStates(IViewStates* states)
{
    IViewStates* const before = g_viewStates;
    g_viewStates = states;
    return before;
}

IViewStates* GetViewStates()
{
    return g_viewStates;
}

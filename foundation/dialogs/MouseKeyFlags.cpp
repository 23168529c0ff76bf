// GetMouseKeyFlags over the registered state source.
#include "foundation/dialogs/MouseKeyFlags.h"

#include "foundation/dialogs/IMouseKeyState.h"
#include "platform/window/IWindowHost.h"

namespace
{

// Set and read on the user-interface thread only.
IMouseKeyState* g_state = nullptr;

} // namespace

void SetMouseKeyState(IMouseKeyState* state)
{
    g_state = state;
}

UINT GetMouseKeyFlags()
{
    // The window layer's back end knows what the toolkit sees (nothing, without a display).
    if (!g_state)
        return GetWindowHost().GetMouseKeyFlags();
    const IMouseKeyState::TState state = g_state->GetState();
    UINT flags = 0;
    if (state.leftButton)
        flags |= MK_LBUTTON;
    if (state.rightButton)
        flags |= MK_RBUTTON;
    if (state.shift)
        flags |= MK_SHIFT;
    if (state.control)
        flags |= MK_CONTROL;
    if (state.middleButton)
        flags |= MK_MBUTTON;
    return flags;
}

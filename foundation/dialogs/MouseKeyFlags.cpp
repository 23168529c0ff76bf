// GetMouseKeyFlags over the registered state source, whose headless default asks the window
// host.
#include "foundation/dialogs/MouseKeyFlags.h"

#include "foundation/dialogs/IMouseKeyState.h"
#include "platform/window/IWindowHost.h"

namespace
{
// The window layer's back end knows what the toolkit sees (nothing, without a display).
class CWindowHostMouseKeyState : public IMouseKeyState
{
public:
    TState GetState() const override
    {
        const UINT flags = TRegistry<IWindowHost>::Get().GetMouseKeyFlags();
        TState state;
        state.leftButton = (flags & MK_LBUTTON) != 0;
        state.rightButton = (flags & MK_RBUTTON) != 0;
        state.middleButton = (flags & MK_MBUTTON) != 0;
        state.shift = (flags & MK_SHIFT) != 0;
        state.control = (flags & MK_CONTROL) != 0;
        return state;
    }
};
} // namespace

template <> IMouseKeyState& TRegistry<IMouseKeyState>::Headless()
{
    static CWindowHostMouseKeyState state;
    return state;
}

UINT GetMouseKeyFlags()
{
    const IMouseKeyState::TState state = TRegistry<IMouseKeyState>::Get().GetState();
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

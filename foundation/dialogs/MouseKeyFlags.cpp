// GetMouseKeyFlags over the window host.
#include "foundation/dialogs/MouseKeyFlags.h"

#include "platform/window/IWindowHost.h"

// Masks the host's flags down to the three buttons, Shift and Control, dropping other bits.
UINT GetMouseKeyFlags()
{
    constexpr UINT kMouseKeys = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON;
    return TRegistry<IWindowHost>::Get().GetMouseKeyFlags() & kMouseKeys;
}

// IMouseKeyState: a source that tells lower code which mouse buttons and modifier keys are
// held right now, in place of the window host's own answer; tests register one to hold
// buttons without a display.
#pragma once

#include "platform/TRegistry.h"

class IMouseKeyState
{
public:
    struct TState
    {
        bool leftButton = false;
        bool rightButton = false;
        bool middleButton = false;
        bool shift = false;
        bool control = false;
    };

    virtual ~IMouseKeyState() = default;
    virtual TState GetState() const = 0;
};

/// Headless: what the registered window host sees (nothing on the headless host).
template <> IMouseKeyState& TRegistry<IMouseKeyState>::Headless();

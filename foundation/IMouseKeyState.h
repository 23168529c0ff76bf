// IMouseKeyState: how the window layer tells lower code which mouse buttons and modifier
// keys are held right now. Registered at start-up (SetMouseKeyState); without one, nothing
// is held, as in batch runs and tests.
#pragma once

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

// TDragValue: the shared interface of the 3-D view's drag tools. The view feeds a tool the press
// point, the pointer positions and the release of a drag, or one key at a time; each tool turns
// them into a change of the value it owns (zoom, pan, rotation, a section's or the cursor's
// position) and can put that value back as it was at the press.
#pragma once

#include "platform/window/WindowMessages.h"

class TDragValue
{
public:
    /// Key flags of Begin and OnKey: the mouse message's MK_ bits.
    static constexpr UINT kShift = MK_SHIFT;
    static constexpr UINT kControl = MK_CONTROL;

    virtual ~TDragValue() = default;

    /// May a drag start at this press point; the base stores the point.
    virtual bool Begin(int x, int y, UINT keyFlags);
    /// Applies the pointer position.
    virtual bool Drag(int x, int y);
    /// The last position at the release; the change becomes final.
    virtual bool End(int x, int y);
    /// Goes back to the state at Begin.
    virtual void Cancel() {}
    /// One keyboard step; false when the key is not the tool's.
    virtual bool OnKey(UINT key, UINT keyFlags);

    int GetPressX() const { return m_pressX; }
    int GetPressY() const { return m_pressY; }

protected:
    int m_pressX = 0;
    int m_pressY = 0;
};

/// kShift while Shift is down, kControl while Ctrl is down, from the keyboard's state.
UINT GetDragKeyFlags();

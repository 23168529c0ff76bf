// CHoverEditBox2: a read-only edit that asks for a hover message whenever the pointer moves
// over it and passes the hover on to its parent, which shows what the shortened text stands
// for (the measure panel's object text).
#pragma once

#include "platform/window/CEdit.h"

class CHoverEditBox2 : public CEdit
{
    DECLARE_DYNAMIC(CHoverEditBox2)

public:
    /// How long the pointer rests before the hover.
    static constexpr UINT kHoverTime = 400;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    /// Sends WM_MOUSEHOVER on to the parent, the point in the parent's client coordinates.
    void OnMouseHover(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// IPaintBoxListener: what the paint box window tells its owner, the dialog that edits an
// object's look: which face a click picked, which cursor to show over the box, and the keys
// pressed while the box has the focus.
#pragma once

#include "platform/window/CWnd.h"

class IPaintBoxListener
{
public:
    /// A click in the pick mode: face 0 to 5, or -1 when the whole box is picked.
    virtual void OnFacePicked(int face) = 0;
    /// The cursor to show while (not) rotating; null for the arrow.
    virtual HCURSOR GetCursor(bool rotating) = 0;
    /// A key went down (WM_KEYDOWN, `repeat` when it was down already) or up (WM_KEYUP) while
    /// the box had the focus: the owner's mode keys work there too. True when it was taken.
    virtual bool OnModeKey(UINT message, UINT key, bool repeat)
    {
        (void)message;
        (void)key;
        (void)repeat;
        return false;
    }

protected:
    IPaintBoxListener() = default;
    IPaintBoxListener(const IPaintBoxListener&) = default;
    IPaintBoxListener& operator=(const IPaintBoxListener&) = default;
    ~IPaintBoxListener() = default;
};

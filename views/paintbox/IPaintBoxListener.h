// IPaintBoxListener: what the paint box window tells its owner, the dialog that edits an
// object's look: which face a click picked, and which cursor to show over the box.
#pragma once

#include "platform/window/CWnd.h"

class IPaintBoxListener
{
public:
    /// A click in the pick mode: face 0 to 5, or -1 when the whole box is picked.
    virtual void OnFacePicked(int face) = 0;
    /// The cursor to show while (not) rotating; null for the arrow.
    virtual HCURSOR GetCursor(bool rotating) = 0;

protected:
    IPaintBoxListener() = default;
    IPaintBoxListener(const IPaintBoxListener&) = default;
    IPaintBoxListener& operator=(const IPaintBoxListener&) = default;
    ~IPaintBoxListener() = default;
};

// IColorSelectToolListener: told by the colour selection tool of every colour the user makes
// with it.
#pragma once

#include "platform/paint/GdiTypes.h"

class IColorSelectToolListener
{
public:
    virtual void OnColorChanged(COLORREF color) = 0;

protected:
    ~IColorSelectToolListener() = default;
};

// Fixed light-theme values of the system colours.
#include "platform/paint/SysColor.h"

// Maps a system colour index to a constant through one switch, with no state behind it. Aliases
// such as COLOR_3DFACE share the value of another index, so they need no case of their own, and
// adding one would not compile.
COLORREF GetSysColor(int index)
{
    switch (index)
    {
    case COLOR_WINDOW:
        return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME:
        return RGB(100, 100, 100);
    case COLOR_WINDOWTEXT:
        return RGB(0, 0, 0);
    case COLOR_INACTIVEBORDER:
        return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE:
        return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
        return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    case COLOR_HOTLIGHT:
        return RGB(0, 102, 204);
    // COLOR_WINDOWTEXT and COLOR_BTNTEXT are black too, so the result alone does not reveal an
    // unknown index.
    default:
        return 0;
    }
}

// The exclamation-icon rule of the application's message boxes.
#include "app/MessageBoxPolicy.h"

#include "platform/IUiService.h"

unsigned int ApplyMessageBoxIcon(unsigned int type)
{
    if ((type & MB_ICONMASK) != 0)
        return type;
    switch (type & MB_TYPEMASK)
    {
    case MB_OK:
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_YESNO:
        return type | MB_ICONWARNING;
    default:
        return type;
    }
}

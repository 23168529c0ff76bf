// CStatic: a static text or frame of a dialog.
#pragma once

#include "platform/window/CWnd.h"

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
};

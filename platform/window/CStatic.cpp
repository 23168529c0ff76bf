// Run-time class of CStatic.
#include "platform/window/CStatic.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

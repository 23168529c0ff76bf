// TDragValue: the drag tools' base behaviour and the keyboard's modifier state.
#include "viewer/views/scene3d/TDragValue.h"

#include "platform/window/CWnd.h"

bool TDragValue::Begin(int x, int y, UINT /*keyFlags*/)
{
    m_pressX = x;
    m_pressY = y;
    return true;
}

bool TDragValue::Drag(int /*x*/, int /*y*/)
{
    return true;
}

bool TDragValue::End(int /*x*/, int /*y*/)
{
    return true;
}

bool TDragValue::OnKey(UINT /*key*/, UINT /*keyFlags*/)
{
    return false;
}

UINT GetDragKeyFlags()
{
    UINT flags = 0;
    if (GetKeyState(static_cast<int>(VK_SHIFT)) < 0)
        flags |= TDragValue::kShift;
    if (GetKeyState(static_cast<int>(VK_CONTROL)) < 0)
        flags |= TDragValue::kControl;
    return flags;
}

// The built-in headless host as the window host's default, and calls onto the user-interface
// thread through the registered host.
#include "platform/window/IWindowHost.h"

#include "platform/window/CHeadlessHost.h"
#include "platform/window/ScreenResolution.h"

template <> IWindowHost& TRegistry<IWindowHost>::Headless()
{
    static CHeadlessHost host;
    return host;
}

void AfxCallOnUiThread(std::function<void()> fn)
{
    TRegistry<IWindowHost>::Get().CallAfter(std::move(fn));
}

int GetSystemMetrics(int index)
{
    return TRegistry<IWindowHost>::Get().GetSystemMetric(index);
}

int GetScreenLogPixelsX()
{
    const int dpi = GetSystemMetrics(SM_LOGPIXELSX);
    return dpi > 0 ? dpi : 96;
}

BOOL GetCursorPos(CPoint* point)
{
    if (!point)
        return FALSE;
    *point = TRegistry<IWindowHost>::Get().GetCursorScreenPos();
    return TRUE;
}

// Registration of the window host, with the headless host as default.
#include "platform/window/IWindowHost.h"

#include "platform/window/CHeadlessHost.h"

#include <atomic>

namespace
{
std::atomic<IWindowHost*> g_host{nullptr};

IWindowHost& DefaultHost()
{
    static CHeadlessHost host;
    return host;
}
} // namespace

void SetWindowHost(IWindowHost* host)
{
    g_host.store(host);
}

IWindowHost& GetWindowHost()
{
    IWindowHost* host = g_host.load();
    return host ? *host : DefaultHost();
}

void AfxCallOnUiThread(std::function<void()> fn)
{
    GetWindowHost().CallAfter(std::move(fn));
}

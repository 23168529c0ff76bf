// CWinApp: registration of the one application object.
#include "platform/window/CWinApp.h"

#include "platform/window/CWnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace
{
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "")
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    CWnd* wnd = g_app ? g_app->m_pMainWnd : nullptr;
    // A main window that is gone is no owner for new dialogs.
    return wnd && wnd->GetPeer() ? wnd : nullptr;
}

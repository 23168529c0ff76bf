// CWxApp: start-up, idle processing and shut-down of a wx program.
#include "platform/wx/CWxApp.h"

#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxUiService.h"
#include "platform/wx/WxText.h"

#include "platform/CLocaleScope.h"
#include "platform/IUiService.h"

namespace
{
int g_exitCode = 0;
}

CWxApp::CWxApp(std::unique_ptr<CWinApp> app)
    : m_app(std::move(app)), m_host(std::make_unique<CWxHost>()),
      m_ui(std::make_unique<CWxUiService>())
{
    Bind(wxEVT_IDLE, &CWxApp::OnIdleEvent, this);
}

CWxApp::~CWxApp()
{
    if (&TRegistry<IWindowHost>::Get() == m_host.get())
        TRegistry<IWindowHost>::Set(nullptr);
    if (&TRegistry<IUiService>::Get() == m_ui.get())
        TRegistry<IUiService>::Set(nullptr);
}

bool CWxApp::OnInit()
{
    TRegistry<IWindowHost>::Set(m_host.get());
    TRegistry<IUiService>::Set(m_ui.get());
    if (!m_app->m_pszAppName.IsEmpty())
    {
        SetAppName(ToWx(m_app->m_pszAppName));
        SetAppTitle(m_app->m_pszAppName);
    }
    return m_app->InitInstance() != FALSE;
}

int CWxApp::OnExit()
{
    m_exitCode = m_app->ExitInstance();
    g_exitCode = m_exitCode;
    TRegistry<IWindowHost>::Set(nullptr);
    TRegistry<IUiService>::Set(nullptr);
    return wxApp::OnExit();
}

void CWxApp::OnIdleEvent(wxIdleEvent& event)
{
    event.Skip();
    // The count starts again at 0 after the application said it had nothing more to do;
    // the next idle event comes only after new events were handled.
    if (m_app->OnIdle(m_idleCount++))
        event.RequestMore();
    else
        m_idleCount = 0;
}

int RunWxApplication(int argc, char** argv, std::unique_ptr<CWinApp> app)
{
    g_exitCode = 0;
    wxApp::SetInstance(new CWxApp(std::move(app)));
    const int loop = wxEntry(argc, argv);
    return g_exitCode != 0 ? g_exitCode : loop;
}

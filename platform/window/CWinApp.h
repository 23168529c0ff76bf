// CWinApp: the application object of a program: start-up and shut-down, idle processing and
// the main window. One exists per program; the back end's event loop drives it.
#pragma once

#include "platform/CString.h"
#include "platform/window/CCmdTarget.h"

class CWnd;

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)

public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    /// Starts the program; FALSE ends it at once.
    virtual BOOL InitInstance() { return TRUE; }
    /// Ends the program; returns its exit code.
    virtual int ExitInstance() { return 0; }
    /// Called when the event queue is empty, with a count from 0 that grows while the
    /// program stays idle; TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount)
    {
        (void)lCount;
        return FALSE;
    }

    CWnd* GetMainWnd() const { return m_pMainWnd; }

    /// A document file was opened or saved under this path: it goes to the head of the
    /// program's recent files (a program without that list ignores it).
    virtual void AddToRecentFileList(const char* path) { (void)path; }

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;
};

/// The program's application object, or null before it exists.
CWinApp* AfxGetApp();
/// The application's main window, or null.
CWnd* AfxGetMainWnd();

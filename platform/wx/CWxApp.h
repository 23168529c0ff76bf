// CWxApp: the one wxApp of a program. It owns the program's application object, registers
// the wx window host, message boxes and GL windows at start-up, runs InitInstance and ExitInstance, and
// hands idle time to the application's OnIdle.
#pragma once

#include "platform/window/CWinApp.h"

#include <wx/app.h>

#include <memory>

class CWxGLSurfaceFactory;
class CWxHost;
class CWxUiService;

class CWxApp : public wxApp
{
public:
    explicit CWxApp(std::unique_ptr<CWinApp> app);
    ~CWxApp() override;

    /// Starts the toolkit; from then on a broken X connection ends the program with a line
    /// saying so.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    /// A failed check of the toolkit is written to standard error and the program goes on:
    /// the toolkit's own dialog would stop a batch run or a test with nobody to answer it.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;
    CWinApp& GetApplication() { return *m_app; }
    /// The message boxes on the toolkit, registered while the application runs.
    CWxUiService& GetUiService() { return *m_ui; }
    /// The exit code ExitInstance gave.
    int GetExitCode() const { return m_exitCode; }

private:
    void OnIdleEvent(wxIdleEvent& event);

    std::unique_ptr<CWinApp> m_app;
    std::unique_ptr<CWxHost> m_host;
    std::unique_ptr<CWxUiService> m_ui;
    std::unique_ptr<CWxGLSurfaceFactory> m_glSurfaces;
    LONG m_idleCount = 0;
    int m_exitCode = 0;
};

/// Whether the X server at `name` (a DISPLAY value) takes a connection: the toolkit would end
/// the program with a trap and a line that tells the user little when none does. With `hold`
/// the connection stays open for the rest of the program (the check before the toolkit
/// starts: the server then does not reset in between).
bool XDisplayAnswers(const char* name, bool hold = false);

/// Runs a program on wx: makes the wx application around the application object, runs the
/// event loop while windows are open, and returns the exit code.
int RunWxApplication(int argc, char** argv, std::unique_ptr<CWinApp> app);

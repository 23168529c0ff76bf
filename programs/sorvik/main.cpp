// The modeller's entry point: "--help" and "--version" answer without a display, and so does
// the command-file mode, which runs the application object on the headless back end with no
// main window and every question declined; a display that cannot be reached is reported
// plainly; otherwise the application object runs on the wx back end with its main window.
#include "CWxMainFrame.h"

#include "app/CAppObj.h"
#include "app/CommandLine.h"

#include "platform/IUiService.h"
#include "platform/Version.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/WxTerminateRequest.h"

#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
/// The command-file mode's answer to every message box: none of its buttons, so that every
/// question reads as declined. The text still goes to standard error.
class CDecliningUiService : public IUiService
{
public:
    int MessageBox(const CString& text, const CString& caption, unsigned int) override
    {
        std::fprintf(stderr, "[%s] %s\n", caption.GetString(), text.GetString());
        return 0;
    }
};

/// Runs the command-file mode without the toolkit; the program's exit code.
int RunCommandFileMode(std::vector<CString> arguments)
{
    CHeadlessHost host;
    host.Install();
    CDecliningUiService declining;
    TRegistry<IUiService>::Set(&declining);
    TAppObjOptions options;
    options.arguments = std::move(arguments);
    int exitCode = 0;
    {
        CAppObj app(std::move(options));
        // It always ends the start: the mode has run. Its run's outcome is the exit code.
        (void)app.InitInstance();
        exitCode = app.ExitInstance();
        if (exitCode == 0)
            exitCode = app.GetCommandFileStatus();
    }
    TRegistry<IUiService>::Set(nullptr);
    host.Uninstall();
    return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<CString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    const TCommandLine line = ParseCommandLine(arguments);
    if (line.help)
    {
        std::fputs(GetCommandLineUsage().GetString(), stdout);
        return 0;
    }
    if (line.version)
    {
        std::printf("Sorvik %s\n", FormatPackedVersion(kProgramVersion).GetString());
        return 0;
    }
    if (!line.unknownOption.IsEmpty())
    {
        std::fprintf(stderr, "sorvik: unknown option '%s'\n%s", line.unknownOption.GetString(),
                     GetCommandLineUsage().GetString());
        return 2;
    }
    // The command-file mode needs no display; it does not start without its file, so that
    // a mistyped name does not leave the outputs of a run nobody asked for.
    if (line.commandFileMode)
    {
        const CString problem = CheckCommandFile(line);
        if (!problem.IsEmpty())
        {
            std::fprintf(stderr, "sorvik: %s\n", problem.GetString());
            if (line.commandFile.IsEmpty())
                std::fputs(GetCommandLineUsage().GetString(), stderr);
            return line.commandFile.IsEmpty() ? 2 : 1;
        }
        return RunCommandFileMode(std::move(arguments));
    }
    // Without a display the toolkit cannot start and would stop the program with a trap.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX = display && *display;
    const bool hasWayland = wayland && *wayland;
    if (!hasX && !hasWayland)
    {
        std::fprintf(stderr,
                     "Sorvik needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return 1;
    }
    if (hasX && !hasWayland && !XDisplayAnswers(display, true))
    {
        std::fprintf(stderr,
                     "Sorvik cannot open the display \"%s\": no X server answers there, or it "
                     "refuses this user.\nStart Sorvik inside a desktop session, or set "
                     "DISPLAY to a running X server.\n",
                     display);
        return 1;
    }
    // A request to end (a log-out, kill) closes the program as the user would, without
    // asking: the instance count goes down and the private temporary folder goes away.
    InstallTerminateRequestHandlers();
    TAppObjOptions options;
    options.arguments = std::move(arguments);
    options.createMainWindow = [](CAppObj& app)
    {
        auto* frame = new CWxMainFrame(app);
        if (!frame->IsCreated())
        {
            frame->Destroy();
            return FALSE;
        }
        wxTheApp->SetTopWindow(frame);
        WatchTerminateRequest(frame);
        frame->Show();
        return TRUE;
    };
    return RunWxApplication(argc, argv, std::make_unique<CAppObj>(std::move(options)));
}

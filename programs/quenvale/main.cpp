// The viewer's entry point: "--version" answers without a display; without one the viewer
// says so and ends; otherwise the application object runs on the wx back end with the viewer's
// main strip as its main window.
#include "CAppObj.h"
#include "CWxMainFrame.h"

#include "platform/CStringTable.h"
#include "platform/Version.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/WxTerminateRequest.h"
#include "platform/wx/WxText.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
/// The main window; null once it is gone.
quenvale::CWxMainFrame* g_frame = nullptr;

constexpr const char* kUsage =
    "Usage: quenvale [RESULTS-FILE]\n"
    "       quenvale --help | --version\n"
    "\n"
    "Starts the results viewer, with the results file given (a plot file the solver wrote)\n"
    "or with none. When a viewer already runs, the file is handed to it instead.\n"
    "\n"
    "  -h, --help   show this text and end\n"
    "  --version    show the program's version and end\n";
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("Quenvale %s\n", FormatPackedVersion(kProgramVersion).GetString());
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
        {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argv[i][0] == '-')
        {
            std::fprintf(stderr, "quenvale: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX = display && *display;
    const bool hasWayland = wayland && *wayland;
    if (!hasX && !hasWayland)
    {
        std::fprintf(stderr, "Quenvale needs a display: neither DISPLAY nor WAYLAND_DISPLAY is "
                             "set.\nStart Quenvale inside a desktop session.\n");
        return 1;
    }
    if (hasX && !hasWayland && !XDisplayAnswers(display, true))
    {
        std::fprintf(stderr,
                     "Quenvale cannot open the display \"%s\": no X server answers there, or it "
                     "refuses this user.\n",
                     display);
        return 1;
    }
    SetCurrentStringTable("quenvale");
    // A request to end closes the frame as the user would, so that the settings are written.
    InstallTerminateRequestHandlers();

    quenvale::TAppObjOptions options;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    options.postToUiThread = [](std::function<void()> task)
    {
        wxTheApp->CallAfter(
            [task = std::move(task)]
            {
                task();
                // A file handed over brings the viewer to the front, out of the task bar
                // when it was minimized.
                if (g_frame)
                {
                    g_frame->Show();
                    if (g_frame->IsIconized())
                        g_frame->Iconize(false);
                    g_frame->Raise();
                }
            });
    };
    options.setMainTitle = [](const CString& title)
    {
        if (g_frame)
            g_frame->SetMainTitle(title);
    };
    auto app = std::make_unique<quenvale::CAppObj>(std::move(options));
    quenvale::CAppObj* viewer = app.get();
    // The options are the application's now: the window is made through its own copy.
    viewer->SetMainWindowFactory(
        [](quenvale::CAppObj& self)
        {
            g_frame = new quenvale::CWxMainFrame(self);
            if (!g_frame->Created())
            {
                g_frame->Destroy();
                g_frame = nullptr;
                return FALSE;
            }
            g_frame->Bind(wxEVT_DESTROY,
                          [](wxWindowDestroyEvent& event)
                          {
                              event.Skip();
                              if (event.GetEventObject() == g_frame)
                                  g_frame = nullptr;
                          });
            wxTheApp->SetTopWindow(g_frame);
            WatchTerminateRequest(g_frame);
            const wxRect screen = wxDisplay(0u).GetGeometry();
            self.SetScreenSize(screen.GetWidth(), screen.GetHeight());
            g_frame->Show();
            return TRUE;
        });
    return RunWxApplication(argc, argv, std::move(app));
}

// The modeller's entry point: "--version" prints the version without a display; otherwise the
// application object runs on the wx back end with its main window.
#include "CWxMainFrame.h"

#include "app/CAppObj.h"

#include "platform/Version.h"
#include "platform/wx/CWxApp.h"

#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        std::printf("Sorvik %s\n", FormatPackedVersion(kProgramVersion).GetString());
        return 0;
    }
    // Without a display the toolkit cannot start and would stop the program with a trap.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland))
    {
        std::fprintf(stderr, "Sorvik needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return 1;
    }
    TAppObjOptions options;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    options.createMainWindow = [](CAppObj& app)
    {
        auto* frame = new CWxMainFrame(app);
        wxTheApp->SetTopWindow(frame);
        frame->Show();
        return TRUE;
    };
    return RunWxApplication(argc, argv, std::make_unique<CAppObj>(std::move(options)));
}

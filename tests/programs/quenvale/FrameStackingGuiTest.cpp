// The floating frames' stacking under a window manager (openbox, started by the test on its
// display): while the viewer is active the palette and objects-manager frames stay above its
// other windows, and when another program's window is activated the strip and the other frames
// go below it while those two stay on top. The order is read from the manager's
// _NET_CLIENT_LIST_STACKING. New frames open where the viewer puts them, whatever the manager's
// own placement would do: below the main strip and apart from each other.
#include "tests/platform/BackgroundProgram.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "CAppObj.h"
#include "CWxMainFrame.h"

#include "viewer/mainframe/CFloatingFrame.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

/// The titles of the managed windows from the bottom of the stack to its top; empty without a
/// window manager.
std::vector<std::string> StackingTitles()
{
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return titles;
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8Atom = XInternAtom(display, "UTF8_STRING", False);
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), stacking, 0, 1024, False, XA_WINDOW,
                           &actual, &format, &items, &after, &data) == Success &&
        data && format == 32)
    {
        const auto* windows = reinterpret_cast<const Window*>(data);
        for (unsigned long i = 0; i < items; ++i)
        {
            unsigned char* name = nullptr;
            unsigned long length = 0;
            std::string title;
            if (XGetWindowProperty(display, windows[i], nameAtom, 0, 1024, False, utf8Atom, &actual,
                                   &format, &length, &after, &name) == Success &&
                name)
            {
                title.assign(reinterpret_cast<const char*>(name), length);
                XFree(name);
            }
            else if (XFetchName(display, windows[i], reinterpret_cast<char**>(&name)) && name)
            {
                title = reinterpret_cast<const char*>(name);
                XFree(name);
            }
            titles.push_back(title);
        }
    }
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return titles;
}

/// Where a window titled `title` stands in the stack (0 the bottom); -1 when it is not there.
int Level(const std::vector<std::string>& stack, const std::string& title)
{
    const auto found = std::find(stack.begin(), stack.end(), title);
    return found == stack.end() ? -1 : static_cast<int>(found - stack.begin());
}

bool IsAbove(const std::vector<std::string>& stack, const std::string& upper,
             const std::string& lower)
{
    const int high = Level(stack, upper);
    const int low = Level(stack, lower);
    return high >= 0 && low >= 0 && high > low;
}

std::string Describe(const std::vector<std::string>& stack)
{
    std::string text;
    for (const std::string& title : stack)
        text += "[" + title + "] ";
    return text;
}

/// A managed window's client rectangle as the window manager reports it (`wmctrl -lG`);
/// empty when no window has that title.
wxRect ManagedRect(const std::string& title)
{
    FILE* list = popen("wmctrl -lG 2>/dev/null", "r");
    if (!list)
        return {};
    wxRect found;
    char line[1024];
    while (fgets(line, sizeof line, list))
    {
        std::istringstream fields(line);
        std::string id, desktop, host, name;
        int x = 0, y = 0, width = 0, height = 0;
        if (!(fields >> id >> desktop >> x >> y >> width >> height >> host))
            continue;
        std::getline(fields >> std::ws, name);
        if (name == title)
            found = wxRect(x, y, width, height);
    }
    pclose(list);
    return found;
}

void StartWindowManager(std::unique_ptr<CBackgroundProgram>& manager)
{
    manager =
        std::make_unique<CBackgroundProgram>(std::vector<std::string>{"openbox", "--sm-disable"});
    ASSERT_TRUE(WaitFor([] { return std::system("wmctrl -m >/dev/null 2>&1") == 0; }, 20))
        << "openbox did not start";
}

} // namespace

TEST(FrameStackingGuiTest, NewFramesOpenBelowTheMainStripAndApart)
{
    ASSERT_TRUE(StartWxForTests());
    std::unique_ptr<CBackgroundProgram> manager;
    ASSERT_NO_FATAL_FAILURE(StartWindowManager(manager));

    // The real program, with a home of its own so that no kept place of another run counts.
    TempFolder folder;
    const std::string path = (folder.Path() / "places.plt").string();
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::SmallModel(), cause)) << cause;
    const std::string home = (folder.Path() / "home").string();
    CBackgroundProgram viewer({"env", "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                               "XDG_RUNTIME_DIR=" + home, QUENVALE_PROGRAM, path});

    // Openbox puts a frame that floats on its parent in the screen's corner, over the strip's
    // menu, unless the viewer moves it back once it is shown.
    wxRect strip, model, section;
    const bool placed = WaitFor(
        [&]
        {
            strip = ManagedRect("places.plt - Quenvale");
            model = ManagedRect("places.plt - 3D");
            section = ManagedRect("places.plt - Section");
            return !strip.IsEmpty() && !model.IsEmpty() && !section.IsEmpty() &&
                   model.GetTop() >= strip.GetBottom() && section.GetTop() >= strip.GetBottom() &&
                   !model.Intersects(section);
        },
        20);
    EXPECT_TRUE(placed) << "strip " << strip.x << "," << strip.y << " " << strip.width << "x"
                        << strip.height << "; 3-D " << model.x << "," << model.y << "; section "
                        << section.x << "," << section.y;
}

TEST(FrameStackingGuiTest, PaletteAndObjectsManagerStayOnTopWhenAnotherProgramIsActive)
{
    ASSERT_TRUE(StartWxForTests());
    SetCurrentStringTable("quenvale");
    CBackgroundProgram manager({"openbox", "--sm-disable"});
    ASSERT_TRUE(WaitFor([] { return std::system("wmctrl -m >/dev/null 2>&1") == 0; }, 20))
        << "openbox did not start";

    TempFolder folder;
    const std::string path = (folder.Path() / "case.plt").string();
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(path, plotfile_test::SmallModel(), cause)) << cause;
    quenvale::TAppObjOptions options;
    options.configFolder = folder.Path() / "config";
    options.crashDataFolder = folder.Path() / "data";
    options.installCrashHandlers = false;
    options.socketPath = folder.Path() / "quenvale";
    quenvale::CAppObj viewer(std::move(options));
    ASSERT_TRUE(viewer.InitInstance());
    ASSERT_TRUE(viewer.OpenDocumentFile(path.c_str()));
    auto* strip = new quenvale::CWxMainFrame(viewer);
    strip->SetMainTitle("case.plt - Quenvale");
    strip->Show();
    CMainFrame& frame = strip->GetFrame();
    ASSERT_NE(frame.CreateModelFrame(), nullptr);
    ASSERT_NE(frame.CreatePaletteFrame(), nullptr);
    ASSERT_NE(frame.CreateObjectsManagerFrame(), nullptr);
    const std::string main = "case.plt - Quenvale";
    const std::string model = "case.plt - 3D";
    const std::string palette = "case.plt - Palette";
    const std::string objects = "case.plt - Objects Manager";
    ASSERT_TRUE(WaitFor([&] { return Level(StackingTitles(), objects) >= 0; }, 10))
        << Describe(StackingTitles());

    // The viewer active: its two topmost frames above its other windows.
    std::system(("wmctrl -a '" + model + "'").c_str());
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const std::vector<std::string> stack = StackingTitles();
            return IsAbove(stack, palette, model) && IsAbove(stack, objects, model) &&
                   IsAbove(stack, palette, main) && IsAbove(stack, objects, main);
        },
        10))
        << Describe(StackingTitles());

    // Another program's window comes first: the strip and the 3-D frame go below it, the palette
    // and the objects manager stay above it.
    CBackgroundProgram other({"xmessage", "-name", "other", "-title", "other", "another program"});
    ASSERT_TRUE(WaitFor([] { return Level(StackingTitles(), "other") >= 0; }, 10));
    std::system("wmctrl -a other");
    EXPECT_TRUE(WaitFor(
        [&]
        {
            const std::vector<std::string> stack = StackingTitles();
            return IsAbove(stack, "other", main) && IsAbove(stack, "other", model) &&
                   IsAbove(stack, palette, "other") && IsAbove(stack, objects, "other");
        },
        10))
        << Describe(StackingTitles());

    strip->Close(true);
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5);
    viewer.ExitInstance();
}

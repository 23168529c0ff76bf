// The viewer program on the test's display: started with a result file it shows its main strip,
// titled after the file, as a window much wider than high (its menu, three toolbars and status
// bar), and a request to end ends it cleanly.
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

using namespace program_run;

namespace
{

/// The size of the viewable top-level window titled `title` on the display; 0 by 0 when none is.
XWindowAttributes WindowNamed(const std::string& title)
{
    XWindowAttributes found{};
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return found;
    const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8Atom = XInternAtom(display, "UTF8_STRING", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, children[i], &attributes) ||
                attributes.map_state != IsViewable)
                continue;
            Atom actual = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, children[i], nameAtom, 0, 1024, False, utf8Atom,
                                   &actual, &format, &items, &after, &data) == Success &&
                data)
            {
                const std::string name(reinterpret_cast<const char*>(data), items);
                XFree(data);
                if (name == title)
                    found = attributes;
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

} // namespace

TEST(ViewerStripGuiTest, StartsIntoTheNarrowStripTitledAfterTheFile)
{
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    const TempFolder root;
    const std::filesystem::path file = root.Path() / "case.plt";
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(file.string(), plotfile_test::RichModel(1), cause)) << cause;

    CGuiProgramRun run(QUENVALE_PROGRAM, {file.string()}, root.Path() / "run");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForWindow("case.plt - Quenvale", false, 60)) << run.Describe();
    const XWindowAttributes strip = WindowNamed("case.plt - Quenvale");
    // A strip: the menu bar, three toolbars of about 30 pixels and the status bar.
    EXPECT_GT(strip.height, 90) << run.Describe();
    EXPECT_LT(strip.height, 260) << run.Describe();
    EXPECT_GT(strip.width, 3 * strip.height) << run.Describe();

    ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
    ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 10)) << run.Describe();
    EXPECT_TRUE(WIFEXITED(run.WaitStatus())) << run.Describe();
    EXPECT_EQ(WEXITSTATUS(run.WaitStatus()), 0) << run.Describe();
}

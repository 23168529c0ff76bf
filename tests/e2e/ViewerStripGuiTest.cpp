// The viewer program on the test's display: started with a result file it shows its main strip,
// titled after the file, as a window much wider than high (its menu, three toolbars and status
// bar), and a request to end ends it cleanly, as Alt+F4 does.
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/CScopedEnvironment.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

using namespace program_run;

namespace
{

/// Presses and releases a key with `modifiers` in X window `window`, as the X server hands a
/// key to the window that has the keyboard.
void PressKey(unsigned long window, KeySym key, unsigned int modifiers)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // Without a window manager the keyboard goes where the test puts it.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XKeyEvent event{};
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    event.time = CurrentTime;
    event.same_screen = True;
    event.keycode = XKeysymToKeycode(display, key);
    event.state = modifiers;
    for (const int type : {KeyPress, KeyRelease})
    {
        event.type = type;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&event));
    }
    XFlush(display);
    XCloseDisplay(display);
}

/// The id of the process's window titled `title`; 0 when it has none.
unsigned long WindowTitled(pid_t pid, const std::string& title)
{
    for (const TWindow& window : ProcessWindows(pid))
        if (window.title == title)
            return window.id;
    return 0;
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
    TWindow strip;
    for (const TWindow& window : ProcessWindows(run.Pid()))
        if (window.title == "case.plt - Quenvale")
            strip = window;
    // A strip: the menu bar, three toolbars of about 30 pixels and the status bar.
    EXPECT_GT(strip.height, 90) << run.Describe();
    EXPECT_LT(strip.height, 260) << run.Describe();
    EXPECT_GT(strip.width, 3 * strip.height) << run.Describe();

    ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
    ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 10)) << run.Describe();
    EXPECT_TRUE(WIFEXITED(run.WaitStatus())) << run.Describe();
    EXPECT_EQ(WEXITSTATUS(run.WaitStatus()), 0) << run.Describe();
}

TEST(ViewerStripGuiTest, AltF4EndsTheProgramWithExitZero)
{
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    const TempFolder root;
    const std::filesystem::path file = root.Path() / "case.plt";
    std::string cause;
    ASSERT_TRUE(CPlotFileWriter::Write(file.string(), plotfile_test::RichModel(1), cause)) << cause;

    // The toolkit takes keys the test sends only as the X server's plain key events.
    const CScopedEnvironment coreEvents("GDK_CORE_DEVICE_EVENTS", "1");
    CGuiProgramRun run(QUENVALE_PROGRAM, {file.string()}, root.Path() / "run");
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForWindow("case.plt - Quenvale", false, 60)) << run.Describe();
    PressKey(WindowTitled(run.Pid(), "case.plt - Quenvale"), XK_F4, Mod1Mask);
    ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 20)) << run.Describe();
    EXPECT_TRUE(WIFEXITED(run.WaitStatus())) << run.Describe();
    EXPECT_EQ(WEXITSTATUS(run.WaitStatus()), 0) << run.Describe();
}

// A program (the viewer, the modeller) as a user starts it, for the tests that run it on the
// test's display: a home, configuration, data, runtime and temporary folder of its own (so its
// hand-over socket and profile are the test's), its output in a file, and its windows
// as the X server knows them; and the picture of the whole display.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace program_run
{
/// Polls `done` until it holds or `seconds` pass; true when it held.
template <class Done> bool PollFor(Done done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// A connection to the display of DISPLAY, held for the whole test. A virtual X server resets
/// when its last client leaves and refuses connections while it does: without one held, the
/// program started next (or the toolkit of the test) would sometimes find no display.
class CDisplayHold
{
public:
    CDisplayHold()
    {
        const char* name = std::getenv("DISPLAY");
        m_display = name && *name ? XOpenDisplay(name) : nullptr;
    }
    ~CDisplayHold()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    CDisplayHold(const CDisplayHold&) = delete;
    CDisplayHold& operator=(const CDisplayHold&) = delete;

    /// Whether the display takes this test's connections: a display that another session's
    /// server holds refuses them, and the programs started would end at once.
    bool Answers() const { return m_display != nullptr; }

private:
    Display* m_display = nullptr;
};

/// A top-level window of a process, as the X server has it.
struct TWindow
{
    pid_t pid = 0;
    std::string title;
    bool dialog = false;
    /// The window's size as the X server has it.
    int width = 0;
    int height = 0;
    /// The X server's id of the window.
    unsigned long id = 0;
};

/// The mapped top-level windows of process `pid` (of every process for 0) on the display of
/// DISPLAY, from the bottom of the stack to its top. The toolkit marks each of its windows with
/// the process id and its kind, also without a window manager.
inline std::vector<TWindow> ProcessWindows(pid_t pid)
{
    std::vector<TWindow> windows;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return windows;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialogAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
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
            const auto property = [&](Atom name, Atom type, std::vector<unsigned char>& bytes,
                                      int& format, unsigned long& items)
            {
                Atom actual = 0;
                unsigned long after = 0;
                unsigned char* data = nullptr;
                bytes.clear();
                items = 0;
                if (XGetWindowProperty(display, children[i], name, 0, 1024, False, type, &actual,
                                       &format, &items, &after, &data) != Success ||
                    !data)
                    return false;
                const std::size_t size = format == 32 ? items * sizeof(long) : items;
                bytes.assign(data, data + size);
                XFree(data);
                return items > 0;
            };
            std::vector<unsigned char> bytes;
            int format = 0;
            unsigned long items = 0;
            if (!property(pidAtom, XA_CARDINAL, bytes, format, items) || format != 32)
                continue;
            TWindow window;
            window.pid = static_cast<pid_t>(*reinterpret_cast<const long*>(bytes.data()));
            window.width = attributes.width;
            window.height = attributes.height;
            window.id = children[i];
            if (pid != 0 && window.pid != pid)
                continue;
            if (property(typeAtom, XA_ATOM, bytes, format, items) && format == 32)
                for (unsigned long k = 0; k < items; ++k)
                    window.dialog |=
                        reinterpret_cast<const long*>(bytes.data())[k] == long(dialogAtom);
            if (property(nameAtom, utf8Atom, bytes, format, items) && format == 8)
                window.title.assign(bytes.begin(), bytes.end());
            windows.push_back(window);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return windows;
}

/// Every window of a process other than `viewer` that calls itself a viewer: a second viewer
/// started where the running one should have taken the file.
inline std::string OtherViewers(pid_t viewer)
{
    std::string found;
    for (const TWindow& window : ProcessWindows(0))
        if (window.pid != viewer && window.title.find("Quenvale") != std::string::npos)
            found += " [" + window.title + " of " + std::to_string(window.pid) + "]";
    return found;
}

/// The process whose window lies on top of every other program window; 0 when none is shown.
inline pid_t TopWindowProcess()
{
    const std::vector<TWindow> windows = ProcessWindows(0);
    return windows.empty() ? 0 : windows.back().pid;
}

/// What the display shows, as the X server has it: rows of red, green and blue bytes.
struct TScreenImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

/// The root window of the display of DISPLAY, with every mapped window on it; empty when the
/// display does not answer or does not give its picture.
inline TScreenImage GrabScreen()
{
    TScreenImage image;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return image;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XImage* picture = nullptr;
    if (XGetWindowAttributes(display, root, &attributes))
        picture = XGetImage(display, root, 0, 0, static_cast<unsigned int>(attributes.width),
                            static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (picture)
    {
        // The channels by their masks: the server's visual decides where each one lies.
        const auto channel = [](unsigned long pixel, unsigned long mask)
        {
            if (mask == 0)
                return static_cast<unsigned char>(0);
            int shift = 0;
            while (((mask >> shift) & 1UL) == 0)
                ++shift;
            const unsigned long top = mask >> shift;
            return static_cast<unsigned char>(((pixel & mask) >> shift) * 255UL / top);
        };
        image.width = picture->width;
        image.height = picture->height;
        image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                const unsigned long pixel = XGetPixel(picture, x, y);
                image.rgb.push_back(channel(pixel, picture->red_mask));
                image.rgb.push_back(channel(pixel, picture->green_mask));
                image.rgb.push_back(channel(pixel, picture->blue_mask));
            }
        XDestroyImage(picture);
    }
    XCloseDisplay(display);
    return image;
}

/// `program` started with `arguments` in folders of its own below `root`, or below a new
/// temporary folder that goes with the run.
class CGuiProgramRun
{
public:
    explicit CGuiProgramRun(const char* program, const std::vector<std::string>& arguments = {},
                            std::filesystem::path root = {})
    {
        if (root.empty())
        {
            char pattern[] = "/tmp/gui-program-XXXXXX";
            if (!::mkdtemp(pattern))
                return;
            m_root = pattern;
            m_ownRoot = true;
        }
        else
            m_root = std::move(root);
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(Temp());
        std::filesystem::create_directories(Runtime());
        std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::setenv("HOME", Home().c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (Home() / ".local/share").c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
            ::setenv("TMPDIR", Temp().c_str(), 1);
            ::unsetenv("WAYLAND_DISPLAY");
            const int err =
                ::open((m_root / "program-stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0)
            {
                ::dup2(err, 1);
                ::dup2(err, 2);
            }
            std::vector<char*> argv{const_cast<char*>(program)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program, argv.data());
            std::_Exit(127);
        }
    }
    ~CGuiProgramRun()
    {
        if (m_pid > 0 && !m_ended)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &m_status, 0);
        }
        if (m_ownRoot)
            std::filesystem::remove_all(m_root);
    }
    CGuiProgramRun(const CGuiProgramRun&) = delete;
    CGuiProgramRun& operator=(const CGuiProgramRun&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    std::filesystem::path Root() const { return m_root; }
    std::filesystem::path Home() const { return m_root / "home"; }
    std::filesystem::path Temp() const { return m_root / "tmp"; }
    /// XDG_RUNTIME_DIR of the program: the viewer's hand-over socket lies there.
    std::filesystem::path Runtime() const { return m_root / "runtime"; }
    /// Whether the program ended by now; its wait status is kept.
    bool Ended()
    {
        if (!m_ended && m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return m_ended;
    }
    int WaitStatus() const { return m_status; }
    std::vector<TWindow> Windows() const { return ProcessWindows(m_pid); }
    /// Waits until a window of the program has `title` (any title for an empty one; a dialog
    /// when `dialog`); false when the program ended or `seconds` passed first.
    bool WaitForWindow(const std::string& title, bool dialog, double seconds)
    {
        const auto shown = [&]
        {
            for (const TWindow& window : Windows())
                if (window.dialog == dialog && (title.empty() || window.title == title))
                    return true;
            return false;
        };
        return PollFor([&] { return shown() || Ended(); }, seconds) && !Ended();
    }
    std::string Output() const
    {
        std::ifstream file(m_root / "program-stderr.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    /// How the program is or ended, with its output, for a failure's message.
    std::string Describe()
    {
        std::ostringstream text;
        if (Ended())
            text << "ended (wait status " << m_status << ")";
        else
            text << "still running";
        text << "; windows:";
        for (const TWindow& window : Windows())
            text << " [" << window.title << (window.dialog ? ", dialog" : "") << "]";
        text << "; its output:\n" << Output();
        return text.str();
    }

private:
    std::filesystem::path m_root;
    bool m_ownRoot = false;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};
} // namespace program_run

// CWxApp: start-up, idle processing and shut-down of a wx program.
#include "platform/wx/CWxApp.h"

#include "platform/wx/CWxGLSurfaceFactory.h"
#include "platform/wx/CWxHost.h"
#include "platform/wx/CWxPageSetup.h"
#include "platform/wx/CWxUiService.h"
#include "platform/wx/WxTerminateRequest.h"
#include "platform/wx/WxText.h"

#include "platform/CLocaleScope.h"
#include "platform/IUiService.h"

#include <wx/log.h>

#include <X11/Xlib.h>
#include <glib.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
int g_exitCode = 0;
/// Whether the toolkit could not start (its display refused it).
bool g_toolkitStartFailed = false;
/// How often a program tries to start on a display that answers but refuses the toolkit,
/// and the variable that carries the count across the new starts.
constexpr int kToolkitStartTries = 3;
constexpr const char* kToolkitStartTryVariable = "CT_TOOLKIT_START_TRY";
/// The program's name in the lines that say why it stopped.
/// Until the application names itself: the program file's name with a capital.
std::string DefaultProgramName()
{
    std::string name = program_invocation_short_name;
    if (name.empty())
        return "The program";
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}
std::string g_programName = DefaultProgramName();

/// Ends the program with a line saying why. The toolkit's state is broken: nothing of it may
/// run again, so no exit handlers either; what the program leaves behind (its private
/// folder) is cleared by its next start.
[[noreturn]] void StopForLostDisplay(const char* display)
{
    std::fprintf(stderr,
                 "%s lost the display \"%s\" and has to stop: its X server no longer "
                 "answers.\n",
                 g_programName.c_str(), display);
    std::fflush(stderr);
    ::_exit(1);
}

[[noreturn]] void StopProgram(const char* domain, const char* message)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display && !XDisplayAnswers(display))
        StopForLostDisplay(display);
    std::fprintf(stderr, "%s has to stop: the window toolkit failed (%s: %s).\n",
                 g_programName.c_str(), domain, message);
    std::fflush(stderr);
    ::_exit(1);
}

/// The toolkit stops the process with a trap on its own errors, most often because the X
/// server went away while the program was starting. Such an error, or a complaint while the
/// display no longer answers, ends the program through StopProgram; other messages are
/// written as they always are.
GLogWriterOutput WriteToolkitLog(GLogLevelFlags level, const GLogField* fields, gsize count,
                                 gpointer data)
{
    const bool error = (level & G_LOG_LEVEL_ERROR) != 0;
    if (!error && !(level & G_LOG_LEVEL_CRITICAL))
        return g_log_writer_default(level, fields, count, data);
    const char* domain = "";
    const char* message = "";
    for (gsize i = 0; i < count; ++i)
    {
        if (fields[i].length >= 0)
            continue; // not a string
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = static_cast<const char*>(fields[i].value);
        else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
            message = static_cast<const char*>(fields[i].value);
    }
    // A display that went away makes the toolkit complain before it gives up: the first
    // complaint ends the program rather than a screen of them.
    if (!error)
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || XDisplayAnswers(display))
            return g_log_writer_default(level, fields, count, data);
    }
    StopProgram(domain, message);
}

/// The X connection broke (the server ended or was killed): the toolkit's own handler ends
/// the program without a word.
int OnDisplayConnectionLost(Display* display)
{
    // The connection itself broke: no need to ask the server (a new one may already answer
    // at the same number).
    const char* name = display ? DisplayString(display) : std::getenv("DISPLAY");
    StopForLostDisplay(name ? name : "");
}

void InstallToolkitLogWriter()
{
    static std::once_flag once;
    std::call_once(once, [] { g_log_set_writer_func(&WriteToolkitLog, nullptr, nullptr); });
}
/// While the toolkit starts, the X server going away can also crash the graphics library
/// it asks about the display. A crash there while the server's local socket refuses
/// connections ends the program like a lost display; any other crash goes on as a crash.
/// The handler may only use what is safe in a signal handler: the line and the socket's
/// address are made before.
struct TStartCrashReport
{
    std::string line;
    sockaddr_un address{};
    /// The server's lock file ("/tmp/.XN-lock") and the process id it named when the start
    /// began; 0 when it could not be read.
    std::string lockPath;
    pid_t serverPid = 0;
    bool local = false;
    struct sigaction previous[2]{};
} g_startCrash;

/// The process id a local X server's lock file names (ten digits and a line end); 0 when
/// the file cannot be read. Safe in a signal handler.
pid_t ReadServerPid(const char* lockPath)
{
    const int fd = ::open(lockPath, O_RDONLY);
    if (fd < 0)
        return 0;
    char text[16] = {};
    const ssize_t size = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    pid_t pid = 0;
    for (ssize_t i = 0; i < size; ++i)
    {
        if (text[i] == ' ')
            continue;
        if (text[i] < '0' || text[i] > '9' || pid > 100000000)
            break;
        pid = pid * 10 + (text[i] - '0');
    }
    return pid;
}

/// Whether the process is gone or is ending (a zombie whose server sockets are closed).
/// Safe in a signal handler.
bool ProcessEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    char path[40] = "/proc/";
    char digits[16];
    int n = 0;
    for (pid_t rest = pid; rest > 0 && n < 15; rest /= 10)
        digits[n++] = static_cast<char>('0' + rest % 10);
    std::size_t at = std::strlen(path);
    while (n > 0)
        path[at++] = digits[--n];
    std::memcpy(path + at, "/stat", 6);
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return true;
    char stat[256];
    const ssize_t size = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (size <= 0)
        return true;
    stat[size] = '\0';
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    const char* close = std::strrchr(stat, ')');
    return close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

/// Whether the display the toolkit started on has gone: its local socket refuses, or the
/// server that held the display number at the start has ended, even when a new server has
/// already taken the number over.
bool LocalDisplayRefuses()
{
    if (!g_startCrash.local)
        return false;
    // Another server holds the number now (or one took it that was not there at the start).
    const pid_t now = ReadServerPid(g_startCrash.lockPath.c_str());
    if (now != g_startCrash.serverPid)
        return true;
    if (now > 0 && ProcessEnded(now))
        return true;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&g_startCrash.address),
                                   sizeof g_startCrash.address) != 0;
    ::close(fd);
    return refused;
}

extern "C" void OnCrashWhileToolkitStarts(int signal)
{
    if (LocalDisplayRefuses())
    {
        [[maybe_unused]] const ssize_t written =
            ::write(2, g_startCrash.line.data(), g_startCrash.line.size());
        ::_exit(1);
    }
    // Not a lost display: the crash takes its course.
    ::sigaction(signal, &g_startCrash.previous[signal == SIGSEGV ? 0 : 1], nullptr);
    ::raise(signal);
}

/// Makes the report for the display DISPLAY names (":N" or ":N.S" is a local server) and
/// watches for crashes until StopWatchingToolkitStart.
void WatchToolkitStart()
{
    const char* display = std::getenv("DISPLAY");
    g_startCrash.local = false;
    if (!display || display[0] != ':')
        return;
    const std::string name = display;
    const std::string number = name.substr(1, name.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return;
    const std::string path = "/tmp/.X11-unix/X" + number;
    if (path.size() >= sizeof g_startCrash.address.sun_path)
        return;
    g_startCrash.address.sun_family = AF_UNIX;
    std::memcpy(g_startCrash.address.sun_path, path.c_str(), path.size() + 1);
    g_startCrash.lockPath = "/tmp/.X" + number + "-lock";
    g_startCrash.serverPid = ReadServerPid(g_startCrash.lockPath.c_str());
    g_startCrash.line = g_programName + " lost the display \"" + name +
                        "\" and has to stop: its X server no longer answers.\n";
    g_startCrash.local = true;
    struct sigaction action
    {
    };
    action.sa_handler = &OnCrashWhileToolkitStarts;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, &g_startCrash.previous[0]);
    ::sigaction(SIGBUS, &action, &g_startCrash.previous[1]);
}

void StopWatchingToolkitStart()
{
    if (!g_startCrash.local)
        return;
    ::sigaction(SIGSEGV, &g_startCrash.previous[0], nullptr);
    ::sigaction(SIGBUS, &g_startCrash.previous[1], nullptr);
    g_startCrash.local = false;
}
} // namespace

static void RetryToolkitStart(char** argv)
{
    // The display answered a moment ago (the caller checked) but refused the toolkit: an X
    // server with all its client slots taken, or one busy past its queue, does so for a
    // moment. The toolkit cannot start twice in one process, so the program starts again.
    const char* const triedText = std::getenv(kToolkitStartTryVariable);
    const int tried = triedText ? std::atoi(triedText) : 1;
    const char* display = std::getenv("DISPLAY");
    if (tried >= kToolkitStartTries)
    {
        std::fprintf(stderr, "%s could not start on the display \"%s\" (%d tries).\n",
                     g_programName.c_str(), display ? display : "", tried);
        return;
    }
    std::fprintf(stderr, "%s could not start on the display \"%s\"; trying again.\n",
                 g_programName.c_str(), display ? display : "");
    std::fflush(stderr);
    ::sleep(1);
    ::setenv(kToolkitStartTryVariable, std::to_string(tried + 1).c_str(), 1);
    ::execv("/proc/self/exe", argv);
    std::fprintf(stderr, "%s cannot start again: %s\n", g_programName.c_str(),
                 std::strerror(errno));
}

bool XDisplayAnswers(const char* name, bool hold)
{
    // A connection that breaks from here on ends the program with its own line, not with
    // the X library's default one.
    XSetIOErrorHandler(&OnDisplayConnectionLost);
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    // A server that resets when its last client leaves refuses connections while it does:
    // closing this one just before the toolkit connects could leave the toolkit refused.
    static Display* s_held = nullptr;
    if (hold && !s_held)
        s_held = display;
    else
        XCloseDisplay(display);
    return true;
}

CWxApp::CWxApp(std::unique_ptr<CWinApp> app)
    : m_app(std::move(app)), m_host(std::make_unique<CWxHost>()),
      m_ui(std::make_unique<CWxUiService>()), m_glSurfaces(std::make_unique<CWxGLSurfaceFactory>())
{
    Bind(wxEVT_IDLE, &CWxApp::OnIdleEvent, this);
}

CWxApp::~CWxApp()
{
    if (&TRegistry<IWindowHost>::Get() == m_host.get())
        TRegistry<IWindowHost>::Set(nullptr);
    if (&TRegistry<IUiService>::Get() == m_ui.get())
        TRegistry<IUiService>::Set(nullptr);
    if (&TRegistry<IGLSurfaceFactory>::Get() == m_glSurfaces.get())
        TRegistry<IGLSurfaceFactory>::Set(nullptr);
}

bool CWxApp::Initialize(int& argc, wxChar** argv)
{
    // Until the toolkit runs, its complaints go to standard error: its own message box needs
    // the display it may just have failed to open.
    wxLog* const previousLog = wxLog::SetActiveTarget(new wxLogStderr);
    WatchToolkitStart();
    const bool started = wxApp::Initialize(argc, argv);
    StopWatchingToolkitStart();
    if (!started)
    {
        g_toolkitStartFailed = true;
        return false;
    }
    delete wxLog::SetActiveTarget(previousLog);
    // After the toolkit's start, which sets a handler of its own.
    XSetIOErrorHandler(&OnDisplayConnectionLost);
    return true;
}

bool CWxApp::OnInit()
{
    TRegistry<IWindowHost>::Set(m_host.get());
    TRegistry<IUiService>::Set(m_ui.get());
    TRegistry<IGLSurfaceFactory>::Set(m_glSurfaces.get());
    TRegistry<IPageSetup>::Set(&CWxPageSetup::Program());
    if (!m_app->m_pszAppName.IsEmpty())
    {
        SetAppName(ToWx(m_app->m_pszAppName));
        SetAppTitle(m_app->m_pszAppName);
    }
    // From the first message box of the start-up on, a request to end is honoured.
    StartTerminateRequestWatch();
    if (m_app->InitInstance() != FALSE)
        return true;
    StopTerminateRequestWatch();
    return false;
}

int CWxApp::OnExit()
{
    StopTerminateRequestWatch();
    m_exitCode = m_app->ExitInstance();
    g_exitCode = m_exitCode;
    TRegistry<IWindowHost>::Set(nullptr);
    TRegistry<IUiService>::Set(nullptr);
    TRegistry<IGLSurfaceFactory>::Set(nullptr);
    TRegistry<IPageSetup>::Set(nullptr);
    return wxApp::OnExit();
}

void CWxApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                             const wxChar* msg)
{
    const wxString text = wxString::Format("%s:%d %s: check failed: %s%s%s", file, line, func, cond,
                                           msg && *msg ? " - " : "", msg ? msg : L"");
    std::fprintf(stderr, "%s\n", text.utf8_str().data());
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
    if (!app->m_pszAppName.IsEmpty())
        g_programName = app->m_pszAppName.GetString();
    InstallToolkitLogWriter();
    // Until the toolkit sets its own handler while it starts, and again after that.
    XSetIOErrorHandler(&OnDisplayConnectionLost);
    wxApp::SetInstance(new CWxApp(std::move(app)));
    const int loop = wxEntry(argc, argv);
    if (g_toolkitStartFailed)
        RetryToolkitStart(argv);
    return g_exitCode != 0 ? g_exitCode : loop;
}

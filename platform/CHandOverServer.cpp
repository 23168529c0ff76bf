// The viewer's hand-over socket: its path, the server thread and the sending side.
#include "platform/CHandOverServer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
// Passes a file path from one process to a running viewer over a Unix socket. SendOpenCommand
// connects, sends one bracketed command line and waits for a short answer; on the other side
// CImpl's thread accepts a client, reads and parses the line, calls the handler and replies.
// Listen must succeed completely before that thread starts, and m_listener stays -1 otherwise,
// which the destructor and IsListening rely on. A pipe wakes the thread when the server is
// destroyed.
constexpr std::string_view kOpenPrefix = "[open(\"";
constexpr std::string_view kOpenSuffix = "\")]";
constexpr std::string_view kAnswerOk = "OK\n";
constexpr std::string_view kAnswerRefused = "ERR\n";
/// A command longer than this is not one: the server stops reading it.
constexpr std::size_t kMaxCommand = 64 * 1024;
/// How long the server gives one client to send its command.
constexpr int kClientTimeoutMs = 5000;

std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address, std::string& error)
{
    address = {};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    // The length must stay below the array's size so that the ending zero copied below fits: with
    // the 108 bytes of Linux, 107 characters pass and 108 do not.
    if (text.empty() || text.size() >= sizeof address.sun_path)
    {
        error = "The socket path \"" + text + "\" is too long.";
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

/// A connected socket to `path`, or -1 (errno tells why).
int Connect(const std::filesystem::path& path)
{
    sockaddr_un address{};
    std::string error;
    if (!MakeAddress(path, address, error))
    {
        // MakeAddress reports through its text only, so errno is set here for callers that build
        // their message from it.
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        // Closing may overwrite errno, and the caller needs the reason why the connection failed.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        // MSG_NOSIGNAL turns a peer that has gone into an error return; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A send may take only part of the bytes; the rest goes out in the next round.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Reads until the peer closes its side, a line end, `limit` bytes or the time is up.
bool ReadLine(int fd, std::string& text, std::size_t limit, int timeoutMs)
{
    // One deadline covers the whole line, so a client that sends a byte now and then cannot
    // stretch its time. The steady clock keeps it independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    // Tested before each read, not within it: with a limit of 64 the text can still grow to 64 +
    // 4096 = 4160 bytes.
    while (text.size() <= limit)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // A closed peer ends the line too, so the text may be empty or cut short; callers judge it
        // by its content.
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.back() == '\n')
            return true;
    }
    return false;
}

/// The folder of the socket where the session has no runtime folder.
std::filesystem::path PrivateSocketFolder()
{
    return std::filesystem::path("/tmp") / ("quenvale-" + std::to_string(::getuid()));
}

/// The folder of the default socket: made when missing, and trusted only when it is a real
/// folder of this user that nobody else may enter.
bool PrepareFolder(const std::filesystem::path& folder, std::string& error)
{
    // A folder that exists already is no failure here; the tests below decide whether it will do.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        error = ErrnoText(("Cannot make the folder \"" + folder.native() + "\"").c_str());
        return false;
    }
    struct stat info
    {
    };
    // Does not follow a symbolic link, so a link to a folder fails the S_ISDIR test below.
    if (::lstat(folder.c_str(), &info) != 0)
    {
        error = ErrnoText(("Cannot look at the folder \"" + folder.native() + "\"").c_str());
        return false;
    }
    // The permission bits must be exactly 0700; a folder with 0750 is refused, not corrected.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 0777) != 0700)
    {
        error = "The folder \"" + folder.native() +
                "\" is not a private folder of this user (mode 0700); the hand-over is off.";
        return false;
    }
    return true;
}
} // namespace

std::filesystem::path GetViewerSocketPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute path is taken; an unset or relative value leads to the folder under /tmp.
    // Nothing is created here.
    if (runtime && runtime[0] == '/')
        return std::filesystem::path(runtime) / "quenvale";
    return PrivateSocketFolder() / "quenvale";
}

std::string MakeOpenCommand(std::string_view path)
{
    // The path goes in without escaping: /tmp/a.txt becomes [open("/tmp/a.txt")].
    std::string command(kOpenPrefix);
    command += path;
    command += kOpenSuffix;
    return command;
}

bool ParseOpenCommand(std::string_view command, std::string& path)
{
    // The line end goes first and then a carriage return, so that both "\n" and "\r\n" endings are
    // accepted.
    if (!command.empty() && command.back() == '\n')
        command.remove_suffix(1);
    if (!command.empty() && command.back() == '\r')
        command.remove_suffix(1);
    // Prefix and suffix take 7 and 3 characters, so the shortest command has 11 and its path is
    // never empty.
    if (command.size() < kOpenPrefix.size() + kOpenSuffix.size() + 1 ||
        !command.starts_with(kOpenPrefix) || !command.ends_with(kOpenSuffix))
        return false;
    // Everything between the two quotes, so that a path may hold quotes and brackets itself.
    path = command.substr(kOpenPrefix.size(),
                          command.size() - kOpenPrefix.size() - kOpenSuffix.size());
    // A line end or a zero byte inside the path refuses the command, though `path` has been
    // assigned by then; callers must go by the result.
    return path.find('\0') == std::string::npos && path.find('\n') == std::string::npos;
}

bool SendOpenCommand(const std::filesystem::path& socketPath, std::string_view file,
                     std::chrono::milliseconds timeout, std::string& error)
{
    const int fd = Connect(socketPath);
    if (fd < 0)
    {
        error = ErrnoText(("No viewer answers at \"" + socketPath.native() + "\"").c_str());
        return false;
    }
    std::string answer;
    const bool sent = WriteAll(fd, MakeOpenCommand(file) + "\n");
    // At least 1 ms, because ReadLine gives up before its first read when no time is left.
    const bool answered =
        sent && ReadLine(fd, answer, 64, static_cast<int>(std::max<long long>(timeout.count(), 1)));
    ::close(fd);
    if (answered && answer == kAnswerOk)
        return true;
    error = !sent       ? "The viewer closed the connection."
            : !answered ? "The viewer did not answer in time."
                        : "The viewer refused to open the file.";
    return false;
}

class CHandOverServer::CImpl
{
public:
    CImpl(const std::filesystem::path& socketPath, TOpenHandler onOpen)
        : m_path(socketPath), m_onOpen(std::move(onOpen))
    {
        Listen();
    }

    ~CImpl()
    {
        // Listen sets m_listener just before it starts the thread, so a negative value means there
        // is no thread to join and no socket file to remove.
        if (m_listener < 0)
            return;
        const char stop = 0;
        [[maybe_unused]] const ssize_t ignored = ::write(m_wake[1], &stop, 1);
        // The thread must end before the descriptors it polls are closed. A client being served is
        // finished first, handler included. A thread cannot join itself, so the server must not be
        // destroyed from within its handler.
        m_thread.join();
        // Removed only while it is still the file this server made: a newer viewer that
        // replaced it keeps its own.
        struct stat info
        {
        };
        if (::lstat(m_path.c_str(), &info) == 0 && info.st_ino == m_inode &&
            info.st_dev == m_device)
            ::unlink(m_path.c_str());
        ::close(m_listener);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }

    bool IsListening() const { return m_listener >= 0; }
    const std::string& GetError() const { return m_error; }
    const std::filesystem::path& GetSocketPath() const { return m_path; }

private:
    void Listen()
    {
        // Only the fallback folder under /tmp is made and checked; for any other path the folder
        // must exist already.
        if (m_path.parent_path() == PrivateSocketFolder() &&
            !PrepareFolder(m_path.parent_path(), m_error))
            return;
        sockaddr_un address{};
        if (!MakeAddress(m_path, address, m_error))
            return;
        // A connection is the test for a live server. That server reads an empty command from it,
        // which does not parse, so its handler is not called.
        const int live = Connect(m_path);
        if (live >= 0)
        {
            ::close(live);
            m_error = "Another viewer already answers at \"" + m_path.native() + "\".";
            return;
        }
        // Nobody answers: a socket file there was left behind and goes. Anything else in its
        // place is not ours to remove.
        struct stat info
        {
        };
        if (::lstat(m_path.c_str(), &info) == 0)
        {
            if (!S_ISSOCK(info.st_mode))
            {
                m_error = "\"" + m_path.native() + "\" is in the way of the viewer's socket.";
                return;
            }
            ::unlink(m_path.c_str());
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            m_error = ErrnoText("Cannot make a socket");
            return;
        }
        // The socket file gets its mode from the umask at bind, so this one leaves group and
        // others without access. The umask belongs to the whole process and is put back right
        // after.
        const mode_t mask = ::umask(0077);
        const bool bound =
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::umask(mask);
        if (!bound || ::listen(fd, 8) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        {
            m_error = ErrnoText(("Cannot listen at \"" + m_path.native() + "\"").c_str());
            ::close(fd);
            return;
        }
        // Remembers which file this server made, for the destructor's comparison before it
        // unlinks.
        if (::lstat(m_path.c_str(), &info) == 0)
        {
            m_inode = info.st_ino;
            m_device = info.st_dev;
        }
        // Set before the thread starts, because Run polls it from its first round.
        m_listener = fd;
        m_thread = std::thread([this] { Run(); });
    }

    void Run()
    {
        for (;;)
        {
            pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            // The wake pipe is looked at before the listener, so that shutting down wins over
            // clients still in the queue.
            if (waits[1].revents)
                return;
            if (!(waits[0].revents & POLLIN))
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Clients are served one after another on this thread; others wait in the listen queue
            // meanwhile.
            Serve(client);
            ::close(client);
        }
    }

    void Serve(int client)
    {
        std::string command;
        std::string path;
        const bool ok = ReadLine(client, command, kMaxCommand, kClientTimeoutMs) &&
                        ParseOpenCommand(command, path);
        // Runs on the server's thread, and the answer goes out only after it returns, so a slow
        // handler uses up the sender's time-out. OK means that the command was understood and the
        // handler returned; it carries no result of the handler.
        if (ok)
            m_onOpen(path);
        WriteAll(client, ok ? kAnswerOk : kAnswerRefused);
    }

    std::filesystem::path m_path;
    TOpenHandler m_onOpen;
    std::string m_error;
    int m_listener = -1;
    // The destructor writes to the second end; Run polls the first.
    int m_wake[2] = {-1, -1};
    ino_t m_inode = 0;
    dev_t m_device = 0;
    std::thread m_thread;
};

// A failure to listen does not throw: the object exists all the same, and IsListening and GetError
// tell the outcome.
CHandOverServer::CHandOverServer(const std::filesystem::path& socketPath, TOpenHandler onOpen)
    : m_impl(std::make_unique<CImpl>(socketPath, std::move(onOpen)))
{
}

// Defined here, where CImpl is complete, as the unique_ptr needs to delete it.
CHandOverServer::~CHandOverServer() = default;

bool CHandOverServer::IsListening() const
{
    return m_impl->IsListening();
}

const std::string& CHandOverServer::GetError() const
{
    return m_impl->GetError();
}

const std::filesystem::path& CHandOverServer::GetSocketPath() const
{
    return m_impl->GetSocketPath();
}

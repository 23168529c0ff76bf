// The hand-over socket: its name, the open command, and a real server and client on a socket
// in a test folder.
#include "tests/platform/TempFolder.h"

#include "platform/CHandOverServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace std::chrono_literals;

/// What the server handed over, as the user-interface thread would receive it.
class CReceived
{
public:
    // The returned function keeps a pointer to this object, so the object must outlive the server
    // that calls it. The tests declare it before the server, which destroys it afterwards.
    CHandOverServer::TOpenHandler Handler()
    {
        return [this](const std::string& path)
        {
            const std::lock_guard lock(m_mutex);
            m_paths.push_back(path);
            m_changed.notify_all();
        };
    }
    // Returns a copy of the paths once at least `count` have arrived or ten seconds have passed. A
    // time-out is not reported as such: the caller sees it as too few paths.
    std::vector<std::string> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping, so paths that arrived before this call count as
        // well.
        m_changed.wait_for(lock, 10s, [&] { return m_paths.size() >= count; });
        return m_paths;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_paths;
};

/// Leaves a socket file behind as a crashed viewer would: bound, then closed without removal.
void LeaveStaleSocket(const std::filesystem::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // Binding creates the socket's file, and closing the descriptor does not remove it. Nothing
    // ever listens on it, so later connections are refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(std::filesystem::is_socket(path));
}
} // namespace

TEST(CHandOverServerTest, SocketPathFollowsTheRuntimeFolder)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied now, because the calls below that change the variable may invalidate the pointer from
    // getenv.
    const std::string keep = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(GetViewerSocketPath(), "/run/user/1234/quenvale");
    // The fallback has the user's number in its folder name: for user 1000 it is
    // "/tmp/quenvale-1000/quenvale".
    const std::string own = "/tmp/quenvale-" + std::to_string(::getuid()) + "/quenvale";
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(GetViewerSocketPath(), own);
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    // A relative runtime folder is treated like an unset one.
    EXPECT_EQ(GetViewerSocketPath(), own);
    // A variable that was unset is removed again, not left as an empty string, since the two are
    // different states for later code.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(CHandOverServerTest, OpenCommandsParse)
{
    struct
    {
        const char* command;
        const char* path; // null: not an open command
    } const cases[] = {
        {"[open(\"/a/b.plt\")]", "/a/b.plt"},
        {"[open(\"/a/b.plt\")]\n", "/a/b.plt"},
        {"[open(\"/a/b.plt\")]\r\n", "/a/b.plt"},
        {"[open(\"/with \"quotes\" and )] inside.plt\")]", "/with \"quotes\" and )] inside.plt"},
        {"[open(\"\")]", nullptr},
        {"[open(\"/a/b.plt\")", nullptr},
        {"[close(\"/a/b.plt\")]", nullptr},
        {"[open(\"/a\nb\")]", nullptr},
        {"", nullptr},
    };
    // The path ends at the last quote, bracket and square bracket of the command, so the same
    // characters inside it belong to the path. One line ending after the command is accepted, but
    // a line break within the path is refused, as is an empty path.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        std::string path;
        ASSERT_EQ(ParseOpenCommand(c.command, path), c.path != nullptr);
        if (c.path)
        {
            EXPECT_EQ(path, c.path);
        }
    }
    // Built without a line ending, and quotes are not needed around blanks beyond the usual pair.
    EXPECT_EQ(MakeOpenCommand("/x y.plt"), "[open(\"/x y.plt\")]");
}

TEST(CHandOverServerTest, LongPathWithBlanksArrivesWhole)
{
    TempFolder folder;
    const std::filesystem::path socket = folder.Path() / "quenvale";
    CReceived received;
    CHandOverServer server(socket, received.Handler());
    ASSERT_TRUE(server.IsListening()) << server.GetError();

    std::string path = "/results/a run with blanks/";
    // The start has 27 characters and each round adds 10, so the loop stops at 297; the cut to 296
    // plus ".plt" gives exactly 300.
    while (path.size() < 296)
        path += "long name ";
    path.resize(296);
    path += ".plt";
    ASSERT_EQ(path.size(), 300u);
    std::string error;
    ASSERT_TRUE(SendOpenCommand(socket, path, 10s, error)) << error;
    ASSERT_TRUE(SendOpenCommand(socket, "/second.plt", 10s, error)) << error;
    // Compares the whole list, so both paths must arrive unbroken and in the order they were sent.
    EXPECT_EQ(received.WaitFor(2), (std::vector<std::string>{path, "/second.plt"}));
}

TEST(CHandOverServerTest, StaleSocketIsReplacedAndRemovedAtExit)
{
    TempFolder folder;
    const std::filesystem::path socket = folder.Path() / "quenvale";
    LeaveStaleSocket(socket);
    std::string error;
    // The file exists but has no listener, so sending must fail and not take the name alone as a
    // running server.
    EXPECT_FALSE(SendOpenCommand(socket, "/a.plt", 1s, error));
    {
        CReceived received;
        CHandOverServer server(socket, received.Handler());
        ASSERT_TRUE(server.IsListening()) << server.GetError();
        ASSERT_TRUE(SendOpenCommand(socket, "/a.plt", 10s, error)) << error;
        EXPECT_EQ(received.WaitFor(1).size(), 1u);
    }
    // Leaving the block destroyed the server, which takes its socket file with it.
    EXPECT_FALSE(std::filesystem::exists(socket));
}

TEST(CHandOverServerTest, SecondServerLeavesTheFirstAlone)
{
    TempFolder folder;
    const std::filesystem::path socket = folder.Path() / "quenvale";
    CReceived first;
    CHandOverServer server(socket, first.Handler());
    ASSERT_TRUE(server.IsListening());
    {
        CReceived second;
        CHandOverServer other(socket, second.Handler());
        // The name belongs to a live server, unlike the stale one above, so it must not be taken
        // over.
        EXPECT_FALSE(other.IsListening());
        EXPECT_FALSE(other.GetError().empty());
    }
    // The refused server removed nothing: the first still answers.
    std::string error;
    EXPECT_TRUE(SendOpenCommand(socket, "/a.plt", 10s, error)) << error;
    EXPECT_EQ(first.WaitFor(1).size(), 1u);
}

TEST(CHandOverServerTest, FileInTheWayIsKept)
{
    TempFolder folder;
    const std::filesystem::path socket = folder.Path() / "quenvale";
    // The temporary stream closes at the end of this statement, leaving an ordinary file under the
    // socket's name.
    std::ofstream(socket) << "not a socket";
    CReceived received;
    CHandOverServer server(socket, received.Handler());
    EXPECT_FALSE(server.IsListening());
    EXPECT_TRUE(std::filesystem::is_regular_file(socket));
}

TEST(CHandOverServerTest, OtherCommandsAreRefused)
{
    TempFolder folder;
    const std::filesystem::path socket = folder.Path() / "quenvale";
    CReceived received;
    CHandOverServer server(socket, received.Handler());
    ASSERT_TRUE(server.IsListening());
    // A bare socket is used because SendOpenCommand sends just open commands.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::string command = "[print(\"/a.plt\")]\n";
    // MSG_NOSIGNAL turns a closed connection into an error result; otherwise SIGPIPE could end the
    // test program.
    ASSERT_EQ(::send(fd, command.data(), command.size(), MSG_NOSIGNAL), ssize_t(command.size()));
    char answer[8] = {};
    // Waits for 7 bytes or the end of the stream, so getting 4 also shows that the server closed
    // the connection after its answer. The eighth byte stays zero and ends the text.
    EXPECT_EQ(::recv(fd, answer, sizeof answer - 1, MSG_WAITALL), 4);
    EXPECT_STREQ(answer, "ERR\n");
    ::close(fd);
    // And the server still serves the next one.
    std::string error;
    EXPECT_TRUE(SendOpenCommand(socket, "/b.plt", 10s, error)) << error;
    // The list holds this path alone, so the refused command never reached the handler.
    EXPECT_EQ(received.WaitFor(1), std::vector<std::string>{"/b.plt"});
}

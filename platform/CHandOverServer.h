// The hand-over between the programs: the modeller gives a running viewer a file to open by
// sending `[open("PATH")]` to the viewer's per-user local socket. This names that socket for
// both programs, and holds the viewer's server and the modeller's sending side.
//
// The socket is $XDG_RUNTIME_DIR/quenvale; where that is unset, /tmp/quenvale-UID/quenvale in
// a folder of the user's own with mode 0700, so that no other user can reach it or put a
// socket of theirs in its place.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// The viewer's socket path for this user (the folder is not made here).
std::filesystem::path GetViewerSocketPath();

/// The command that asks the viewer to open `path`.
std::string MakeOpenCommand(std::string_view path);
/// The path of an open command (a line end after it is allowed); false for anything else.
bool ParseOpenCommand(std::string_view command, std::string& path);

/// Sends the open command for `file` to the server at `socketPath` and waits, at most
/// `timeout`, for its answer. False with `error` telling why when nobody listens there (no
/// viewer runs), the server refused the command or did not answer in time.
bool SendOpenCommand(const std::filesystem::path& socketPath, std::string_view file,
                     std::chrono::milliseconds timeout, std::string& error);

class CHandOverServer
{
public:
    /// Called on the server's own thread with each file handed over; the caller passes it on
    /// to its user-interface thread.
    using TOpenHandler = std::function<void(const std::string& path)>;

    /// Starts listening at `socketPath`; for the default place its folder is made first. A
    /// socket file that no server answers (left by a viewer that crashed) is replaced. Fails
    /// (IsListening() false, GetError() why) when another server answers there, or when the
    /// folder is not the user's own with mode 0700.
    CHandOverServer(const std::filesystem::path& socketPath, TOpenHandler onOpen);
    /// Stops the thread and removes the socket file, when it is still this server's.
    ~CHandOverServer();
    CHandOverServer(const CHandOverServer&) = delete;
    CHandOverServer& operator=(const CHandOverServer&) = delete;

    bool IsListening() const;
    const std::string& GetError() const;
    const std::filesystem::path& GetSocketPath() const;

private:
    class CImpl;
    std::unique_ptr<CImpl> m_impl;
};

// The modeller as a user starts it: the program itself runs on the test's display with a home
// and a temporary folder of its own, and a request to end (SIGTERM, as a log-out sends) closes
// it cleanly: exit code 0, its private temporary folder gone, its profile written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
/// Polls `done` until it holds or `seconds` pass; true when it held.
template <class Done> bool PollFor(Done done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool HasPrivateFolder(const fs::path& temp)
{
    for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().rfind("~ct", 0) == 0)
            return true;
    return false;
}
} // namespace

TEST(SorvikProgramGuiTest, EndRequestClosesTheProgramCleanly)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    char pattern[] = "/tmp/sorvik-program-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root(pattern);
    const fs::path home = root / "home";
    const fs::path temp = root / "tmp";
    fs::create_directories(home);
    fs::create_directories(temp);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        ::setenv("TMPDIR", temp.c_str(), 1);
        ::execl(SORVIK_PROGRAM, SORVIK_PROGRAM, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // The program is up once it made its private folder.
    int status = 0;
    const bool started = PollFor([&] { return HasPrivateFolder(temp); }, 60);
    if (!started)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program made no private folder";
    }
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const bool ended = PollFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60);
    if (!ended)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not end on the request";
    }
    EXPECT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status))
    {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(HasPrivateFolder(temp));
    bool profile = false;
    for (const auto& entry : fs::recursive_directory_iterator(home / ".config"))
        profile |= entry.path().filename() == "profile.json";
    EXPECT_TRUE(profile);
    fs::remove_all(root);
}

// The modeller as a user starts it: the program itself runs on the test's display with a home
// and a temporary folder of its own, and a request to end (SIGTERM, as a log-out sends) closes
// it cleanly: exit code 0, its private temporary folder gone, its profile written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>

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

/// The address sanitizer's options for a program started with a library preloaded: its
/// run-time refuses to start unless it comes first, and the shim (which only stands in front of
/// the X library) comes before it. Without the sanitizer the variable is read by nobody.
std::string AsanOptionsBehindAPreload()
{
    const char* inherited = std::getenv("ASAN_OPTIONS");
    std::string options = inherited ? inherited : "";
    if (!options.empty())
        options += ':';
    return options + "verify_asan_link_order=0";
}

bool HasPrivateFolder(const fs::path& temp)
{
    for (const auto& entry : fs::directory_iterator(temp))
        if (entry.path().filename().string().rfind("~ct", 0) == 0)
            return true;
    return false;
}
} // namespace

/// The program started with a home and a temporary folder of its own, its standard error
/// kept in a file.
class CProgramRun
{
public:
    explicit CProgramRun(std::vector<std::pair<std::string, std::string>> environment = {})
    {
        char pattern[] = "/tmp/sorvik-program-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        m_root = pattern;
        fs::create_directories(Home());
        fs::create_directories(Temp());
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::setenv("HOME", Home().c_str(), 1);
            ::setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
            ::setenv("XDG_DATA_HOME", (Home() / ".local/share").c_str(), 1);
            ::setenv("TMPDIR", Temp().c_str(), 1);
            for (const auto& [name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            const int err = ::open((m_root / "stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0)
                ::dup2(err, 2);
            ::execl(SORVIK_PROGRAM, SORVIK_PROGRAM, static_cast<char*>(nullptr));
            std::_Exit(127);
        }
    }
    ~CProgramRun()
    {
        if (m_pid > 0 && !m_ended)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &m_status, 0);
        }
        if (!m_root.empty())
            fs::remove_all(m_root);
    }
    bool Started() const { return m_pid > 0; }
    fs::path Root() const { return m_root; }
    fs::path Home() const { return m_root / "home"; }
    fs::path Temp() const { return m_root / "tmp"; }
    /// Whether the program ended by now; its wait status is kept.
    bool Ended()
    {
        if (!m_ended && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return m_ended;
    }
    int Status() const { return m_status; }
    /// The program is up once it made its private folder; false when it ended before that
    /// or took longer than `seconds`.
    bool WaitUntilUp(int seconds)
    {
        return PollFor([&] { return HasPrivateFolder(Temp()) || Ended(); }, seconds) &&
               !Ended();
    }
    std::string StandardError() const
    {
        std::ifstream file(m_root / "stderr.txt");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    pid_t Pid() const { return m_pid; }

private:
    fs::path m_root;
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};

std::string DescribeEnd(CProgramRun& run)
{
    std::ostringstream text;
    if (run.Ended())
        text << "ended (wait status " << run.Status() << ")";
    else
        text << "still running";
    text << "; its standard error:\n" << run.StandardError();
    return text.str();
}

TEST(SorvikProgramGuiTest, EndRequestClosesTheProgramCleanly)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    CProgramRun run;
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitUntilUp(60)) << "the program made no private folder: " << DescribeEnd(run);
    ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
    ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 60))
        << "the program did not end on the request";
    const int status = run.Status();
    EXPECT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status))
    {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_FALSE(HasPrivateFolder(run.Temp()));
    bool profile = false;
    for (const auto& entry : fs::recursive_directory_iterator(run.Home() / ".config"))
        profile |= entry.path().filename() == "profile.json";
    EXPECT_TRUE(profile);
}

// A display that answers the program's first question but refuses the toolkit's connection,
// as a busy X server with its client slots taken for a moment does: the program starts again
// and comes up; one that keeps refusing ends it with a line and no toolkit box.
TEST(SorvikProgramGuiTest, DisplayRefusingTheToolkitIsTriedAgain)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    struct TCase
    {
        const char* refused;
        bool comesUp;
    };
    for (const TCase& c : {TCase{"2", true}, TCase{"*", false}})
    {
        SCOPED_TRACE(c.refused);
        char pattern[] = "/tmp/refuse-counter-XXXXXX";
        const int fd = ::mkstemp(pattern);
        ASSERT_GE(fd, 0);
        ::close(fd);
        CProgramRun run({{"LD_PRELOAD", REFUSING_DISPLAY_SHIM},
                         {"ASAN_OPTIONS", AsanOptionsBehindAPreload()},
                         {"CT_REFUSE_COUNTER", pattern},
                         {"CT_REFUSE_CALLS", c.refused}});
        ASSERT_TRUE(run.Started());
        if (c.comesUp)
        {
            ASSERT_TRUE(run.WaitUntilUp(60)) << DescribeEnd(run);
            EXPECT_NE(run.StandardError().find("trying again"), std::string::npos)
                << run.StandardError();
            ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
            ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 60));
            EXPECT_TRUE(WIFEXITED(run.Status()) && WEXITSTATUS(run.Status()) == 0)
                << DescribeEnd(run);
        }
        else
        {
            ASSERT_TRUE(PollFor([&] { return run.Ended(); }, 60)) << DescribeEnd(run);
            EXPECT_TRUE(WIFEXITED(run.Status()) && WEXITSTATUS(run.Status()) != 0)
                << DescribeEnd(run);
            const std::string err = run.StandardError();
            EXPECT_NE(err.find("could not start on the display"), std::string::npos) << err;
            EXPECT_EQ(err.find("GtkMessageDialog"), std::string::npos) << err;
            EXPECT_FALSE(HasPrivateFolder(run.Temp()));
        }
        ::unlink(pattern);
    }
}

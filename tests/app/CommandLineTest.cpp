// The modeller's command line: what each parameter means, a project named on the command line
// opens at start (found from the folder the program started in), one that cannot be opened
// leaves a new project open, and the program itself answers --help and a display it cannot reach.
#include "THeadlessAppTest.h"
#include "tests/app/ProgramRun.h"
#include "tests/platform/TempFolder.h"

#include "app/CommandLine.h"

#include "document/CSorvikDoc.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

TEST(CommandLineTest, ParametersAndSwitches)
{
    const struct
    {
        std::vector<CString> arguments;
        bool help;
        bool version;
        bool commandFileMode;
        const char* commandFile;
        const char* projectPath;
        const char* unknownOption;
        bool noSplash = false;
    } cases[] = {
        {{}, false, false, false, "", "", ""},
        {{"/home/ana/Fan.hcc"}, false, false, false, "", "/home/ana/Fan.hcc", ""},
        {{"Fan.hcc", "Other.hcc"}, false, false, false, "", "Fan.hcc", ""},
        {{"--help"}, true, false, false, "", "", ""},
        {{"-h"}, true, false, false, "", "", ""},
        {{"/?"}, true, false, false, "", "", ""},
        {{"--version"}, false, true, false, "", "", ""},
        {{"/C", "run.txt"}, false, false, true, "run.txt", "", ""},
        {{"-c", "run.txt"}, false, false, true, "run.txt", "", ""},
        {{"c", "a", "b"}, false, false, true, "b", "", ""},
        {{"--frobnicate", "Fan.hcc"}, false, false, false, "", "Fan.hcc", "--frobnicate"},
        {{"--", "-odd-name.hcc"}, false, false, false, "", "-odd-name.hcc", ""},
        {{"--", "c"}, false, false, false, "", "c", ""},
        {{"/c-is-a-folder/Fan.hcc"}, false, false, false, "", "/c-is-a-folder/Fan.hcc", ""},
        {{"--no-splash", "Fan.hcc"}, false, false, false, "", "Fan.hcc", "", true},
        {{"-c"}, false, false, true, "", "", ""},
    };
    for (const auto& c : cases)
    {
        std::string trace;
        for (const CString& argument : c.arguments)
            trace += std::string(argument.GetString()) + " ";
        SCOPED_TRACE(trace);
        const TCommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.help, c.help);
        EXPECT_EQ(line.version, c.version);
        EXPECT_EQ(line.commandFileMode, c.commandFileMode);
        EXPECT_EQ(line.commandFile, c.commandFile);
        EXPECT_EQ(line.projectPath, c.projectPath);
        EXPECT_EQ(line.unknownOption, c.unknownOption);
        EXPECT_EQ(line.noSplash, c.noSplash);
    }
}

TEST(CommandLineTest, TheCommandFileMustBeThere)
{
    const TempFolder testFolder("command-file-check");
    const fs::path folder = testFolder.Path();
    std::ofstream(folder / "run.txt") << "anything";
    fs::create_directories(folder / "runs");
    const std::string run = (folder / "run.txt").string();
    const std::string missing = (folder / "missing.txt").string();
    const std::string runs = (folder / "runs").string();
    const struct
    {
        std::vector<CString> arguments;
        std::string problem;
    } cases[] = {
        {{"Fan.hcc"}, ""},
        {{"-c", run.c_str()}, ""},
        {{"-c"}, "the switch -c needs the name of a command file"},
        // The file is never read: a name of nothing, or of a folder, does as well.
        {{"-c", missing.c_str()}, ""},
        {{"-c", runs.c_str()}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.problem);
        EXPECT_EQ(CheckCommandFile(ParseCommandLine(c.arguments)), c.problem.c_str());
    }
    fs::remove_all(folder);
}

/// Saves a new project under `path`.
void SaveNewProject(const fs::path& path)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
}

class CommandLineStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
        m_start = fs::current_path();
    }
    void TearDown() override
    {
        if (m_app)
        {
            m_app->ExitInstance();
            m_app.reset();
        }
        fs::current_path(m_start);
        m_host.Uninstall();
    }
    BOOL Start(std::vector<CString> arguments, bool changeFolder = false)
    {
        TAppObjOptions options = TestAppOptions(m_folder);
        options.arguments = std::move(arguments);
        options.changeToDocumentsFolder = changeFolder;
        m_app = std::make_unique<CAppObj>(options);
        return m_app->InitInstance();
    }

    CHeadlessHost m_host;
    TempFolder m_testFolder{"app-command-line"};
    fs::path m_folder;
    fs::path m_start;
    std::unique_ptr<CAppObj> m_app;
};

TEST_F(CommandLineStartTest, TheProjectNamedOpensFromTheFolderTheProgramStartedIn)
{
    fs::create_directories(m_folder / "work");
    SaveNewProject(m_folder / "work" / "Given.hcc");
    // Start-up moves to the documents folder; the relative name still means the file here.
    fs::create_directories(m_folder / "home" / "Documents");
    ::setenv("XDG_DOCUMENTS_DIR", (m_folder / "home" / "Documents").c_str(), 1);
    fs::current_path(m_folder / "work");
    const BOOL started = Start({"Given.hcc"}, true);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ASSERT_TRUE(started);
    const CSorvikDoc& doc = *m_app->GetDocument();
    EXPECT_EQ(doc.GetTitle(), "Given");
    EXPECT_EQ(fs::path(doc.GetPathName().GetString()), m_folder / "work" / "Given.hcc");
    EXPECT_EQ(m_app->GetRecentFileList().Get(0), doc.GetPathName());
}

TEST_F(CommandLineStartTest, AProjectThatCannotBeOpenedLeavesANewOneOpen)
{
    // A file that is not there, and one whose bytes are no project: the user hears why and
    // gets the program with a new project, and the damaged file stays as it was.
    const std::string damaged = "not a project at all";
    {
        std::ofstream out(m_folder / "Damaged.hcc", std::ios::binary);
        out << damaged;
    }
    for (const char* name : {"Missing.hcc", "Damaged.hcc"})
    {
        SCOPED_TRACE(name);
        m_host.ClearMessageBoxes();
        ASSERT_TRUE(Start({(m_folder / name).c_str()}));
        EXPECT_EQ(m_host.GetMessageBoxes().size(), 1u) << "the reason is shown once";
        CSorvikDoc& doc = *m_app->GetDocument();
        EXPECT_TRUE(doc.IsUntitled()) << doc.GetPathName();
        EXPECT_NE(doc.GetPackageRoot(), nullptr) << "a new project";
        EXPECT_FALSE(doc.IsModified());
        m_app->ExitInstance();
        m_app.reset();
    }
    std::ifstream in(m_folder / "Damaged.hcc", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

TEST(SorvikCommandLineTest, HelpNeedsNoDisplay)
{
    const TempFolder homeOwner("sorvik-help");
    const fs::path home = homeOwner.Path();
    const TRun run = RunProgram(SORVIK_PROGRAM, {"--help"}, "", home);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Usage: sorvik [--no-splash] [PROJECT.hcc]"), std::string::npos)
        << run.out;
    const TRun unknown = RunProgram(SORVIK_PROGRAM, {"--frobnicate"}, "", home);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("unknown option '--frobnicate'"), std::string::npos) << unknown.err;
}

TEST(SorvikCommandLineTest, ADisplayWithoutServerIsReportedPlainly)
{
    const TempFolder homeOwner("sorvik-no-display");
    const fs::path home = homeOwner.Path();
    // No X server listens on display 87 of this machine.
    const TRun run = RunProgram(SORVIK_PROGRAM, {}, ":87", home);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Sorvik cannot open the display \":87\""), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Gtk"), std::string::npos) << run.err;
}
/// An X server of the test's own on a display number it chooses itself; stopped by its
/// process id.
class CTestXServer
{
public:
    CTestXServer()
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(ready[1]);
        // The server writes its display number once it takes connections.
        const std::string number = ReadAll(ready[0]);
        ::close(ready[0]);
        if (m_pid > 0 && !number.empty() && number.back() == '\n')
            m_display = ":" + number.substr(0, number.size() - 1);
    }
    ~CTestXServer()
    {
        Kill();
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    CTestXServer(const CTestXServer&) = delete;
    CTestXServer& operator=(const CTestXServer&) = delete;

    /// ":N", empty when the server did not start.
    const std::string& GetDisplay() const { return m_display; }
    /// Stops the server at once, as a crash or a killed session would. The process is
    /// reaped only when the test is done with the display: until then its number stays
    /// taken (a server starting meanwhile sees the lock's owner still there), so no other
    /// test's server can answer at it while the program decides that its display is lost.
    void Kill()
    {
        if (m_pid <= 0 || m_killed)
            return;
        ::kill(m_pid, SIGKILL);
        m_killed = true;
    }

private:
    pid_t m_pid = -1;
    bool m_killed = false;
    std::string m_display;
};

TEST(SorvikCommandLineTest, ALostDisplayEndsTheProgramPlainly)
{
    const TempFolder homeOwner("sorvik-display-lost");
    const fs::path home = homeOwner.Path();
    const auto isUp = [&home]
    {
        for (const auto& entry : fs::directory_iterator(home))
            if (entry.path().filename().string().rfind("~ct", 0) == 0)
                return true;
        return false;
    };
    // The server goes away at moments along the program's start (before it connects, while
    // the toolkit sets up, while the main window is made) and, last, once the program is up
    // (its private folder made; -1).
    for (const int milliseconds : {50, 150, 300, 450, 600, 900, -1})
    {
        SCOPED_TRACE(milliseconds);
        CTestXServer server;
        ASSERT_FALSE(server.GetDisplay().empty()) << "Xvfb did not start";
        std::thread killer(
            [&server, &isUp, milliseconds]
            {
                if (milliseconds >= 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                else
                    for (int wait = 0; wait < 3000 && !isUp(); ++wait)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                server.Kill();
            });
        const TRun run = RunProgram(SORVIK_PROGRAM, {}, server.GetDisplay().c_str(), home);
        killer.join();
        // Never a trap or another signal: exit code 1. Inside the toolkit's own start its
        // handler ends the program without a word; everywhere else the program says why, and
        // once it is up, always.
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err.find("Gtk-ERROR"), std::string::npos) << run.err;
        if (!run.err.empty() || milliseconds < 0)
        {
            // The toolkit's helpers (the accessibility bridge) may warn first on their own
            // lines; the program's own line says why it stops.
            const std::string quoted = "the display \"" + server.GetDisplay() + "\"";
            bool said = false;
            std::istringstream lines(run.err);
            for (std::string line; std::getline(lines, line);)
                said = said || line.starts_with("Sorvik lost " + quoted) ||
                       line.starts_with("Sorvik cannot open " + quoted);
            EXPECT_TRUE(said) << run.err;
        }
    }
}
} // namespace

// The whole chain on the test's display, as a user goes through it: the command-file mode
// writes the sample project into an empty folder; the modeller, with its real main window,
// opens that project from its command line and runs it with Start; the convergence monitor
// follows the stand-in solver; Yes to the end of run's offer hands the plot file to the viewer
// program that already runs, whose window then names the file. A second run hands the file
// over again, and the same viewer reads it anew. The time of each step is printed, and a
// picture of the display is saved once the viewer shows the file.
#include "tests/app/ProgramRun.h"
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/CScopedEnvironment.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/CToolBars.h"

#include "solver/CMonitorSteadyView.h"
#include "solver/CMonitorWnd.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "platform/CMutex.h"
#include "platform/window/CWnd.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

// Last: the X library's macros (None, Status, Bool) would change the headers above.
#include "tests/e2e/GuiProgramRun.h"
#include "tests/platform/TempFolder.h"

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The iteration limit of the second run: the first runs the sample to convergence within the
/// project's own limit; the second, there only to hand the results over again, ends sooner
/// (its end of run, offer and hand-over are the same after a few dozen iterations).
constexpr int kSecondRunIterations = 40;
/// The project's solver threads: one, as the tests run side by side on a few processors.
constexpr int kSolverThreads = 1;
/// The sample project the command-file mode saves, its results beside it, and the viewer's
/// title when it shows them.
constexpr const char* kProject = "tmp.hcc";
constexpr const char* kPlotFile = "tmp.plt";
constexpr const char* kViewerTitle = "tmp.plt - Quenvale";
/// The offer of the results that ends the end-of-run report.
constexpr const char* kViewOffer = "Do you wish to view computed results?";
/// The reports of the ends a run of the sample may have, with the icon of each.
struct TReport
{
    const char* text;
    unsigned int icon;
};
/// The first is the converged run's.
constexpr TReport kReports[] = {
    {"Solution converged.", MB_ICONINFORMATION},
    {"The specified Maximum Number of Iterations was reached. Case is not converged.",
     MB_ICONWARNING},
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// When the file was last written, on the clock of the day; the epoch when it is missing.
std::chrono::system_clock::time_point WriteTime(const fs::path& path)
{
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(path, error);
    return error ? std::chrono::system_clock::time_point() : std::chrono::file_clock::to_sys(time);
}

/// How long the pieces of one run took: the solver (from the run list written to its last
/// console line), and the end of run with the hand-over (from that line until the viewer
/// showed or read the file).
struct TRunTimes
{
    double solver = 0.0;
    double handOver = 0.0;

    void Measure(const fs::path& runFolder, std::chrono::system_clock::time_point shown)
    {
        const auto started = WriteTime(runFolder / "batch.dat");
        const auto ended = WriteTime(runFolder / "output.dat");
        solver = std::chrono::duration<double>(ended - started).count();
        handOver = std::chrono::duration<double>(shown - ended).count();
    }
};

/// What happens to the files of one folder, in order, as the kernel reports it: the opens,
/// the closes after writing and the files renamed into it.
class CFolderEvents
{
public:
    struct TEvent
    {
        std::uint32_t mask = 0;
        std::string name;
    };

    explicit CFolderEvents(const fs::path& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch =
                ::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~CFolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFolderEvents(const CFolderEvents&) = delete;
    CFolderEvents& operator=(const CFolderEvents&) = delete;

    bool IsWatching() const { return m_fd >= 0 && m_watch >= 0; }
    /// Every event so far, oldest first.
    const std::vector<TEvent>& Read()
    {
        alignas(inotify_event) std::array<char, 16384> buffer{};
        for (ssize_t size; m_fd >= 0 && (size = ::read(m_fd, buffer.data(), buffer.size())) > 0;)
            for (ssize_t at = 0; at < size;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                m_events.push_back({event->mask, event->len ? event->name : ""});
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return m_events;
    }
    /// Whether `name` was opened after it was last written or renamed into the folder (and
    /// was written at all).
    bool OpenedAfterWriting(const std::string& name)
    {
        bool written = false;
        bool opened = false;
        for (const TEvent& event : Read())
        {
            if (event.name != name)
                continue;
            if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
            {
                written = true;
                opened = false;
            }
            else if (event.mask & IN_OPEN)
                opened = true;
        }
        return written && opened;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
    std::vector<TEvent> m_events;
};

/// The number of records of the run in the monitor data.
int RecordCount(CMonitorData& data)
{
    CSingleLock lock(&data.GetMutex(), true);
    return data.GetLogCount() > 0 ? data.GetLog(data.GetLogCount() - 1)->GetCount() : 0;
}

/// Saves the display's picture as a PNG file; false when there was nothing to save.
bool SaveScreen(const fs::path& path)
{
    program_run::TScreenImage screen = program_run::GrabScreen();
    if (screen.rgb.empty())
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The image borrows the bytes: the picture is written before they go.
    const wxImage image(screen.width, screen.height, screen.rgb.data(), true);
    return image.SaveFile(path.string(), wxBITMAP_TYPE_PNG);
}
} // namespace

TEST(ModellerViewerChainGuiTest, StartRunsTheSampleAndYesShowsItInTheRunningViewer)
{
    using namespace program_run;
    const CDisplayHold display;
    ASSERT_TRUE(display.Answers()) << "the test's display does not answer";
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("modeller-viewer-chain");
    const fs::path folder = testFolder.Path();
    const fs::path work = folder / "work";
    const fs::path home = folder / "home";
    fs::create_directories(work);
    fs::create_directories(home);
    fs::create_directories(folder / "modeller");

    // 1. The command-file mode writes the sample project into the folder that holds only its
    // command file, and runs it, without a display.
    std::ofstream(work / "run.txt") << "\n";
    const Clock::time_point sampleStart = Clock::now();
    const TRun sample = RunProgram(SORVIK_PROGRAM, {"-c", "run.txt"}, nullptr, home, work);
    const double sampleSeconds = SecondsSince(sampleStart);
    ASSERT_EQ(sample.exitCode, 0) << sample.err;
    const fs::path project = work / kProject;
    const fs::path plot = work / kPlotFile;
    ASSERT_TRUE(fs::exists(project));
    // The mode ran the solver on it too: its results go, so that the run started below is
    // seen to write them again.
    ASSERT_TRUE(fs::exists(plot));
    fs::remove(plot);

    // 2. The viewer runs before the results exist, with no file.
    CGuiProgramRun viewer(QUENVALE_PROGRAM, {}, folder / "viewer");
    ASSERT_TRUE(viewer.Started());
    ASSERT_TRUE(viewer.WaitForWindow("Quenvale", false, 60)) << viewer.Describe();
    ASSERT_TRUE(PollFor([&] { return fs::exists(viewer.Runtime() / "quenvale"); }, 10))
        << viewer.Describe();
    // The modeller runs in the same session: the viewer's socket is the one it looks for.
    const CScopedEnvironment runtime("XDG_RUNTIME_DIR", viewer.Runtime().c_str());

    // 3. The modeller opens the project named on its command line.
    CWxBoxAnswers answers;
    TRunTimes times[2];
    RunSession(
        folder / "modeller",
        [&](CAppObj& app, CWxMainFrame& wxFrame)
        {
            ASSERT_TRUE(app.GetPrograms().HasSolverPrograms());
            CSorvikDoc* doc = app.GetCurrentDocument();
            ASSERT_NE(doc, nullptr);
            ASSERT_EQ(fs::path(doc->GetPathName().GetString()), project);
            CSolverSettings* settings = doc->GetSolverSettings();
            ASSERT_NE(settings, nullptr);
            settings->nCpuCores = kSolverThreads;
            CMainFrameWnd& frame = wxFrame.GetMainFrameWnd();

            // One run with Start as the menu gives it; the end of run's box is answered Yes.
            // The number of monitor records it left.
            const auto runWithStart = [&](bool mustConverge)
            {
                const std::size_t boxesBefore = answers.GetBoxes().size();
                const TToolCommandState start =
                    ProbeToolCommand(app.GetCommandRoute(), ID_SOLVER_START);
                EXPECT_TRUE(start.answered && start.enabled);
                answers.Queue({IDYES});
                app.GetCommandRoute().OnCmdMsg(ID_SOLVER_START, CN_COMMAND, nullptr, nullptr);
                // The start asks nothing of a saved project that checks clean.
                EXPECT_EQ(answers.GetBoxes().size(), boxesBefore);
                EXPECT_TRUE(app.IsSolverRunning());
                // The monitor opens with the run and follows it.
                CMonitorWnd* monitor = frame.GetMonitorWnd();
                EXPECT_TRUE(monitor && monitor->GetSafeHwnd());
                auto* data = dynamic_cast<CMonitorData*>(doc->GetMonitorData());
                EXPECT_NE(data, nullptr);
                if (!monitor || !data)
                    return 0;
                EXPECT_EQ(data->GetWindow(), monitor);
                EXPECT_TRUE(WaitFor([&] { return answers.GetBoxes().size() > boxesBefore; }, 120))
                    << "the run did not end";
                EXPECT_FALSE(app.IsSolverRunning());
                EXPECT_EQ(answers.GetBoxes().size(), boxesBefore + 1);
                if (answers.GetBoxes().size() <= boxesBefore)
                    return 0;
                // Converged, or for the short second run perhaps not: the report offers the
                // results either way.
                const CScriptedUiService::TBox& box = answers.GetBoxes()[boxesBefore];
                const std::string text = box.text.GetString();
                const TReport* report = nullptr;
                for (const TReport& known : kReports)
                    if (text.rfind(known.text, 0) == 0)
                        report = &known;
                EXPECT_NE(report, nullptr) << text;
                if (mustConverge)
                {
                    EXPECT_EQ(report, &kReports[0]) << text;
                }
                if (report)
                {
                    EXPECT_EQ(box.type & MB_ICONMASK, report->icon) << text;
                }
                EXPECT_NE(text.find(kViewOffer), std::string::npos) << text;
                EXPECT_EQ(box.type & MB_TYPEMASK, static_cast<unsigned int>(MB_YESNO));
                EXPECT_EQ(box.answer, IDYES);
                // The monitor drew the run to its last record.
                const int records = RecordCount(*data);
                EXPECT_GT(records, 0);
                EXPECT_LE(records, settings->nMaxIterations);
                EXPECT_EQ(monitor->GetViewKind(), CMonitorWnd::kViewSteady);
                Pump();
                if (auto* steady = dynamic_cast<CMonitorSteadyView*>(monitor->GetCurrentView()))
                    EXPECT_EQ(steady->GetLegend().GetValues().iteration, records);
                else
                    ADD_FAILURE() << "the monitor shows no residual plot";
                return records;
            };

            // 4. The first run; Yes shows its results in the running viewer.
            const fs::path runFolder = app.GetTempFolder().GetString();
            EXPECT_GT(runWithStart(true), 0);
            ASSERT_TRUE(fs::exists(plot));
            EXPECT_TRUE(viewer.WaitForWindow(kViewerTitle, false, 20)) << viewer.Describe();
            times[0].Measure(runFolder, std::chrono::system_clock::now());
            // The viewer comes to the front, over the modeller's windows.
            EXPECT_TRUE(PollFor([&] { return TopWindowProcess() == viewer.Pid(); }, 10))
                << viewer.Describe();
            EXPECT_EQ(OtherViewers(viewer.Pid()), "");
            const fs::path shot = fs::path(CHAIN_SCREENSHOT_FOLDER) / "modeller-viewer-chain.png";
            EXPECT_TRUE(SaveScreen(shot)) << shot;

            // 5. A second run writes the file anew; Yes hands it to the same viewer, which
            // reads it again (its title stays).
            CFolderEvents events(work);
            ASSERT_TRUE(events.IsWatching());
            // The user comes back to the modeller for the run.
            wxFrame.Raise();
            EXPECT_TRUE(WaitFor([&] { return TopWindowProcess() == ::getpid(); }, 10));
            settings->nMaxIterations = kSecondRunIterations;
            EXPECT_GT(runWithStart(false), 0);
            EXPECT_TRUE(PollFor([&] { return events.OpenedAfterWriting(kPlotFile); }, 20))
                << "the viewer did not read the new results; " << viewer.Describe();
            times[1].Measure(runFolder, std::chrono::system_clock::now());
            EXPECT_TRUE(PollFor([&] { return TopWindowProcess() == viewer.Pid(); }, 10))
                << viewer.Describe();
            EXPECT_TRUE(viewer.WaitForWindow(kViewerTitle, false, 20)) << viewer.Describe();
            EXPECT_FALSE(viewer.Ended());
            EXPECT_EQ(OtherViewers(viewer.Pid()), "");
        },
        [&](TAppObjOptions& options) { options.arguments = {CString(project.c_str())}; });

    std::printf("The chain took: sample project %.1f s; solver %.1f s, then end of run and "
                "hand-over %.2f s; again %.1f s and %.2f s\n",
                sampleSeconds, times[0].solver, times[0].handOver, times[1].solver,
                times[1].handOver);

    // The viewer ends as asked, and its socket goes with it.
    ASSERT_EQ(::kill(viewer.Pid(), SIGTERM), 0);
    ASSERT_TRUE(PollFor([&] { return viewer.Ended(); }, 20)) << viewer.Describe();
    EXPECT_TRUE(WIFEXITED(viewer.WaitStatus()) && WEXITSTATUS(viewer.WaitStatus()) == 0)
        << viewer.Describe();
}

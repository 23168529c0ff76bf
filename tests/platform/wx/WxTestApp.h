// Starts the toolkit for a GUI test program. The toolkit can be started only once in a process:
// a second start after a clean-up fails or leaves dangling state, so every suite of a program
// shares one start, and the process's exit releases it.
#pragma once

#include "platform/window/CWinApp.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/CWxUiService.h"

#include <gtest/gtest.h>

#include <wx/apptrait.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// Gives up the clipboard after each test. Data a test put there is served by the test
/// process, which answers other programs only while it dispatches events: a program that a
/// later test starts, and that asks the clipboard (the modeller does as it builds its menus),
/// would wait for an answer that never comes while the test waits for that program.
class CClipboardRelease : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (wxTheApp && wxTheClipboard->Open())
        {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }
};

/// Shuts the toolkit down at exit, before the static objects go: its lists of modules and
/// image handlers are statics themselves, and destroyed first they would leave everything they
/// held unreachable (the leak check reports it) and never cleaned up.
inline void ShutDownWxAtExit()
{
    if (wxTheApp)
        wxEntryCleanup();
}

/// Starts the toolkit with an application object the first time it is called; later calls
/// answer what the first start gave.
inline bool StartWxForTests()
{
    static const bool started = []
    {
        static int argc = 1;
        static char name[] = "sorvik_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new CWxApp(std::make_unique<CWinApp>("GUI test")));
        const bool up = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        if (up)
        {
            ::testing::UnitTest::GetInstance()->listeners().Append(new CClipboardRelease);
            // Registered after the toolkit's statics were made, so it runs before they go.
            std::atexit(ShutDownWxAtExit);
        }
        return up;
    }();
    return started;
}

/// The answers of the toolkit's next message boxes, for one test: a box that meets a queued
/// answer is recorded and answered without waiting for a click. The program's own message-box
/// service takes them, so the code under test asks as it does for the user. Answers left over
/// at the end fail the test, and nothing of them reaches the next test.
class CWxBoxAnswers
{
public:
    CWxBoxAnswers() : m_queue(AppQueue()) { m_queue.Reset(); }
    ~CWxBoxAnswers()
    {
        EXPECT_EQ(m_queue.GetPendingAnswerCount(), 0U) << "answers for boxes that never came";
        m_queue.Reset();
    }
    CWxBoxAnswers(const CWxBoxAnswers&) = delete;
    CWxBoxAnswers& operator=(const CWxBoxAnswers&) = delete;

    void Queue(std::initializer_list<int> answers) { m_queue.QueueAnswers(answers); }
    /// The boxes answered so far, oldest first.
    const std::vector<CScriptedUiService::TBox>& GetBoxes() const { return m_queue.GetBoxes(); }

private:
    static CScriptedUiService& AppQueue()
    {
        auto* app = dynamic_cast<CWxApp*>(wxTheApp);
        EXPECT_NE(app, nullptr) << "the toolkit was not started for the tests";
        static CScriptedUiService unused;
        return app ? app->GetUiService().GetQueuedAnswers() : unused;
    }

    CScriptedUiService& m_queue;
};

/// What the toolkit does when another program (or a grab of its own) breaks the capture: it
/// forgets the capture and tells the window that had it.
inline void LoseCaptureToTheOutside()
{
    wxWindow::GTKHandleCaptureLost();
}

/// Waits for `done` while the toolkit dispatches its events and gives the windows their idle
/// time, as a waiting user's program does (windows closed are deleted then, and tool bars ask
/// for their buttons' states): each round blocks until an event arrives (or a short timeout
/// passes), so nothing sleeps. False when `seconds` pass first. At least one round is run, so
/// `seconds` of 0 dispatches what is waiting once.
template <class Done> bool WaitFor(Done done, int seconds = 30)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> own;
    std::optional<wxEventLoopActivator> activate;
    if (!loop)
    {
        own.reset(wxTheApp->GetTraits()->CreateEventLoop());
        activate.emplace(own.get());
        loop = own.get();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool first = true;
    while (!done() && (first || std::chrono::steady_clock::now() < deadline))
    {
        first = false;
        loop->DispatchTimeout(100);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    return done();
}

/// Where a test keeps a picture `name` for looking at: in the folder SORVIK_SCREENSHOT names
/// (made when missing), under the running test's name, so that no two tests write one file;
/// none when the variable is not set.
inline std::optional<std::filesystem::path> KeptPicturePath(const std::string& name)
{
    const char* chosen = std::getenv("SORVIK_SCREENSHOT");
    if (!chosen || !*chosen)
        return std::nullopt;
    std::filesystem::create_directories(chosen);
    std::string prefix;
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
        prefix = std::string(test->test_suite_name()) + "." + test->name() + "-";
    // A parameterised test's name holds slashes.
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    return std::filesystem::path(chosen) / (prefix + name);
}

/// Where a test saves a picture `name`: kept for looking at when SORVIK_SCREENSHOT is set,
/// else in `folder`, the test's own.
inline std::filesystem::path ScreenshotPath(const std::filesystem::path& folder,
                                            const std::string& name)
{
    return KeptPicturePath(name).value_or(folder / name);
}

/// What the screen shows now in `area` (screen coordinates); any number of times in a process.
/// (This and CaptureWindow are linked into every GUI test program.)
wxBitmap CaptureScreen(const wxRect& area);

/// Saves what the screen shows of the window now as a PNG file.
void CaptureWindow(const wxWindow& window, const char* path);

// The viewer's application object started for real on the headless back end: the file of the
// command line, the hand-over through its socket (a long path with blanks, the open file read
// again), a stale socket at start, and what exit leaves behind. And the program without a
// display.
#include "tests/platform/TempFolder.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "CAppObj.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CHandOverServer.h"
#include "platform/CProfileStore.h"
#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace plotfile_test;
using namespace std::chrono_literals;

namespace
{
/// The user-interface thread's queue: tasks the hand-over posts, run when the test says.
class CUiQueue
{
public:
    void Post(std::function<void()> task)
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        m_posted.notify_all();
    }
    /// Waits for a task and runs it; false when none came in time.
    bool RunOne()
    {
        std::unique_lock lock(m_mutex);
        if (!m_posted.wait_for(lock, 10s, [&] { return !m_tasks.empty(); }))
            return false;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
};

class CAppObjTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    std::unique_ptr<quenvale::CAppObj> MakeApp(std::vector<CString> arguments = {})
    {
        quenvale::TAppObjOptions options;
        options.arguments = std::move(arguments);
        options.configFolder = m_folder.Path() / "config";
        options.crashDataFolder = m_folder.Path() / "data";
        options.installCrashHandlers = false;
        options.socketPath = Socket();
        options.postToUiThread = [this](std::function<void()> task) { m_ui.Post(std::move(task)); };
        options.setMainTitle = [this](const CString& title) { m_titles.push_back(title); };
        return std::make_unique<quenvale::CAppObj>(std::move(options));
    }

    std::filesystem::path Socket() const { return m_folder.Path() / "quenvale"; }

    std::string Write(const TPlotFileModel& model, const std::string& name)
    {
        const std::string path = (m_folder.Path() / name).string();
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return path;
    }

    TempFolder m_folder;
    CUiQueue m_ui;
    std::vector<CString> m_titles;
    CScriptedUiService m_messages;
    TScopedRegistration<IUiService> m_registration{m_messages};
};
} // namespace

TEST_F(CAppObjTest, StartsWithTheFileOfTheCommandLine)
{
    const std::string path = Write(RichModel(2), "case.plt");
    auto app = MakeApp({"--some-option", path.c_str()});
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(app->GetDocument());
    EXPECT_TRUE(app->GetDocument()->IsDataLoaded());
    EXPECT_EQ(app->GetDocument()->GetTimeStepCount(), 2);
    ASSERT_FALSE(m_titles.empty());
    EXPECT_EQ(m_titles.back(), "case.plt - Quenvale");
    EXPECT_TRUE(app->GetTexturesContainer());
    EXPECT_EQ(app->GetHandOverSocket(), Socket());
    app->ExitInstance();
}

TEST_F(CAppObjTest, StartsEmptyWithoutAFileAndEndsOnABadOne)
{
    {
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        EXPECT_FALSE(app->GetDocument()->IsDataLoaded());
        EXPECT_EQ(m_titles.back(), "Quenvale");
        app->ExitInstance();
    }
    // A file of another kind, and a real result cut short before its first step: each says
    // why with one message before the program ends.
    const std::string whole = Write(RichModel(2), "whole.plt");
    const std::uintmax_t size = std::filesystem::file_size(whole);
    const std::string cut = (m_folder.Path() / "cut.plt").string();
    std::filesystem::copy_file(whole, cut);
    std::filesystem::resize_file(cut, size / 4);
    const std::string bad = (m_folder.Path() / "bad.plt").string();
    std::FILE* file = std::fopen(bad.c_str(), "wb");
    std::fputs("not a plot file", file);
    std::fclose(file);
    for (const std::string& path : {bad, cut})
    {
        SCOPED_TRACE(path);
        m_messages.Reset();
        auto app = MakeApp({path.c_str()});
        EXPECT_FALSE(app->InitInstance());
        EXPECT_EQ(m_titles.back(), "Quenvale");
        ASSERT_EQ(m_messages.GetBoxes().size(), 1u);
        EXPECT_EQ(m_messages.GetBoxes()[0].text.str(), "Invalid Quenvale file format");
        app->ExitInstance();
    }
}

TEST_F(CAppObjTest, HandOverOpensAndReopensInTheSameViewer)
{
    // Folder names with blanks, the whole path 300 characters (each name below the file
    // system's limit of 255).
    std::filesystem::path folder = m_folder.Path() / "a folder with blanks";
    while (folder.string().size() < 200)
        folder /= "results of a long run";
    std::filesystem::create_directories(folder);
    std::string name = "case ";
    const std::size_t stem = 300 - (folder.string().size() + 1) - 4;
    while (name.size() < stem)
        name += "x y ";
    name.resize(stem);
    const std::string relative =
        std::filesystem::relative(folder / (name + ".plt"), m_folder.Path()).string();
    const std::string path = Write(RichModel(2), relative);
    ASSERT_EQ(path.size(), 300u);

    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    std::string error;
    ASSERT_TRUE(SendOpenCommand(Socket(), path, 10s, error)) << error;
    ASSERT_TRUE(m_ui.RunOne());
    EXPECT_EQ(app->GetDocument()->GetPathName(), path.c_str());
    EXPECT_EQ(app->GetDocument()->GetTimeStepCount(), 2);
    EXPECT_EQ(m_titles.back(), (name + ".plt - Quenvale").c_str());

    // The run wrote the file again: the same path handed over is read anew.
    Write(RichModel(3), relative);
    ASSERT_TRUE(SendOpenCommand(Socket(), path, 10s, error)) << error;
    ASSERT_TRUE(m_ui.RunOne());
    EXPECT_EQ(app->GetDocument()->GetTimeStepCount(), 3);
    app->ExitInstance();
}

TEST_F(CAppObjTest, RecentFilesFollowTheOpensFromOneRunToTheNext)
{
    const std::string first = Write(SmallModel(), "first.plt");
    const std::string second = Write(RichModel(2), "second.plt");
    const std::string bad = (m_folder.Path() / "bad.plt").string();
    WriteTextFile(bad, "not a plot file");
    {
        auto app = MakeApp({first.c_str()});
        ASSERT_TRUE(app->InitInstance());
        // A name relative to the working folder is kept with its full path.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        const bool opened = app->OpenDocumentFile("second.plt") != nullptr;
        std::filesystem::current_path(before);
        ASSERT_TRUE(opened);
        // So is the document's own name: what goes beside the file goes into its folder, not
        // into the working folder of the moment.
        EXPECT_EQ(app->GetDocument()->GetPathName(), second.c_str());
        // A file that does not open is not listed.
        EXPECT_FALSE(app->OpenDocumentFile(bad.c_str()));
        EXPECT_TRUE(std::filesystem::exists(m_folder.Path() / "second.autosave.pcf"));
        app->ExitInstance();
    }
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    const CRecentFileList& recent = app->GetRecentFileList();
    ASSERT_EQ(recent.GetCount(), 2);
    EXPECT_EQ(recent.Get(0), second.c_str());
    EXPECT_EQ(recent.Get(1), first.c_str());

    // An entry whose file is gone leaves the list; the others still open.
    std::filesystem::remove(second);
    EXPECT_FALSE(app->OpenRecentFile(0));
    ASSERT_EQ(recent.GetCount(), 1);
    EXPECT_EQ(recent.Get(0), first.c_str());
    ASSERT_TRUE(app->OpenRecentFile(0));
    EXPECT_EQ(app->GetDocument()->GetPathName(), first.c_str());
    EXPECT_FALSE(app->OpenRecentFile(1));
    EXPECT_EQ(recent.GetCount(), 1);
    app->ExitInstance();
}

TEST_F(CAppObjTest, StaleSocketIsReplacedAndExitCleansUp)
{
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Socket().c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->GetHandOverSocket(), Socket());
    std::string error;
    const std::string path = Write(SmallModel(), "small.plt");
    EXPECT_TRUE(SendOpenCommand(Socket(), path, 10s, error)) << error;
    ASSERT_TRUE(m_ui.RunOne());
    EXPECT_EQ(app->ExitInstance(), 0);
    app.reset();
    EXPECT_FALSE(std::filesystem::exists(Socket()));

    // The settings and the units went where each belongs.
    const CProfileStore viewer("Quenvale", CProfileStore::EAccess::ReadOnly,
                               m_folder.Path() / "config");
    EXPECT_NE(viewer.GetProfileInt("CurrentVersion", "VersionNumber", 0), 0u);
    const CProfileStore modeller("Sorvik", CProfileStore::EAccess::ReadOnly,
                                 m_folder.Path() / "config");
    std::vector<std::uint8_t> units;
    EXPECT_TRUE(modeller.GetProfileBinary("Units Table", "DataNew", units));
}

TEST_F(CAppObjTest, VersionTextPadsTheMajorNumber)
{
    EXPECT_EQ(quenvale::CAppObj::FormatVersionText(quenvale::CAppObj::kFallbackVersion),
              " 2.35.0167");
    EXPECT_EQ(quenvale::CAppObj::FormatVersionText(0x15000064), "21.00.0100");
}

TEST(QuenvaleProgramTest, WithoutADisplayItSaysSoAndEnds)
{
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") +
                                QUENVALE_PROGRAM + "' /nowhere/case.plt 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("needs a display"), std::string::npos) << output;
}

TEST_F(CAppObjTest, MessageBoxesGetTheViewersCaptionAndIcon)
{
    struct
    {
        unsigned int type;
        unsigned int shown;
    } const cases[] = {
        {MB_OK, MB_OK | MB_ICONWARNING},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONWARNING},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING},
        {MB_YESNO, MB_YESNO | MB_ICONWARNING},
        {MB_YESNO | MB_ICONQUESTION, MB_YESNO | MB_ICONQUESTION},
        {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quenvale::AdjustMessageBoxType(c.type), c.shown) << c.type;

    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    AfxMessageBox("Really?", MB_YESNO);
    ASSERT_FALSE(m_messages.GetBoxes().empty());
    EXPECT_EQ(m_messages.GetBoxes().back().caption, "Quenvale");
    EXPECT_EQ(m_messages.GetBoxes().back().type, MB_YESNO | MB_ICONWARNING);
    app->ExitInstance();
    app.reset();
    // Gone with the application: the boxes reach the service of before directly.
    AfxMessageBox("Again?", MB_YESNO);
    EXPECT_EQ(m_messages.GetBoxes().back().type, MB_YESNO);
}

TEST_F(CAppObjTest, RecentFilesAreTheFileMenusItems)
{
    const std::string first = Write(SmallModel(), "first.plt");
    const std::string second = Write(SmallModel(), "R&D second.plt");
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    const CString here(m_folder.Path().c_str());
    EXPECT_TRUE(app->GetRecentFileMenuTexts(here).empty());
    ASSERT_TRUE(app->OpenDocumentFile(first.c_str()));
    ASSERT_TRUE(app->OpenDocumentFile(second.c_str()));
    // Newest first; a file of the current folder by its name, an '&' shown as itself.
    EXPECT_EQ(app->GetRecentFileMenuTexts(here),
              (std::vector<CString>{"&1 R&&D second.plt", "&2 first.plt"}));
    // From elsewhere the whole path, shortened to its last folders.
    const std::vector<CString> elsewhere = app->GetRecentFileMenuTexts("/somewhere/else");
    ASSERT_EQ(elsewhere.size(), 2u);
    EXPECT_EQ(elsewhere[1].Left(3), "&2 ");
    EXPECT_TRUE(std::string(elsewhere[1].GetString()).ends_with("/first.plt")) << elsewhere[1];
    EXPECT_LE(elsewhere[1].GetLength(), 3 + 30);
    // The list holds eight: the oldest falls off, the menu follows.
    for (int i = 0; i < 8; ++i)
    {
        const std::string path = Write(SmallModel(), "more" + std::to_string(i) + ".plt");
        ASSERT_TRUE(app->OpenDocumentFile(path.c_str()));
    }
    const std::vector<CString> full = app->GetRecentFileMenuTexts(here);
    ASSERT_EQ(full.size(), 8u);
    EXPECT_EQ(full.front(), "&1 more7.plt");
    EXPECT_EQ(full.back(), "&8 more0.plt");
    app->ExitInstance();
}

namespace
{
/// Counts the hints that reach a view of the document.
class CHintCounter : public IPlotUpdateReceiver
{
public:
    void OnUpdate(IPlotUpdateReceiver*, std::uint32_t hint) override { m_hints.push_back(hint); }
    std::vector<std::uint32_t> m_hints;
};
} // namespace

TEST_F(CAppObjTest, PalettesStartBuiltInAndFollowTheUsersChoice)
{
    {
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        const CPaletteTable& palettes = app->GetPalettes();
        // The program's own two: blue through cyan, green and yellow to red, and grey.
        ASSERT_EQ(palettes.GetCount(), 2);
        EXPECT_EQ(palettes.GetCurrentIndex(), 0);
        const TPaletteEntry* colour = palettes.GetPalette(0);
        EXPECT_EQ(colour[0], (TPaletteEntry{255, 0, 0, 0}));
        EXPECT_EQ(colour[64], (TPaletteEntry{255, 255, 0, 0}));
        EXPECT_EQ(colour[128], (TPaletteEntry{0, 255, 0, 0}));
        EXPECT_EQ(colour[192], (TPaletteEntry{0, 255, 255, 0}));
        EXPECT_EQ(colour[255], (TPaletteEntry{0, 3, 255, 0}));
        ASSERT_EQ(palettes.GetGreyPalette(), palettes.GetPalette(1));
        EXPECT_EQ(palettes.GetGreyPalette()[0], (TPaletteEntry{0, 0, 0, 0}));
        EXPECT_EQ(palettes.GetGreyPalette()[255], (TPaletteEntry{254, 254, 254, 0}));

        CHintCounter view;
        app->GetDocument()->AddView(&view);
        app->SetCurrentPalette(1);
        EXPECT_EQ(palettes.GetCurrentPalette(), palettes.GetPalette(1));
        // A palette the table lacks (a file of more palettes removed) shows palette 0 but stays
        // the choice.
        app->SetCurrentPalette(5);
        EXPECT_EQ(palettes.GetCurrentIndex(), 0);
        EXPECT_EQ(app->GetSettings().profile->m_pMisc->m_paletteIndex, 5);
        EXPECT_EQ(view.m_hints,
                  (std::vector<std::uint32_t>{CPlot3DDoc::hintColouring, CPlot3DDoc::hintColouring}));
        app->GetDocument()->RemoveView(&view);
        app->SetCurrentPalette(1);
        app->ExitInstance();
    }
    // The next start shows the palette chosen last.
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->GetPalettes().GetCurrentIndex(), 1);
    app->ExitInstance();
}

TEST_F(CAppObjTest, ColourRolesAreFixedAndServedWhileTheViewerRuns)
{
    const struct
    {
        int role;
        COLORREF colour;
    } cases[] = {
        {0, 0xC0C0C0}, {1, 0xFF0000}, {2, 0x0000FF}, {3, 0x000000}, {4, 0x0050C8},
        {5, 0xC0C0C0}, {6, 0x141414}, {7, 0x00D5D5}, {8, 0xFFCC33}, {9, 0xFFCC33},
        {10, 0x516DCB}, {11, 0xC0C0E0}, {12, 0x000000}, {-1, 0x000000}, {15, 0x000000},
    };
    {
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        for (const auto& c : cases)
        {
            EXPECT_EQ(app->GetColor(c.role), c.colour) << c.role;
            EXPECT_EQ(TRegistry<const IColorLookupTable>::Get().GetColor(c.role), c.colour)
                << c.role;
        }
        app->ExitInstance();
    }
    // Gone with the application: the table of before answers again.
    EXPECT_EQ(TRegistry<const IColorLookupTable>::Get().GetColor(kColorIdNewObject),
              kDefaultNewObjectColor);
}

TEST_F(CAppObjTest, PictureNameDialogListsTheLastFormatFirstAndLearnsTheChosenOne)
{
    CHeadlessHost host;
    host.Install();
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->SetLastImagePath("/pictures/last.jpg");
    const std::filesystem::path folder = m_folder.Path();
    struct TCase
    {
        const char* typed;  // null: Cancel
        const char* firstFilter;
        const char* path;
        const char* format; // afterwards
    };
    const TCase cases[] = {
        {"shot.PNG", "JPEG files(*.jpg)", "shot.PNG", "png"},
        {"plain", "Portable Network Graphics files(*.png)", "plain.png", "png"},
        {"board.bmp", "Portable Network Graphics files(*.png)", "board.bmp", "bmp"},
        {nullptr, "Windows Bitmap Files(*.bmp)", nullptr, "bmp"},
        {"fan.gif", "Windows Bitmap Files(*.bmp)", "fan.gif", "gif"},
        {"again.jpg", "JPEG files(*.jpg)", "again.jpg", "jpg"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.typed ? c.typed : "Cancel");
        CFileDialogRequest asked;
        host.OnFileDialog(
            [&](CFileDialogRequest& request)
            {
                asked = request;
                if (c.typed)
                    request.paths = {CString((folder / c.typed).c_str())};
                return c.typed != nullptr;
            });
        CString path = "unchanged";
        EXPECT_EQ(app->PromptImageFileName(path), c.typed ? TRUE : FALSE);
        EXPECT_EQ(path, c.path ? CString((folder / c.path).c_str()) : CString("unchanged"));
        EXPECT_FALSE(asked.open);
        EXPECT_TRUE(asked.overwritePrompt);
        EXPECT_EQ(asked.fileName, "/pictures/last.jpg");
        ASSERT_EQ(asked.filters.size(), 3u);
        EXPECT_EQ(asked.filters[0].first, c.firstFilter);
        EXPECT_EQ(app->GetSettings().profile->m_pMisc->m_pictureFormat, c.format);
    }
    app->ExitInstance();
    host.Uninstall();
}

namespace
{
/// A user who, while the box of one open is up, gets the next file handed over: the task
/// runs inside the box's own loop.
class CHandOverDuringBox : public IUiService
{
public:
    int MessageBox(const CString& text, const CString&, unsigned int) override
    {
        m_texts.push_back(text);
        if (m_during)
            std::exchange(m_during, nullptr)();
        return IDOK;
    }
    std::function<void()> m_during;
    std::vector<CString> m_texts;
};
} // namespace

TEST_F(CAppObjTest, FileHandedOverDuringAnOpensBoxOpensAfterIt)
{
    const std::string good = Write(RichModel(2), "good.plt");
    const std::string bad = (m_folder.Path() / "bad.plt").string();
    WriteTextFile(bad, "not a plot file");
    CHandOverDuringBox user;
    TScopedRegistration<IUiService> registration(user);
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    user.m_during = [&] { (void)app->OpenDocumentFile(good.c_str()); };
    // The answer is the file's opened last: a start on the damaged file goes on.
    EXPECT_EQ(app->OpenDocumentFile(bad.c_str()), app->GetDocument());
    ASSERT_FALSE(user.m_texts.empty()) << "the damaged file was not reported";
    // The file handed over is the one open, whole, and the title names it.
    EXPECT_EQ(app->GetDocument()->GetPathName(), good.c_str());
    EXPECT_TRUE(app->GetDocument()->IsDataLoaded());
    EXPECT_EQ(app->GetDocument()->GetTimeStepCount(), 2);
    EXPECT_EQ(m_titles.back(), "good.plt - Quenvale");
    EXPECT_EQ(app->GetRecentFileList().Get(0), good.c_str());
    app->ExitInstance();
}

// The update check against a loopback HTTPS server: the verdict rules, the version request
// (newer, same, 404, cut short, untrusted certificate), the setup download (only a complete
// answer 200 with a body), its saving, and the whole check as the Help command and start-up
// run it on the headless host.
#include "app/UpdateCheck.h"

#include "ui/CUPDialog.h"

#include "foundation/CommandIds.h"
#include "foundation/FileHeader.h"
#include "foundation/ModuleVersion.h"

#include "platform/CStringTable.h"
#include "platform/Version.h"
#include "platform/window/CDialog.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/app/AppTestSupport.h"
#include "tests/app/LoopbackHttpsServer.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <iterator>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

// JudgeUpdate only compares numbers, so the rules are tested here without a server or a window.
// The cases tell an update check asked for by the user (forced) from the automatic one at
// start-up.
TEST(UpdateCheckRulesTest, VerdictFollowsModeAndVersions)
{
    // Versions are packed with the major number in the high byte and the minor in the low byte:
    // 5.54 is 0x05 and 54 = 0x36.
    constexpr int v554 = 0x0536;
    constexpr int v555 = 0x0537;
    const struct
    {
        // A lastAnnounced of -1 matches no served version and stands for nothing announced yet.
        int announced, installed, lastAnnounced;
        BOOL forced;
        EUpdateVerdict expected;
    } cases[] = {
        // 5.55 served, 5.54 installed: offered, on the command and at start before announcing.
        {v555, v554, -1, TRUE, EUpdateVerdict::Offer},
        {v555, v554, v554, FALSE, EUpdateVerdict::Offer},
        // Once announced, start-up is silent; the command still offers.
        {v555, v554, v555, FALSE, EUpdateVerdict::Silent},
        {v555, v554, v555, TRUE, EUpdateVerdict::Offer},
        // 5.55 installed: up to date on the command; silent at start once 5.55 was announced.
        {v555, v555, v555, TRUE, EUpdateVerdict::UpToDate},
        {v555, v555, v555, FALSE, EUpdateVerdict::Silent},
        {v555, v555, -1, FALSE, EUpdateVerdict::UpToDate},
        // An older server version is never offered.
        {v554, v555, -1, TRUE, EUpdateVerdict::UpToDate},
        // The comparison with the installed version is unsigned over 16 bits.
        {0xFF00, 0x0100, -1, TRUE, EUpdateVerdict::Offer},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.announced << " " << c.installed << " "
                                        << c.lastAnnounced << " " << c.forced);
        // In the last case 0xFF00 would be -256 as a signed 16-bit number and so below 0x0100.
        // Compared unsigned it is the newer one and is offered.
        EXPECT_EQ(JudgeUpdate(c.announced, c.installed, c.lastAnnounced, c.forced), c.expected);
    }
}

TEST(UpdateCheckRulesTest, DueOnceEverySevenDaysWhenAllowed)
{
    constexpr std::int64_t now = 1700000000;
    // 604800 seconds are 7 * 24 * 3600. Exactly seven days is already due, one second less is not.
    EXPECT_TRUE(IsUpdateCheckDue(1, now - 604800, now));
    EXPECT_FALSE(IsUpdateCheckDue(1, now - 604799, now));
    // A first argument of 0 switches the automatic check off, however long ago the last one was.
    EXPECT_FALSE(IsUpdateCheckDue(0, now - 2 * 604800, now));
    // A last check in the future (a clock set back) is not due.
    EXPECT_FALSE(IsUpdateCheckDue(1, now + 100, now));
}

TEST(UpdateCheckRulesTest, InstalledVersionFromKesselElseOwn)
{
    // The first argument, the Kessel library's version, is preferred. Only its major and minor
    // numbers are kept, so the 500 has no effect: 5.54.500 gives 0x0536.
    EXPECT_EQ(GetInstalledUpdateVersion(MakePackedVersion(5, 54, 500), MakePackedVersion(2, 35, 1)),
              0x0536);
    // With kNoVersion for the library, the program's own version takes its place.
    EXPECT_EQ(GetInstalledUpdateVersion(kNoVersion, MakePackedVersion(5, 55, 500)), 0x0537);
    EXPECT_STREQ(GetUpdateProductName(kUpdateProductMain), "Sorvik");
    EXPECT_STREQ(GetUpdateProductName(kUpdateProductPcb), "SorvikPCB");
    // A product number other than the two editions has no name. Callers must be ready for a null
    // pointer.
    EXPECT_EQ(GetUpdateProductName(2), nullptr);
    EXPECT_EQ(std::string(kSetupAuthorizationHeader).size(), 43u);
}

TEST(UpdateCheckRulesTest, BuildsProgramFolderCarriesEveryCompanionVersion)
{
    // The Kessel library beside the programs gives the installed version, and a project file's
    // header written there names the Kessel, viewer and solver versions: no field is left empty.
    const std::string folder = SORVIK_PROGRAM_FOLDER;
    EXPECT_EQ(GetFileVersion((folder + "/" + kKesselLibraryFile).c_str()), kProgramVersion);
    // The own version passed is 1.1.1, which differs from the library's, so a fall back to it
    // would show. The upper 16 bits of a packed version are its major and minor numbers, the same
    // form as the result.
    EXPECT_EQ(GetInstalledUpdateVersion(GetFileVersion((folder + "/" + kKesselLibraryFile).c_str()),
                                        MakePackedVersion(1, 1, 1)),
              static_cast<int>(kProgramVersion >> 16));
    SetCurrentStringTable("sorvik");
    const std::string text = MakeCompanionVersionsText(folder.c_str()).GetString();
    const std::string version = FormatVersion(kProgramVersion).GetString();
    EXPECT_EQ(text, "(Kesl " + version + ", Quenvale " + version + ", Solver " + version + ")");
}

/// A server per test with the trusted certificate, and the authorities' file that trusts it.
class UpdateServerTest : public ::testing::Test
{
protected:
    // The certificates are made once for a suite and shared by its tests, while each test makes
    // its own server. UpdateCheckAppTest inherits this pair, so the trust is made anew for that
    // suite after this one has dropped it.
    static void SetUpTestSuite() { s_trust = std::make_unique<CTestTrust>("update-check"); }
    static void TearDownTestSuite() { s_trust.reset(); }

    /// Serves `version` at "/version" and `setup` at the setup paths.
    void Serve(THttpResponse version, THttpResponse setup = {}, bool trusted = true)
    {
        // The handler holds copies of both responses, so it does not depend on the caller's
        // variables. Another call replaces the server and with it the list of requests, which lets
        // the tests count per case.
        m_server = std::make_unique<CLoopbackHttpsServer>(
            trusted ? s_trust->GetTrusted() : s_trust->GetUntrusted(),
            [version, setup](const THttpRequest& request)
            { return request.path == "/version" ? version : setup; });
    }
    // Needs a server, so Serve must have run before. The authorities' file is the same for both
    // certificates, which is why the client refuses the untrusted one.
    TUpdateServer ServerSettings() const
    {
        return {CString(m_server->GetBaseUrl()), CString(s_trust->GetAuthoritiesFile().string())};
    }

    static std::unique_ptr<CTestTrust> s_trust;
    std::unique_ptr<CLoopbackHttpsServer> m_server;
};
// The static member needs this one definition outside the class. It stays null until
// SetUpTestSuite fills it.
std::unique_ptr<CTestTrust> UpdateServerTest::s_trust;

TEST_F(UpdateServerTest, VersionRequestAcceptsOnlyATrustedCompleteVersionText)
{
    // The last number of a response is the length it announces, with -1 for no false claim. The
    // body here has 17 bytes, so announcing 200 makes the answer look cut off.
    const struct
    {
        const char* what;
        THttpResponse response;
        bool trusted;
        bool ok;
    } cases[] = {
        {"version text", {200, "5.55\n5.40\n1.2\n0.0", "", -1}, true, true},
        {"not found", {404, "5.55\n5.40\n1.2\n0.0", "", -1}, true, false},
        {"cut short", {200, "5.55\n5.40\n1.2\n0.0", "", 200}, true, false},
        {"untrusted certificate", {200, "5.55\n5.40\n1.2\n0.0", "", -1}, false, false},
        {"not a version text", {200, "Service moved", "", -1}, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Serve(c.response, {}, c.trusted);
        TUpdateVersions versions{};
        CString failure;
        EXPECT_EQ(FetchUpdateVersions(ServerSettings(), versions, failure), c.ok);
        if (c.ok)
        {
            // Only the first two entries are checked: 5.55 gives 0x0537 and 5.40 gives 0x0528, as
            // 40 is 0x28.
            EXPECT_EQ(PackUpdateVersion(versions[0]), 0x0537);
            EXPECT_EQ(PackUpdateVersion(versions[1]), 0x0528);
        }
        else
            EXPECT_FALSE(failure.IsEmpty());
        // The number of requests shows what is repeated. An answer cut short is asked for three
        // times in all, a complete one just once even when it is a 404 or no version text. With
        // the untrusted certificate the connection ends before any request reaches the server.
        EXPECT_EQ(m_server->GetRequests().size(),
                  c.trusted ? (c.response.announcedLength > 0 ? 3u : 1u) : 0u);
    }
}

TEST_F(UpdateServerTest, DownloadKeepsOnlyACompleteAnswer200WithABody)
{
    const std::string setup(50000, 'S');
    // Only the first case may succeed. The 404 has a body and the empty answer a 200, so neither
    // the status nor the body alone is enough. The last one sends 1000 of 50000 announced bytes.
    const struct
    {
        const char* what;
        THttpResponse response;
        bool ok;
    } cases[] = {
        {"setup program", {200, setup, "", -1}, true},
        {"not found", {404, "<html><body>Not Found</body></html>", "", -1}, false},
        {"empty", {200, "", "", -1}, false},
        {"cut short", {200, setup.substr(0, 1000), "", 50000}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Serve({200, "5.55\n5.40\n1.2\n0.0", "", -1}, c.response);
        TSetupDownload download{ServerSettings(), kUpdateProductMain, {}, {}};
        CUPDialogBlock block;
        // The worker gets its job through the block's user pointer and leaves bytes and failure in
        // the same object. It is called directly here, on the test's thread and without a dialog,
        // so the object must only outlive the call.
        block.pUserData = &download;
        EXPECT_EQ(DownloadSetupWorker(block), c.ok);
        // After a failure no bytes may be left, not even the part that arrived, or a broken setup
        // program could be saved later.
        EXPECT_EQ(download.bytes.size(), c.ok ? setup.size() : 0u);
        EXPECT_EQ(download.failure.IsEmpty(), c.ok);
        const std::vector<THttpRequest> requests = m_server->GetRequests();
        // Stops before the first request is read from an empty list. Only that one is checked, for
        // the path of the main edition and for the authorization header.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0].path, "/users/files/Sorvik_Setup.exe");
        EXPECT_NE(requests[0].headers.find(std::string(kSetupAuthorizationHeader)),
                  std::string::npos);
    }
    // Only the two editions have a setup program.
    TSetupDownload other{{}, 2, {}, {}};
    CUPDialogBlock block;
    block.pUserData = &other;
    EXPECT_FALSE(DownloadSetupWorker(block));
}

TEST_F(UpdateServerTest, SetupFileReplacesAnOldOneWhole)
{
    const TempFolder testFolder("update-save");
    const fs::path folder = testFolder.Path();
    // The old file is longer than the new one. Writing over it without cutting it off would leave
    // its tail behind the word "new".
    WriteTextFile(folder / "SorvikPCB_Setup.exe", "an older and much longer setup program");
    TSetupDownload download{{}, kUpdateProductPcb, {'n', 'e', 'w'}, {}};
    CString path;
    CString failure;
    ASSERT_TRUE(SaveSetupFile(CString(folder.string()), download, path, failure)) << failure;
    EXPECT_EQ(path, CString((folder / "SorvikPCB_Setup.exe").string()));
    EXPECT_EQ(ReadTextFile(folder / "SorvikPCB_Setup.exe"), "new");
    // Counts the folder's entries: one means that no temporary file or renamed old copy stays
    // beside the setup program.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A folder that is not there: told, not silently lost.
    EXPECT_FALSE(SaveSetupFile(CString((folder / "gone").string()), download, path, failure));
    EXPECT_FALSE(failure.IsEmpty());
}

/// The version text whose first line is the installed version raised by `minorStep`.
std::string VersionText(int minorStep)
{
    // The version is worked out from the files on disk rather than fixed in the test, so it goes
    // up together with the program.
    std::uint32_t own = GetModuleVersion(nullptr);
    if (own == kNoVersion)
        own = MakePackedVersion(2, 35, 167);
    // With an error code the call does not throw. A link that cannot be read gives an empty path,
    // and the library is then looked up without a folder.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const std::uint32_t kessel = GetFileVersion((program.parent_path() / "Kessel.so").c_str());
    // The step is added to the packed number: 0x0536 plus 1 is 0x0537 and prints as 5.55. A minor
    // number of 255 would carry over into the major one.
    const int version = GetInstalledUpdateVersion(kessel, own) + minorStep;
    // The other three lines are 9.0, so a check that read a wrong line would see a different
    // version and give another verdict.
    return std::to_string(version >> 8) + "." + std::to_string(version & 0xFF) +
           "\n9.0\n9.0\n9.0\n";
}

int Announced(const std::string& text)
{
    // The parser's result is used without a test, so the text passed must be a valid version text
    // such as VersionText makes.
    return PackUpdateVersion((*ParseUpdateVersionText(text))[0]);
}

/// The whole check through the application object on the headless host.
class UpdateCheckAppTest : public UpdateServerTest
{
protected:
    // The application is not started here, because its options need the server's address. A test
    // calls Serve first and then Start.
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_folder = m_testFolder.Path();
    }
    void TearDown() override
    {
        // The application must end while the headless host is still installed, so Stop comes
        // before Uninstall.
        Stop();
        m_host.Uninstall();
    }
    /// Starts the application with the server; unless `due`, a first start without a server
    /// stored a check made just now, so start-up asks nothing.
    void Start(bool due = false)
    {
        if (!due)
        {
            // Both applications use the same folder, so the second reads the profile that the
            // first one wrote. The first must have ended by then, which is why it lives in a block
            // of its own.
            CAppObj first(TestAppOptions(m_folder));
            ASSERT_TRUE(first.InitInstance());
            // With the last check set to now, the seven days have not passed and the start below
            // sends nothing.
            first.GetProfile().m_misc.tLastUpdateCheck = std::time(nullptr);
            first.ExitInstance();
        }
        TAppObjOptions options = TestAppOptions(m_folder);
        options.updateServer = ServerSettings();
        m_app = std::make_unique<CAppObj>(options);
        ASSERT_TRUE(m_app->InitInstance());
        // Proves that start-up was silent, so requests and boxes seen later come from the test's
        // own steps.
        if (!due)
        {
            EXPECT_TRUE(m_server->GetRequests().empty());
        }
    }
    void Stop()
    {
        // Stop may run twice: a test can call it between its cases and TearDown calls it again,
        // when there is nothing left to end.
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        // The recorded boxes go too, so the next case counts from zero.
        m_host.ClearMessageBoxes();
    }
    void HelpCheckForUpdates()
    {
        // The command takes the route of a menu click, and a true result means that the
        // application handled it.
        EXPECT_TRUE(m_app->OnCmdMsg(ID_CHECK_UPDATE, CN_COMMAND, nullptr, nullptr));
    }
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    /// The progress dialog's script: pump the worker's reports until it ends by itself.
    void PumpProgressDialog()
    {
        // The script must be registered before the command is sent, because the command does not
        // return until the modal dialog has ended.
        m_host.OnModal(
            [this](CDialog& dialog)
            {
                auto& progress = static_cast<CUPDialog&>(dialog);
                m_caption = dialog.GetWindowText();
                // A negative end result means that the worker is still busy. The limit on the
                // rounds turns a worker that never ends into a failed test instead of a hang.
                for (int round = 0; round < 5000 && progress.GetEndResult() < 0; ++round)
                {
                    m_host.RunPending();
                    // Asked again, because the messages just run may have ended the dialog, and
                    // then there is nothing to wait for.
                    if (progress.GetEndResult() < 0)
                        m_host.WaitForPending(10);
                }
                // One more pass handles reports still queued when the worker ended, so the text
                // read next is the last one shown.
                m_host.RunPending();
                m_progressText = dialog.GetDlgItemText(CUPDialog::kTextId);
            });
    }

    // The order matters at the end of a test: members are destroyed from the last to the first, so
    // the application goes before the folder and the host it uses.
    CHeadlessHost m_host;
    TempFolder m_testFolder{"update-app"};
    fs::path m_folder;
    std::unique_ptr<CAppObj> m_app;
    CString m_caption;
    CString m_progressText;
};

TEST_F(UpdateCheckAppTest, CommandIsEnabled)
{
    // The version served does not matter, but a server must exist, as Start takes its address.
    Serve({200, "0.0\n0.0\n0.0\n0.0", "", -1});
    Start();
    EXPECT_TRUE(ProbeCommand(*m_app, ID_CHECK_UPDATE).m_enabled);
}

TEST_F(UpdateCheckAppTest, NewerVersionOfferedThenSilentAtStart)
{
    Serve({200, VersionText(1), "", -1});
    Start();
    // The answer is queued before the command, because the box is modal and takes it at once. No
    // ends the check without a download.
    m_host.AnswerMessageBox(IDNO);
    HelpCheckForUpdates();
    ASSERT_EQ(BoxTexts(), std::vector<CString>{
                              "An update for Sorvik is available. Do you wish to download it?"});
    EXPECT_EQ(m_host.GetMessageBoxes()[0].type, MB_YESNO | MB_ICONINFORMATION);
    // The version counts as announced although the user declined, and that is what silences the
    // automatic check below.
    EXPECT_EQ(m_app->GetProfile().m_misc.nLastAnnouncedVersion, Announced(VersionText(1)));

    // Announced once: the automatic check says nothing; the command asks again.
    m_host.ClearMessageBoxes();
    // FALSE is the automatic mode used at start-up. It still asks the server, but its verdict is
    // silent as the served version is the last one announced.
    m_app->CheckForUpdates(FALSE);
    EXPECT_TRUE(BoxTexts().empty());
    m_host.AnswerMessageBox(IDNO);
    HelpCheckForUpdates();
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(UpdateCheckAppTest, SameVersionIsUpToDateOnTheCommandOnly)
{
    Serve({200, VersionText(0), "", -1});
    Start();
    HelpCheckForUpdates();
    EXPECT_EQ(BoxTexts(), std::vector<CString>{"Software is up to date."});
    EXPECT_EQ(m_host.GetMessageBoxes()[0].type, MB_OK | MB_ICONINFORMATION);
    m_host.ClearMessageBoxes();
    // Set by hand so that the silent rule applies for certain. With nothing announced yet, the
    // automatic check would report that the software is up to date.
    m_app->GetProfile().m_misc.nLastAnnouncedVersion = Announced(VersionText(0));
    m_app->CheckForUpdates(FALSE);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(UpdateCheckAppTest, FailedRequestSaysTheServerIsUnavailable)
{
    // The untrusted server offers version 99.0. Had its answer been accepted, an offer would
    // appear instead of the failure text.
    const struct
    {
        const char* what;
        THttpResponse response;
        bool trusted;
    } cases[] = {
        {"not found", {404, "<html><body>Not Found</body></html>", "", -1}, true},
        {"cut short", {200, "5.55\n5.4", "", 100}, true},
        {"untrusted certificate", {200, "99.0\n0.0\n0.0\n0.0", "", -1}, false},
        {"no answer", {200, "", "", -1, true}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Serve(c.response, {}, c.trusted);
        // Each case has a new server with its own address, so the application is started again to
        // get it.
        Start();
        HelpCheckForUpdates();
        // Also in automatic mode: the user allowed the check and hears that it failed.
        m_app->CheckForUpdates(FALSE);
        const CString unavailable =
            "Server is unavailable. Check your network/internet connections and try again.";
        // One box from the command and one from the automatic check, with the same text whatever
        // the cause.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{unavailable, unavailable}));
        // Ends the application before the next case replaces the server, and clears the boxes so
        // that two are expected again.
        Stop();
    }
}

TEST_F(UpdateCheckAppTest, YesDownloadsAndSavesInThePickedFolder)
{
    const TempFolder downloadsOwner("update-downloads");
    // This folder is named in the environment as the user's download folder until the command has
    // returned, and the folder dialog must start there. Removing the variable afterwards keeps it
    // from the tests that follow.
    const fs::path downloads = downloadsOwner.Path();
    ::setenv("XDG_DOWNLOAD_DIR", downloads.c_str(), 1);
    const std::string setup(70000, 'Z');
    Serve({200, VersionText(1), "", -1}, {200, setup, "", -1});
    Start();

    CString title;
    CString initial;
    // The three scripts match the steps of the check: yes to the offer, the progress dialog while
    // the setup is fetched, then the folder to save in.
    m_host.AnswerMessageBox(IDYES);
    PumpProgressDialog();
    m_host.OnFolderDialog(
        [&](CFolderDialogRequest& request)
        {
            title = request.title;
            initial = request.initialFolder;
            // The handler fills in the picked folder and returns true, which stands for the user's
            // OK.
            request.folder = downloads.c_str();
            return true;
        });
    HelpCheckForUpdates();
    ::unsetenv("XDG_DOWNLOAD_DIR");

    EXPECT_EQ(m_caption, "Please Wait..");
    EXPECT_EQ(m_progressText, "Done.");
    EXPECT_EQ(title, "Please select a folder to save the downloaded setup file.");
    EXPECT_EQ(initial, CString(downloads.string()));
    const fs::path saved = downloads / "Sorvik_Setup.exe";
    EXPECT_EQ(ReadTextFile(saved), setup);
    // The first box is the offer, the second tells where the file went. The count is asserted
    // because the next line reads the second one.
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[1], "The setup file was saved to '" + CString(saved.string()) +
                                 "'. To install the update, make sure that all Sorvik processes "
                                 "are closed and then double-click the downloaded file to start "
                                 "installation.");
}

TEST_F(UpdateCheckAppTest, FailedDownloadIsReportedAndNothingSaved)
{
    Serve({200, VersionText(1), "", -1}, {404, "<html><body>Not Found</body></html>", "", -1});
    Start();
    // Stays false unless the folder dialog opens. Its handler sets it and returns true in one
    // expression, so a folder asked for by mistake is noticed.
    bool asked = false;
    m_host.AnswerMessageBox(IDYES);
    PumpProgressDialog();
    m_host.OnFolderDialog([&](CFolderDialogRequest&) { return asked = true; });
    HelpCheckForUpdates();
    EXPECT_FALSE(asked);
    ASSERT_EQ(BoxTexts().size(), 2u);
    // The status from the server reaches the user, and the page sent with the 404 does not.
    EXPECT_EQ(BoxTexts()[1], "The setup file could not be downloaded: The server answered 404");
}

TEST_F(UpdateCheckAppTest, CancelStopsTheDownloadAndSavesNothing)
{
    // The setup download hangs until the test lets it go.
    std::promise<void> release;
    // The server keeps its handler as a copyable function, and a plain future cannot be copied. A
    // shared one can be captured and waited on for more than one request.
    const std::shared_future<void> released = release.get_future().share();
    const THttpResponse version{200, VersionText(1), "", -1};
    m_server =
        std::make_unique<CLoopbackHttpsServer>(s_trust->GetTrusted(),
                                               [version, released](const THttpRequest& request)
                                               {
                                                   if (request.path == "/version")
                                                       return version;
                                                   // Holds the setup answer back, so the download is
                                                   // certainly unfinished when the test cancels it.
                                                   released.wait();
                                                   return THttpResponse{200, "late setup", "", -1};
                                               });
    // Lets the waiting handler go on every way out of the test, also when an assertion returns
    // early. Without it the server could not finish its answer and shutting it down could hang. It
    // is declared after the promise and so is destroyed before it.
    struct CRelease
    {
        std::promise<void>& promise;
        ~CRelease() { promise.set_value(); }
    } const guard{release};
    Start();

    bool asked = false;
    m_host.AnswerMessageBox(IDYES);
    m_host.OnModal(
        [this](CDialog& dialog)
        {
            auto& progress = static_cast<CUPDialog&>(dialog);
            const auto pumpUntil = [this](const std::function<bool()>& done)
            {
                for (int round = 0; round < 5000 && !done(); ++round)
                {
                    m_host.RunPending();
                    if (!done())
                        m_host.WaitForPending(10);
                }
            };
            // The first request is for the version, the second for the setup. Once both are in,
            // the download is under way and Cancel meets a running worker.
            pumpUntil([&] { return m_server->GetRequests().size() == 2; });
            ASSERT_TRUE(CHeadlessHost::Click(dialog, IDCANCEL));
            // Cancel is only a request to the worker, so messages must be pumped until the dialog
            // has its end result.
            pumpUntil([&] { return progress.GetEndResult() >= 0; });
            EXPECT_EQ(progress.GetEndResult(), UPD_TERMINATED);
        });
    m_host.OnFolderDialog([&](CFolderDialogRequest&) { return asked = true; });
    HelpCheckForUpdates();
    EXPECT_FALSE(asked);
    // Only the offer was shown: a cancelled download is not reported as a failure.
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(UpdateCheckAppTest, StartUpChecksWhenDueAndStoresTheTime)
{
    Serve({200, VersionText(0), "", -1});
    // Taken before the start, so the time stored by the check cannot be smaller.
    const std::int64_t before = std::time(nullptr);
    // A new profile's last check lies 14 days back: due at the first start.
    Start(true);
    // Start-up asks for the version once and fetches no setup.
    EXPECT_EQ(m_server->GetRequests().size(), 1u);
    EXPECT_GE(m_app->GetProfile().m_misc.tLastUpdateCheck, before);
    // The Kessel library beside the program makes the installed version the one a new profile
    // has already announced: an answer that names it is no news at start-up.
    EXPECT_EQ(m_app->GetProfile().m_misc.nLastAnnouncedVersion,
              GetInstalledUpdateVersion(kProgramVersion, kProgramVersion));
    // Silent, because the served version equals both the installed one and the last one announced.
    EXPECT_EQ(BoxTexts(), std::vector<CString>{});
}
} // namespace

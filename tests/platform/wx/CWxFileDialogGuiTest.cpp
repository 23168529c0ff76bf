// The file dialog on the wxWidgets back end under a real (virtual) display: a file whose name
// is not valid UTF-8 shows under the filter its name matches, and chosen in the native chooser
// it reaches the program under its own name.
#include "platform/wx/CWxHost.h"

#include "platform/window/IWindowHost.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/wx.h>

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// The chooser's calls a user's choice goes through, looked up in the toolkit's GTK library.
struct TChooserDriver
{
    using SetFilename = int (*)(void* chooser, const char* name);
    using Respond = void (*)(void* dialog, int response);
    using IsMapped = int (*)(void* widget);
    static constexpr int kAccept = -3;

    SetFilename setFilename =
        reinterpret_cast<SetFilename>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_filename"));
    Respond respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    IsMapped isMapped = reinterpret_cast<IsMapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
};

/// The chooser's filters, and their verdict on a file as the chooser describes it.
struct TFilterDriver
{
    /// GLib's singly linked list.
    struct TList
    {
        void* data;
        TList* next;
    };
    /// The chooser's description of a file: its name on disk, and the name it shows.
    struct TInfo
    {
        int contains;
        const char* filename;
        const char* uri;
        const char* displayName;
        const char* mimeType;
    };
    static constexpr int kFilename = 1;
    static constexpr int kDisplayName = 4;
    static constexpr int kCancel = -6;

    using ListFilters = TList* (*)(void* chooser);
    using Filter = int (*)(void* filter, const TInfo* info);
    using FreeList = void (*)(TList* list);
    ListFilters listFilters =
        reinterpret_cast<ListFilters>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_list_filters"));
    Filter filter = reinterpret_cast<Filter>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
    FreeList freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_slist_free"));

    /// Whether each filter of the chooser shows the file.
    std::vector<bool> Shows(void* chooser, const std::string& path, const char* shownName) const
    {
        const TInfo info{kFilename | kDisplayName, path.c_str(), nullptr, shownName, nullptr};
        std::vector<bool> shown;
        TList* filters = listFilters(chooser);
        for (TList* each = filters; each; each = each->next)
            shown.push_back(filter(each->data, &info) != 0);
        freeList(filters);
        return shown;
    }
};

/// Hears of every modal dialog as it is about to show and keeps the file dialog.
class CFileDialogHook : public wxModalDialogHook
{
public:
    CFileDialogHook() { Register(); }
    ~CFileDialogHook() override { Unregister(); }
    wxFileDialog* dialog = nullptr;

protected:
    int Enter(wxDialog* shown) override
    {
        if (auto* file = dynamic_cast<wxFileDialog*>(shown))
            dialog = file;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// Whether a chooser that has not shown by now ever will: the test then ends it and fails
/// instead of waiting for ever.
bool GaveUpOn(const CFileDialogHook& hook, std::chrono::steady_clock::time_point deadline,
              const char* what = "the file chooser did not show")
{
    if (std::chrono::steady_clock::now() < deadline)
        return false;
    ADD_FAILURE() << what;
    if (hook.dialog)
        hook.dialog->EndModal(wxID_CANCEL);
    return true;
}

class CWxFileDialogGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
};

TEST_F(CWxFileDialogGuiTest, AFilterShowsANameThatIsNoUtf8ByItsBytes)
{
    const TChooserDriver chooser;
    const TFilterDriver driver;
    ASSERT_NE(driver.listFilters, nullptr);
    ASSERT_NE(driver.filter, nullptr);
    ASSERT_NE(driver.freeList, nullptr);
    TempFolder folder;
    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    ASSERT_NE(host, nullptr);
    // The names as the chooser shows them: malformed bytes replaced, and a note added.
    const struct
    {
        std::string path;
        const char* shown;
        std::vector<bool> filters;
    } cases[] = {
        {folder / "caf\xE9 \xFF.hcc", "caf\uFFFD \uFFFD.hcc (invalid encoding)", {true, true}},
        {folder / "OLD\xE9.HCC", "OLD\uFFFD.HCC (invalid encoding)", {true, true}},
        {folder / "plain.hcc", "plain.hcc", {true, true}},
        {folder / "caf\xE9.txt", "caf\uFFFD.txt (invalid encoding)", {false, true}},
        {folder / "plain.txt", "plain.txt", {false, true}},
    };
    CFileDialogHook hook;
    std::vector<std::vector<bool>> verdicts;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::function<void()> look = [&]
    {
        if (!hook.dialog || !chooser.isMapped(hook.dialog->GetHandle()))
        {
            if (!GaveUpOn(hook, deadline))
                host->CallAfter(look);
            return;
        }
        for (const auto& c : cases)
            verdicts.push_back(driver.Shows(hook.dialog->GetHandle(), c.path, c.shown));
        chooser.respond(hook.dialog->GetHandle(), TFilterDriver::kCancel);
    };
    host->CallAfter(look);
    CFileDialogRequest request;
    request.open = true;
    request.initialFolder = folder.Path().c_str();
    request.filters = {{"Sorvik Project Files (*.hcc)", "*.hcc"}, {"All files (*.*)", "*"}};
    EXPECT_FALSE(host->RunFileDialog(request));
    ASSERT_EQ(verdicts.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(verdicts[i], cases[i].filters);
    }
}

TEST_F(CWxFileDialogGuiTest, ANameThatIsNoUtf8ArrivesAsItsOwnBytes)
{
    const TChooserDriver driver;
    ASSERT_NE(driver.setFilename, nullptr);
    ASSERT_NE(driver.respond, nullptr);
    ASSERT_NE(driver.isMapped, nullptr);
    TempFolder folder;
    const std::string name = folder / "caf\xE9 \xFF.hcc";
    WriteTextFile(name, "project");
    const std::string plain = folder / "plain.hcc";
    WriteTextFile(plain, "project");

    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    ASSERT_NE(host, nullptr);
    for (const std::string& chosen : {name, plain})
    {
        SCOPED_TRACE(chosen);
        // The user picks the file once the chooser shows, and presses Open.
        CFileDialogHook hook;
        bool picked = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Once answered, a chooser still open at the deadline did not take the answer: it is
        // ended rather than waited for (checked now and then, leaving the chooser its idle
        // time to finish).
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&)
                   { (void)GaveUpOn(hook, deadline, "the file chooser did not take the choice"); });
        std::function<void()> pick = [&]
        {
            // Only a chooser on the screen takes a choice as the user makes it.
            if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
            {
                if (!GaveUpOn(hook, deadline))
                    host->CallAfter(pick);
                return;
            }
            picked = driver.setFilename(hook.dialog->GetHandle(), chosen.c_str()) != 0;
            driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
            watch.Start(500);
        };
        host->CallAfter(pick);
        // GTK forgets the chooser's filter when a name is set from outside, and the toolkit
        // asserts on the filter index then; the filter is not what this test is about.
        const wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
        CFileDialogRequest request;
        request.open = true;
        request.mustExist = true;
        request.initialFolder = folder.Path().c_str();
        request.filters = {{"Sorvik Project Files (*.hcc)", "*.hcc"}};
        const bool chose = host->RunFileDialog(request);
        wxSetAssertHandler(previous);
        watch.Stop();
        ASSERT_TRUE(chose);
        EXPECT_TRUE(picked);
        ASSERT_EQ(request.paths.size(), 1u);
        EXPECT_EQ(request.paths[0].str(), chosen);
    }
}
} // namespace

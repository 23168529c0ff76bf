// The file dialog on the wxWidgets back end under a real (virtual) display: a file whose name
// is not valid UTF-8 shows under the filter its name matches, and chosen in the native chooser
// it reaches the program under its own name; a dialog's own controls show below the chooser
// and bring the user's answers back, and its accepting button carries the dialog's text.
#include "platform/wx/CWxHost.h"

#include "platform/window/IWindowHost.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxFileChooserDriver.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/modalhook.h>
#include <wx/wx.h>

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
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

/// The windows of a kind below `parent`, depth first.
template <class T> void CollectWindows(wxWindow* parent, std::vector<T*>& out)
{
    for (wxWindow* child : parent->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            out.push_back(found);
        CollectWindows(child, out);
    }
}

TEST_F(CWxFileDialogGuiTest, OwnControlsShowBelowTheChooserAndBringTheAnswersBack)
{
    const TChooserDriver driver;
    ASSERT_NE(driver.setFolder, nullptr);
    ASSERT_NE(driver.setName, nullptr);
    ASSERT_NE(driver.buttonFor, nullptr);
    ASSERT_NE(driver.getLabel, nullptr);
    TempFolder folder;
    auto* host = dynamic_cast<CWxHost*>(&TRegistry<IWindowHost>::Get());
    ASSERT_NE(host, nullptr);

    CFileDialogRequest request;
    request.open = false;
    request.filters = {{"Text (*.txt)", "*.txt"}};
    request.acceptLabel = "&Export";
    request.controls = {CFileDialogControl::Label("Export &dimensions as :"),
                        CFileDialogControl::Choice(1, {"m", "mm", "in"}, 2),
                        CFileDialogControl::Check(2, "Save &all in one", false)};
    CFileDialogHook hook;
    std::vector<wxString> labels;
    std::vector<int> shownSelections;
    std::vector<bool> shownChecks;
    std::string accept;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::function<void()> answer = [&]
    {
        if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
        {
            if (!GaveUpOn(hook, deadline))
                host->CallAfter(answer);
            return;
        }
        wxWindow* extra = hook.dialog->GetExtraControl();
        std::vector<wxStaticText*> texts;
        std::vector<wxChoice*> choices;
        std::vector<wxCheckBox*> checks;
        if (extra)
        {
            CollectWindows(extra, texts);
            CollectWindows(extra, choices);
            CollectWindows(extra, checks);
        }
        for (wxStaticText* text : texts)
            labels.push_back(text->GetLabelText());
        for (wxChoice* choice : choices)
        {
            shownSelections.push_back(choice->GetSelection());
            choice->SetSelection(1);
        }
        for (wxCheckBox* check : checks)
        {
            shownChecks.push_back(check->GetValue());
            check->SetValue(true);
        }
        if (void* button = driver.buttonFor(hook.dialog->GetHandle(), TChooserDriver::kAccept))
            accept = driver.getLabel(button);
        driver.setFolder(hook.dialog->GetHandle(), folder.Path().c_str());
        driver.setName(hook.dialog->GetHandle(), "out.txt");
        driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
    };
    host->CallAfter(answer);
    ASSERT_TRUE(host->RunFileDialog(request));
    EXPECT_EQ(labels, std::vector<wxString>{"Export dimensions as :"});
    EXPECT_EQ(shownSelections, std::vector<int>{2});
    EXPECT_EQ(shownChecks, std::vector<bool>{false});
    EXPECT_EQ(accept, "_Export");
    EXPECT_EQ(request.controls[1].selected, 1);
    EXPECT_TRUE(request.controls[2].checked);
    ASSERT_EQ(request.paths.size(), 1u);
    EXPECT_EQ(request.paths[0].str(), folder / "out.txt");
}
} // namespace

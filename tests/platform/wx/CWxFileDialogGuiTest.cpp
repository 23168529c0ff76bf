// The file dialog on the wxWidgets back end under a real (virtual) display: a file whose name
// is not valid UTF-8, chosen in the native chooser, reaches the program under its own name.
#include "platform/wx/CWxHost.h"

#include "platform/window/IWindowHost.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/wx.h>

#include <dlfcn.h>

#include <functional>
#include <string>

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

class CWxFileDialogGuiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartWxForTests()); }
};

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
        std::function<void()> pick = [&]
        {
            // Only a chooser on the screen takes a choice as the user makes it.
            if (!hook.dialog || !driver.isMapped(hook.dialog->GetHandle()))
            {
                host->CallAfter(pick);
                return;
            }
            picked = driver.setFilename(hook.dialog->GetHandle(), chosen.c_str()) != 0;
            driver.respond(hook.dialog->GetHandle(), TChooserDriver::kAccept);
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
        ASSERT_TRUE(chose);
        EXPECT_TRUE(picked);
        ASSERT_EQ(request.paths.size(), 1u);
        EXPECT_EQ(request.paths[0].str(), chosen);
    }
}
} // namespace

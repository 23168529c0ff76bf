// The report command as a user meets it in the program on the toolkit: File > Write Report
// File... opens the save chooser, a name typed there gets the report, which a renderer reads;
// a folder that takes no file gets the failure's box and no file.
#include "tests/app/frame/MainFrameGuiSession.h"
#include "tests/platform/TempFolder.h"
#include "tests/reports/ReportReaders.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/wx.h>

#include <dlfcn.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// The user at the chooser: the name typed in, then Save; the boxes shown are kept and closed.
class CReportChooserUser : public wxModalDialogHook
{
public:
    using SetName = int (*)(void* chooser, const char* name);
    using SetFolder = int (*)(void* chooser, const char* folder);
    using Respond = void (*)(void* dialog, int response);
    using IsMapped = int (*)(void* widget);
    static constexpr int kAccept = -3;

    CReportChooserUser(std::string folder, std::string name)
        : m_folder(std::move(folder)), m_name(std::move(name))
    {
        Register();
    }
    ~CReportChooserUser() override { Unregister(); }

    std::vector<std::string> boxes;
    bool typed = false;

protected:
    int Enter(wxDialog* shown) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(shown))
        {
            boxes.push_back(box->GetMessage().ToStdString());
            return wxID_OK;
        }
        if (auto* file = dynamic_cast<wxFileDialog*>(shown))
            wxTheApp->CallAfter([this, file] { Type(file); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    void Type(wxFileDialog* file)
    {
        // Only a chooser on the screen takes a name as the user types it.
        if (!m_isMapped(file->GetHandle()))
        {
            if (std::chrono::steady_clock::now() < m_deadline)
                wxTheApp->CallAfter([this, file] { Type(file); });
            else
                file->EndModal(wxID_CANCEL);
            return;
        }
        m_setFolder(file->GetHandle(), m_folder.c_str());
        m_setName(file->GetHandle(), m_name.c_str());
        typed = true;
        m_respond(file->GetHandle(), kAccept);
    }

    std::string m_folder;
    std::string m_name;
    std::chrono::steady_clock::time_point m_deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    SetName m_setName =
        reinterpret_cast<SetName>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_name"));
    SetFolder m_setFolder =
        reinterpret_cast<SetFolder>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
    Respond m_respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
    IsMapped m_isMapped = reinterpret_cast<IsMapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
};

TEST(WriteReportGuiTest, FileMenuWritesTheReportWhereTheUserSays)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("write-report-gui");
    const fs::path folder = testFolder.Path();
    const fs::path reports = folder / "reports";
    fs::create_directories(reports);
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CWxMainFrame* frame = session.GetFrame();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const int item = bar->FindMenuItem("File", "Write Report File...");
    ASSERT_NE(item, wxNOT_FOUND);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    EXPECT_TRUE(bar->IsEnabled(item));
    const auto choose = [&]
    {
        wxCommandEvent command(wxEVT_MENU, item);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
        Pump();
    };

    {
        CReportChooserUser user(reports.string(), "typed.htm");
        choose();
        EXPECT_TRUE(user.typed);
        EXPECT_TRUE(user.boxes.empty());
    }
    const fs::path written = reports / "typed.htm";
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(ReadTextFile(written.string()).rfind("<html>\n", 0), 0u);
    const std::string shown = RenderedText(testFolder, written.string());
    EXPECT_NE(shown.find("Summary"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Interior Objects"), std::string::npos) << shown;

    {
        // A folder that takes no new file (also for a superuser, whom permissions do not bind).
        const fs::path locked = folder / "locked";
        fs::create_directories(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const CReplacementFailurePoint readOnly(CFileReplacement::Step::Create, EACCES);
        CReportChooserUser user(locked.string(), "refused.htm");
        choose();
        EXPECT_TRUE(user.typed);
        EXPECT_EQ(user.boxes, std::vector<std::string>{"Unable to write the project report file."});
        EXPECT_FALSE(fs::exists(locked / "refused.htm"));
        fs::permissions(locked, fs::perms::owner_all);
    }
    session.Finish();
}
} // namespace

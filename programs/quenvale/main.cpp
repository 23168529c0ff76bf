// The viewer's entry point: "--version" answers without a display; without one the viewer
// says so and ends; otherwise the application object runs on the wx back end. Until the
// viewer's own main window exists, a plain frame titled after the open file stands in.
#include "CAppObj.h"

#include "platform/CStringTable.h"
#include "platform/Version.h"
#include "platform/wx/CWxApp.h"
#include "platform/wx/WxFileChooser.h"
#include "platform/wx/WxTerminateRequest.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
/// The plain frame that stands in for the main window; null once it is gone.
wxFrame* g_frame = nullptr;

/// The texts of the File menu and its open dialog.
constexpr unsigned int kPlotFileFilterId = 207;
constexpr unsigned int kOpenTitleId = 61441;
// The toolkit's menus take ids below 0x7FFF only: its own ids of the same commands.
static_assert(kRecentFileCount <= wxID_FILE9 - wxID_FILE1 + 1);

wxString LoadText(unsigned int id, const char* fallback)
{
    return wxString::FromUTF8(LoadResStringOr(id, fallback).GetString());
}

/// Fills the File menu's recent-file items, between the separators that enclose them.
void FillRecentFiles(wxMenu& menu, const quenvale::CAppObj& viewer)
{
    for (int id = wxID_FILE1; id < wxID_FILE1 + kRecentFileCount; ++id)
        if (wxMenuItem* item = menu.FindChildItem(id))
            menu.Destroy(item);
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    const std::vector<CString> texts =
        viewer.GetRecentFileMenuTexts(error ? CString() : CString(folder));
    // After "Open..." and its separator.
    const std::size_t position = 2;
    if (texts.empty())
    {
        menu.Insert(position, wxID_FILE1, "Recent File")->Enable(false);
        return;
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        menu.Insert(position + i, wxID_FILE1 + static_cast<int>(i),
                    wxString::FromUTF8(texts[i].GetString()));
}

/// The stand-in frame's File menu: open, the recent files, exit.
void AddFileMenu(wxFrame& frame, quenvale::CAppObj& viewer)
{
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "&Open...\tCtrl+O");
    file->AppendSeparator();
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit");
    FillRecentFiles(*file, viewer);
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    frame.SetMenuBar(bar);
    // The list changes with every open: the menu is filled anew each time it opens.
    frame.Bind(wxEVT_MENU_OPEN,
               [file, &viewer](wxMenuEvent& event)
               {
                   event.Skip();
                   if (event.GetMenu() == file)
                       FillRecentFiles(*file, viewer);
               });
    frame.Bind(
        wxEVT_MENU,
        [&frame, &viewer](wxCommandEvent& event)
        {
            const int id = event.GetId();
            if (id >= wxID_FILE1 && id < wxID_FILE1 + kRecentFileCount)
                (void)viewer.OpenRecentFile(id - wxID_FILE1);
            else if (id == wxID_OPEN)
            {
                // The filter text ends with a bar, which the toolkit would take for one
                // more (empty) entry.
                wxString filter = LoadText(kPlotFileFilterId, "Quenvale Binary files "
                                                              "(*.plt)|*.plt|All files (*.*)|*.*|");
                if (filter.EndsWith("|"))
                    filter.RemoveLast();
                wxFileDialog dialog(&frame, LoadText(kOpenTitleId, "Open"), wxString(),
                                    wxString(), filter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                if (dialog.ShowModal() != wxID_OK)
                    return;
                const std::vector<CString> paths = GetChosenPaths(dialog);
                if (!paths.empty())
                    (void)viewer.OpenDocumentFile(paths.front().GetString());
            }
            else if (id == wxID_EXIT)
                frame.Close();
            else
                event.Skip();
        });
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0))
    {
        std::printf("Quenvale %s\n", FormatPackedVersion(kProgramVersion).GetString());
        return 0;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX = display && *display;
    const bool hasWayland = wayland && *wayland;
    if (!hasX && !hasWayland)
    {
        std::fprintf(stderr, "Quenvale needs a display: neither DISPLAY nor WAYLAND_DISPLAY is "
                             "set.\nStart Quenvale inside a desktop session.\n");
        return 1;
    }
    if (hasX && !hasWayland && !XDisplayAnswers(display))
    {
        std::fprintf(stderr,
                     "Quenvale cannot open the display \"%s\": no X server answers there, or it "
                     "refuses this user.\n",
                     display);
        return 1;
    }
    SetCurrentStringTable("quenvale");
    // A request to end closes the frame as the user would, so that the settings are written.
    InstallTerminateRequestHandlers();

    quenvale::TAppObjOptions options;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    options.postToUiThread = [](std::function<void()> task)
    {
        wxTheApp->CallAfter(
            [task = std::move(task)]
            {
                task();
                // A file handed over brings the viewer to the front.
                if (g_frame)
                {
                    g_frame->Show();
                    g_frame->Raise();
                }
            });
    };
    options.setMainTitle = [](const CString& title)
    {
        if (g_frame)
            g_frame->SetTitle(wxString::FromUTF8(title.GetString()));
    };
    auto app = std::make_unique<quenvale::CAppObj>(std::move(options));
    quenvale::CAppObj* viewer = app.get();
    // The options are the application's now: the window is made through its own copy.
    viewer->SetMainWindowFactory(
        [](quenvale::CAppObj& self)
        {
            g_frame =
                new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(self.GetMainTitle().GetString()),
                            wxDefaultPosition, wxSize(1024, 768));
            g_frame->Bind(wxEVT_DESTROY,
                          [](wxWindowDestroyEvent& event)
                          {
                              event.Skip();
                              if (event.GetEventObject() == g_frame)
                                  g_frame = nullptr;
                          });
            AddFileMenu(*g_frame, self);
            wxTheApp->SetTopWindow(g_frame);
            WatchTerminateRequest(g_frame);
            const wxRect screen = wxDisplay(0u).GetGeometry();
            self.SetScreenSize(screen.GetWidth(), screen.GetHeight());
            g_frame->Show();
            return TRUE;
        });
    return RunWxApplication(argc, argv, std::move(app));
}

// Driving the toolkit's native file chooser in GUI tests as a user would: the chooser's own
// calls (looked up in the GTK library the toolkit loaded) and a hook that hears of the file
// dialog as it shows.
#pragma once

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <dlfcn.h>

#include <chrono>

/// The chooser's calls a user's choice goes through, looked up in the toolkit's GTK library.
struct TChooserDriver
{
    using SetFilename = int (*)(void* chooser, const char* name);
    using Respond = void (*)(void* dialog, int response);
    using IsMapped = int (*)(void* widget);
    static constexpr int kAccept = -3;

    using SetText = int (*)(void* chooser, const char* text);
    using ButtonFor = void* (*)(void* dialog, int response);
    using GetLabel = const char* (*)(void* button);

    SetFilename setFilename =
        reinterpret_cast<SetFilename>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_filename"));
    /// A save chooser's folder, and the name typed in it.
    SetText setFolder =
        reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_folder"));
    SetText setName =
        reinterpret_cast<SetText>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_set_current_name"));
    ButtonFor buttonFor =
        reinterpret_cast<ButtonFor>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    GetLabel getLabel = reinterpret_cast<GetLabel>(dlsym(RTLD_DEFAULT, "gtk_button_get_label"));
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

/// Whether a chooser that has not shown by now ever will: the test then ends it and fails
/// instead of waiting for ever.
inline bool GaveUpOn(const CFileDialogHook& hook, std::chrono::steady_clock::time_point deadline,
              const char* what = "the file chooser did not show")
{
    if (std::chrono::steady_clock::now() < deadline)
        return false;
    ADD_FAILURE() << what;
    if (hook.dialog)
        hook.dialog->EndModal(wxID_CANCEL);
    return true;
}


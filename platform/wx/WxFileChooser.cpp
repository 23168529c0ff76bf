// Chosen paths from the GTK file chooser behind the toolkit's file dialog.
#include "platform/wx/WxFileChooser.h"

#include "platform/wx/WxText.h"

#include <wx/filedlg.h>

#include <dlfcn.h>

namespace
{
/// GLib's singly linked list, as the chooser returns its file names.
struct TNameList
{
    char* data;
    TNameList* next;
};

/// The chooser's own calls, looked up in the toolkit's GTK library already loaded into the
/// process (its headers are not needed for three calls). All null on another back end.
struct TChooserCalls
{
    using GetFilenames = TNameList* (*)(void* chooser);
    using Free = void (*)(void* memory);
    using FreeList = void (*)(TNameList* list);

    GetFilenames getFilenames = nullptr;
    Free free = nullptr;
    FreeList freeList = nullptr;

    TChooserCalls()
    {
        getFilenames =
            reinterpret_cast<GetFilenames>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filenames"));
        free = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
        freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_slist_free"));
    }
    bool IsComplete() const { return getFilenames && free && freeList; }
};

/// The chooser's own names of the chosen files; empty on another back end.
std::vector<CString> GetChooserNames(const wxFileDialog& dialog)
{
    static const TChooserCalls calls;
    std::vector<CString> paths;
    // On GTK the dialog's widget is the chooser itself; the names are in the file system's
    // encoding, that is, the bytes of the name.
    void* chooser = dialog.GetHandle();
    if (!chooser || !calls.IsComplete())
        return paths;
    TNameList* names = calls.getFilenames(chooser);
    for (TNameList* name = names; name; name = name->next)
    {
        if (name->data && *name->data)
            paths.emplace_back(std::string(name->data));
        calls.free(name->data);
    }
    calls.freeList(names);
    return paths;
}
} // namespace

std::vector<CString> GetChosenPaths(const wxFileDialog& dialog)
{
    wxArrayString chosen;
    if (dialog.HasFlag(wxFD_MULTIPLE))
        dialog.GetPaths(chosen);
    else
        chosen.Add(dialog.GetPath());
    std::vector<CString> paths;
    bool lost = chosen.empty();
    for (const wxString& path : chosen)
    {
        lost = lost || path.empty();
        if (!path.empty())
            paths.push_back(FromWx(path));
    }
    if (!lost)
        return paths;
    // The toolkit could not turn a name into text: the chooser still has its bytes.
    std::vector<CString> names = GetChooserNames(dialog);
    return names.empty() ? paths : names;
}

// Chosen paths from the GTK file chooser behind the toolkit's file dialog.
#include "platform/wx/WxFileChooser.h"

#include "platform/wx/WxText.h"

#include <wx/filedlg.h>
#include <wx/control.h>
#include <wx/filedlgcustomize.h>

#include <wx/tokenzr.h>

#include <dlfcn.h>
#include <fnmatch.h>

#include <string>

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

/// What a filter's own test of a file is told: the chooser's description of a file.
struct TFilterInfo
{
    int contains;
    const char* filename;
    const char* uri;
    const char* displayName;
    const char* mimeType;
};

/// The chooser's calls that add a test of our own to its filters.
struct TFilterCalls
{
    /// The flag by which a test asks for the file's name in the file system's encoding.
    static constexpr int kFilename = 1;
    using Match = int (*)(const TFilterInfo* info, void* data);
    using Destroy = void (*)(void* data);
    using ListFilters = TNameList* (*)(void* chooser);
    using AddCustom = void (*)(void* filter, int needed, Match match, void* data, Destroy destroy);
    using FreeList = void (*)(TNameList* list);

    ListFilters listFilters = nullptr;
    AddCustom addCustom = nullptr;
    FreeList freeList = nullptr;

    TFilterCalls()
    {
        listFilters =
            reinterpret_cast<ListFilters>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_list_filters"));
        addCustom = reinterpret_cast<AddCustom>(dlsym(RTLD_DEFAULT, "gtk_file_filter_add_custom"));
        freeList = reinterpret_cast<FreeList>(dlsym(RTLD_DEFAULT, "g_slist_free"));
    }
    bool IsComplete() const { return listFilters && addCustom && freeList; }
};

/// One filter's patterns, as its test holds them.
using TPatterns = std::vector<std::string>;

/// Whether the file's name on disk matches one of the patterns, in any case, as the
/// patterns of a file dialog match on the system the files come from.
int MatchesNameBytes(const TFilterInfo* info, void* data)
{
    if (!info || !(info->contains & TFilterCalls::kFilename) || !info->filename)
        return 0;
    const std::string path(info->filename);
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (const std::string& pattern : *static_cast<const TPatterns*>(data))
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return 1;
    return 0;
}

void DeletePatterns(void* data)
{
    delete static_cast<TPatterns*>(data);
}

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

/// The request's own controls in the dialog: made when the dialog asks for them, read back
/// when it is accepted.
class CRequestControls : public wxFileDialogCustomizeHook
{
public:
    explicit CRequestControls(std::vector<CFileDialogControl>& controls) : m_controls(controls) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        m_choices.assign(m_controls.size(), nullptr);
        m_checks.assign(m_controls.size(), nullptr);
        for (std::size_t i = 0; i < m_controls.size(); ++i)
        {
            const CFileDialogControl& control = m_controls[i];
            switch (control.kind)
            {
            case CFileDialogControl::EKind::label:
                // A label there takes no access key: its marker would show as it is.
                customizer.AddStaticText(wxControl::RemoveMnemonics(ToWx(control.text)));
                break;
            case CFileDialogControl::EKind::choice:
            {
                wxArrayString items;
                for (const CString& item : control.items)
                    items.Add(ToWx(item));
                wxFileDialogChoice* choice =
                    customizer.AddChoice(items.size(), items.empty() ? nullptr : &items[0]);
                if (control.selected >= 0 && static_cast<std::size_t>(control.selected) < items.size())
                    choice->SetSelection(control.selected);
                m_choices[i] = choice;
                break;
            }
            case CFileDialogControl::EKind::check:
            {
                wxFileDialogCheckBox* check = customizer.AddCheckBox(ToWx(control.text));
                check->SetValue(control.checked);
                m_checks[i] = check;
                break;
            }
            }
        }
    }

    void TransferDataFromCustomControls() override
    {
        for (std::size_t i = 0; i < m_controls.size(); ++i)
        {
            if (m_choices[i])
                m_controls[i].selected = m_choices[i]->GetSelection();
            if (m_checks[i])
                m_controls[i].checked = m_checks[i]->GetValue();
        }
    }

private:
    std::vector<CFileDialogControl>& m_controls;
    std::vector<wxFileDialogChoice*> m_choices;
    std::vector<wxFileDialogCheckBox*> m_checks;
};
} // namespace

void MatchFilterPatternsOnNames(wxFileDialog& dialog)
{
    static const TFilterCalls calls;
    void* chooser = dialog.GetHandle();
    if (!chooser || !calls.IsComplete())
        return;
    // The wildcard's entries come in pairs: a description, then its patterns.
    std::vector<TPatterns> patterns;
    wxStringTokenizer entries(dialog.GetWildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
    while (entries.HasMoreTokens())
    {
        (void)entries.GetNextToken();
        TPatterns& filter = patterns.emplace_back();
        wxStringTokenizer each(entries.GetNextToken(), ";");
        while (each.HasMoreTokens())
            if (const wxString pattern = each.GetNextToken().Trim().Trim(false); !pattern.empty())
                filter.emplace_back(pattern.utf8_str().data());
    }
    TNameList* filters = calls.listFilters(chooser);
    std::size_t index = 0;
    for (TNameList* filter = filters; filter && index < patterns.size();
         filter = filter->next, ++index)
    {
        if (patterns[index].empty())
            continue;
        calls.addCustom(filter->data, TFilterCalls::kFilename, MatchesNameBytes,
                        new TPatterns(std::move(patterns[index])), DeletePatterns);
    }
    calls.freeList(filters);
}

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

std::unique_ptr<wxFileDialogCustomizeHook>
AddFileDialogControls(wxFileDialog& dialog, std::vector<CFileDialogControl>& controls)
{
    if (controls.empty())
        return nullptr;
    auto hook = std::make_unique<CRequestControls>(controls);
    dialog.SetCustomizeHook(*hook);
    return hook;
}

void SetAcceptLabel(wxFileDialog& dialog, const CString& label)
{
    // The chooser's dialog calls, looked up as the others are.
    using ButtonFor = void* (*)(void* dialog, int response);
    using SetLabel = void (*)(void* button, const char* label);
    static const auto buttonFor =
        reinterpret_cast<ButtonFor>(dlsym(RTLD_DEFAULT, "gtk_dialog_get_widget_for_response"));
    static const auto setLabel =
        reinterpret_cast<SetLabel>(dlsym(RTLD_DEFAULT, "gtk_button_set_label"));
    constexpr int kAccept = -3;
    void* chooser = dialog.GetHandle();
    if (label.IsEmpty() || !chooser || !buttonFor || !setLabel)
        return;
    void* button = buttonFor(chooser, kAccept);
    if (!button)
        return;
    // GTK marks the access key with "_" and writes a plain "_" twice.
    // "&&" is a plain "&".
    const std::string& from = label.str();
    std::string text;
    for (std::size_t i = 0; i < from.size(); ++i)
    {
        if (from[i] == '&' && i + 1 < from.size() && from[i + 1] == '&')
            text += from[i++];
        else if (from[i] == '&')
            text += '_';
        else if (from[i] == '_')
            text += "__";
        else
            text += from[i];
    }
    setLabel(button, text.c_str());
}

// TLibManager: the open libraries of a library tree family (IC packages, data-centre
// equipment): a read-only standard library first, then the user's libraries, each known by its
// name, which is unique in the list. It opens, saves and closes them with the user's answers,
// and keeps the list of their files that the next start reopens. Written once against the
// family's library class `TLib` and its texts.
#pragma once

#include "platform/CString.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/// The file kind and the messages of one library family.
struct TLibManagerTexts
{
    const char* defaultExtension; ///< without the dot
    const char* filter;           ///< "Name (*.ext)|*.ext||"
    unsigned int nameOpenId;      ///< "%s" is open already
    const char* nameOpen;
    unsigned int saveQuestionId; ///< "%s" is not saved: save it?
    const char* saveQuestion;
    unsigned int openFailedId; ///< "%s" could not be opened (at start)
    const char* openFailed;
    unsigned int notSavedId; ///< "%s" could not be saved
    const char* notSaved;
    unsigned int lockedOutId; ///< "%s" is open in another program: read-only here
    const char* lockedOut;
};

template <class TLib> class TLibManager
{
public:
    /// The manager with the family's standard library (owned) as its first entry.
    TLibManager(const TLibManagerTexts& texts, std::unique_ptr<TLib> standard) : m_texts(texts)
    {
        m_libraries.push_back(std::move(standard));
    }
    virtual ~TLibManager() = default;
    TLibManager(const TLibManager&) = delete;
    TLibManager& operator=(const TLibManager&) = delete;

    /// The list of library files the settings keep for the next start (not owned); null for
    /// none.
    void SetReopenList(std::vector<CString>* list) { m_reopenList = list; }

    int GetLibraryCount() const { return static_cast<int>(m_libraries.size()); }
    TLib* GetLibrary(int i) const
    {
        return i >= 0 && i < GetLibraryCount() ? m_libraries[i].get() : nullptr;
    }
    TLib* GetStandardLibrary() const { return m_libraries.front().get(); }

    /// A new empty user library (no file, modified) at the end of the list; null when a library
    /// of that name is open.
    TLib* NewLibrary(const CString& name)
    {
        if (IsLibraryOpen(name, nullptr))
            return nullptr;
        m_libraries.push_back(std::make_unique<TLib>(name, -1, 0));
        return m_libraries.back().get();
    }
    /// The first open library of the name (exact bytes).
    TLib* FindLibrary(const CString& name) const
    {
        for (const auto& library : m_libraries)
        {
            if (library->LibraryName == name)
                return library.get();
        }
        return nullptr;
    }
    /// Whether a library other than `except` has the name.
    bool IsLibraryOpen(const CString& name, const TLib* except) const
    {
        for (const auto& library : m_libraries)
        {
            if (library.get() != except && library->LibraryName == name)
                return true;
        }
        return false;
    }
    /// Deletes the first open library of the name; the standard library stays.
    void CloseLibrary(const CString& name)
    {
        for (auto it = m_libraries.begin() + 1; it != m_libraries.end(); ++it)
        {
            if ((*it)->LibraryName == name)
            {
                m_libraries.erase(it);
                return;
            }
        }
    }

    /// Asks for a library file and opens it; a file open already is refused (and asked for
    /// again). Null when cancelled or the file could not be read (which is told).
    TLib* OpenLibrary()
    {
        CString path;
        for (;;)
        {
            if (!PromptFile(true, path))
                return nullptr;
            if (!IsLibraryOpen(path, nullptr))
                break;
            Tell(m_texts.nameOpenId, m_texts.nameOpen, path, MB_OK | MB_ICONWARNING);
        }
        TLib* library = NewLibrary(path);
        if (!library)
            return nullptr;
        if (!library->LoadFile(path))
        {
            // Nothing of a file that does not read stays open; the user is told why.
            CloseLibrary(path);
            Tell(m_texts.openFailedId, m_texts.openFailed, path, MB_OK | MB_ICONWARNING);
            return nullptr;
        }
        TellIfLockedOut(*library);
        return library;
    }

    /// Asks for a file and saves the library there; a file that another open library has is
    /// refused (and asked for again). True when the library was written; a failed write is
    /// told.
    bool SaveLibraryAs(const CString& name)
    {
        TLib* library = FindLibrary(name);
        if (!library || library->ReadOnly)
            return false;
        CString path;
        m_saveCancelled = false;
        for (;;)
        {
            if (!PromptFile(false, path))
            {
                m_saveCancelled = true;
                return false;
            }
            if (!IsLibraryOpen(path, library))
                break;
            Tell(m_texts.nameOpenId, m_texts.nameOpen, path, MB_OK | MB_ICONWARNING);
        }
        if (library->SaveFile(&path))
            return true;
        Tell(m_texts.notSavedId, m_texts.notSaved, path, MB_OK | MB_ICONWARNING);
        return false;
    }
    /// Saves to the library's own file, or asks for one when it has none. True when written.
    bool SaveLibrary(const CString& name)
    {
        TLib* library = FindLibrary(name);
        if (!library || library->ReadOnly)
            return false;
        if (library->Unsaved)
            return SaveLibraryAs(name);
        if (library->SaveFile(nullptr))
            return true;
        Tell(m_texts.notSavedId, m_texts.notSaved, library->LibraryName, MB_OK | MB_ICONWARNING);
        return false;
    }

    /// Closes the library, asking first to save its changes. False (the library stays open)
    /// on Cancel, and on Yes when the save did not happen. A read-only library is not closed,
    /// and the answer is true.
    bool QueryCloseLibrary(const CString& name)
    {
        TLib* library = FindLibrary(name);
        if (!library || library->ReadOnly)
            return true;
        CString current = library->LibraryName;
        if (library->Modified && !AskToSave(*library, current))
            return false;
        CloseLibrary(current);
        return true;
    }

    /// Before the program ends: asks to save each modified user library (last first) and
    /// rebuilds the reopen list from the libraries that have their file. False at once on
    /// Cancel, and on Yes when the save did not happen; the libraries stay open.
    bool SaveAllOnExit()
    {
        std::vector<CString> reopen;
        for (auto it = m_libraries.rbegin(); it != m_libraries.rend(); ++it)
        {
            TLib& library = **it;
            if (library.ReadOnly)
                continue;
            CString name = library.LibraryName;
            if (library.Modified)
            {
                const int answer = Ask(library);
                if (answer == IDCANCEL)
                    return false;
                if (answer == IDNO)
                    continue;
                if (!SaveAnswered(library, name))
                    return false;
            }
            // A library that never had a file has nothing to reopen.
            if (!library.Unsaved)
                reopen.push_back(name);
        }
        if (m_reopenList)
            *m_reopenList = std::move(reopen);
        return true;
    }

    /// Opens the libraries of the reopen list (last entry first, as the list was written
    /// backwards); a path open already is skipped, one that cannot be read is told (once, however
    /// often the list names it) and left.
    void ReopenLibraries()
    {
        if (!m_reopenList)
            return;
        const std::vector<CString> paths = *m_reopenList;
        std::vector<CString> failed;
        for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        {
            const CString& path = *it;
            if (path.IsEmpty() || IsLibraryOpen(path, nullptr) ||
                std::find(failed.begin(), failed.end(), path) != failed.end())
                continue;
            m_libraries.push_back(std::make_unique<TLib>(path, -1, 0));
            TLib& library = *m_libraries.back();
            if (!library.LoadFile(path))
            {
                CloseLibrary(path);
                failed.push_back(path);
                Tell(m_texts.openFailedId, m_texts.openFailed, path, MB_OK | MB_ICONWARNING);
                continue;
            }
            TellIfLockedOut(library);
        }
    }

protected:
    /// The file dialog of the family; false on Cancel.
    virtual bool PromptFile(bool open, CString& path)
    {
        const DWORD flags = open ? (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) : OFN_OVERWRITEPROMPT;
        CFileDialog dialog(open ? TRUE : FALSE, m_texts.defaultExtension, nullptr, flags,
                           m_texts.filter);
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        return !path.IsEmpty();
    }

private:
    int Tell(unsigned int id, const char* fallback, const CString& name, unsigned int type)
    {
        CString text;
        text.Format(LoadResStringOr(id, fallback).GetString(), name.GetString());
        return AfxMessageBox(text, type);
    }
    int Ask(const TLib& library)
    {
        return Tell(m_texts.saveQuestionId, m_texts.saveQuestion, library.LibraryName,
                    MB_YESNOCANCEL | MB_ICONWARNING);
    }
    /// Yes to the save question: a library without a file goes through Save As. True when it
    /// was written; `name` is then its (possibly new) name.
    bool SaveAnswered(TLib& library, CString& name)
    {
        const bool saved = library.Unsaved ? SaveLibraryAs(name) : SaveLibrary(name);
        if (saved)
            name = library.LibraryName;
        else if (library.Unsaved && m_saveCancelled)
            Tell(m_texts.notSavedId, m_texts.notSaved, name, MB_OK | MB_ICONWARNING);
        return saved;
    }
    /// The save question and what it asks for; false when the library must stay open.
    bool AskToSave(TLib& library, CString& name)
    {
        const int answer = Ask(library);
        if (answer == IDCANCEL)
            return false;
        return answer == IDNO || SaveAnswered(library, name);
    }
    void TellIfLockedOut(const TLib& library)
    {
        if (library.IsLockedOut())
            Tell(m_texts.lockedOutId, m_texts.lockedOut, library.LibraryName,
                 MB_OK | MB_ICONINFORMATION);
    }

    TLibManagerTexts m_texts;
    std::vector<std::unique_ptr<TLib>> m_libraries;
    std::vector<CString>* m_reopenList = nullptr;
    /// Whether the last Save As ended in its dialog's Cancel.
    bool m_saveCancelled = false;
};

// CSorvikLibUi: the base of the library managers. A manager owns one library (or none), takes
// the New, Open, Close, Save and Save As commands, asks whether unsaved changes are to be
// saved, remembers the library's path in the application's settings and tells the program
// when the library changed.
#pragma once

#include "model/library/ILibraryHost.h"

#include "platform/CString.h"
#include "platform/window/CCmdTarget.h"

#include <memory>

class CSorvikLib;

class CSorvikLibUi : public CCmdTarget
{
    DECLARE_DYNAMIC(CSorvikLibUi)

public:
    /// Indexes of the manager's texts (GetTextId).
    enum TTextIndex
    {
        kTextOpenFailed = 0,
        kTextSaveFailed = 1,
        kTextNotSaved = 2,
        kTextOpenTitle = 3,
        kTextSaveTitle = 4,
        kTextOpenFilter = 5,
        kTextSaveFilter = 6,
    };

    CSorvikLibUi(ILibraryHost& host, TLibraryKind kind);
    ~CSorvikLibUi() override;

    CSorvikLib* GetLibrary() const { return m_library.get(); }
    TLibraryKind GetKind() const { return m_kind; }
    ILibraryHost& GetHost() const { return m_host; }

    /// The remembered path of the library (a string of the application's settings).
    virtual CString& GetLibraryPath() = 0;
    /// A new library without content.
    virtual CSorvikLib* CreateLibrary() = 0;
    /// The string-table id of text `index` (TTextIndex).
    virtual unsigned int GetTextId(int index) const = 0;
    virtual void OnLibraryChanged() = 0;
    virtual void OnLibraryClosing() {}
    virtual void OnLibrarySaved() {}

    /// Asks for a file name with the open or save dialog; `path` receives the choice. True
    /// when the user pressed OK.
    bool PromptFileName(bool open, CString& path);

    /// Closes the current library (if any) and makes a new, empty, untitled one. Nothing
    /// changes when the current library asked to be saved and was not.
    void New();
    /// Asks for a file and opens it in place of the current library.
    void Open();
    /// Closes the library, asking first whether unsaved changes are to be saved, and then
    /// (unless called from New or Open) makes a new empty one. False, with the library left
    /// open, when the user asked to save it and saving did not succeed (a cancelled Save As
    /// or a write error): closing would lose the changes the user wanted kept.
    bool Close();
    /// Saves a modified library to its file, through Save As when it has none. True when
    /// nothing needed saving or the save succeeded.
    bool Save();
    /// Asks for a file and saves the library to it. True on success.
    bool SaveAs();

    /// Before the application closes: asks for a modified library whether to save it (Yes,
    /// No, Cancel). False stops the closing: on Cancel, and on Yes when saving did not succeed.
    [[nodiscard]] bool QueryClose();
    /// At start-up: opens the remembered library; on failure shows the open-failed text and
    /// forgets the path.
    void ReopenLastLibrary();

    // Enabling of the commands every manager takes.
    /// Close and Save As: while there is a library.
    void OnUpdateClose(CCmdUI* ui);
    void OnUpdateSaveAs(CCmdUI* ui);
    /// Save: while the library has unsaved changes.
    void OnUpdateSave(CCmdUI* ui);

protected:
    /// Shows text `index` in a message box.
    void ShowText(int index, unsigned int type = 0);

    ILibraryHost& m_host;

private:
    /// Closes the current library (if any) without making a new one in its place. False when
    /// it stays open because the user asked to save it and saving did not succeed.
    bool CloseBeforeReplacing();

    TLibraryKind m_kind;
    std::unique_ptr<CSorvikLib> m_library;
    /// Set while New or Open close the old library, so that Close makes no new one.
    bool m_bReentrant = false;
};

// IEditingDialogs: the editing dialogs that model objects open themselves (the notes of a node,
// the answer to a name conflict). The dialogs layer registers its implementation at start-up;
// without one, as in batch runs and tests, the headless default answers without asking.
#pragma once

#include "platform/CString.h"

class CNodeNotes;
class CWnd;
class INameChecker;

class IEditingDialogs
{
public:
    /// Runs the notes dialog modally on the notes, which it edits in place; the dialog's result,
    /// -1 when it could not be run. Headless: -1.
    virtual int RunNotesDialog(CNodeNotes* notes, CWnd* parent) = 0;
    /// 1 with the name in `newName` when the checker finds it unique; otherwise asks the user
    /// for another name and answers 2 with it in `newName`, or 0 when the user cancels.
    /// Headless: 1 or 0, never asking.
    virtual int ResolveName(const INameChecker& checker, const char* name, CString& newName,
                            CWnd* parent) = 0;

protected:
    IEditingDialogs() = default;
    IEditingDialogs(const IEditingDialogs&) = default;
    IEditingDialogs& operator=(const IEditingDialogs&) = default;
    ~IEditingDialogs() = default;
};

/// Registers the dialogs (non-owning); null restores the headless default. Returns the
/// dialogs registered before (null for the default).
IEditingDialogs* SetEditingDialogs(IEditingDialogs* dialogs);
IEditingDialogs& GetEditingDialogs();

/// Registers dialogs for the lifetime of this object and then puts back the ones before.
class CEditingDialogsRegistration
{
public:
    explicit CEditingDialogsRegistration(IEditingDialogs& dialogs)
        : m_previous(SetEditingDialogs(&dialogs))
    {
    }
    ~CEditingDialogsRegistration() { SetEditingDialogs(m_previous); }
    CEditingDialogsRegistration(const CEditingDialogsRegistration&) = delete;
    CEditingDialogsRegistration& operator=(const CEditingDialogsRegistration&) = delete;

private:
    IEditingDialogs* m_previous;
};

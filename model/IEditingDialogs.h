// IEditingDialogs: the editing dialogs that model objects open themselves (the notes of a node,
// the answer to a name conflict). The dialogs layer registers its implementation at start-up;
// without one, as in batch runs and tests, the headless default answers without asking.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"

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

/// Headless: answers without asking, as each member says.
template <> IEditingDialogs& TRegistry<IEditingDialogs>::Headless();

// IDocumentHost: what the project document's commands need of the application above it: the
// usage count of each command, whether the optimiser dialog is open, the remembered choices
// of the toolbar drop-down menus, the main window that takes posted commands, the questions
// asked before deleting or disabling, and the model clipboard's format. The application
// registers its implementation at start-up; headless (batch runs, tests of the document alone)
// nothing is counted, no optimiser dialog is open, no choice is remembered and no question is
// asked.
#pragma once

#include "platform/CString.h"
#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

/// The name of the clipboard format that carries copied objects between program instances.
inline constexpr const char* kObjectClipboardFormat = "Sorvik-Object-or-Component";
/// The questions a command asks before it acts, each switched off by its profile option.
class CSorvikDoc;

enum class EDocConfirm
{
    /// Delete of the current object.
    deleteObject,
    /// Selected Delete: res 1523.
    deleteSelected,
    /// Selected Disable: res 1525.
    disableSelected,
    /// Disable of the current object: res 701.
    disableObject,
};

class IDocumentHost
{
public:
    /// Counts one use of a command for the usage statistics.
    virtual void CountCommandUse(UINT id) = 0;
    /// Whether the application's optimiser dialog is open.
    virtual bool IsOptCenterOpen() const = 0;
    /// The command last chosen from drop-down menu `group`; -1 when none yet.
    virtual int GetLastMenuChoice(int group) const = 0;
    virtual void SetLastMenuChoice(int group, int commandId) = 0;
    /// Posts a command message to the main window; false when there is no main window.
    virtual bool PostCommand(UINT id) = 0;
    /// The number of the registered clipboard format kObjectClipboardFormat.
    virtual UINT GetObjectClipboardFormat() const = 0;
    /// Asks the question when the user's profile wants it asked; true to go on.
    virtual bool Confirm(EDocConfirm question) = 0;
    /// Draws the main window's 3-D view of the document into a picture file (the picture
    /// camera, then the view's camera back); false without a main window or such a view,
    /// as in command-file mode.
    virtual bool WriteViewPicture(CSorvikDoc& document, const CString& path)
    {
        (void)document;
        (void)path;
        return false;
    }

protected:
    IDocumentHost() = default;
    IDocumentHost(const IDocumentHost&) = default;
    IDocumentHost& operator=(const IDocumentHost&) = default;
    ~IDocumentHost() = default;
};

/// Headless: counts nothing, knows no optimiser dialog or choice, posts nothing, confirms, and
/// registers the clipboard format itself.
template <> IDocumentHost& TRegistry<IDocumentHost>::Headless();

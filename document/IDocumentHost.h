// IDocumentHost: what the project document's commands need of the application above it: the
// usage count of each command, whether the optimiser dialog is open, the remembered choices
// of the toolbar drop-down menus and the main window that takes posted commands. The
// application registers its implementation at start-up; headless (batch runs, tests of the
// document alone) nothing is counted, no optimiser dialog is open and no choice is remembered.
#pragma once

#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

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

protected:
    IDocumentHost() = default;
    IDocumentHost(const IDocumentHost&) = default;
    IDocumentHost& operator=(const IDocumentHost&) = default;
    ~IDocumentHost() = default;
};

/// Headless: counts nothing, knows no optimiser dialog or choice, posts nothing.
template <> IDocumentHost& TRegistry<IDocumentHost>::Headless();

// IDialogServices: what the dialog bases need of the application: its units table, the
// application's reaction to a change of units, and the units set-up dialog. The application
// registers itself at start-up; without it (tests, batch tools) dialogs see a built-in table
// of their own and the set-up dialog is never shown.
#pragma once

#include "platform/TRegistry.h"
#include "platform/window/WinTypes.h"

class CUnitsTable;
class CWnd;

class IDialogServices
{
public:
    /// The application's units table; not owned.
    virtual CUnitsTable* GetUnitsTable() const = 0;
    /// A unit was changed: the documents and listeners hear of it and the table is kept.
    virtual void OnUnitsChanged() = 0;
    /// Runs the units set-up dialog over `parent`; TRUE when the user changed the units.
    virtual BOOL RunUnitsSetup(CWnd* parent) = 0;

protected:
    IDialogServices() = default;
    IDialogServices(const IDialogServices&) = default;
    IDialogServices& operator=(const IDialogServices&) = default;
    ~IDialogServices() = default;
};

/// Headless: one built-in units table (first unit of every quantity selected), no reaction
/// to a change, and a set-up dialog that changes nothing.
template <> IDialogServices& TRegistry<IDialogServices>::Headless();
